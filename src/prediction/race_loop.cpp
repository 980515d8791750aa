#include "prediction/race_loop.h"

#include "common/control_names.h"
#include "common/cp932.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/fixed_text.h"
#include "common/kestrav_path.h"
#include "common/keyed_output.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/run_journal.h"
#include "common/system_text.h"
#include "common/text_file.h"
#include "jvdata/combination.h"
#include "jvdata/quicksort.h"
#include "jvdata/race_key.h"
#include "jvdata/records.h"
#include "jvdata/store_files.h"
#include "prediction/race_files.h"
#include "prediction/run_files.h"
#include "prediction/runner_record.h"

#include <cmath>
#include <string>
#include <string_view>

namespace rw::prediction {
namespace {

using recordlayout::Field;

// A runner-record item as text: never-assigned zero bytes read as blanks.
QByteArray item(QByteArrayView rec, Field f) { return blankedMember(rec, f.pos, f.width); }
float single(QByteArrayView rec, Field f) { return getSingle(rec, f.pos); }

// Mid(s, start, n), 1-based, fewer where s ends.
QByteArray mid(const QByteArray& s, qsizetype start, qsizetype n) { return s.mid(start - 1, n); }

template <class T>
void redim(QList<T>& list, qsizetype n) {
    list = QList<T>(n);
}
// The fixed per-horse arrays keep their values and grow where a race has
// more horses.
void ensure(QList<QByteArray>& list, qsizetype n) {
    if (list.size() < n) list.resize(n);
}

// " 3" from "03": a number of the record written right-aligned in two
// characters; " 0" when the item is not a number.
QByteArray rightAlignedNumber(QByteArrayView item) {
    const auto v = parseStrict(item);
    return paddedText(v ? doubleText(*v) : QByteArray("0"));
}

void writeFile(const QString& path, const QByteArray& bytes) { ReplaceFile(path, bytes); }

// Int(a / b) × 0.1, 0 when b is 0.
double rate(double a, double b) { return b == 0 ? 0.0 : std::floor(a / b) * 0.1; }

void resetDayTotals(RunState& s) {
    s.TierHitTotals = {};
    for (const PcTicketColumn& c : kPcTicketColumns) {
        PcTicketKind& k = s.PcTicketStats.*c.kind;
        k.HitCount = 0;
        k.PaySum = 0;
        k.TicketSum = 0;
    }
}

// One statement of the race run as a skip-and-continue step named with
// the race as the user knows it: "20241207中京01R の出走馬ファイルの読み込み";
// the name is made only for a statement that fails.
struct RaceSteps {
    SkipLog& log;
    std::string raceName;
    std::string named(std::string_view what) const { return raceName + " の" + std::string(what); }
    template <class F>
    bool operator()(std::string_view what, F&& f) const {
        return log.stepNamedOnFailure([&] { return named(what); }, std::forward<F>(f));
    }
    // A statement of one horse of the race: "… の馬番 3 の性別".
    template <class F>
    bool horse(int number, const char* what, F&& f) const {
        return log.stepNamedOnFailure([&] { return named("馬番 " + std::to_string(number) + " の" + what); },
                                      std::forward<F>(f));
    }
    void record(std::string_view what, const std::exception& failure) const { log.record(named(what), failure); }
};

// ---- The race's state, in the order the loop computes it -----------------------

// The per-race arrays sized for N horses, N(N-1) pairs and N(N-1)(N-2)
// trios (index 0 unused); the counts of pairs and trios back to 0.
void sizeRaceArrays(RunState& s, int N) {
    s.HorseCount = N;
    for (auto* a :
         {&s.FrameNo, &s.HorseName, &s.CarriedWeight, &s.JockeyName, &s.TrainerName, &s.SexName, &s.HorseAge,
          &s.RunnerRecord, &s.PredTimeText, &s.ActualTimeText, &s.ActualLast3FText, &s.PredLast3FText, &s.RankedHorse})
        redim(*a, N + 1);
    for (auto* a : {&s.PredSpeed, &s.ResidualValue, &s.CompositeSpeed, &s.ActualSpeed, &s.SortValue}) redim(*a, N + 1);
    redim(s.Grades, N + 1);
    for (auto* a : {&s.PredRank, &s.ArrivalOrder, &s.Popularity, &s.FinishPos}) ensure(*a, N + 1);
    const qsizetype pairSlots = qsizetype(N) * (N > 0 ? N - 1 : 0) + 1;
    const qsizetype trioSlots = qsizetype(N) * (N > 0 ? N - 1 : 0) * (N > 1 ? N - 2 : 0) + 1;
    redim(s.PairBets, pairSlots), redim(s.PairBetsAsc, pairSlots);
    for (auto* a : {&s.PairPredSum, &s.PairResidSum, &s.PairScore}) redim(*a, pairSlots);
    redim(s.TrioBets, trioSlots), redim(s.TrioBetsAsc, trioSlots);
    for (auto* a : {&s.TrioPredSum, &s.TrioResidSum, &s.TrioScore}) redim(*a, trioSlots);
    s.PairCount = 0;
    s.TrioCount = 0;
}

// The per-horse values of runner record k (CurIndex, as the callees read
// it, and CurrentHorse).
void fillHorseValues(RunState& s, const QList<QByteArray>& records, const RaceSteps& step) {
    for (s.CurIndex = 1; s.CurIndex <= s.HorseCount; ++s.CurIndex) {
        const int k = s.CurIndex;
        s.CurrentHorse = records[k - 1];
        s.RunnerRecord[k] = s.CurrentHorse;
        const QByteArray& h = s.CurrentHorse;
        s.PredSpeed[k] = single(h, s0::Result6);
        s.ResidualValue[k] = single(h, rr::Residual);
        s.CompositeSpeed[k] = float(single(h, s0::Result6) + single(h, rr::Residual));
        s.ActualSpeed[k] = single(h, s0::Result2);
        s.PredLast3FText[k] = singleText(single(h, s0::Result3));
        const QByteArray t = item(h, s0::RaceTime), L = item(h, rr::Last3FTime(0));
        if (t == "0000") {
            s.ActualTimeText[k] = "    ";
        } else {
            s.ActualTimeText[k] =
                t == "    " ? QByteArray("    ") : mid(t, 1, 1) + "." + mid(t, 2, 2) + "." + mid(t, 4, 1) + " ";
            s.ActualLast3FText[k] = mid(L, 1, 2) + "." + mid(L, 3, 1) + " ";
        }
        s.FrameNo[k] = item(h, s0::FrameNo);
        s.HorseName[k] = item(h, rr::HorseName);
        s.TrainerName[k] = item(h, s0::TrainerShortName);
        const QByteArray cw = item(h, rr::CarriedWeight);
        s.CarriedWeight[k] = mid(cw, 1, 2) + "." + mid(cw, 3, 1);
        s.JockeyName[k] = item(h, s0::JockeyShortName);
        step.horse(k, "性別", [&] {
            s.SexName[k] = cp932::firstChars(CodeName(s.CodeTable, "2202", item(h, rr::SexCode), 2), 1);
        });
        s.HorseAge[k] = item(h, rr::Age);
        step.horse(k, "信頼度", [&] { SetReliabilityGrades(s); });
        // A predicted speed of 0 (a horse without expanded records)
        // has no time: the text keeps its value, as the division fails.
        if (const double v = parseStrict(s.PredLast3FText[k]).value_or(0.0); v != 0) {
            const bool flat = textBetween(item(h, s0::TrackCode), "00", "49");
            s.PredLast3FText[k] = doubleText(std::floor((flat ? 216000.0 : 72000.0) / v));
        }
        s.PredLast3FText[k] = mid(s.PredLast3FText[k], 1, 2) + "." + mid(s.PredLast3FText[k], 3, 2);
        s.SpeedArg = s.CompositeSpeed[k];
        if (s.SpeedArg != 0)
            step.horse(k, "予想タイム",
                       [&] { s.PredTimeText[k] = SpeedToTimeText(s.SpeedArg, item(h, s0::Distance)); });
        s.ArrivalOrder[k] = rightAlignedNumber(item(h, s0::ArrivalOrder));
        const QByteArray fp = item(h, s0::FinishPosition);
        s.FinishPos[k] = textBetween(fp, "01", "05") ? fp : QByteArray("**");
        s.Popularity[k] = rightAlignedNumber(item(h, s0::WinPopularity));
    }
}

// The race's spread in its RaceTable row.
void setRaceSpread(RunState& s) {
    const std::optional<double> sd = [&]() -> std::optional<double> {
        try {
            return PopulationStdDev(s.CompositeSpeed, s.HorseCount);
        } catch (const StepFailure&) {
            return 0.0;  // a negative variance (equal speeds) is no spread
        }
    }();
    s.RaceSD = float(sd.value_or(0.0));
    s.RaceSD = float(std::floor(double(s.RaceSD) * kMetresPerMinutePerKmh));
    checkedAt(s.RaceTable, s.RaceIndex)[rt::SD] = paddedText(singleText(s.RaceSD));
}

// The predicted order: RankedHorse and SortValue by rank, PredRank by horse.
void rankHorses(RunState& s) {
    const int N = s.HorseCount;
    for (int h = 1; h <= N; ++h) {
        s.RankedHorse[h] = twoDigitText(h);
        s.SortValue[h] = s.CompositeSpeed[h];
    }
    QuickSortDesc(s.SortValue, s.RankedHorse, 1, N);
    for (int r = 1; r <= N; ++r) s.PredRank[s.RankedHorse[r].toInt()] = PaddedNumber(r);
}

// Pairs i < j ranked by score; PairBetsAsc keeps them smaller horse first,
// PairBets turns each faster horse first.
void rankPairs(RunState& s) {
    const int N = s.HorseCount;
    for (int i = 1; i <= N; ++i)
        for (int j = i + 1; j <= N; ++j) {
            const int p = ++s.PairCount;
            const ComboSums c = PairSums(s, i, j);
            s.PairBets[p] = ComboKey({i, j});
            s.PairPredSum[p] = c.predicted;
            s.PairResidSum[p] = c.residual;
            s.PairScore[p] = c.score;
        }
    QuickSortDesc(s.PairScore, s.PairBets, 1, s.PairCount);
    for (int p = 1; p <= s.PairCount; ++p) s.PairBetsAsc[p] = s.PairBets[p];
    for (int p = 1; p <= s.PairCount; ++p) {
        QByteArray& pair = s.PairBets[p];
        const QByteArray first = jv::HorseOfCombination(QByteArrayView(pair), 0).toByteArray();
        const QByteArray second = jv::HorseOfCombination(QByteArrayView(pair), 1).toByteArray();
        if (s.CompositeSpeed[second.toInt()] > s.CompositeSpeed[first.toInt()]) pair = jv::TurnedPair(pair);
    }
}

// Trios i < j < e ranked by score; TrioBetsAsc keeps them ascending,
// TrioBets turns each fastest first.
void rankTrios(RunState& s) {
    const int N = s.HorseCount;
    for (int i = 1; i <= N; ++i)
        for (int j = i + 1; j <= N; ++j)
            for (int e = j + 1; e <= N; ++e) {
                const int t = ++s.TrioCount;
                const ComboSums c = TrioSums(s, i, j, e);
                s.TrioBets[t] = ComboKey({i, j, e});
                s.TrioPredSum[t] = c.predicted;
                s.TrioResidSum[t] = c.residual;
                s.TrioScore[t] = c.score;
            }
    QuickSortDesc(s.TrioScore, s.TrioBets, 1, s.TrioCount);
    for (int t = 1; t <= s.TrioCount; ++t) s.TrioBetsAsc[t] = s.TrioBets[t];
    for (int t = 1; t <= s.TrioCount; ++t) TurnFastestFirst(s, s.TrioBets[t]);
}

// The one place that sets the loop counters the writers are handed: as the
// race's own loops of the system leave them, CurIndex past the ten 3連単
// bets, CurSubIndex and EntryIndex past the last horse of the trio
// enumeration; a race without runners does not run that enumeration and
// leaves them as they were.
void handCountersToWriters(RunState& s) {
    s.CurIndex = 11;
    if (s.HorseCount > 0) s.CurSubIndex = s.EntryIndex = s.HorseCount + 1;
}

// ---- The phases of a race ------------------------------------------------------

// The days and dates whose files a race skipped whole (below) shares with
// the races that run: they are kept as the run found them, rather than hold
// that day without it. A race's day is the one of the record it was listed
// from, and the one its writers would read from its last runner record
// where it has any (the two agree on a sound week).
QSet<QString> daysOfSkippedRaces(const RunState& s, const RunWork& work) {
    QSet<QString> keys;
    auto keep = [&keys](const jv::RaceKey& key) {
        if (!key.dayKey().isEmpty()) keys.insert(QString::fromLatin1(key.dayKey()));
        if (!key.date().isEmpty()) keys.insert(QString::fromLatin1(key.date()));
    };
    for (int race = 1; race <= s.RaceCount; ++race) {
        const QByteArray id = s.RaceIdList.value(race);
        if (!work.unwritten.contains(id)) continue;
        keep(work.listedKeys.value(race));
        if (const QList<QByteArray> records = work.runners.value(id); !records.isEmpty())
            keep(RunnerRaceKey(records.last()));
    }
    return keys;
}

// The race's own files are not written (said by folder and count where
// they stand); its day's files are said file by file (kept as found, or not
// put back where the run could not).
constexpr char kSkippedRace[] = "出走馬ファイルを書けないため飛ばしたレース（レースのファイルは前の内容のままです）: ";
constexpr char kKeptRaceFiles[] = "飛ばしたレースの、前の内容のままにしたファイル";
// A race that ran and could not write all of its files, as the log names
// it when the user must act (a full disk).
constexpr char kRaceLeftIncomplete[] = "ファイルの一部を書けなかったレース: ";

// The files the race writes for itself alone, those of the run's and of
// the writers.
QStringList ownFilesOf(const RunState& s, const QByteArray& id, const RaceWriterSlots& writers) {
    QStringList files;
    for (const char16_t* suffix : {kScoreSuffix, kRankSortSuffix, kLupSortSuffix, kUmarenSortSuffix, kUmatanSortSuffix,
                                   kSanrenSortSuffix, kSanrentanSortSuffix})
        files << KaimeFile(id, suffix);
    const QByteArray course = CourseName(s.CodeTable, jv::RaceKey::ofRaceId(id).course, 4);
    for (const char16_t* folder :
         {kUmarenFolder, kWideFolder, kUmatanFolder, kSanrenpukuFolder, kSanrentanFolder, kTanshoFolder})
        files << BetImportFile(folder, id, course);
    if (writers.raceFiles) files << writers.raceFiles(s.CodeTable, id);
    return files;
}

// A race whose runner file could not be written is skipped whole: every
// file of the race keeps what it held, none is written from a runner file
// that is not there or is last run's. The log names every such race, with
// what to do, and its files that stand by folder and count. True when the
// race is one.
bool skippedWhole(const RunState& s, const RunWork& work, const QByteArray& id, const RaceSteps& step,
                  const RaceWriterSlots& writers) {
    const auto unwritten = work.unwritten.constFind(id);
    if (unwritten == work.unwritten.cend()) return false;
    try {
        std::rethrow_exception(*unwritten);
    } catch (const std::exception& e) {
        const std::string remedy = RemedyText(step.log.task(), e);
        step.log.record(step.raceName, e, SkipLog::Telling{kSkippedRace, remedy, /*everyItem=*/true});
    }
    step("前の内容のままのファイルの確かめ", [&] {
        for (const QString& file : ownFilesOf(s, id, writers))
            if (LookUpName(file, /*followLinks=*/false) != NameKind::Nothing)
                step.log.recordFile(file, {}, {kKeptRaceFiles, {}, false}, /*byFolder=*/true);
    });
    return true;
}

// The race's payoff record. HorseCount is, as everywhere in the run, the
// record count of the record file read last: the payoff file's here, until
// the race's runner records set it (sizeRaceArrays). Normal mode reads
// whatever payoff record has the race's number; a week without payoffs
// simply has none (CurrentHR keeps its value).
void readRacePayoff(RunState& s, const RunWork& work, const RaceSteps& step) {
    s.HorseCount = std::int32_t(work.payoffs.size());
    const qint64 payoff = work.payoffRecordNo.value(s.RaceIndex) - 1;
    if (payoff >= 0 && payoff < work.payoffs.size()) s.CurrentHR = work.payoffs[payoff];
    else if (s.ResultsMode != 0)
        step.record("払戻のレコード",
                    StepFailure("no payoff record " + std::to_string(payoff + 1), "払戻のレコードがありません",
                                RecordOfFile(jv::kHrWeekFile, payoff + 1)));
    if (member(s.CurrentHR, jv::head::RaceNumber.pos, 2) == "01") resetDayTotals(s);
}

// The race's runner records: as the run built them, or from its file.
QList<QByteArray> raceRunners(const RunWork& work, const QByteArray& id, const RaceSteps& step) {
    QList<QByteArray> records;
    step("出走馬ファイルの読み込み", [&] {
        if (!work.runners.contains(id)) records = RecordFile::readAll(RunnerFile(id), kRunnerRecordLength);
        else records = work.runners.value(id);
    });
    return records;
}

// The race's state: horses, spread, order, pairs and trios.
void computeRaceState(RunState& s, const QList<QByteArray>& records, const RaceSteps& step) {
    sizeRaceArrays(s, int(records.size()));
    fillHorseValues(s, records, step);
    step("標準偏差", [&] { setRaceSpread(s); });
    rankHorses(s);
    rankPairs(s);
    rankTrios(s);
}

// The race's own files, each built from its state, in the system's order;
// the menu's Text5 names the race between them, after the one turn of the
// window system's events per race.
void writeOwnFiles(UiPort& ui, RunState& s, const QByteArray& id, const RaceSteps& step,
                   QHash<QByteArray, bool>& scoreStarted) {
    step("順位のソートファイル", [&] {
        writeFile(KaimeFile(id, kRankSortSuffix), RankSortBytes(s));
        writeFile(KaimeFile(id, kLupSortSuffix), LupSortBytes(s));
    });
    step("馬連のソートファイル", [&] { writeFile(KaimeFile(id, kUmarenSortSuffix), UmarenSortBytes(s, id)); });

    ui.processEvents();
    ui.setText(ctl::MenuText5, RaceText(s.CodeTable, id) + QStringLiteral("予想中"));
    const QByteArray course = CourseName(s.CodeTable, jv::RaceKey::ofRaceId(id).course, 4);

    step("馬連の投票ファイル", [&] { writeFile(BetImportFile(kUmarenFolder, id, course), UmarenBetBytes(s, id)); });
    step("ワイドの投票ファイル", [&] { writeFile(BetImportFile(kWideFolder, id, course), WideBetBytes(s, id)); });
    step("馬単のソートファイル", [&] { writeFile(KaimeFile(id, kUmatanSortSuffix), UmatanSortBytes(s, id)); });
    step("馬単の投票ファイル", [&] { writeFile(BetImportFile(kUmatanFolder, id, course), UmatanBetBytes(s, id)); });
    // A race listed twice adds its score lines again, as appending would.
    step("スコアファイル", [&] {
        const QString path = KaimeFile(id, kScoreSuffix);
        if (!scoreStarted.contains(id)) {
            writeFile(path, ScoreFileBytes(s, id));
            scoreStarted.insert(id, true);
        } else {
            appendBytes(path, ScoreFileBytes(s, id));
        }
    });
    step("3連複のソートファイル", [&] { writeFile(KaimeFile(id, kSanrenSortSuffix), SanrenSortBytes(s, id)); });
    step("3連複の投票ファイル",
         [&] { writeFile(BetImportFile(kSanrenpukuFolder, id, course), SanrenpukuBetBytes(s, id)); });
    step("3連単のソートファイル", [&] { writeFile(KaimeFile(id, kSanrentanSortSuffix), SanrentanSortBytes(s, id)); });
    step("3連単の投票ファイル",
         [&] { writeFile(BetImportFile(kSanrentanFolder, id, course), SanrentanBetBytes(s, id)); });
}

// On official results, the course-day's rate files; a race without runner
// records has no race number to rate by.
void writeRateFiles(RunState& s, int horses, const RaceSteps& step) {
    if (horses == 0)
        step.record("的中率のファイル", StepFailure("the race has no runner record; no rate file is written",
                                                    "出走馬のレコードがないため、的中率のファイルを書きません"));
    else step("的中率のファイル", [&] { WriteDayRateFiles(s); });
}

}  // namespace

void EmptyScoreFiles(const RunState& s, const RunWork& work, SkipLog& log) {
    for (int i = 1; i <= s.RaceCount; ++i)
        log.stepNamedOnFailure(
            [&] { return RaceWords(s.CodeTable, s.RaceIdList.value(i)) + " のスコアファイルを空にする"; },
            [&] {
                const QByteArray& id = checkedAt(s.RaceIdList, i);
                if (work.unwritten.contains(id)) return;  // its race is skipped: the file keeps its lines
                emptyTextFile(KaimeFile(id, kScoreSuffix));
            });
}

QByteArray SpeedToTimeText(float speed, QByteArrayView distance) {
    const auto d = parseStrict(distance);
    if (!d)
        fail("distance \"" + printable(distance) + "\" is not a number", kNotANumberCause,
             "距離「" + printable(distance) + "」");
    if (speed == 0) fail("division by zero: speed 0", kDivisionByZeroCause, "速度 0");
    float m = float(*d / double(speed));
    m = float(double(float(m * 60.0f)) / 1000.0);
    const float wholeM = std::floor(m);
    const float sec = float(float(m - wholeM) * 60.0f);
    const float wholeS = std::floor(sec);
    const float h = float(float(sec - wholeS) * 100.0f);
    return singleText(wholeM) + "." + twoDigitSingleText(wholeS) + "." + twoDigitSingleText(std::floor(h));
}

std::optional<double> PopulationStdDev(const QList<float>& values, int n) {
    float sum = 0, sumsq = 0;
    std::int16_t count = 0;
    for (int i = 1; i <= n; ++i) {
        const float v = checkedAt(values, i);
        sum = float(sum + v);
        sumsq = float(sumsq + float(v * v));
        ++count;
    }
    if (count == 0) return std::nullopt;
    const float mean = float(sum / float(count));
    const double variance = double(sumsq) / count - double(float(mean * mean));
    if (variance < 0) fail("negative variance", "分散が負になりました");
    return std::sqrt(variance);
}

void SetReliabilityGrades(RunState& s) {
    auto& grades = checkedAt(s.Grades, s.CurIndex);
    for (int g = 0; g < 5; ++g) {
        const double c = valLenient(item(s.CurrentHorse, s0::SampleCounts[size_t(g)]));
        if (c == 0 || (c >= 1 && c == std::floor(c))) grades[size_t(g)] = "A";
    }
}

void OrderTrioBySpeed(RunState& s) {
    const auto [a, b, c] = TrioFastestFirst(s, checkedAt(s.TrioBets, s.CurIndex));
    s.TrioHorseA = a;
    s.TrioHorseB = b;
    s.TrioHorseC = c;
}

void WriteDayRateFiles(RunState& s) {
    const QByteArray& horse = s.CurrentHorse;
    const QByteArray dayKey = WritersRaceKey(s).dayKey();  // the day's files are named by it
    const auto r = parseStrict(item(horse, s0::RaceNo));
    if (!r)
        fail("race number of the runner record is not a number", kNotANumberCause,
             "レース番号「" + printable(item(horse, s0::RaceNo)) + "」");
    const double R = *r;
    TierHitTotals& t = s.TierHitTotals;
    t.Umaren.KindHits = std::int64_t(R);

    for (const PcTicketColumn& c : kPcTicketColumns) {
        PcTicketKind& k = s.PcTicketStats.*c.kind;
        k.HitRate = rate(double(k.HitCount) * 1000, R);
        k.ReturnRate = rate(double(k.PaySum) * 10, c.exotic ? double(k.TicketSum) : R);
    }

    auto tierRates = [](const TierHitKind& h, KaitekiKind& out, double D, double S) {
        for (int i = 1; i <= 3; ++i) {
            out.TierHitRate[size_t(i)] = rate(double(h.TierHits[size_t(i)]) * 1000, D);
            out.TierReturnRate[size_t(i)] = rate(double(h.TierPay[size_t(i)]) * 1000, D * S);
        }
    };
    KaitekiRates& k = s.KaitekiRates;
    const double D = double(t.Umaren.KindHits);
    tierRates(t.Umaren, k.Umaren, D, 600);
    tierRates(t.Wide, k.Wide, D, 600);
    tierRates(t.UmatanFwd, k.UmatanFwd, D, 600);
    tierRates(t.UmatanRev, k.UmatanRev, D, 600);
    tierRates(t.Sanrenpuku, k.Sanrenpuku, double(t.Sanrenpuku.KindHits), 700);
    tierRates(t.Sanrentan, k.Sanrentan, double(t.Sanrentan.KindHits), 4200);

    const QByteArray kaiteki = KaitekiBytes(s, dayKey);
    const QByteArray pc = KaitekiPcBytes(s, dayKey, std::int64_t(R));
    const QString kaitekiPath = TekichuDayFile(dayKey, kKaitekiSuffix);
    const QString pcPath = TekichuDayFile(dayKey, kKaitekiPcSuffix);
    if (IsKeptKey(QString::fromLatin1(dayKey))) KeepAsFound({kaitekiPath, pcPath});
    // The two hold the same day's totals: when either cannot be written,
    // both get back what they held before the run, and the failure names
    // both.
    try {
        writeFile(kaitekiPath, kaiteki);
        writeFile(pcPath, pc);
    } catch (FileFailure& e) {
        const bool pcFailed = QString::fromStdString(e.paths().front()) == pcPath;
        GiveBackRunStart(kaitekiPath);
        GiveBackRunStart(pcPath);
        e.addPath((pcFailed ? kaitekiPath : pcPath).toStdString());
        throw;
    }
}

void RunRaceLoop(UiPort& ui, RunState& s, RunWork& work, const RaceWriterSlots& writers, SkipLog& log) {
    const KeptKeys keep(daysOfSkippedRaces(s, work));
    QHash<QByteArray, bool> scoreStarted;
    for (s.RaceIndex = 1; s.RaceIndex <= s.RaceCount; ++s.RaceIndex) {
        const QByteArray id = s.RaceIdList.value(s.RaceIndex);
        const RaceSteps step{log, RaceWords(s.CodeTable, id)};
        if (skippedWhole(s, work, id, step, writers)) continue;
        const SkipLog::Scope race(log, step.raceName, kRaceLeftIncomplete);
        readRacePayoff(s, work, step);
        const QList<QByteArray> records = raceRunners(work, id, step);
        computeRaceState(s, records, step);
        writeOwnFiles(ui, s, id, step, scoreStarted);
        handCountersToWriters(s);
        CallRaceWriters(s, writers, log);
        if (s.ResultsMode != 0) writeRateFiles(s, int(records.size()), step);
    }
    ui.loopEnded();  // Text5 names the last race while the window loads
}

}  // namespace rw::prediction
