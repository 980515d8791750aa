/*
 * Builds the lines that the four tagged day files share and runs one writer call over them. Fields
 * are read from CurrentHorse slot 0 and CurrentHR through one bounds check. DY, PL, RC, RR, HS and
 * AT lines are assembled item by item from the LineItems tables, so a table's order is the line's
 * order. A TaggedDayFile takes the DayKey and the writer's last key when it is built, and puts DY
 * and PL into head only for a new key. The writer's block fills lines (and hitHead and hitLines),
 * and write stores the day file, then the hit table.
 */
#include "reports/tagged_day_file.h"

#include "common/cp932.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/keyed_output.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/run_journal.h"
#include "jvdata/layouts.h"
#include "jvdata/race_key.h"
#include "prediction/code_table.h"
#include "prediction/race_writers.h"
#include "prediction/runner_record.h"
#include "reports/combination_texts.h"

#include <string>

namespace rw::reports {

using prediction::RunState;
namespace rr = prediction::rr;

namespace {

QByteArray fieldOf(const QByteArray& image, recordlayout::Field f, const char* what) {
    // A field needs offset plus width bytes. For example, width 4 at offset 10 needs an image of
    // at least 14 bytes, or the step fails with the 1-based position in its message.
    if (image.size() < f.offset() + f.width)
        fail(std::string(what) + " image of " + std::to_string(image.size()) + " bytes ends before position " +
                 std::to_string(f.pos) + " (width " + std::to_string(f.width) + ")",
             "レコードが短く、読む位置まで届きません",
             std::string(what) + "（" + std::to_string(image.size()) + " バイト、位置 " + std::to_string(f.pos) + "）");
    return image.mid(f.offset(), f.width);
}

constexpr recordlayout::Field hrKey(std::string_view part) { return jv::findField(jv::kHR, "race key", part); }

}  // namespace

// ---- Reading the race's records --------------------------------------------

QByteArray RaceField(const RunState& s, recordlayout::Field f) {
    return fieldOf(s.CurrentHorse, f, "出走馬のレコード");
}

QByteArray PayoffField(const RunState& s, recordlayout::Field f) { return fieldOf(s.CurrentHR, f, "払戻のレコード"); }

PayoffEntry PayoffEntryAt(const RunState& s, const PayoffKind& k, int i) {
    // Entries are numbered from 1 here, but the group's accessors count from 0, so entry 1 reads
    // index 0.
    return {PayoffField(s, k.combination(i - 1)), PayoffField(s, k.payout(i - 1)), PayoffField(s, k.popularity(i - 1))};
}

QList<PayoffEntry> PayoffEntries(const RunState& s, const PayoffKind& k) {
    QList<PayoffEntry> out;
    // A throw on any entry discards the whole list, so the caller gets all k.entries entries or
    // none.
    for (int i = 1; i <= k.entries; ++i) out.append(PayoffEntryAt(s, k, i));
    return out;
}

QByteArray DayKey(const RunState& s) {
    // The value is discarded. The call exists so that a short runner image fails with the
    // runner-record message before the writers' race key reads it.
    RaceField(s, rr::RunRaceKey(0));                // a runner image that ends before its key fails here
    return prediction::WritersRaceKey(s).dayKey();  // checked: it names four files
}

bool ResultLinesApply(const RunState& s) {
    // Only a ResultsMode of exactly 1 gives result lines, while the frame treats any nonzero value
    // as results mode.
    if (s.ResultsMode != 1) return false;
    // The comparisons short-circuit, so the payoff image is read only as far as the first field
    // that differs.
    return PayoffField(s, hrKey("year")) == RaceField(s, rr::RaceYear(0)) &&
           PayoffField(s, hrKey("month day")) == RaceField(s, rr::RaceMonthDay(0)) &&
           PayoffField(s, hrKey("racecourse")) == RaceField(s, rr::CourseCode(0)) &&
           PayoffField(s, hrKey("race number")) == RaceField(s, rr::RaceNo(0));
}

QByteArray RegisteredCount(const RunState& s) { return RaceField(s, rr::RegisteredRunners(0)); }

// ---- Lines ----------------------------------------------------------------

CsvValue TU(const char* utf8) { return CsvValue::text(sj(utf8)); }

QList<CsvValue> DyLine(const QByteArray& dayKey) {
    return {TU("DY"), TU("1"), T(jv::RaceKey::ofKeyText(dayKey).date())};
}

QList<CsvValue> PlLine(const RunState& s, const QByteArray& dayKey) {
    // The DayKey is digits throughout, so its numbers always read.
    const jv::RaceKey key = jv::RaceKey::ofKeyText(dayKey);
    // When the table has no row, the item is CsvValue::none, written as nothing, so PL still has
    // six items.
    const auto name = prediction::CodeLookup(s.CodeTable, prediction::kCourseTable, key.course, 4);
    return {TU("PL"),
            TU("1"),
            T(QByteArray::number(key.meeting.toInt())),
            name ? T(*name) : CsvValue::none(),
            T(QByteArray::number(key.day.toInt())),
            TU("11")};
}

QList<CsvValue> HitLine(int hitNumber, const QByteArray& ticket, const QByteArray& label, const QByteArray& combination,
                        const QByteArray& payout) {
    QList<CsvValue> out{TU("AT")};
    // The items follow kHitItems, so reordering that table reorders every AT line and the readers'
    // positions together.
    for (const HitItem item : kHitItems.items()) {
        switch (item) {
        case HitItem::HitNumber: out.append(T(QByteArray::number(hitNumber))); break;
        case HitItem::Ticket: out.append(T(ticket)); break;
        case HitItem::Label: out.append(T(label)); break;
        case HitItem::Combination: out.append(T(combination)); break;
        case HitItem::Payout: out.append(T(payout)); break;
        }
    }
    return out;
}

QList<CsvValue> RaceLine(const RunState& s, RcForm form, bool extraEmpty) {
    namespace rt = prediction::rt;
    // RaceIndex must name a row of RaceTable. checkedAt guards that index.
    const prediction::RaceRow& row = checkedAt(s.RaceTable, s.RaceIndex);
    // Joined without a separator, e.g. "A" and "B" give "AB".
    const QByteArray typeAndCondition = row[rt::RaceTypeName] + row[rt::ConditionName];
    auto valueOf = [&](RaceItem item) -> QByteArray {
        switch (item) {
        case RaceItem::RaceNoText: return row[rt::RaceNoText];
        case RaceItem::StartTime: return row[rt::StartTime];
        case RaceItem::RaceNum: return row[rt::RaceNum];
        case RaceItem::RaceName: return row[rt::RaceName];
        case RaceItem::RaceTypeName: return row[rt::RaceTypeName];
        case RaceItem::ConditionName: return row[rt::ConditionName];
        case RaceItem::BlankName: return {};
        // A race without a name shows its type and condition instead, so the shown name is empty
        // only when all three are empty.
        case RaceItem::ShownName: return row[rt::RaceName].isEmpty() ? typeAndCondition : row[rt::RaceName];
        case RaceItem::TypeAndCondition: return typeAndCondition;
        case RaceItem::GradeName: return row[rt::GradeName];
        case RaceItem::TrackName: return row[rt::TrackName];
        case RaceItem::Distance: return row[rt::Distance];
        case RaceItem::SD: return row[rt::SD];
        case RaceItem::WeatherGoing: return row[rt::WeatherGoing];
        }
        return {};
    };
    QList<CsvValue> out{TU("RC")};
    for (const RaceItem item : (form == RcForm::Plain ? kPlainRaceItems : kNamedRaceItems).items())
        out.append(T(valueOf(item)));
    // This makes the plain form 12 items, as the results-mode files expect.
    if (extraEmpty) out.append(T(""));
    return out;
}

namespace {

// Flat races (track codes "00" to "49") show the last three furlongs,
// obstacle races (and a blank code) the average furlong.
bool isFlat(const RunState& s) { return textBetween(RaceField(s, rr::TrackCode(0)), "00", "49"); }

// Only the labelled file gets the two-character labels for the first six items. All other kinds
// share the short ones.
const char* headerOf(RunnerItem c, DayFileKind kind, bool flat) {
    const bool labelled = kind == DayFileKind::Labelled;
    switch (c) {
    case RunnerItem::Number: return labelled ? "連番" : "n";
    case RunnerItem::Frame: return labelled ? "枠番" : "w";
    case RunnerItem::Horse: return labelled ? "馬番" : "馬";
    case RunnerItem::PredRank: return labelled ? "予順" : "予";
    case RunnerItem::Popularity: return labelled ? "人気" : "人";
    case RunnerItem::Arrival: return labelled ? "入線" : "入";
    case RunnerItem::Sex: return "性";
    case RunnerItem::Age: return "齢";
    case RunnerItem::Name: return "馬名　　　　　　　";  // as wide as the nine characters below
    case RunnerItem::Weight: return "負担";
    case RunnerItem::Jockey: return "騎手名　";
    case RunnerItem::Trainer: return "調教師名";
    case RunnerItem::PredTime: return "推定タイム";
    case RunnerItem::Time: return "実タイム";
    case RunnerItem::PredLast: return flat ? "推定上3F" : "推定平1F";
    case RunnerItem::Last: return flat ? "実上3F" : "実平1F";
    }
    return "";
}

}  // namespace

// The race card, upload and labelled kinds all fall through to the shared runner tables.
std::span<const RunnerItem> RunnerItemsOf(DayFileKind kind, bool results) {
    if (kind == DayFileKind::Selection)
        return results ? kSelectionRunnerResultItems.items() : kSelectionRunnerItems.items();
    return results ? kRunnerResultItems.items() : kRunnerItems.items();
}

QList<CsvValue> RunnerHeader(const RunState& s, DayFileKind kind, bool results) {
    // The furlong labels depend on slot 0's track code alone, not on any runner.
    const bool flat = isFlat(s);
    QList<CsvValue> out{TU("RR")};
    for (const RunnerItem c : RunnerItemsOf(kind, results)) out.append(TU(headerOf(c, kind, flat)));
    return out;
}

void AddRunnerLines(RunState& s, DayFileKind kind, bool results, DayLines& out) {
    const std::span<const RunnerItem> items = RunnerItemsOf(kind, results);
    // For each rank r it scans every horse, so a horse whose PredRank reads the same rank as
    // another also gets a line, the lower horse number first. A horse whose rank reads outside 1
    // to HorseCount gets none. The loops leave CurIndex and CurSubIndex one past HorseCount.
    for (s.CurIndex = 1; s.CurIndex <= s.HorseCount; ++s.CurIndex) {
        const int r = s.CurIndex;
        for (s.CurSubIndex = 1; s.CurSubIndex <= s.HorseCount; ++s.CurSubIndex) {
            const int h = s.CurSubIndex;
            if (valLenient(checkedAt(s.PredRank, h)) != r) continue;
            QList<CsvValue> line{TU("HS")};
            for (const RunnerItem c : items) {
                switch (c) {
                case RunnerItem::Number: line.append(T(QByteArray::number(r))); break;
                case RunnerItem::Frame: line.append(T(checkedAt(s.FrameNo, h))); break;
                case RunnerItem::Horse: line.append(T(PaddedNumber(h))); break;
                case RunnerItem::PredRank: line.append(T(checkedAt(s.PredRank, h))); break;
                case RunnerItem::Popularity: line.append(T(checkedAt(s.Popularity, h))); break;
                case RunnerItem::Arrival: line.append(T(checkedAt(s.ArrivalOrder, h))); break;
                case RunnerItem::Sex: line.append(T(checkedAt(s.SexName, h))); break;
                case RunnerItem::Age: {
                    const QByteArray& age = checkedAt(s.HorseAge, h);
                    line.append(
                        T(PaddedNumber(prediction::RunnerValue(s, h, [&] { return NineDigitNumber(age, "馬齢"); }))));
                    break;
                }
                case RunnerItem::Name: line.append(T(cp932::firstChars(checkedAt(s.HorseName, h), 9))); break;
                case RunnerItem::Weight: line.append(T(checkedAt(s.CarriedWeight, h))); break;
                case RunnerItem::Jockey: line.append(T(cp932::firstChars(checkedAt(s.JockeyName, h), 4))); break;
                case RunnerItem::Trainer:
                    // The trainer name is cut to four characters in results mode and three
                    // otherwise. The selection tables carry no trainer at all.
                    line.append(T(cp932::firstChars(checkedAt(s.TrainerName, h), results ? 4 : 3)));
                    break;
                case RunnerItem::PredTime: line.append(T(checkedAt(s.PredTimeText, h))); break;
                case RunnerItem::Time: line.append(T(checkedAt(s.ActualTimeText, h))); break;
                case RunnerItem::PredLast: line.append(T(checkedAt(s.PredLast3FText, h))); break;
                case RunnerItem::Last: line.append(T(checkedAt(s.ActualLast3FText, h))); break;
                }
            }
            out.add(line);
        }
    }
}

// ---- The frame ---------------------------------------------------------------

TaggedDayFile::TaggedDayFile(const RunState& s, const DayFileMember& member)
    : member_(member), dayKey_(DayKey(s)), results_(s.ResultsMode != 0) {
    // Only the key comparison happens here. The last key itself is handed to WriteKeyed by write,
    // so a failure before write leaves it as it was.
    isNew_ = IsNewKey(s.*member.lastKey, QString::fromLatin1(dayKey_));
    if (isNew_) {
        head.add(DyLine(dayKey_));
        head.add(PlLine(s, dayKey_));
    }
}

QString TaggedDayFile::dayFilePath() const {
    // The mode seen at construction picks the suffix, e.g. "lupPC.txt" or "lupRCMPC.txt" for the
    // selection file.
    return DayKeyFile(member_.folder, dayKey_, results_ ? member_.resultsSuffix : member_.normalSuffix);
}

QString TaggedDayFile::hitTablePath() const {
    if (!hasHitTable()) return {};
    return DayKeyFile(member_.folder, dayKey_, member_.hitTable);
}

void TaggedDayFile::write(RunState& s) {
    QString& lastKey = s.*member_.lastKey;
    // The copy is taken before the day file's WriteKeyed gets lastKey. Whatever that call does to
    // the key, the hit table is judged new or appended against the key as it stood before this
    // race.
    QString hitTableKey = lastKey;  // the hit table starts anew together with its day file
    const QString key = QString::fromLatin1(dayKey_);
    // Without a hit table (race card, labelled file, or normal mode) a failure passes on as
    // thrown, with no giving back.
    if (!hasHitTable()) {
        WriteKeyed(lastKey, key, dayFilePath(), head.bytes(), lines.bytes());
        return;
    }
    // The day file and its hit table hold the same races: when either
    // cannot be written, both get back what they held before the run, and
    // the failure names both.
    try {
        WriteKeyed(lastKey, key, dayFilePath(), head.bytes(), lines.bytes());
        WriteKeyed(hitTableKey, key, hitTablePath(), hitHead.bytes(), hitLines.bytes());
    } catch (FileFailure& e) {
        // The failed file is named first (its scratch file, for a replace).
        const bool hitTableFailed = QString::fromStdString(e.paths().front()).startsWith(hitTablePath());
        const QString partner = hitTableFailed ? dayFilePath() : hitTablePath();
        // Both files are given back whichever one failed, so they keep holding the same races.
        GiveBackRunStart(dayFilePath());
        GiveBackRunStart(hitTablePath());
        e.addPath(partner.toStdString());
        // A bare throw passes on the same exception object, now also naming the partner file.
        throw;
    }
}

void WriteDayFileBlock(RunState& s, const DayFileMember& member, const std::function<void(TaggedDayFile&)>& block) {
    // Building the frame reads the DayKey, so a bad key fails before the block runs or any file is
    // named.
    TaggedDayFile file(s, member);
    // BuildThenWrite runs the block and then the write. The header describes the write as
    // happening on failure too, so the lines made before a failure are stored.
    BuildThenWrite([&] { block(file); }, [&] { file.write(s); });
}

}  // namespace rw::reports
