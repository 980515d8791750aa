#pragma once
// YOSOKEKKATHISWEEKNZ: the family of tagged day files that four per-race
// writers keep, one file per course-day (DayKey): the race card
// "SHUTSUBAHYO\<DayKey>mmk.txt", the upload day file "TEKICHU\<DayKey>lup.txt"
// with its hit table "tekichu.txt", the selection day file "lupPC.txt" with
// "tekichuPC.txt", and the labelled day file "twi.txt"; in results mode the
// names carry "RCM" ("mmkRCM.txt", "lupRCM.txt", "lupRCMPC.txt", "twiRCM.txt").
//
// The frame of one writer call (WriteDayFileBlock):
// - the DayKey is year, month-day, racecourse, meeting and day of
//   CurrentHorse slot 0; a key that is not fourteen digits fails the writer
//   before any file is named by it;
// - a key other than the writer's last key (empty at the start of every run)
//   starts the day file anew, and its hit table with it, with the head lines
//   DY and PL (and the hit table's own head); the same key appends;
// - the writer adds the race's lines; they are written when it returns and
//   also when it fails, so the lines made before a failure stay; the failure
//   then passes on to the run, which goes on with its next writer.
// Each line is formed whole: items separated by commas, texts in double
// quotes, a lookup without value as nothing, CR LF; code page 932.
//
// The shared lines: DY, PL, RC (plain and named forms), RR and HS of the
// upload, selection and labelled day files, and the AT line. Readers take
// these files item by item across line ends, so every line's item count is
// part of the format; the items of the RC, HS and AT lines are named in one
// table each (below), which the writers build their lines from and the
// readers of the past race days take their items' positions from.
#include "common/fixed_text.h"
#include "common/layout_table.h"
#include "common/text_file.h"
#include "jvdata/records.h"
#include "jvdata/store_files.h"
#include "prediction/run_state.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace rw::reports {

enum class DayFileKind { RaceCard, Upload, Selection, Labelled };

// One member of the family: where it lives, its names by mode, its hit
// table (none for the race card and the labelled file) and the last-key
// member of the run that belongs to its writer.
struct DayFileMember {
    DayFileKind kind;
    const char16_t* folder;
    const char16_t* normalSuffix;
    const char16_t* resultsSuffix;
    const char16_t* hitTable;  // nullptr: none
    QString prediction::LastKeys::*lastKey;
};

inline const DayFileMember kRaceCardFile{DayFileKind::RaceCard,
                                         jv::kShutsubahyoFolder,
                                         u"mmk.txt",
                                         u"mmkRCM.txt",
                                         nullptr,
                                         &prediction::LastKeys::LastDayKeyMmk};
inline const DayFileMember kUploadDayFile{DayFileKind::Upload, jv::kTekichuFolder,
                                          u"lup.txt",          u"lupRCM.txt",
                                          u"tekichu.txt",      &prediction::LastKeys::LastDayKeyLup};
inline const DayFileMember kSelectionDayFile{DayFileKind::Selection, jv::kTekichuFolder,
                                             u"lupPC.txt",           u"lupRCMPC.txt",
                                             u"tekichuPC.txt",       &prediction::LastKeys::LastDayKeyPc};
inline const DayFileMember kLabelledDayFile{DayFileKind::Labelled,
                                            jv::kTekichuFolder,
                                            u"twi.txt",
                                            u"twiRCM.txt",
                                            nullptr,
                                            &prediction::LastKeys::LastDayKeyTwi};

// ---- Reading the race's records --------------------------------------------

// A race-level member of CurrentHorse slot 0 (rw::prediction::rr fields);
// StepFailure when the image ends before it.
QByteArray RaceField(const prediction::RunState& s, recordlayout::Field f);
// A member of the payoff record CurrentHR (rw::jv fields of the HR layout,
// positions from 1); StepFailure when the image ends before it.
QByteArray PayoffField(const prediction::RunState& s, recordlayout::Field f);

// One payoff entry of CurrentHR: its combination (or horse number), payout
// and popularity fields as stored.
struct PayoffEntry {
    QByteArray combination, payout, popularity;
};
// The payoff groups of the HR layout (jvdata/records.h), with their entry
// counts.
using PayoffKind = jv::hr::PayoffGroup;
namespace payoff = jv::hr;
// Entry i (from 1) of a kind; StepFailure when the image ends before it.
PayoffEntry PayoffEntryAt(const prediction::RunState& s, const PayoffKind& k, int i);
// Every entry of a kind, in order.
QList<PayoffEntry> PayoffEntries(const prediction::RunState& s, const PayoffKind& k);

// The race's DayKey, fourteen digits, or StepFailure naming the bad value.
QByteArray DayKey(const prediction::RunState& s);

// The result-lines rule: results mode, and CurrentHR is the race's own
// payoff record (year, month-day, racecourse and race number equal those of
// CurrentHorse slot 0; meeting and day are not compared).
bool ResultLinesApply(const prediction::RunState& s);

