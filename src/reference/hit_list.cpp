#include "reference/hit_list.h"

#include "common/control_names.h"
#include "common/cp932.h"
#include "common/file_ops.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/run_journal.h"
#include "common/text_file.h"
#include "common/unfinished_runs.h"
#include "jvdata/race_key.h"
#include "prediction/code_table.h"
#include "reference/day_file_check.h"
#include "reference/day_finder.h"
#include "reference/past_days.h"
#include "reference/value_cursor.h"
#include "reports/tagged_day_file.h"
#include "reports/tiered_judging.h"

#include <array>
#include <cmath>
#include <utility>

namespace rw::reference {
namespace {

struct Column {
    const char* title;
    int width;  // twips; -1 keeps the grid's default
};

constexpr std::array<Column, kHitGridCols> kColumns{{
    {"年  本数", 1700}, {"月", 600},        {"日", 600},        {"場所", 600},      {"回次", 600},
    {"日次", 600},      {"R", 600},         {"レース名", 2200}, {"券種", -1},       {"配当(円)", -1},
    {"的中状況", 1700}, {"当たり目", 1700}, {"馬齢条件", 1700}, {"収得条件", 1700}, {"G", 600},
    {"芝ダ", 600},      {"距離(m)", -1},    {"SD", 600},        {"天場", 600},      {"本数", -1},
}};

// The day texts, from the DayKey.
struct DayTexts {
    QByteArray year, month, day, course, meeting, dayOfMeeting;
};

DayTexts dayTextsOf(QByteArrayView dayKey, const prediction::CodeTable& codes) {
    const jv::RaceKey key = jv::RaceKey::ofKeyText(dayKey);
    auto digits = [](const QByteArray& item) { return int(valLenient(item)); };
    DayTexts t;
    t.year = numberText(digits(key.year)) + sj("年");
    t.month = twoDigitText(digits(key.month())) + sj("月");
    t.day = twoDigitText(digits(key.dayOfMonth())) + sj("日");
    t.course = prediction::CourseName(codes, twoDigitText(digits(key.course)), 4);
    t.meeting = twoDigitText(digits(key.meeting)) + sj("回");
    t.dayOfMeeting = twoDigitText(digits(key.day)) + sj("日");
    return t;
}

QByteArray ticketName(const QByteArray& code, const QByteArray& before) {
    for (const reports::TicketCodeName& t : reports::kTicketCodes)
        if (code == t.code) return sj(t.name);
    return before;
}

QByteArray payoffKindName(const QByteArray& kind, const QByteArray& before) {
    if (kind == "1") return sj("単勝");
    if (kind == "2") return sj("複勝");
    if (kind == "3") return sj("枠連");
    return before;
}

QString text(const QByteArray& cp932) { return cp932::decode(cp932); }

using reports::HitItem;
using reports::RaceItem;

// The upload day file of the results, "lupRCM.txt": its RC and AT items.
constexpr const auto& kRaceItems = reports::kNamedRaceItems;
constexpr const auto& kHitItems = reports::kHitItems;

// The values of a hit line of the list, in their order.
enum HitValue {
    Year,
    Month,
    Day,
    Course,
    Meeting,
    DayOfMeeting,
    RaceText,
    RaceName,
    ShownName,  // the RC items from the shown name to weather and going
    TypeAndCondition,
    Grade,
    Track,
    Distance,
    SD,
    Weather,
    Ticket,
    Label,
    Combination,
    Payout,
    HitValueCount
};
using HitValues = std::array<QByteArray, HitValueCount>;

// The list's values taken from the race's RC items as they are.
constexpr std::pair<HitValue, RaceItem> kRaceValues[] = {
    {ShownName, RaceItem::ShownName},  {TypeAndCondition, RaceItem::TypeAndCondition},
    {Grade, RaceItem::GradeName},      {Track, RaceItem::TrackName},
    {Distance, RaceItem::Distance},    {SD, RaceItem::SD},
    {Weather, RaceItem::WeatherGoing},
};

QByteArray listLine(const HitValues& v, std::initializer_list<QByteArray> more = {}) {
    QList<CsvValue> line;
    for (const QByteArray& x : v) line.append(CsvValue::text(x));
    for (const QByteArray& x : more) line.append(CsvValue::text(x));
    TextLines out;
    out.add(line);
    return out.bytes();
}

// The list built from the day files in their order. The values are the
// window's state, kept from value to value and day to day; the payoff lines
// are taken per day, after its 馬連 hit.
class HitListBuilder {
public:
    QByteArray list;           // the lines of "ATARILIST.txt"
    QList<HitValues> bigHits;  // hits paying more than 10000 yen, rows 1 ..
    int bigHitCount = 0;       // the same, rows beyond the grid included

