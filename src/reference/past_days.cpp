#include "reference/past_days.h"

#include "common/control_names.h"
#include "common/cp932.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/run_journal.h"
#include "common/text_file.h"
#include "common/unfinished_runs.h"
#include "jvdata/race_key.h"
#include "prediction/day_head_line.h"
#include "publish/publish_files.h"
#include "publish/speed_index.h"
#include "reference/day_file_check.h"
#include "reference/day_finder.h"
#include "reference/value_cursor.h"
#include "reports/tagged_day_file.h"

#include <algorithm>
#include <cmath>

namespace rw::reference {
namespace {

constexpr int kIndexEntries = 19;
constexpr int kValuesPerRace = 1000;

using reports::RaceItem;
using reports::RunnerItem;

// The upload day file of the results, "lupRCM.txt": its RC and HS items, and
// how many of each line are read (through the last item used).
constexpr const auto& kRaceItems = reports::kNamedRaceItems;
constexpr const auto& kRunnerItems = reports::kRunnerResultItems;
constexpr int kRaceItemsRead = std::max(kRaceItems.at(RaceItem::RaceNum), kRaceItems.at(RaceItem::Distance));
constexpr int kRunnerItemsRead = std::max(
    {kRunnerItems.at(RunnerItem::Horse), kRunnerItems.at(RunnerItem::PredRank), kRunnerItems.at(RunnerItem::PredTime)});

QString statusBox() { return ctl::MenuText6; }

// The values of the hit table's day head line.
QList<QByteArray> headerOf(const QList<QByteArray>& values) {
    QList<QByteArray> header;
    for (int i = 0; i < int(prediction::kDayHeadItems.size()); ++i)
        header.append(i < values.size() ? values[i] : QByteArray());
    return header;
}

}  // namespace

QString PastDayItem(const QList<QByteArray>& header, QByteArrayView dayKey) {
    QString item;
    for (const QByteArray& v : header) item += cp932::decode(v);
    item += QString(18, u' ');
    item += QString::fromLatin1(dayKey);
    return item;
}

void RunRaceDayScan(UiPort& ui, QStringList& list1, SkipLog& log) {
    list1.clear();
    const QString dayList = AppFile(kDayListFile);
    const DayFinder finder(jv::kTekichuFolder, reports::kUploadDayFile.hitTable);
    for (const QByteArray& key : finder.notFiles()) DayFileNotes(finder.pathOf(key), log).note(kNotADayFile);
    TextLines lines;
    ForEachScanDate(finder, [&](const ScanDate& d, const QList<QByteArray>& keys) {
        ui.setText(statusBox(), SearchingText(d));
        for (const QByteArray& key : keys) {
            QList<QByteArray> header;
            // A file that cannot be opened or read is no day.
            DayFileNotes file(finder.pathOf(key), log);
            if (!log.step(kReadingDayFile, [&] { header = headerOf(file.read()); })) continue;
            if (header[0].isEmpty()) continue;
            list1.append(PastDayItem(header, key));
            lines.line(key);
        }
    });
    ui.loopEnded();  // the last date searched shows while the day list is written
    // Built whole and put in place at once: a load killed on its way leaves
    // the list of the load before, never an emptied one.
    log.step("開催日の一覧の書き込み", [&] { ReplaceFile(dayList, lines.bytes()); });
}

IndexEntry IndexEntryOf(QByteArrayView timeText, std::int64_t distance, int rank) {
    IndexEntry e;
    e.rank = rank;
    const std::optional<double> minutes = parseStrict(timeText.first(std::min<qsizetype>(1, timeText.size())));
    const std::optional<double> rest = parseStrict(timeText.last(std::min<qsizetype>(5, timeText.size())));
    if (timeText.isEmpty() || !minutes || !rest) {
        // The prediction run leaves the time empty for a runner without a
        // speed; the weekly writer writes such a runner with speed 0.
        e.set = true;
        return e;
    }
    const float seconds = float(*minutes * 60 + float(*rest));
    if (seconds == 0) return e;  // no entry: the line stops before this horse
    e.set = true;
    e.speed = std::int64_t(std::trunc(double(distance) * 3600.0 / double(seconds)));
    return e;
}

void RebuildExternalIndex(UiPort& ui, SkipLog& log) {
    ui.setText(statusBox(), QStringLiteral("RUDの外部指数作成開始"));
    const QString raceIdPath = AppFile(kRaceIdFile);
    QByteArray lastIndexDate;
    TextLines raceIds;
    QList<QPair<QByteArray, QByteArray>> hrFiles;  // date, its lines

    QList<QByteArray> days;
    log.step("開催日の一覧の読み込み", [&] { days = readLines(AppFile(kDayListFile)); });
    for (const QByteArray& dayKey : days) {
        if (!isDayKey(dayKey)) {
            // Only a DayKey names a day file.
            log.record("開催日の一覧の行",
                       StepFailure("not a DayKey: " + printable(dayKey),
                                   "開催日キー（14桁の数字）ではありません（この行の日は読みません）",
                                   "「" + printable(dayKey) + "」"));
            continue;
        }
        DayFileNotes file(prediction::TekichuDayFile(dayKey, reports::kUploadDayFile.resultsSuffix), log);
        QList<QByteArray> values;
        if (!log.step(kReadingDayFile, [&] { values = file.read(); })) continue;
        ValueCursor in(std::move(values));
        jv::RaceKey race = jv::RaceKey::ofKeyText(dayKey);
        for (QByteArray v; in.next(v);) {
            if (v != "RC") continue;
            QByteArray rc[kRaceItemsRead + 1];
            for (int i = 1; i <= kRaceItemsRead; ++i) rc[i] = in.take();
            if (in.ranOut()) {  // a race cut off: no key from it
                file.note(kCutAfterTag, "RC");
                continue;
            }
            // Only two digits make a race of the day: anything else would
            // give the outside program a key it cannot use.
            const QByteArray& raceNo = rc[kRaceItems.at(RaceItem::RaceNum)];
            if (!isDigits(raceNo, 2)) {
                file.note(kBadRaceNumber, raceNo);
                continue;
            }
            race.raceNo = raceNo;
            const QByteArray raceKey16 = race.raceKey16();
            const std::int64_t distance = std::int64_t(std::trunc(valLenient(rc[kRaceItems.at(RaceItem::Distance)])));
            raceIds.line(raceKey16);
            ui.setText(statusBox(), QString::fromLatin1(raceKey16) + QStringLiteral("RUDの外部指数作成中"));
            const QByteArray date = race.date();
            if (date != lastIndexDate) {
                lastIndexDate = date;
                hrFiles.append({date, QByteArray()});
            }
            IndexEntry entries[kIndexEntries + 1];
            for (int count = 0; count < kValuesPerRace && in.next(v); ++count) {
                if (v == "Q1") break;
                if (v != "HS") continue;
                QByteArray hs[kRunnerItemsRead + 1];
                for (int i = 1; i <= kRunnerItemsRead; ++i) hs[i] = in.take();
                const QByteArray& horseText = hs[kRunnerItems.at(RunnerItem::Horse)];
                const double horse = valLenient(horseText);
                const int rank = int(valLenient(hs[kRunnerItems.at(RunnerItem::PredRank)]));
                const QByteArray& time = hs[kRunnerItems.at(RunnerItem::PredTime)];
                if (in.ranOut()) file.note(kCutAfterTag, "HS");
                if (horse < 1 || horse > kIndexEntries || horse != std::floor(horse)) {
                    file.note(kBadHorseNumber, horseText);
                    continue;
                }
                entries[int(horse)] = IndexEntryOf(time, distance, rank);
            }
            QList<publish::SpeedIndexEntry> runners;
            for (int h = 1; h <= kIndexEntries && entries[h].set; ++h)
                runners.append({float(entries[h].speed), entries[h].rank});
            hrFiles.last().second += publish::SpeedIndexLine(raceKey16, runners, 1);
        }
    }
    ui.loopEnded();  // the last race indexed shows while the files are written
    // Built whole and put in place at once, as the speed files are.
    log.step("レースキーの一覧の書き込み", [&] { ReplaceFile(raceIdPath, raceIds.bytes()); });
    for (const auto& [date, lines] : hrFiles)
        log.step("外部指数ファイルの書き込み", [&] { ReplaceFile(publish::SpeedIndexDayFile(date), lines); });
}

void KakoSeisekiLoad(UiPort& ui, QStringList& list1, SkipLog& log) {
    // A write that fails leaves its file as it was before the load; a load
    // killed on its way is known at the next start.
    RunJournal journal(RunRecordPath(), QString::fromUtf8(kPastResultsTask), &log);
    AppPath = GetAppPath();
    RunRaceDayScan(ui, list1, log);
    RebuildExternalIndex(ui, log);
}

}  // namespace rw::reference
