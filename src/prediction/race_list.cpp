/*
 * Lists the week's races and writes the race-key, race and race-detail list files.
 * DecideResultsMode reads only the last race record to choose the mode, and it must run before
 * BuildRaceList, which branches on it. In prediction mode the list comes from the race file,
 * keeping data kinds "2" to "6"; in results mode it comes from the payoff file, with details from
 * each race's last race record. RaceIdList, List1 and the RunWork lists start with a placeholder
 * at index 0, so race k sits at index k. LoadRaceTable then splits the detail lines into RaceTable
 * rows.
 */
#include "prediction/race_list.h"

#include "common/cp932.h"
#include "common/file_ops.h"
#include "common/fixed_text.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/system_text.h"
#include "common/text_file.h"
#include "jvdata/layouts.h"
#include "jvdata/race_key.h"
#include "jvdata/records.h"
#include "jvdata/store_files.h"
#include "prediction/run_files.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace rw::prediction {
namespace {

// A race whose RaceID is not twelve digits, passed over by the list.
StepFailure notListed(const QByteArray& id) {
    // An English message, a Japanese message and the printable id, recorded in the log against the
    // record that was passed over.
    return StepFailure("race id \"" + printable(id) + "\" is not 12 digits; the race is not listed",
                       "レースIDが12桁の数字ではありません（このレースは一覧に入れません）",
                       "レースID「" + printable(id) + "」");
}

using jv::Field;
using jv::RaceKey;

constexpr Field kConditionYoungest = jv::findField(jv::kRA, "race condition codes", {}, 4);

QByteArray raceIdOf(QByteArrayView rec) { return RaceKey::ofRecord(rec).raceId(); }

QString latin(QByteArrayView b) { return cp932::decode(b); }

// "2024年07月06日05東京02回03日11R" + blanks + RaceID.
QString listItem(QByteArrayView rec, QByteArrayView courseName, int blanks, QByteArrayView raceId) {
    const RaceKey k = RaceKey::ofRecord(rec);
    QString s = latin(k.year) + QStringLiteral("年") + latin(k.month()) + QStringLiteral("月") + latin(k.dayOfMonth()) +
                QStringLiteral("日") + latin(k.course) + cp932::decode(courseName) + latin(k.meeting) +
                QStringLiteral("回") + latin(k.day) + QStringLiteral("日") + latin(k.raceNo) + QStringLiteral("R");
    // Nine blanks in prediction mode and ten in results mode.
    s += QString(blanks, u' ');
    s += latin(raceId);
    return s;
}

bool isTwelveFullWidthSpaces(QByteArrayView name) {
    // Twelve cp932 full-width spaces (0x81 0x40 each) are a blank race name, which RaceDetailLine
    // clears.
    if (name.size() != 24) return false;
    for (qsizetype i = 0; i < 24; i += 2)
        if (uchar(name[i]) != 0x81 || uchar(name[i + 1]) != 0x40) return false;
    return true;
}

void addRunnerFile(RunWork& work, const QByteArray& raceId) {
    // A RaceID listed twice gets one runner file in first-seen order, although RaceIdList still
    // receives the duplicate.
    if (work.runners.contains(raceId)) return;
    work.runners.insert(raceId, {});
    work.runnerOrder.append(raceId);
}

// Records of a store file read at once; a missing file reads as empty. The
// statement is named by what it reads; a failure names the file.
QList<QByteArray> readRecords(const char* what, const char16_t* name, qsizetype length, SkipLog& log) {
    QList<QByteArray> out;
    // A failure is recorded by log.step, and the caller gets an empty list.
    log.step(what, [&] { out = RecordFile::readAll(AppFile(name), length); });
    return out;
}

// The week's lists the run writes, by what they hold.
struct ListFile {
    const char16_t* name;
    const char* writing;
    const char* emptying;
};
constexpr ListFile kRaceKeys{kRaceKeyListFile, "レースキーの一覧の書き込み", "レースキーの一覧を空にする"};
constexpr ListFile kRaces{kRaceListFile, "レースの一覧の書き込み", "レースの一覧を空にする"};
constexpr ListFile kRaceDetails{kRaceDetailFile, "レースの詳細の一覧の書き込み", "レースの詳細の一覧を空にする"};

void writeListFile(const ListFile& list, const QByteArray& bytes, SkipLog& log) {
    log.step(list.writing, [&] { ReplaceFile(AppFile(list.name), bytes); });
}

}  // namespace

