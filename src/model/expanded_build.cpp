/*
 * Builds each week horse's expanded run records by joining the images of its run file with horse,
 * jockey and race master data. The constructor resets the shared state's record and join values,
 * then loads three hash tables once: horses by registration number, jockeys by code and races by
 * course, date and race number. After that, each horse call does only lookups. horse turns each SE
 * image into one fixed-length record through FillExpandedRecord, keeping the horse and race join
 * values in ExpandedState from run to run, and drops a last record older than the one before it.
 * horseDone moves the progress bar, and WriteNewHorseFile writes a finished list.
 */
#include "model/expanded_build.h"

#include "common/control_names.h"
#include "common/cp932.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/fixed_text.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "jvdata/records.h"
#include "jvdata/store_files.h"
#include "model/package_files.h"
#include "model/record_image.h"

#include <cstring>
#include <limits>

namespace rw::model {

namespace {

using jv::Kind;
using jv::kKS;
using jv::kRA;
using jv::kSE;
using jv::kUM;

// Field lookups by member name for the expanded record and the four master image layouts; being
// constexpr, every name used in the tables below is resolved at compile time.
constexpr Field exAt(std::string_view name, int e = 0) { return ex::at(name, e); }
constexpr Field seAt(std::string_view name, int e = 0) { return findField(kSE, name, {}, e); }
constexpr Field raAt(std::string_view name, int e = 0) { return findField(kRA, name, {}, e); }
constexpr Field umAt(std::string_view name) { return findField(kUM, name); }
constexpr Field ksAt(std::string_view name) { return findField(kKS, name); }

// Image lengths: each file read below is sliced into records of exactly these sizes.
constexpr int kSeLength = kSE.imageLength;
constexpr int kRaLength = kRA.imageLength;
constexpr int kUmLength = kUM.imageLength;
constexpr int kKsLength = kKS.imageLength;

// A member copied byte for byte from the SE image.
struct Copy {
    Field to, from;
};
constexpr Field kSeHead{1, 40, 1, 40};  // record kind … registration number
// clang-format off
constexpr Copy kSeCopies[] = {
    {kSeHead, kSeHead},
    {exAt("HorseName"), seAt("horse name")},
    {exAt("HorseSymbolCode"), seAt("horse symbol code")},
    {exAt("SexCode"), seAt("sex code")},
    {exAt("BreedCode"), seAt("breed code")},
    {exAt("CoatColourCode"), seAt("coat colour code")},
    {exAt("EastWestCode"), seAt("affiliation code")},
    {exAt("TrainerCode"), seAt("trainer code")},
    {exAt("TrainerShortName"), seAt("trainer short name")},
    {exAt("OwnerCode"), seAt("owner code")},
    {exAt("Colours"), seAt("racing colours")},
    {exAt("CarriedWeight"), seAt("weight carried")},
    {exAt("CarriedWeightBefore"), seAt("weight carried before change")},
    {exAt("BlinkerCode"), seAt("blinker use")},
    {exAt("SpareCode"), seAt("reserved 296")},
    {exAt("JockeyCode"), seAt("jockey code")},
    {exAt("JockeyCodeBefore"), seAt("jockey code before change")},
    {exAt("JockeyShortName"), seAt("jockey short name")},
    {exAt("JockeyShortNameBefore"), seAt("jockey short name before change")},
    {exAt("ApprenticeCode"), seAt("apprentice code")},
    {exAt("ApprenticeCodeBefore"), seAt("apprentice code before change")},
    {exAt("BodyWeight"), seAt("body weight")},
    {exAt("WeightChangeSign"), seAt("body weight change sign")},
    {exAt("WeightChange"), seAt("body weight change")},
    {exAt("AbnormalityCode"), seAt("abnormality code")},
    {exAt("ArrivalOrder"), seAt("arrival order")},
    {exAt("FinishPosition"), seAt("confirmed position")},
    {exAt("DeadHeatCode"), seAt("dead-heat kind")},
    {exAt("DeadHeatCount"), seAt("dead-heat count")},
    {exAt("RaceTime"), seAt("time")},
    {exAt("MarginCode"), seAt("margin code")},
    {exAt("MarginCode2"), seAt("second margin code")},
    {exAt("MarginCode3"), seAt("third margin code")},
    {exAt("Corner1Position"), seAt("corner positions", 0)},
    {exAt("Corner2Position"), seAt("corner positions", 1)},
    {exAt("Corner3Position"), seAt("corner positions", 2)},
    {exAt("Corner4Position"), seAt("corner positions", 3)},
    {exAt("WinOdds"), seAt("win odds")},
    {exAt("WinPopularity"), seAt("win popularity")},
    {exAt("PrizeMoney"), seAt("prize money won")},
    {exAt("AddedPrizeMoney"), seAt("added prize money won")},
    {exAt("Spare1"), seAt("reserved 382")},
    {exAt("Spare2"), seAt("reserved 385")},
    {exAt("Last4FTime"), seAt("last 4 furlongs time")},
    {exAt("Last3FTime"), seAt("last 3 furlongs time")},
    {exAt("TimeDiff"), seAt("time difference")},
    {exAt("RecordEnd"), seAt("CR LF")},
};
// Members that hold blanks whatever the master data holds.
constexpr Field kBlankMembers[] = {
    exAt("SpareText"), exAt("SaleCode"), exAt("SaleHost"), exAt("SaleName"), exAt("SaleFrom"), exAt("SaleTo"),
    exAt("SaleAge"), exAt("SalePrice"), exAt("SireBirthYear"), exAt("SireArea"), exAt("DamNo"),
    exAt("DamBirthYear"), exAt("DamArea"), exAt("DamSireNo"), exAt("DamSireBirthYear"), exAt("DamSireArea"),
    exAt("Pedigree5No"), exAt("Pedigree5BirthYear"), exAt("Pedigree5Area"), exAt("Pedigree6No"),
    exAt("Pedigree6BirthYear"), exAt("Pedigree6Area"), exAt("Pedigree7No"), exAt("Pedigree7BirthYear"),
    exAt("Pedigree7Area"),
};
// clang-format on

constexpr bool copiesAgree() {
    // Each copy must have equal source and target widths, so that a member is moved byte for byte,
    // never cut short or padded.
    for (const Copy& c : kSeCopies)
        if (c.to.width != c.from.width) return false;
    return true;
}
static_assert(copiesAgree());

// The RA items of the record lie in two runs of the RA image: grade code to
// the race condition codes, and distance to the corner passing orders; the
// record holds them side by side from GradeCode to the end of Corners.
constexpr Field kRaFirst{raAt("grade code").pos, raAt("race condition name").pos - raAt("grade code").pos, 0, 0};
// The second run ends where the record update kind begins, so that member and everything after it
// stay out of RaceItems.
constexpr Field kRaSecond{raAt("distance").pos, raAt("record update kind").pos - raAt("distance").pos, 0, 0};
constexpr int kRaceItemsPos = exAt("GradeCode").pos;
constexpr int kRaceItemsWidth = exAt("SpeedTexts").pos - kRaceItemsPos;
// Together the two runs must exactly fill GradeCode up to SpeedTexts, so RaceItems can be written
// as one block in FillExpandedRecord.
static_assert(kRaFirst.width + kRaSecond.width == kRaceItemsWidth);
// Distance has to begin in the record right where the first run ends, or the second run would land
// on the wrong members.
static_assert(exAt("Distance").pos - kRaceItemsPos == kRaFirst.width);

constexpr Field kRaWeekday = raAt("weekday code");
// Members written for every record, found once.
constexpr Field kExInvitedArea = exAt("InvitedArea");
constexpr Field kExProductionArea = exAt("ProductionArea");
constexpr Field kExJockeyBirthMonth = exAt("JockeyBirthMonth");
constexpr Field kExJockeyBirthDay = exAt("JockeyBirthDay");
constexpr Field kExJockeySexCode = exAt("JockeySexCode");
constexpr Field kExJockeyInvitedArea = exAt("JockeyInvitedArea");
constexpr Field kExJockeyQualificationCode = exAt("JockeyQualificationCode");
constexpr Field kUmBirth = umAt("birth date");
constexpr Field kKsBirth = ksAt("birth date");

// Every member write goes through putFixed with the field's own position and width.
void put(QByteArray& rec, Field f, QByteArrayView v) { putFixed(rec, f.pos, f.width, v); }

// A record file read whole, `count` whole records (truncated); a missing
// file is created empty, as opening it for random access does.
QByteArray readRecordFile(const QString& path, qsizetype length, qint64* count) {
    // Records past the last whole one are dropped, so `count` is the file size divided by
    // `length`, rounded down.
    return ReadRecordImage(path, length, PartRecord::Dropped, count);
}

// The race join key (racecourse, year, month-day, race number) of an RA or
// SE image, made in `buf`, so that a lookup needs no copy.
QByteArrayView raceJoinKey(QByteArrayView rec, char (&buf)[12]) {
    // The four head members must add up to 12 bytes, the size of the caller's buffer, or the
    // memcpy loop would write past it.
    static_assert(jv::head::Racecourse.width + jv::head::Year.width + jv::head::MonthDay.width +
                      jv::head::RaceNumber.width ==
                  12);
    char* p = buf;
    for (const Field f : {jv::head::Racecourse, jv::head::Year, jv::head::MonthDay, jv::head::RaceNumber}) {
        const QByteArrayView v = member(rec, f);
        std::memcpy(p, v.data(), size_t(v.size()));
        p += v.size();
    }
    return QByteArrayView(buf, p - buf);
}

struct JockeyValues {
    QByteArray birth, area, sex, qualification;
};

}  // namespace

struct BuildExpandedRecords::Tables {
    // QHash::insert replaces the value of a key already present, so a later row for the same key
    // wins, as the trailing comments say.
    QHash<QByteArray, HorseJoin> horses;      // registration number -> last UM row
    QHash<QByteArray, JockeyValues> jockeys;  // jockey code -> last KS row
    QHash<QByteArray, RaceJoin> races;        // RaceJoinKey -> last RA row (without jockey values)
};

namespace {

using Tables = BuildExpandedRecords::Tables;

// The dam-foal index is loaded only once a first UM image exists, so an empty UM file never reads
// it.
void loadUmTable(UiPort& ui, Tables& t) {
    qint64 n = 0;
    const QByteArray all = readRecordFile(AppFile(jv::kUmNewFile), kUmLength, &n);
    DamFoalIndex damFoals;
    bool damFoalsLoaded = false;
    QString text;
    for (qint64 i = 1; i <= n; ++i) {
        const QByteArrayView um = QByteArrayView(all).sliced((i - 1) * kUmLength, kUmLength);
        if (!damFoalsLoaded) {  // the dam-foal list is opened at the first UM image
            damFoals.load();
            damFoalsLoaded = true;
        }
        HorseJoin row = HorseJoinOf(um);
        row.FoalOrder = DamFoalOrder(damFoals, um);
        // Only the last image's text is kept: its row count, sire number and sire name are shown
        // once after the loop.
        if (i == n) text = QString::number(i) + u' ' + cp932::decode(row.SireNo) + u' ' + cp932::decode(row.SireName);
        t.horses.insert(member(um, jv::um::RegistrationNumber).toByteArray(), std::move(row));
    }
    // Nothing is repainted while the table loads: the last texts are what shows.
    if (n > 0) {
        ui.setText(ctl::ExpandedText3, text);
        ui.setProgress(ctl::ExpandedProgressBar3, 100, 100);
    }
}

void loadKsTable(Tables& t) {
    // The week file is read before the package file, so a jockey code found in both keeps the
    // package file's values.
    for (const QString& path : {AppFile(jv::kKsWeekFile), AppFile(kPackageJockeyFile)}) {
        qint64 n = 0;
        const QByteArray all = readRecordFile(path, kKsLength, &n);
        for (qint64 i = 1; i <= n; ++i) {
            const QByteArrayView ks = QByteArrayView(all).sliced((i - 1) * kKsLength, kKsLength);
            JockeyValues v{member(ks, kKsBirth).toByteArray(), member(ks, jv::ks::InvitedAreaName).toByteArray(),
                           member(ks, jv::ks::SexCode).toByteArray(),
                           member(ks, jv::ks::RidingQualification).toByteArray()};
            t.jockeys.insert(member(ks, jv::ks::JockeyCode).toByteArray(), std::move(v));
        }
    }
}

void loadRaTable(Tables& t) {
    qint64 n = 0;
    const QByteArray all = readRecordFile(AppFile(jv::kRaNewFile), kRaLength, &n);
    for (qint64 i = 1; i <= n; ++i) {
        const QByteArrayView ra = QByteArrayView(all).sliced((i - 1) * kRaLength, kRaLength);
        RaceJoin row;
        row.RaceItems.reserve(kRaceItemsWidth);
        // RaceItems is built from the two runs in order, which is the order in which the record
        // holds them, starting at GradeCode.
        row.RaceItems += member(ra, kRaFirst);
        row.RaceItems += member(ra, kRaSecond);
        row.WeekdayCode = member(ra, kRaWeekday).toByteArray();
        char key[12];
        t.races.insert(raceJoinKey(ra, key).toByteArray(), std::move(row));
    }
}

// The make date is read as one number from year, month and day laid side by side. For example,
// "2024", "03" and "01" give 20240301, so dates compare as numbers.
double makeDateOf(QByteArrayView rec) {
    QByteArray d = member(rec, ex::MakeYear).toByteArray();
    d += member(rec, ex::MakeMonth);
    d += member(rec, ex::MakeDay);
    return valLenient(d);
}

// Concatenates the first n records in order, ready for one write starting at record 1.
QByteArray joined(const QList<QByteArray>& records, qsizetype n) {
    QByteArray all;
    all.reserve(n * kExRecordLength);
    for (qsizetype r = 0; r < n; ++r) all += records[r];
    return all;
}

}  // namespace

// Collects the UM members that FillExpandedRecord spreads over the record. FoalOrder is left for
// the caller to set from the dam-foal index.
HorseJoin HorseJoinOf(QByteArrayView um) {
    HorseJoin h;
    h.BirthDate = member(um, kUmBirth).toByteArray();
    h.SireNo = member(um, jv::um::SireNumber).toByteArray();
    h.SireName = member(um, jv::um::PedigreeName(0)).toByteArray();
    h.SireDamName = member(um, jv::um::PedigreeName(3)).toByteArray();
    h.BreederCode = member(um, umAt("breeder code")).toByteArray();
    h.BreederName = member(um, umAt("breeder name")).toByteArray();
    h.ProductionArea = member(um, umAt("production area name")).toByteArray();
    h.InvitedArea = member(um, umAt("invited area name")).toByteArray();
    return h;
}

namespace {
// Bytes from..from+n of a text, as far as it goes (QByteArray::mid without the copy).
QByteArrayView part(const QByteArray& t, qsizetype from, qsizetype n) {
    // A start at or past the end gives an empty view, and a length that runs past the end is
    // clamped. With an 8-byte BirthDate, part(…, 6, 2) gives the last two bytes, and with a 6-byte
    // one it gives nothing.
    if (from >= t.size()) return {};
    return QByteArrayView(t).sliced(from, std::min(n, t.size() - from));
}
}  // namespace

// The SE copies come first, then the blank members, then the horse values, the race block and the
// jockey values. Each write touches only its own field, so the rest of `rec` keeps whatever it
// held before.
void FillExpandedRecord(QByteArray& rec, QByteArrayView se, const HorseJoin& h, const RaceJoin& r) {
    // A buffer of any other size is brought to the record length, with new bytes set to zero, so
    // every write below stays within bounds.
    if (rec.size() != kExRecordLength) rec.resize(kExRecordLength, '\0');
    for (const Copy& c : kSeCopies) put(rec, c.to, member(se, c.from));
    for (const Field& f : kBlankMembers) put(rec, f, {});
    put(rec, ex::FoalOrder, h.FoalOrder);
    put(rec, ex::BirthYear, part(h.BirthDate, 0, 4));
    put(rec, ex::BirthMonth, part(h.BirthDate, 4, 2));
    put(rec, ex::BirthDay, part(h.BirthDate, 6, 2));
    put(rec, kExInvitedArea, h.InvitedArea);
    put(rec, ex::BreederCode, h.BreederCode);
    put(rec, ex::BreederName, h.BreederName);
    put(rec, kExProductionArea, h.ProductionArea);
    put(rec, ex::SireNo, h.SireNo);
    put(rec, ex::SireName, h.SireName);
    put(rec, ex::Pedigree7Name, h.SireDamName);
    put(rec, ex::WeekdayCode, r.WeekdayCode);
    // RaceItems is written over the whole span from GradeCode to SpeedTexts in one go.
    putFixed(rec, kRaceItemsPos, kRaceItemsWidth, r.RaceItems);
    put(rec, ex::JockeyBirthYear, part(r.JockeyBirthDate, 0, 4));
    put(rec, kExJockeyBirthMonth, part(r.JockeyBirthDate, 4, 2));
    put(rec, kExJockeyBirthDay, part(r.JockeyBirthDate, 6, 2));
    put(rec, kExJockeySexCode, r.JockeySexCode);
    put(rec, kExJockeyInvitedArea, r.JockeyInvitedArea);
    put(rec, kExJockeyQualificationCode, r.JockeyQualificationCode);
}

// Builds a map from each dam breeding number to the first record holding it. Counting down means
// the lowest record number is inserted last and replaces any higher one.
void DamFoalIndex::load() {
    const StatsFileImage img = ReadStatsFile(kDamFoalFile, DamFoalRecord::kLength);
    data_ = img.data;
    count_ = img.count;
    first_.clear();
    const int w = DamFoalRecord::DamBreedingNo.width;
    for (qint64 j = count_; j >= 1; --j)
        first_.insert(data_.mid((j - 1) * DamFoalRecord::kLength + DamFoalRecord::DamBreedingNo.offset(), w), j);
}

// Looks ahead at most 21 records, starting at the dam's first one, for the foal's registration
// number. The match offset plus one is the order, and a dam or foal that is not found gives order
// 1. For example, a first record of 5 and a match at record 7 give d = 2, so twoDigitText(3).
QByteArray DamFoalIndex::order(QByteArrayView dam, QByteArrayView reg) const {
    int p = 0;
    const auto it = first_.constFind(dam.toByteArray());
    if (it != first_.cend()) {
        const Field foal = DamFoalRecord::FoalRegistrationNo;
        for (int d = 0; d <= 20; ++d) {
            const qint64 r = it.value() + d;
            if (r > count_) break;
            const QByteArrayView v =
                QByteArrayView(data_).sliced((r - 1) * DamFoalRecord::kLength + foal.offset(), foal.width);
            if (v == reg) {
                p = d;
                break;
            }
        }
    }
    return twoDigitText(p + 1);
}

QByteArray DamFoalOrder(const DamFoalIndex& index, QByteArrayView um) {
    return index.order(member(um, jv::um::DamNumber), member(um, jv::um::RegistrationNumber));
}

// The tables are loaded here, so a master file that cannot be read fails construction before any
// horse is built.
BuildExpandedRecords::BuildExpandedRecords(UiPort& ui, ExpandedState& s)
    : ui_(ui), s_(s), t_(std::make_unique<Tables>()) {
    // Every build starts as a new window's first one would.
    s.ExRecord = QByteArray(kExRecordLength, '\0');
    s.ExRecordNo = 0;
    s.HorseJoinValues = HorseJoin{};
    s.RaceJoinValues = RaceJoin{};
    // record_ starts as the same buffer as the state's record. It is the buffer FillExpandedRecord
    // refills for every run.
    record_ = s.ExRecord;
    loadUmTable(ui, *t_);
    loadKsTable(*t_);
    loadRaTable(*t_);
}

BuildExpandedRecords::~BuildExpandedRecords() = default;

namespace {

// A last record older than the one before it (by make date) is dropped as
// the system drops it: the records kept go to "TEMPORARY", the horse file
// is deleted, to be created again with them.
void dropStaleLastRecord(QByteArrayView reg, QList<QByteArray>& records, bool& deleted) {
    // Fewer than two records, or a last record not older than the one before it, leaves the list
    // and the files untouched. For example, make dates 20240301 followed by 20240215 drop the last
    // one.
    const qsizetype m = records.size();
    if (m < 2 || !(makeDateOf(records[m - 1]) < makeDateOf(records[m - 2]))) return;
    RecordFile temp(AppFile(jv::kScratchFile), kExRecordLength);
    // The kept records are written to the scratch file before the horse file is removed, so they
    // exist on disk while it is gone.
    temp.writeRecords(1, joined(records, m - 1));
    temp.close();
    const QString path = ExpandedRecordFile(reg);
    RemoveOrFail(path);
    deleted = true;
    records.removeLast();
}

}  // namespace

// Each run image is joined with its race by key and with its jockey by code. Existing entries of
// `records` are overwritten in place, and further ones are appended.
void BuildExpandedRecords::horse(QByteArrayView reg, QList<QByteArray>& records, bool& deleted) {
    qint64 n = 0;
    const QByteArray runs = readRecordFile(jv::HorseRunFile(reg), kSeLength, &n);
    // recordNo_ is an int16, so a run file with more images than that can count fails before any
    // record is made.
    if (n > std::numeric_limits<std::int16_t>::max())
        fail("run file of " + printable(reg) + " holds more runs than a record number can count",
             "走行ファイルの走行が多すぎて走行番号で数えられません", std::to_string(n) + " 走");
    const Tables& t = *t_;
    ExpandedState& s = s_;
    // The horse's values replace the state's only when it has runs and a UM row. Otherwise the
    // values already in the state are used.
    if (n > 0)
        if (auto it = t.horses.constFind(reg.toByteArray()); it != t.horses.cend()) s.HorseJoinValues = *it;
    records.reserve(n);
    for (qint64 k = 1; k <= n; ++k) {
        recordNo_ = std::int16_t(k);
        const QByteArrayView se = QByteArrayView(runs).sliced((k - 1) * kSeLength, kSeLength);
        char key[12];
        const QByteArrayView raceKey = raceJoinKey(se, key);
        // fromRawData wraps the stack key without copying it. This is enough for a lookup, which
        // keeps no reference to it.
        if (auto race = t.races.constFind(QByteArray::fromRawData(raceKey.data(), raceKey.size()));
            race != t.races.cend()) {
            RaceJoin& v = s.RaceJoinValues;
            // The jockey values are cleared only when the race is found, so a jockey missing from
            // the table gives blanks rather than the previous run's values.
            v.JockeyBirthDate.clear();
            v.JockeyInvitedArea.clear();
            v.JockeySexCode.clear();
            v.JockeyQualificationCode.clear();
            const QByteArrayView jockey = member(se, jv::se::JockeyCode);
            if (auto j = t.jockeys.constFind(QByteArray::fromRawData(jockey.data(), jockey.size()));
                j != t.jockeys.cend()) {
                v.JockeyBirthDate = j->birth;
                v.JockeyInvitedArea = j->area;
                v.JockeySexCode = j->sex;
                v.JockeyQualificationCode = j->qualification;
            }
            v.RaceItems = race->RaceItems;
            v.WeekdayCode = race->WeekdayCode;
        }
        FillExpandedRecord(record_, se, s.HorseJoinValues, s.RaceJoinValues);
        // records gets a copy of record_, which is refilled for the next run.
        if (k <= records.size()) records[k - 1] = record_;
        else records.append(record_);
    }
    // The stale-record check runs after the whole run file has been turned into records, so it
    // compares the last two records built.
    dropStaleLastRecord(reg, records, deleted);
}

void BuildExpandedRecords::horseDone(int h, int count) {
    // The product is taken in 64 bits so that h * 100 cannot overflow an int. For example, horse 3
    // of 7 gives 42.
    const int value = int(qint64(h) * 100 / count);
    // The bar is set only when the whole percentage changes, so most horses cost no UI call.
    if (value != shown_) {
        ui_.setProgress(ctl::ExpandedProgressBar3, value, 100);
        shown_ = value;
    }
}

void WriteNewHorseFile(const QString& path, const QList<QByteArray>& records, bool overWhatStands) {
    // When WriteNewRecords reports that it did the write, nothing else happens. Otherwise the list
    // is written here as one block starting at record 1.
    if (WriteNewRecords(path, records, overWhatStands)) return;
    if (overWhatStands) RemoveFile(path);  // as the list's reading deletes what it does not leave standing
    RecordFile file(path, kExRecordLength);
    file.writeRecords(1, joined(records, records.size()));
}

}  // namespace rw::model
