#include "prediction/flash_results.h"

#include "common/errors.h"
#include "common/fixed_text.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/presses.h"
#include "common/record_file.h"
#include "common/system_text.h"
#include "common/text_file.h"
#include "jvdata/flash_fetch.h"
#include "jvdata/race_key.h"
#include "jvdata/records.h"
#include "jvdata/store_files.h"
#include "prediction/code_table.h"
#include "prediction/runner_record.h"

#include <QFileInfo>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace rw::prediction {
namespace {

using jv::Field;
using jv::Kind;
using jv::RaceKey;
namespace head = jv::head;

template <Kind K>
QByteArray raceIdOf(const jv::Parsed<K>& rec) {
    return RaceKey::ofRecord(rec.bytes).raceId();
}

// The races the week's stored race records mark cancelled (data kind "9"):
// those of the download and, after cancellation processing, of the NEWd
// file. Such a race never gets a runner file.
std::set<QByteArray> cancelledRaces() {
    std::set<QByteArray> ids;
    for (const char16_t* file : {jv::kRaWeekFile, jv::kRaNewdFile})
        for (const QByteArray& rec : RecordFile::readAll(AppFile(file), jv::imageLength(Kind::RA)))
            if (jv::isCancelled(rec)) ids.insert(RaceKey::raceIdOfRecord(rec));
    return ids;
}

// The runner files flash records name, each opened once and only when it
// exists: flash data never creates one. The records of a race without
// runner file are counted and reported once per race, unless the stored
// data marks the race cancelled: its flash records have nothing to apply.
class RunnerFiles {
public:
    RunnerFiles(SkipLog& log, std::string what) : log_(log), what_(std::move(what)) {}

    // A race as the log names it (RaceWords), from the code table of the
    // application folder, read once when a race is first named; without
    // it, by its RaceID.
    std::string raceName(const QByteArray& raceId) {
        if (!codes_) {
            codes_.emplace();
            try {
                LoadCodeTable(*codes_);
            } catch (const std::exception&) {
                *codes_ = CodeTable{};  // the names fall back to the RaceIDs
            }
        }
        return RaceWords(*codes_, raceId);
    }

    // The race's runner file, or nullptr when it has none. StepFailure when
    // the RaceID is not twelve digits.
    RecordFile* of(const QByteArray& raceId) {
        auto it = files_.find(raceId);
        if (it == files_.end()) {
            const QString path = RunnerFile(raceId);
            std::unique_ptr<RecordFile> file;
            if (QFileInfo::exists(path)) file = std::make_unique<RecordFile>(path, kRunnerRecordLength);
            it = files_.emplace(raceId, std::move(file)).first;
        }
        if (!it->second) ++missing_[raceId];
        return it->second.get();
    }

    void reportMissing() {
        if (missing_.empty()) return;
        std::set<QByteArray> cancelled;
        log_.step("今週のレースのレコードの読み込み", [&] { cancelled = cancelledRaces(); });
        for (const auto& [raceId, n] : missing_)
            if (!cancelled.contains(raceId))
                log_.record(what_, StepFailure("race " + raceId.toStdString() + " has no runner file; " +
                                                   std::to_string(n) + " of its flash records not applied",
                                               "出走馬ファイルがないため、このレースの速報を反映しませんでした",
                                               raceName(raceId) + " の " + std::to_string(n) + " 件"));
    }

private:
    SkipLog& log_;
    std::string what_;
    std::map<QByteArray, std::unique_ptr<RecordFile>> files_;
    std::map<QByteArray, int> missing_;
    std::optional<CodeTable> codes_;
};

// The record number a horse number names in a runner file, or StepFailure:
// a number outside the file's records indexes nothing and never extends it.
qint64 runnerRecordOf(const RecordFile& runners, QByteArrayView horseNumber, const QByteArray& raceId,
                      RunnerFiles& files) {
    const double n = valLenient(horseNumber);
    if (n < 1 || n > double(runners.count()) || n != std::floor(n))
        fail("horse number \"" + printable(horseNumber) + "\" is not a record of the runner file of race " +
                 raceId.toStdString() + " (" + std::to_string(runners.count()) + " records)",
             "馬番が出走馬ファイルのレコードを指していません（この速報は反映しません）",
             files.raceName(raceId) + " の馬番「" + printable(horseNumber) + "」（出走馬ファイルは " +
                 std::to_string(runners.count()) + " 頭）");
    return qint64(n);
}

void put(QByteArray& runner, const Field& member, QByteArrayView value) {
    putFixed(runner, member.pos, member.width, value);
}

}  // namespace