void DecideResultsMode(RunState& s) {
    const QString path = AppFile(jv::kRaNewFile);
    const qsizetype length = jv::kRA.imageLength;
    // Reset first, so that a missing, empty or unreadable file leaves prediction mode.
    s.ResultsMode = 0;
    // Read only: the week's race file may be write-protected.
    qint64 size = 0;
    const FileDescriptor file = OpenRegularFile(path, FileAccess::Read, &size, "read");
    // Only whole records count; trailing bytes shorter than a record are ignored. With no record,
    // CurrentRA is left as it was.
    const qint64 n = file.isOpen() ? size / length : 0;
    if (n == 0) return;
    QList<QByteArray> last{QByteArray(length, '\0')};
    // Seeks to the start of the last whole record, e.g. offset 4 × length for five records; a
    // failed seek raises a file error.
    if (::lseek(file.get(), off_t((n - 1) * length), SEEK_SET) < 0) failFileError("read", path, errno);
    ReadRecordsInto(file, path, last);
    s.CurrentRA = last.first();
    // The last record alone decides the mode.
    if (jv::isResultsMode(s.CurrentRA)) s.ResultsMode = 1;
}

void EmptyWeekListFiles(SkipLog& log) {
    for (const ListFile* list : {&kRaces, &kRaceDetails, &kRaceKeys})
        log.step(list->emptying, [&] { emptyTextFile(AppFile(list->name)); });
}

QByteArray RaceDetailLine(RunState& s, QByteArrayView ra) {
    const CodeTable& ct = s.CodeTable;
    // This also sets s.CourseName. BuildRaceList relies on that: in prediction mode, addDetail
    // runs before listItem reads CourseName for the same record.
    s.CourseName = CourseName(ct, member(ra, jv::head::Racecourse), 4);
    QByteArray raceName = cp932::firstChars(member(ra, jv::ra::RaceName), 12);
    if (isTwelveFullWidthSpaces(raceName)) raceName.clear();
    const QByteArray condition = CodeName(ct, "2007", member(ra, kConditionYoungest), 2);
    const QByteArray raceType = CodeName(ct, "2005", member(ra, jv::ra::RaceTypeCode), 4);
    const QByteArray grade = cp932::firstChars(CodeName(ct, "2003", member(ra, jv::ra::GradeCode), 2), 4);
    const QByteArray track = cp932::firstChars(CodeName(ct, "2009", member(ra, jv::ra::TrackCode), 3), 1);
    const QByteArrayView trackCode = member(ra, jv::ra::TrackCode);
    // When the track code lies between "23" and "29" by textBetween, the dirt going code is used;
    // otherwise the turf one.
    const Field going = textBetween(trackCode, "23", "29") ? jv::ra::DirtGoingCode : jv::ra::TurfGoingCode;
    const QByteArray weatherGoing =
        CodeName(ct, "2011", member(ra, jv::ra::WeatherCode), 2) + CodeName(ct, "2010", member(ra, going), 2);
    const QByteArrayView raceNo = member(ra, jv::head::RaceNumber);
    const auto raceNoValue = parseStrict(raceNo);
    // The race number is printed without padding ("05" becomes "5"), or left empty when it does
    // not parse. The raw text is kept as the fourth value.
    const QByteArray raceNoText = raceNoValue ? numberText(std::int64_t(*raceNoValue)) : QByteArray();
    return csvLine({CsvValue::text(raceIdOf(ra)), CsvValue::text(raceNoText),
                    CsvValue::text(member(ra, jv::ra::StartTime)), CsvValue::text(raceNo), CsvValue::text(raceName),
                    CsvValue::text(raceType), CsvValue::text(condition), CsvValue::text(grade), CsvValue::text(track),
                    CsvValue::text(member(ra, jv::ra::Distance)), CsvValue::text("SD"), CsvValue::text(weatherGoing)});
}