    void addDay(const DayTexts& day, QList<QByteArray> values, DayFileNotes& file) {
        v_[Year] = day.year, v_[Month] = day.month, v_[Day] = day.day, v_[Course] = day.course;
        v_[Meeting] = day.meeting, v_[DayOfMeeting] = day.dayOfMeeting;
        bool payoffLines = false;
        ValueCursor in(std::move(values));
        for (QByteArray v; in.next(v);) {
            if (v == "RC") {
                rc_[1] = in.take();
                if (rc_[1].isEmpty()) continue;  // the rest of the line is not used
                for (int i = 2; i <= kRaceItems.size(); ++i) rc_[i] = in.take();
                if (in.ranOut()) file.note(kCutAfterTag, "RC");
                auto item = [&](RaceItem i) -> const QByteArray& { return rc_[kRaceItems.at(i)]; };
                v_[RaceText] = item(RaceItem::RaceNum) + "R";
                v_[RaceName] =
                    item(RaceItem::BlankName).isEmpty() ? item(RaceItem::ShownName) : item(RaceItem::BlankName);
                for (const auto& [value, raceItem] : kRaceValues) v_[value] = item(raceItem);
            } else if (v == "AT") {
                QByteArray at[kHitItems.size() + 1];
                for (int i = 1; i <= kHitItems.size(); ++i) at[i] = in.take();
                if (in.ranOut()) file.note(kCutAfterTag, "AT");
                auto item = [&](HitItem i) -> const QByteArray& { return at[kHitItems.at(i)]; };
                v_[Ticket] = ticketName(item(HitItem::Ticket), v_[Ticket]);
                if (item(HitItem::Ticket) == "1") payoffLines = true;
                v_[Label] = item(HitItem::Label);
                v_[Combination] = item(HitItem::Combination);
                v_[Payout] = item(HitItem::Payout);
                list += listLine(v_);
                if (valLenient(v_[Payout]) > 10000 && ++bigHitCount < kHitGridRows) bigHits.append(v_);
            } else if (v == "KK" && payoffLines) {
                const QByteArray kind = in.take();
                firstCombination_ = in.take();
                firstPayout_ = in.take();
                if (in.ranOut()) file.note(kCutAfterTag, "KK");
                kindName_ = payoffKindName(kind, kindName_);
                if (kind == "3") payoffLines = false;
                list += listLine(v_, {kindName_, firstCombination_, firstPayout_});
            }
        }
    }

private:
    HitValues v_;
    QByteArray rc_[kRaceItems.size() + 1];  // the last RC line's items, from position 1
    QByteArray kindName_, firstCombination_, firstPayout_;
};

// Row `row` of tekichuFG from a hit.
void showHit(GridModel& grid, int row, const HitValues& v) {
    const QString n = QString::number(row);
    const QString cells[kHitGridCols] = {
        u' ' + text(v[Year]) + u' ' + n,
        text(v[Month]),
        text(v[Day]),
        text(v[Course]),
        text(v[Meeting]),
        text(v[DayOfMeeting]),
        text(v[RaceText]),
        text(v[RaceName]),
        text(v[Ticket]),
        text(v[Payout]),
        text(v[Label]),
        u' ' + text(v[Combination]),
        text(v[ShownName]),
        text(v[TypeAndCondition]),
        text(v[Grade]),
        text(v[Track]),
        text(v[Distance]),
        text(v[SD]),
        text(v[Weather]),
        n,
    };
    for (int c = 0; c < kHitGridCols; ++c) grid.setText(row, c, cells[c]);
}

}  // namespace

QString HitListLabel() {
    return QStringLiteral(
        "的中目はタイム合計法（指数和）で求めています。馬連・馬単は6点区切り、3連複は7点区切り、"
        "3連単は42点区切りの3区分（本・準・伏）です。");
}

GridModel NewHitGrid() {
    GridModel g(kHitGridRows, kHitGridCols, 1, 1);
    for (int c = 0; c < kHitGridCols; ++c) {
        if (kColumns[c].width >= 0) g.setColWidth(c, kColumns[c].width);
        g.setText(0, c, QString::fromUtf8(kColumns[c].title));
    }
    return g;
}

int TekichuListLoad(UiPort& ui, GridModel& tekichuFG, SkipLog& log) {
    // A write that fails leaves the list as it was before the load; a load
    // killed on its way is known at the next start.
    RunJournal journal(RunRecordPath(), QString::fromUtf8(kHitListTask), &log);
    tekichuFG = NewHitGrid();
    AppPath = GetAppPath();
    const QString listPath = AppFile(kHitListFile);
    prediction::CodeTable codes;
    log.step("コード表の読み込み", [&] { prediction::LoadCodeTable(codes); });

    // Read each day file and build the list from it.
    HitListBuilder hits;
    const DayFinder finder(jv::kTekichuFolder, reports::kUploadDayFile.resultsSuffix);
    for (const QByteArray& key : finder.notFiles()) DayFileNotes(finder.pathOf(key), log).note(kNotADayFile);
    ForEachScanDate(finder, [&](const ScanDate& d, const QList<QByteArray>& keys) {
        ui.setText(ctl::MenuText6, SearchingText(d));
        ui.processEvents();
        for (const QByteArray& key : keys) {
            QList<QByteArray> values;
            DayFileNotes file(finder.pathOf(key), log);
            if (!log.step(kReadingDayFile, [&] { values = file.read(); })) continue;
            hits.addDay(dayTextsOf(key, codes), std::move(values), file);
        }
    });
    ui.loopEnded();  // the last date searched shows while the list is built

    // Show the big hits and write the list.
    for (int row = 1; row <= hits.bigHits.size(); ++row) showHit(tekichuFG, row, hits.bigHits[row - 1]);
    // Built whole and put in place at once: a load killed on its way leaves
    // the list of the load before, never an emptied one.
    log.step("的中リストの書き込み", [&] { ReplaceFile(listPath, hits.list); });
    return hits.bigHitCount;
}

}  // namespace rw::reference