// The registered runner count of the race, two characters as stored.
QByteArray RegisteredCount(const prediction::RunState& s);

// ---- Item positions -------------------------------------------------------
//
// The items of a line after its tag, by name, in the order the line holds
// them: the writers build the RC, HS and AT lines from these tables, and the
// readers of the past race days (reference/past_day_view.cpp,
// reference/hit_list.cpp, reference/past_days.cpp) take an item at its
// place here, so an item added to a table moves the writer and the readers
// together.
template <class Item, std::size_t N>
struct LineItems {
    std::array<Item, N> order;

    // The item's position in the line, from 1 (the tag is at 0). An item
    // the line lacks does not compile where the position is a constant, and
    // throws otherwise.
    constexpr int at(Item item) const {
        for (std::size_t k = 0; k < N; ++k)
            if (order[k] == item) return int(k) + 1;
        throw std::logic_error("the line has no such item");
    }
    static constexpr int size() { return int(N); }
    constexpr std::span<const Item> items() const { return order; }
};

// RC: the race, from its row of RaceTable. The plain form (race card,
// selection day file) gives the row's columns from the race number text to
// weather and going as they stand; the named form (upload and labelled day
// files) gives an empty text where the plain form has the race name, then
// the name shown (the race name, or type and condition joined when it has
// none) and type and condition joined. "mmkRCM.txt", "lupRCMPC.txt" and
// "lupRCM.txt" add one empty text after the last item.
enum class RaceItem {
    RaceNoText,        // race number without leading zero
    StartTime,         // HHMM
    RaceNum,           // "01".."12"
    RaceName,          // plain form
    RaceTypeName,      // plain form
    ConditionName,     // plain form
    BlankName,         // named form: an empty text
    ShownName,         // named form
    TypeAndCondition,  // named form
    GradeName,
    TrackName,
    Distance,
    SD,
    WeatherGoing,
};
inline constexpr LineItems<RaceItem, 11> kPlainRaceItems{{
    RaceItem::RaceNoText,
    RaceItem::StartTime,
    RaceItem::RaceNum,
    RaceItem::RaceName,
    RaceItem::RaceTypeName,
    RaceItem::ConditionName,
    RaceItem::GradeName,
    RaceItem::TrackName,
    RaceItem::Distance,
    RaceItem::SD,
    RaceItem::WeatherGoing,
}};
inline constexpr LineItems<RaceItem, 11> kNamedRaceItems{{
    RaceItem::RaceNoText,
    RaceItem::StartTime,
    RaceItem::RaceNum,
    RaceItem::BlankName,
    RaceItem::ShownName,
    RaceItem::TypeAndCondition,
    RaceItem::GradeName,
    RaceItem::TrackName,
    RaceItem::Distance,
    RaceItem::SD,
    RaceItem::WeatherGoing,
}};

// HS: a runner of the upload, selection and labelled day files, in
// predicted order. The upload and labelled day files have the same items
// (kRunnerItems; kRunnerResultItems in results mode, as in "lupRCM.txt",
// which the readers read); the selection day file has no trainer and no
// furlong times.
enum class RunnerItem {
    Number,      // the line's rank r, from 1
    Frame,       // FrameNo
    Horse,       // the horse number, padded to two characters
    PredRank,    // PredRank as stored
    Popularity,  // results mode
    Arrival,     // results mode: arrival order
    Sex,
    Age,  // padded to two characters
    Name,
    Weight,  // carried weight
    Jockey,
    Trainer,
    PredTime,
    Time,      // results mode: the actual time
    PredLast,  // predicted last three furlongs (flat) or average furlong
    Last,      // results mode: the actual one
};
inline constexpr LineItems<RunnerItem, 12> kRunnerItems{{
    RunnerItem::Number,
    RunnerItem::Frame,
    RunnerItem::Horse,
    RunnerItem::PredRank,
    RunnerItem::Sex,
    RunnerItem::Age,
    RunnerItem::Name,
    RunnerItem::Weight,
    RunnerItem::Jockey,
    RunnerItem::Trainer,
    RunnerItem::PredTime,
    RunnerItem::PredLast,
}};
inline constexpr LineItems<RunnerItem, 16> kRunnerResultItems{{
    RunnerItem::Number,
    RunnerItem::Frame,
    RunnerItem::Horse,
    RunnerItem::PredRank,
    RunnerItem::Popularity,
    RunnerItem::Arrival,
    RunnerItem::Sex,
    RunnerItem::Age,
    RunnerItem::Name,
    RunnerItem::Weight,
    RunnerItem::Jockey,
    RunnerItem::Trainer,
    RunnerItem::PredTime,
    RunnerItem::Time,
    RunnerItem::PredLast,
    RunnerItem::Last,
}};
inline constexpr LineItems<RunnerItem, 10> kSelectionRunnerItems{{
    RunnerItem::Number,
    RunnerItem::Frame,
    RunnerItem::Horse,
    RunnerItem::PredRank,
    RunnerItem::Sex,
    RunnerItem::Age,
    RunnerItem::Name,
    RunnerItem::Weight,
    RunnerItem::Jockey,
    RunnerItem::PredTime,
}};
inline constexpr LineItems<RunnerItem, 13> kSelectionRunnerResultItems{{
    RunnerItem::Number,
    RunnerItem::Frame,
    RunnerItem::Horse,
    RunnerItem::PredRank,
    RunnerItem::Popularity,
    RunnerItem::Arrival,
    RunnerItem::Sex,
    RunnerItem::Age,
    RunnerItem::Name,
    RunnerItem::Weight,
    RunnerItem::Jockey,
    RunnerItem::PredTime,
    RunnerItem::Time,
}};
// The HS items of a file kind by mode.
std::span<const RunnerItem> RunnerItemsOf(DayFileKind kind, bool results);