void BuildRaceList(RunState& s, RunWork& work, SkipLog& log) {
    // Every list restarts from one placeholder at index 0.
    s.RaceIdList = {QByteArray()};
    s.RaceCount = 0;
    s.List1.clear();
    work.payoffRecordNo = {0};
    work.listedKeys = {RaceKey{}};
    work.detailLines = {std::nullopt};
    QByteArray raceList, detail, keys;
    TextLines raceLines(raceList), detailLines(detail), keyLines(keys);
    auto addDetail = [&](QByteArrayView ra) {
        const QByteArray line = RaceDetailLine(s, ra);
        // The key line and the detail line are added together, so line k of each file is the same
        // race.
        keyLines.line(member(ra, jv::head::RaceKey16));
        detailLines.line(line);
        work.detailLines.append(line);
    };
    const QList<QByteArray> races = readRecords(kReadingRaces, jv::kRaNewFile, jv::kRA.imageLength, log);

    if (s.ResultsMode == 0) {
        for (qsizetype i = 0; i < races.size(); ++i) {
            const QByteArray& ra = races[i];
            s.RaceIndex = int(i + 1);
            s.CurrentRA = ra;
            const QByteArrayView kind = member(ra, jv::head::DataKind);
            // Byte-wise comparison: a data kind outside "2".."6" is passed over without a log
            // record.
            if (kind < QByteArrayView("2") || kind > QByteArrayView("6")) continue;
            const QByteArray id = raceIdOf(ra);
            if (!isRaceId(id)) {
                log.record(RecordOfFile(jv::kRaNewFile, i + 1), notListed(id));
                continue;
            }
            ++s.RaceCount;
            s.RaceIdList.append(id);
            // In prediction mode this is the race's place in the list; in results mode it is the
            // payoff record's 1-based position.
            work.payoffRecordNo.append(s.RaceCount);
            work.listedKeys.append(RaceKey::ofRecord(ra));
            addDetail(ra);
            raceLines.add({CsvValue::text(id)});
            addRunnerFile(work, id);
            s.List1.append(listItem(ra, s.CourseName, 9, id));
        }
    } else {
        work.payoffs = readRecords(kReadingPayoffs, jv::kHrWeekFile, jv::kHR.imageLength, log);
        for (qsizetype i = 0; i < work.payoffs.size(); ++i) {
            const QByteArray& hr = work.payoffs[i];
            s.RaceIndex = int(i + 1);
            s.CurrentHR = hr;
            const QByteArray id = raceIdOf(hr);
            if (!isRaceId(id)) {
                log.record(RecordOfFile(jv::kHrWeekFile, i + 1), notListed(id));
                continue;
            }
            // In results mode no detail line is built here, so CourseName is taken from the payoff
            // record.
            s.CourseName = CourseName(s.CodeTable, member(hr, jv::head::Racecourse), 4);
            ++s.RaceCount;
            s.RaceIdList.append(id);
            work.payoffRecordNo.append(i + 1);
            work.listedKeys.append(RaceKey::ofRecord(hr));
            raceLines.add({CsvValue::text(id)});
            addRunnerFile(work, id);
            s.List1.append(listItem(hr, s.CourseName, 10, id));
        }
        // One detail row and key line per listed race, from its last race
        // record, so that row i of RaceTable stays race i of the list.
        QHash<QByteArray, qsizetype> lastRace;
        // insert overwrites, so each RaceID keeps the index of its last race record.
        for (qsizetype i = 0; i < races.size(); ++i) lastRace.insert(raceIdOf(races[i]), i);
        for (int k = 1; k <= s.RaceCount; ++k) {
            const auto it = lastRace.constFind(s.RaceIdList[k]);
            if (it == lastRace.cend()) {
                // A listed race with no race record gets a null detail line, keeping the indexes
                // aligned; LoadRaceTable leaves its row empty.
                work.detailLines.append(std::nullopt);
                continue;
            }
            s.CurrentRA = races[*it];
            addDetail(races[*it]);
        }
    }
    // All three files are replaced even when empty; EmptyWeekListFiles has already emptied them.
    writeListFile(kRaceKeys, keys, log);
    writeListFile(kRaces, raceList, log);
    writeListFile(kRaceDetails, detail, log);
}

void LoadRaceTable(RunState& s, const RunWork& work) {
    // RaceCount + 1 rows, with row 0 unused.
    s.RaceTable = QList<RaceRow>(s.RaceCount + 1);
    for (int i = 1; i <= s.RaceCount && i < work.detailLines.size(); ++i) {
        if (!work.detailLines[i]) continue;
        const QList<QByteArray> values = splitValues(*work.detailLines[i]);
        RaceRow& row = s.RaceTable[i];
        // At most twelve values, the twelve columns of RaceDetailLine; a shorter line leaves the
        // remaining cells as they were.
        for (int c = 0; c < 12 && c < values.size(); ++c) row[size_t(c)] = values[c];
    }
}

}  // namespace rw::prediction
