#pragma once
// The tasks that keep a log of skipped statements (common/skip.h), named as
// the user knows the press that runs them: the caption of its button or
// window. SKIPLOG.txt's head lines, the stderr summary and the run record
// (common/run_journal.h) say them.

namespace rw {

inline constexpr char kStartupTask[] = "起動";
inline constexpr char kWeekDownloadTask[] = "① 今週開催取得";
inline constexpr char kStructureTask[] = "② 構造・中止処理";
inline constexpr char kCancellationTask[] = "② 構造・中止処理（中止処理）";
inline constexpr char kExpansionTask[] = "③ 拡大構造体展開";
inline constexpr char kPreviousDayFixTask[] = "④ 前日固定";
inline constexpr char kComputeTask[] = "⑤ 計算";
inline constexpr char kRaceViewerTask[] = "予想・結果（レースの表示）";
inline constexpr char kPastRunTask[] = "全過去走詳細";
inline constexpr char kOddsDownloadTask[] = "今週のオッズ";
inline constexpr char kTrifectaOddsDownloadTask[] = "今週の3連単";
inline constexpr char kOddsTablesTask[] = "オッズ処理";
inline constexpr char kFlashOddsTablesTask[] = "Ⅳ 速報処理（一括）";
inline constexpr char kFlashOddsTask[] = "Ⅱ 速報オッズ情報";
inline constexpr char kFlashResultsTask[] = "Ⅲ 速報着順等情報";
inline constexpr char kPastDayTask[] = "過去予想成績（開催日の表示）";
// The journalled runs.
inline constexpr char kPredictionTask[] = "⑥ 予想・結果";
inline constexpr char kPastResultsTask[] = "過去予想成績";
inline constexpr char kHitListTask[] = "万馬券リスト";
// A model-weight viewer's task is its button's caption: the surface's word
// (model/package_files.h, SurfaceName) before this.
inline constexpr char kFactorViewerTaskEnding[] = "予想因子ウエイト";

}  // namespace rw