void RunFlashResults(UiPort& ui, const std::function<void(SkipLog&)>& showWindow) {
    RunWindowPress(
        ui, Press::FlashResults, "速報払戻等取得を開始します。。。。。", "速報払戻等取得及び処理完了",
        [] { OddsSourceFlag = 1; }, showWindow);
}

void LoadFlashResults(UiPort& ui, jv::JvLink& JVLink1, SkipLog& log) {
    AppPath = GetAppPath();
    log.step("速報の単勝オッズの取得", [&] { jv::FetchFlashWinOdds(ui, JVLink1); });
    log.step("速報の払戻・着順の取得", [&] { jv::FetchFlashResults(ui, JVLink1, log); });
    ApplyFlashEntries(log);
    ApplyFlashWinOdds(log);
}

void ApplyFlashEntries(SkipLog& log) {
    RecordFile entries;
    qint64 n = 0;
    if (!log.step("速報の着順を開く", [&] {
            entries.open(AppFile(jv::kSeFlashFile), jv::imageLength(Kind::SE));
            n = entries.count();
        }))
        return;
    RunnerFiles files(log, "速報の着順");
    for (qint64 i = 1; i <= n; ++i) {
        const auto record = [&] { return RecordOfFile(jv::kSeFlashFile, i); };
        log.stepNamedOnFailure(record, [&] {
            jv::ParsedSE se;
            jv::ParseSE(entries.read(i), se);
            const QByteArray raceId = raceIdOf(se);
            RecordFile* runners = files.of(raceId);
            if (!runners) return;
            const qint64 horse = runnerRecordOf(*runners, se.item(jv::se::HorseNumber), raceId, files);
            QByteArray runner = runners->read(horse);
            put(runner, rr::ArrivalOrder(0), se.item(jv::se::ArrivalOrder));
            put(runner, rr::RaceTime(0), se.item(jv::se::Time));
            put(runner, rr::WinPopularity(0), se.item(jv::se::WinPopularity));
            put(runner, rr::WinOdds(0), se.item(jv::se::WinOdds));
            put(runner, rr::Last3FTime(0), se.item(jv::se::Last3F));
            runners->write(horse, runner);
        });
    }
    files.reportMissing();
}

void ApplyFlashWinOdds(SkipLog& log) {
    const QString path = AppFile(jv::kO1FlashFile);
    LineReader lines(path);
    const std::string file = QString::fromUtf16(jv::kO1FlashFile).toStdString();
    if (!lines.open()) {
        // The failure names the file and the system's reason.
        if (lines.missing())
            log.record(
                "速報の単勝オッズを開く",
                StepFailure("the file is missing", "速報オッズのファイルがありません（単勝オッズは反映しません）",
                            ShownFileName(path)));
        else log.step("速報の単勝オッズを開く", [&] { lines.fail("open"); });
        return;
    }
    RunnerFiles files(log, "速報の単勝オッズ");
    constexpr int kWinEntries = 28;
    QByteArray line;
    for (int lineNo = 1;; ++lineNo) {
        bool more = false;
        // A line that cannot be read ends the reading of the file.
        if (!log.step("速報の単勝オッズの読み込み", [&] { more = lines.next(line); }) || !more) break;
        const auto lineWhat = [&] { return file + " の " + std::to_string(lineNo) + " 行目"; };
        log.stepNamedOnFailure(lineWhat, [&] {
            jv::ParsedO1 o1;
            jv::ParseO1(line, o1);
            const QByteArray raceId = raceIdOf(o1);
            RecordFile* runners = files.of(raceId);
            if (!runners) return;
            for (int e = 0; e < kWinEntries; ++e) {
                const QByteArrayView horseNumber = o1.item(jv::odds::WinHorse(e));
                if (valLenient(horseNumber) == 0) continue;
                const auto entry = [&] { return lineWhat() + "の単勝の " + std::to_string(e + 1) + " 番目"; };
                log.stepNamedOnFailure(entry, [&] {
                    const qint64 horse = runnerRecordOf(*runners, horseNumber, raceId, files);
                    QByteArray runner = runners->read(horse);
                    put(runner, rr::WinPopularity(0), o1.item(jv::odds::WinPopularity(e)));
                    put(runner, rr::WinOdds(0), o1.item(jv::odds::WinOdds(e)));
                    runners->write(horse, runner);
                });
            }
        });
    }
    files.reportMissing();
}

}  // namespace rw::prediction
