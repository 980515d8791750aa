/*
 * Builds a random compute week in the app folder for tests. writeRandomComputeWeek writes one file
 * of zero to six expanded run records per generated registration number, then has writeStats write
 * sire, horse-extract, jockey and trainer statistics keyed by the same codes, seeding duplicates,
 * blank keys, cut-off ends and one horse whose last run is made to fail. writeModelFromCodes reads
 * those run files back, collects each scope's category codes in first-seen order and writes six
 * model texts per surface, so it needs the run files already written.
 */
#include "support/random_compute_week.h"

#include "common/kestrav_path.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "model/compute_pass.h"
#include "model/expanded_record.h"
#include "model/item_rules.h"
#include "model/package_files.h"
#include "model/stats_files.h"
#include "support/factor_package.h"
#include "support/test_support.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <array>
#include <set>

namespace rwtest {
namespace {

using namespace rw::model;

// The choice is uniform; from must not be empty.
QByteArray pick(QRandomGenerator& rng, const QList<QByteArray>& from) { return from[int(rng.bounded(from.size()))]; }
// True for percent of the 100 outcomes 0 to 99, so chance(rng, 30) holds when the draw is 0 to 29;
// 0 never holds and 100 always does.
bool chance(QRandomGenerator& rng, int percent) { return int(rng.bounded(100)) < percent; }
// Left-pads with '0' to width but never cuts, so num(7, 2) is "07" and num(2024, 2) stays "2024".
QByteArray num(qint64 v, int width) { return QByteArray::number(v).rightJustified(width, '0'); }
QByteArray digits(QRandomGenerator& rng, qint64 below, int width) { return num(rng.bounded(below), width); }

void writeSystemFile(const QString& systemName, const QByteArray& bytes) {
    const QString path = rw::AppFile(systemName);
    QDir().mkpath(QFileInfo(path).path());
    writeFile(path, bytes);
}

// Each byte is one of the 94 characters from '!' to '~', so filler holds no spaces, zero bytes or
// line ends, though it can hold quotes and commas.
QByteArray printableBytes(QRandomGenerator& rng, int n) {
    QByteArray r(n, ' ');
    for (int i = 0; i < n; ++i) r[i] = char('!' + rng.bounded(94));
    return r;
}

// writeStats gives records to the first three sires and the blank code only, so the fourth and
// fifth codes appear in runs without statistics.
const QList<QByteArray> kSires = {"1110000001", "1110000002", "1110000003", "1110000004", "0000000000", "          "};
const QList<QByteArray> kJockeys = {"01001", "01002", "01003", "00000", "01009"};
const QList<QByteArray> kTrainers = {"01101", "01102", "     ", "01109"};
// Codes are compared as byte strings below, so "50" and up pick the long distances; the repeats of
// "11", "24" and "54" make those codes likelier.
const QList<QByteArray> kTracks = {"10", "11", "12", "17", "18", "21", "22", "23", "24", "25", "29",
                                   "30", "49", "50", "51", "54", "59", "00", "11", "24", "24", "54"};
const QList<QByteArray> kTimeDiffs = {"0000", "-000", "-003", "-007", "-015", "+000", "+001",
                                      "+012", "+029", "+035", "+045", "+051", "+999", "    "};

QByteArray run(QRandomGenerator& rng, const QByteArray& horse, const QDate& date, const QDate& birth) {
    // The record starts as printable filler, so each field not set below keeps random bytes.
    QByteArray r = printableBytes(rng, kExRecordLength);
    // The computed block as the builder leaves it: zero bytes, or what an
    // earlier press left in the buffer.
    const QByteArray block =
        chance(rng, 80) ? QByteArray(ex::ComputedBlock.width, '\0') : printableBytes(rng, ex::ComputedBlock.width);
    r.replace(ex::ComputedBlock.offset(), ex::ComputedBlock.width, block);
    auto set = [&](Field f, const QByteArray& v) { put(r, f, v); };
    set(ex::RecordEnd, "\r\n");
    set(ex::RecordSpec, "SE");
    set(ex::DataKind, chance(rng, 8) ? pick(rng, {"A", "B"}) : QByteArray("7"));
    set(ex::RaceYear, num(date.year(), 4));
    set(ex::RaceMonthDay, date.toString("MMdd").toLatin1());
    set(ex::CourseCode, chance(rng, 90) ? num(1 + rng.bounded(10), 2) : pick(rng, {"00", "11", "42"}));
    set(ex::MeetingNo, num(1 + rng.bounded(5), 2));
    set(ex::DayNo, num(1 + rng.bounded(12), 2));
    set(ex::RaceNo, num(1 + rng.bounded(12), 2));
    set(ex::FrameNo, num(1 + rng.bounded(8), 1));
    set(ex::HorseNo, num(1 + rng.bounded(18), 2));
    set(ex::RegistrationNo, horse);
    set(ex::WeekdayCode, pick(rng, {"1", "2", "2", "3", " "}));
    set(ex::BirthYear, chance(rng, 95) ? num(birth.year(), 4) : QByteArray("    "));
    set(ex::BirthMonth, num(birth.month(), 2));
    set(ex::BirthDay, num(birth.day(), 2));
    set(ex::SireNo, pick(rng, kSires));
    set(ex::DamSireNo, chance(rng, 70) ? QByteArray("          ") : pick(rng, kSires));
    set(ex::HorseSymbolCode, pick(rng, {"00", "00", "05"}));
    set(ex::SexCode, pick(rng, {"1", "2", "3"}));
    set(ex::TrainerCode, pick(rng, kTrainers));
    set(ex::CarriedWeight, chance(rng, 95) ? num(480 + rng.bounded(120), 3) : QByteArray("000"));
    set(ex::BlinkerCode, pick(rng, {"0", "1"}));
    set(ex::JockeyCode, pick(rng, kJockeys));
    set(ex::JockeyBirthYear, chance(rng, 90) ? num(1960 + rng.bounded(45), 4) : QByteArray("    "));
    set(ex::ApprenticeCode, pick(rng, {"0", "0", "1", "3"}));
    set(ex::BodyWeight, chance(rng, 92) ? num(400 + rng.bounded(160), 3) : QByteArray("000"));
    set(ex::AbnormalityCode, chance(rng, 80) ? QByteArray("0") : pick(rng, {"1", "4"}));
    set(ex::ArrivalOrder, num(1 + rng.bounded(16), 2));
    set(ex::MarginCode, pick(rng, {"H  ", "A  ", "1/2", "   "}));
    set(ex::WinOdds, chance(rng, 90) ? num(10 + rng.bounded(9990), 4) : pick(rng, {"0000", "    "}));
    set(ex::PrizeMoney, chance(rng, 70) ? QByteArray("00000000") : digits(rng, 200000, 8));
    set(ex::TimeDiff, pick(rng, kTimeDiffs));
    set(ex::GradeCode, pick(rng, {"A", "B", " ", " "}));
    set(ex::RaceSymbolCode, pick(rng, {"N23", "A01", "000", "N21"}));
    set(ex::ConditionCodes(4), pick(rng, {"703", "701", "000"}));
    const QByteArray track = pick(rng, kTracks);
    // Tracks "50" and up run 2800 to 3700 m in 100 m steps, others 1000 to 2800 m in 200 m steps.
    // The time t below is in tenths of a second: 1600 m at 60 km/h gives 1600*36/60 = 960, written
    // as 960/600 = 1 and 960 % 600 = 360, i.e. "1360".
    const int distance = track >= "50" ? 2800 + 100 * int(rng.bounded(10)) : 1000 + 200 * int(rng.bounded(10));
    set(ex::TrackCode, track);
    set(ex::Distance, num(distance, 4));
    // Times: the run at 55 to 64 km/h, the last 600 m in 33 to 40 s.
    const int t = int(distance * 36 / (55 + rng.bounded(10)));
    set(ex::RaceTime, num(t / 600, 1) + num(t % 600, 3));
    set(ex::Last3FTime, chance(rng, 8) ? QByteArray("   ") : num(330 + rng.bounded(70), 3));
    set(ex::RegisteredRunners, num(5 + rng.bounded(14), 2));
    set(ex::TurfGoingCode, pick(rng, {"1", "1", "2", "3", "4", "0", " "}));
    set(ex::DirtGoingCode, pick(rng, {"1", "2", "3", "4", "5"}));
    return r;
}

void writeStats(QRandomGenerator& rng, const QList<QByteArray>& horses) {
    auto rate = [&] { return chance(rng, 10) ? QByteArray("      ") : digits(rng, 60000, 6); };
    QByteArray stallion;
    for (const QByteArray& key : kSires.mid(0, 3) + kSires.mid(0, 1) + kSires.mid(5, 1)) {  // duplicates: first wins
        QByteArray r = printableBytes(rng, SireStatsRecord::kLength);
        put(r, SireStatsRecord::StatsKey, key);
        // About 15% of sires get zero flat starts, as digits(rng, 1, 6) is always "000000".
        put(r, SireStatsRecord::FlatStarts, digits(rng, chance(rng, 15) ? 1 : 500, 6));
        put(r, SireStatsRecord::JumpStarts, digits(rng, 50, 6));
        put(r, SireStatsRecord::FlatEarnings, digits(rng, 900000000, 9));
        put(r, SireStatsRecord::JumpEarnings, digits(rng, 90000000, 9));
        put(r, SireStatsRecord::ThirdAmount, chance(rng, 20) ? QByteArray("000000000") : digits(rng, 900000000, 9));
        put(r, SireStatsRecord::JumpPlaceRate, rate());
        for (int i = 1; i <= 4; ++i) {
            put(r, SireStatsRecord::TurfGoingRates(i), rate());
            put(r, SireStatsRecord::DirtGoingRates(i), rate());
            put(r, SireStatsRecord::JumpGoingRates(i), rate());
        }
        for (int i = 1; i <= 3; ++i) {
            put(r, SireStatsRecord::TurfDistanceRates(i), rate());
            put(r, SireStatsRecord::DirtDistanceRates(i), rate());
        }
        put(r, SireStatsRecord::RecordEnd, "\r\n");
        stallion += r;
    }
    writeSystemFile(QString::fromUtf16(kSireStatsFile), stallion);

    QByteArray extract;
    for (const QByteArray& key : horses) {
        // The bound is drawn again each time the condition is checked: the loop stops at copy 0
        // with chance 0.8 × 0.2 = 16% and goes past copy 1 only on a 2 (20%), so a horse gets no
        // record 16%, one 67.2% and two 16.8% of the time.
        for (int copy = 0; copy < (chance(rng, 20) ? 2 : chance(rng, 20) ? 0 : 1); ++copy) {
            QByteArray r = printableBytes(rng, HorseStatsRecord::kLength);
            put(r, HorseStatsRecord::StatsKey, key);
            put(r, HorseStatsRecord::FlatPlaceRate, rate());
            put(r, HorseStatsRecord::JumpPlaceRate, rate());
            put(r, HorseStatsRecord::FlatStarts, digits(rng, chance(rng, 20) ? 1 : 30, 6));
            put(r, HorseStatsRecord::JumpStarts, digits(rng, 5, 6));
            put(r, HorseStatsRecord::FlatEarnings, digits(rng, 90000000, 9));
            put(r, HorseStatsRecord::JumpEarnings, digits(rng, 9000000, 9));
            put(r, HorseStatsRecord::RecordEnd, "\r\n");
            extract += r;
        }
    }
    writeSystemFile(QString::fromUtf16(kHorseExtractFile), extract);

    for (const auto& [file, codes] : {std::pair{kJockeyStatsFile, kJockeys}, std::pair{kTrainerStatsFile, kTrainers}}) {
        QByteArray people;
        // Every code but the last gets a record and the first gets a second one, so "01009" and
        // "01109" have no statistics while the trainers' blank code does.
        for (const QByteArray& key : codes.mid(0, codes.size() - 1) + codes.mid(0, 1)) {
            QByteArray r = printableBytes(rng, PeopleStatsRecord::kLength);
            put(r, PeopleStatsRecord::StatsCode, key);
            put(r, PeopleStatsRecord::TurfPlaceRate, rate());
            put(r, PeopleStatsRecord::DirtPlaceRate, rate());
            put(r, PeopleStatsRecord::OtherPlaceRate, rate());
            put(r, PeopleStatsRecord::RecordEnd, "\r\n");
            people += r;
        }
        // bounded(1, 60) cuts 1 to 59 bytes off the end.
        if (chance(rng, 30)) people.chop(int(rng.bounded(1, 60)));  // a part record at the end
        writeSystemFile(QString::fromUtf16(file), people);
    }
}

}  // namespace

QList<QByteArray> writeRandomComputeWeek(QRandomGenerator& rng, int horses) {
    QDir().mkpath(rw::AppFile(u"UMAGOTOEXTHISWEEKN"));
    QList<QByteArray> list;
    for (int h = 0; h < horses; ++h) {
        // Horse h gets "2019" followed by 100000 + 13h in six digits, e.g. h = 2 gives
        // "2019100026".
        const QByteArray number = "2019" + num(100000 + h * 13, 6);
        list << number;
        const int n = int(rng.bounded(7));  // 0 to 6 records
        const QDate birth = QDate(2017, 3, 1).addDays(rng.bounded(700));
        QDate date = QDate(2010, 12, 4).addDays(rng.bounded(30));
        QByteArray file;
        for (int k = 0; k < n; ++k) {
            QByteArray r = run(rng, number, date, birth);
            if (chance(rng, 6)) put(r, ex::RaceMonthDay, chance(rng, 50) ? "1231" : "0101");  // the scope's edge
            // Only horse index 2, and only when it has runs, so with fewer than three horses or n
            // = 0 no record is made to fail.
            if (h == 2 && k == n - 1) {
                // Fails part-way: pass 1 (equal times) or pass 3 (distance).
                put(r, ex::CourseCode, "05");
                put(r, ex::TrackCode, "24");
                put(r, ex::Last3FTime, "350");
                // RaceTime "0350" is 0 minutes 35.0 s in the format run writes, the same as
                // Last3FTime "350".
                if (chance(rng, 50)) put(r, ex::RaceTime, "0350");
                else put(r, ex::Distance, "16x0");
            }
            file += r;
            // The next run comes 1 to 10 weeks later, or 1 to 80 weeks in about 20% of steps, so
            // some gaps are long.
            date = date.addDays(7 * (1 + rng.bounded(chance(rng, 20) ? 80 : 10)));
        }
        writeSystemFile(QStringLiteral("UMAGOTOEXTHISWEEKN\\") + QString::fromLatin1(number) + QStringLiteral("EX.dat"),
                        file);
    }
    // bounded(size + 1) allows every position, the end included; writeStats then gets this key
    // too.
    list.insert(int(rng.bounded(list.size() + 1)), "12345");  // not ten digits: never a file name
    writeStats(rng, list);
    return list;
}

// Reads the run files named by list, so it must run after writeRandomComputeWeek; the rng draws
// decide which codes and weights the model gets.
void writeModelFromCodes(QRandomGenerator& rng, const QList<QByteArray>& list) {
    // Codes per surface and item, in the order first seen.
    std::array<std::array<QList<QByteArray>, 31>, 3> codes;
    for (const QByteArray& number : list) {
        if (!rw::isRegistrationNumber(number)) continue;
        for (const QByteArray& r : rw::RecordFile::readAll(ExpandedRecordFile(number), kExRecordLength)) {
            RunScope scope = RunScope::Out;
            // A record that ModelScope throws on is treated as out of scope and adds no codes.
            try {
                scope = ModelScope(r);
            } catch (...) {}
            if (scope == RunScope::Out) continue;
            auto& items = codes[size_t(scope) - 1];
            for (int k = 1; k <= 30; ++k) {
                const QByteArray c = get(r, ex::Category(k)).toByteArray();
                if (!items[size_t(k)].contains(c)) items[size_t(k)] << c;
            }
            // In about 30% of records the raw sire, dam-sire and blinker values join items 20, 21
            // and 26 as extra codes.
            for (const auto& [k, f] :
                 {std::pair{20, ex::SireNo}, std::pair{21, ex::DamSireNo}, std::pair{26, ex::BlinkerCode}})
                if (chance(rng, 30) && !items[size_t(k)].contains(get(r, f).toByteArray()))
                    items[size_t(k)] << get(r, f).toByteArray();
        }
    }
    for (Surface s : kSurfaces) {
        auto& items = codes[size_t(s)];
        QByteArray total, codeText, agari, pace, soha, samples;
        // Item 1 weights fall in [50, 65); other items give, in about 4% of draws, one of 20, -20,
        // 20.5 or -25, and otherwise a value in [-3, 3).
        auto weight = [&](int item) -> double {
            if (item == 1) return 50 + rng.bounded(15.0);
            if (chance(rng, 4)) return pick(rng, {"20.0", "-20.0", "20.5", "-25"}).toDouble();
            return rng.bounded(6.0) - 3;
        };
        for (int k = 1; k <= 30; ++k) {
            QList<QByteArray> cats;
            for (const QByteArray& c : items[size_t(k)]) {
                // Codes a text value cannot carry (as the builder's zero
                // bytes) stay out, as do some others: missing from the model.
                if (c.contains('\0') || c.contains('"') || c.contains(',') || chance(rng, 15)) continue;
                // In about 40% of item-2 codes, a variant made of "6", characters 1 to 4 of the
                // code and "9" goes in before it.
                if (k == 2 && chance(rng, 40)) cats << "6" + c.mid(1, 4) + "9";
                cats << c;
                if (chance(rng, 10)) cats << c;  // a duplicate: the first wins
            }
            if (k == 2) cats << "612345";
            // There is one count line per item, duplicates included, so the count equals the lines
            // that follow for that item.
            total += QByteArray::number(cats.size()) + "\r\n";
            for (const QByteArray& c : cats) {
                // Each code gets one line here and one in each of the four number texts, so line n
                // of every text belongs to the nth code.
                codeText += "\"" + c + "\"\r\n";
                agari += QByteArray::number(weight(k)) + "\r\n";
                pace += QByteArray::number(weight(k)) + "\r\n";
                soha += QByteArray::number(weight(k)) + "\r\n";
                // Item 1 gets a sample count of 0 in about 30% of codes; every other code gets 1
                // to 9999.
                samples += QByteArray::number(k == 1 && chance(rng, 30) ? 0 : 1 + rng.bounded(9999)) + "\r\n";
            }
        }
        total += "7,8,9\r\n";  // beyond the 30 counts: not read
        // The six texts go to writeModelFiles in this order, with writeSystemFile given to store
        // them.
        writeModelFiles(s, {total, codeText, agari, pace, soha, samples}, writeSystemFile);
    }
}

}  // namespace rwtest