// AT: a hit of the race. The upload day file and the race card give the
// ticket code (kTicketCodes), the labelled day file the kind's name.
enum class HitItem {
    HitNumber,    // the race's hits counted from 1, those beyond the tiers too
    Ticket,       // ticket code or kind name
    Label,        // tier, number and order ("本線3点目 的中" …)
    Combination,  // the combination text
    Payout,       // the payout text
};
inline constexpr LineItems<HitItem, 5> kHitItems{{
    HitItem::HitNumber,
    HitItem::Ticket,
    HitItem::Label,
    HitItem::Combination,
    HitItem::Payout,
}};

// ---- Lines ----------------------------------------------------------------

// The lines of one file for one race, each formed whole.
using DayLines = TextLines;

// Shorthand for a text item of code page 932 bytes.
inline CsvValue T(QByteArrayView cp932) { return CsvValue::text(cp932); }
// A text item from a UTF-8 literal of the system's own texts.
CsvValue TU(const char* utf8);

// DY: "DY", "1", year and month-day of the DayKey.
QList<CsvValue> DyLine(const QByteArray& dayKey);
// PL: "PL", "1", meeting, racecourse name (no value when the code table has
// no row for the racecourse), day, "11".
QList<CsvValue> PlLine(const prediction::RunState& s, const QByteArray& dayKey);

// AT: "AT", then the items of kHitItems.
QList<CsvValue> HitLine(int hitNumber, const QByteArray& ticket, const QByteArray& label, const QByteArray& combination,
                        const QByteArray& payout);

enum class RcForm { Plain, Named };
// RC of RaceTable row RaceIndex: "RC", then the items of kPlainRaceItems or
// kNamedRaceItems; `extraEmpty` adds the one more empty text of
// "mmkRCM.txt", "lupRCMPC.txt" and "lupRCM.txt".
QList<CsvValue> RaceLine(const prediction::RunState& s, RcForm form, bool extraEmpty);

// RR of the upload, selection and labelled day files by mode: a label for
// each item of RunnerItemsOf; the last-3F labels follow the track code of
// CurrentHorse slot 0.
QList<CsvValue> RunnerHeader(const prediction::RunState& s, DayFileKind kind, bool results);
// The HS lines of the upload, selection and labelled day files ("HS", then
// the items of RunnerItemsOf), in predicted order (rank r = 1 .. HorseCount,
// the horse whose PredRank reads r), with CurIndex and CurSubIndex as the
// loop counters.
void AddRunnerLines(prediction::RunState& s, DayFileKind kind, bool results, DayLines& out);

// ---- The frame ---------------------------------------------------------------

// What a writer sees during its call.
class TaggedDayFile {
public:
    TaggedDayFile(const prediction::RunState& s, const DayFileMember& member);
    const DayFileMember& member() const { return member_; }
    const QByteArray& dayKey() const { return dayKey_; }
    bool isNew() const { return isNew_; }  // this race starts the day file
    bool hasHitTable() const { return results_ && member_.hitTable; }

    QString dayFilePath() const;
    QString hitTablePath() const;  // empty when there is none

    DayLines head;      // DY and PL when the file is new
    DayLines lines;     // the race's block
    DayLines hitHead;   // the hit table's head lines (written only when new)
    DayLines hitLines;  // the race's rows of the hit table

    // Writes what has been made: the day file, then the hit table. When
    // either cannot be written, in a journalled run both get back what they
    // held before the run (they hold the same races), and the failure names
    // both.
    void write(prediction::RunState& s);

private:
    const DayFileMember& member_;
    QByteArray dayKey_;
    bool isNew_ = false;
    bool results_ = false;
};

// One writer call for one race (see the header comment).
void WriteDayFileBlock(prediction::RunState& s, const DayFileMember& member,
                       const std::function<void(TaggedDayFile&)>& block);

}  // namespace rw::reports
