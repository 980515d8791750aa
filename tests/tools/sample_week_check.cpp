/*
 * Checks a generated sample week against its written files. generated caches one generation per
 * scale, scenario and seed; deliver reads the records of chosen JVDATA folders in file-name order;
 * checkRecordsReimage and checkWeek report into the caller's Problems. checkWeek reads TOKU, RACE,
 * TCVN and RCVN once and passes that delivery through the master, career, race-order, race and
 * odds checks in turn, filling a WeekCheck with the cases seen. racesOf groups RA, SE and HR
 * records by race key and kind, and payouts are compared against combinations derived from the
 * entries alone.
 */
#include "tools/sample_week_check.h"

#include "common/cp932.h"
#include "jvdata/records.h"
#include "sample/generator.h"
#include "sample/world.h"
#include "support/driver.h"
#include "support/test_support.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

using namespace rw;
using namespace rw::jv;
using rw::sample::Scale;
using rw::sample::Scenario;
using rwtest::readFile;
using rwtest::splitRecords;

namespace sampletest {
namespace {

// Every JVDATA folder the reimage check reads.
QStringList allFolders() {
    return {QStringLiteral("TOKU"), QStringLiteral("RACE"), QStringLiteral("TCVN"), QStringLiteral("RCVN"),
            QStringLiteral("TCOV"), QStringLiteral("RCOV"), QStringLiteral("0B30"), QStringLiteral("0B12")};
}

std::string str(const QByteArray& b) { return b.toStdString(); }

// JRA frames: eight frames, the outer ones take the extra horses.
int jraFrame(int horse, int runners) {
    // Up to eight runners, each horse has a frame of its own.
    if (runners <= 8) return horse;
    std::array<int, 9> size{};
    // Each frame takes runners/8 horses, and the remainder goes one each to frames 8, 7 and so on
    // downward. With 10 runners, frames 1 to 6 hold one horse and frames 7 and 8 hold two, so
    // horse 9 is in frame 8.
    for (int f = 1; f <= 8; ++f) size[size_t(f)] = runners / 8;
    for (int f = 8, extra = runners % 8; extra > 0; --f, --extra) size[size_t(f)]++;
    for (int f = 1, upto = 0; f <= 8; ++f) {
        upto += size[size_t(f)];
        if (horse <= upto) return f;
    }
    // Reached only when horse exceeds runners.
    return 0;
}

struct Entry {
    int horse = 0, frame = 0, position = 0, sharers = 0, odds = 0, popularity = 0, abnormal = 0;
    // A runner with no abnormality can take each place from its position through position +
    // sharers. For example, position 2 with 1 sharer takes places 2 and 3, so dead-heated horses
    // fill both.
    bool canTake(int place) const {
        return abnormal == 0 && position > 0 && place >= position && place <= position + sharers;
    }
};

// The winning combinations of each ticket type, from the entries alone.
std::map<std::string, Combos> expectedPayouts(const std::vector<Entry>& es, int starters) {
    std::map<std::string, Combos> w;
    // Place pays three places from eight starters up, otherwise two.
    const int places = starters >= 8 ? 3 : 2;
    for (const Entry& a : es) {
        // Every kind is a set, so a dead heat adds further winning combinations while duplicates
        // collapse.
        if (a.canTake(1)) w["win"].insert({a.horse});
        for (int p = 1; p <= places; ++p)
            if (a.canTake(p)) w["place"].insert({a.horse});
        for (const Entry& b : es) {
            if (b.horse == a.horse) continue;
            if (a.canTake(1) && b.canTake(2)) {
                w["exacta"].insert({a.horse, b.horse});
                w["quinella"].insert({std::min(a.horse, b.horse), std::max(a.horse, b.horse)});
                // Bracket combinations are expected only with nine entries or more; frames are
                // ordered low to high.
                if (es.size() >= 9) w["bracket"].insert({std::min(a.frame, b.frame), std::max(a.frame, b.frame)});
            }
            // Wide pairs any two horses that can take two different places among the first three.
            for (int s1 = 1; s1 <= 3; ++s1)
                for (int s2 = 1; s2 <= 3; ++s2)
                    if (s1 != s2 && a.canTake(s1) && b.canTake(s2))
                        w["wide"].insert({std::min(a.horse, b.horse), std::max(a.horse, b.horse)});
            for (const Entry& c : es)
                if (c.horse != a.horse && c.horse != b.horse && a.canTake(1) && b.canTake(2) && c.canTake(3)) {
                    w["trifecta"].insert({a.horse, b.horse, c.horse});
                    // Trifecta keeps the order of places; trio stores the sorted triple.
                    std::vector<int> t{a.horse, b.horse, c.horse};
                    std::sort(t.begin(), t.end());
                    w["trio"].insert(t);
                }
        }
    }
    return w;
}

// The race's entries: numbers 1..n, frames as JRA gives them, made with
// their race record.
std::vector<Entry> checkEntries(const std::string& where, const RaceData& rd, Problems& bad, bool* deadHeat) {
    const int n = int(rd.se.size());
    const QByteArray make = item(rd.ra, head::MakeDate);
    std::set<int> numbers;
    std::vector<Entry> es;
    for (const QByteArray& s : rd.se) {
        Entry e;
        e.horse = num(s, se::HorseNumber);
        e.frame = num(s, se::FrameNumber);
        e.position = num(s, se::ConfirmedPosition);
        // The dead-heat count is read only when the dead-heat kind is "1".
        e.sharers = item(s, se::DeadHeatKind) == "1" ? item(s, findField(kSE, "dead-heat count")).toInt() : 0;
        e.odds = num(s, se::WinOdds);
        e.popularity = num(s, se::WinPopularity);
        e.abnormal = num(s, se::AbnormalityCode);
        // insert().second is false for a horse number already seen.
        bad.check(numbers.insert(e.horse).second, where + ": horse number twice");
        bad.check(e.frame == jraFrame(e.horse, n), where + ": frame of horse " + std::to_string(e.horse));
        bad.check(item(s, head::MakeDate) == make, where + ": entry made on another day");
        if (e.sharers) *deadHeat = true;
        es.push_back(e);
    }
    // n distinct numbers with the highest equal to n means the numbers are exactly 1..n.
    bad.check(numbers.size() == size_t(n) && (numbers.empty() || *numbers.rbegin() == n),
              where + ": horse numbers not 1..n");
    return es;
}

// Results: arrival follows time, sectional times agree. Returns the
// starters.
int checkResults(const std::string& where, const RaceData& rd, bool jump, Problems& bad) {
    std::vector<std::pair<int, int>> byArrival;  // arrival, time
    int starters = 0, winnerTime = 0;
    for (const QByteArray& s : rd.se) {
        const int abn = num(s, se::AbnormalityCode);
        // Every entry whose abnormality code is not 1 is a starter; only entries with code 0 are
        // timed.
        starters += abn != 1;
        if (abn != 0) continue;
        const QByteArray t = item(s, se::Time);
        // Time is minutes in its first byte, then tenths of a second: "1345" gives 1*600 + 345 =
        // 945.
        const int tenths = t.left(1).toInt() * 600 + t.mid(1).toInt();
        byArrival.push_back({num(s, se::ArrivalOrder), tenths});
        const int l3 = num(s, se::Last3F);
        bad.check(l3 > 0 && l3 < tenths, where + ": last 3 furlongs");
        // Distance*10 over tenths gives metres per second: 1600 m in 945 tenths gives 16. max
        // keeps a zero time from dividing by zero.
        const int speed = num(rd.ra, ra::Distance) * 10 / std::max(1, tenths);  // m/s
        bad.check(jump ? speed >= 12 && speed <= 17 : speed >= 14 && speed <= 19,
                  where + ": speed " + std::to_string(speed));
        if (num(s, se::ArrivalOrder) == 1) winnerTime = tenths;
    }
    // Pairs sort by arrival, then time; arrivals must run 1, 2 and so on, and times must never
    // fall.
    std::sort(byArrival.begin(), byArrival.end());
    for (size_t i = 0; i < byArrival.size(); ++i) {
        bad.check(byArrival[i].first == int(i) + 1, where + ": arrival orders not 1..finishers");
        if (i) bad.check(byArrival[i].second >= byArrival[i - 1].second, where + ": arrival does not follow time");
    }
    bad.check(num(rd.ra, ra::Starters) == starters, where + ": starters");
    // Lap times are checked on flat races only.
    if (!jump) {
        int laps = 0, last3 = 0;
        std::vector<int> v;
        for (int i = 0; i < 25; ++i) v.push_back(num(rd.ra, ra::LapTime(i)));
        // One lap per 200 m, rounded up: 1700 m gives 9 laps, and laps 7 to 9 make the last 3
        // furlongs.
        const int nl = (num(rd.ra, ra::Distance) + 199) / 200;
        for (int i = 0; i < nl; ++i) laps += v[size_t(i)];
        for (int i = nl - 3; i < nl; ++i) last3 += v[size_t(i)];
        bad.check(laps == winnerTime, where + ": laps do not add up to the winner's time");
        bad.check(last3 == num(rd.ra, ra::Last3F), where + ": last 3 laps differ from the last 3 furlongs");
    }
    return starters;
}

// Payouts against the finishing order, for every ticket type.
void checkPayouts(const std::string& where, const RaceData& rd, const std::vector<Entry>& es, int starters,
                  Problems& bad) {
    // An HR of any size other than 719 counts as missing, and the payout checks are skipped.
    bad.check(rd.hr.size() == 719, where + ": no payoff record");
    if (rd.hr.size() != 719) return;
    std::map<int, int> winPay;
    const auto got = payoutsOf(rd.hr, &winPay);
    const auto want = expectedPayouts(es, starters);
    for (const char* k : {"win", "place", "bracket", "quinella", "wide", "exacta", "trio", "trifecta"}) {
        const Combos none;
        // A kind missing from one side compares as an empty set.
        const Combos& g = got.count(k) ? got.at(k) : none;
        const Combos& x = want.count(k) ? want.at(k) : none;
        bad.check(g == x, where + ": " + k + " payouts do not follow the finishing order");
    }
    for (const Entry& e : es)
        if (e.canTake(1)) {
            // The win payout must be ten times the odds field: odds 35 pay 350.
            bad.check(winPay[e.horse] == e.odds * 10, where + ": win payout differs from the win odds");
            bad.check(e.popularity >= 1, where + ": winner without popularity");
        }
}

// kind is the record's data-kind byte, or 'f' or 'c' for 0B12 flash results. pastRace marks a race
// whose key is not among the week's races.
void checkRace(const QByteArray& key, char kind, const RaceData& rd, Problems& bad, bool* deadHeat, bool pastRace) {
    const std::string where = str(key) + "/" + kind;
    bad.check(rd.ra.size() == 1272, where + ": no race record");
    if (rd.ra.size() != 1272) return;
    bad.check(num(rd.ra, ra::RegisteredRunners) == int(rd.se.size()),
              where + ": registered runners differ from the entries");
    const QDate date = QDate::fromString(QString::fromLatin1(key.left(8)), QStringLiteral("yyyyMMdd"));
    // Saturday is 1, Sunday 2, and Monday to Friday 4 to 8.
    const int wd = date.dayOfWeek() == 6 ? 1 : date.dayOfWeek() == 7 ? 2 : date.dayOfWeek() + 3;
    bad.check(num(rd.ra, ra::WeekdayCode) == wd, where + ": weekday code");
    // Key bytes 9 and 10 hold the racecourse, where "01" to "10" are the JRA courses.
    const bool jraCourse = key.mid(8, 2) >= "01" && key.mid(8, 2) <= "10";
    if (kind == 'A' || kind == 'B') bad.check(!jraCourse, where + ": a local or overseas run at a JRA racecourse");
    else bad.check(date >= QDate(2011, 1, 1) && jraCourse, where + ": outside the model's scope");
    const QByteArray track = item(rd.ra, ra::TrackCode);
    // Tracks 10 to 29 are flat and 51 to 59 jump.
    const bool jump = track >= "51" && track <= "59";
    bad.check((track >= "10" && track <= "29") || jump, where + ": track code " + str(track));
    const QByteArray make = item(rd.ra, head::MakeDate);
    // Kinds 1 and 2 are made before race day; all others are made on or after it.
    bad.check(kind == '1' || kind == '2' ? make < key.left(8) : make >= key.left(8),
              where + ": make date " + str(make));
    const std::vector<Entry> es = checkEntries(where, rd, bad, deadHeat);
    // Only kinds 7 and f carry results and payouts to check.
    if (kind != '7' && kind != 'f') return;
    const int starters = checkResults(where, rd, jump, bad);
    // The download has no payoffs of past races.
    if (pastRace) bad.check(rd.hr.isEmpty(), where + ": a payoff record of a past race");
    else checkPayouts(where, rd, es, starters, bad);
}

}  // namespace

const Generated& generated(Scale scale, Scenario scenario, std::uint64_t seed) {
    // The cache lives for the whole test program, so each generation runs once and its temporary
    // folder stays until exit. The unique_ptr keeps the returned reference valid as the map grows.
    static std::map<std::tuple<int, int, std::uint64_t>, std::unique_ptr<Generated>> cache;
    auto& slot = cache[{int(scale), int(scenario), seed}];
    if (!slot) {
        slot = std::make_unique<Generated>();
        slot->summary = sample::generate({scale, scenario, seed}, slot->dir.path());
    }
    return *slot;
}

// Field.pos is 1-based.
QByteArray item(const QByteArray& r, Field f) { return r.mid(f.pos - 1, f.width); }
// Blank fields give 0.
int num(const QByteArray& r, Field f) { return item(r, f).trimmed().toInt(); }

std::vector<Delivered> deliver(const Generated& g, const QStringList& folders) {
    std::vector<Delivered> out;
    for (const QString& folder : folders) {
        QDir d(g.path(QStringLiteral("JVDATA/") + folder));
        // Files are read in name order, so records keep their delivery order; each keeps its
        // folder and file name.
        for (const QString& name : d.entryList({QStringLiteral("*.jvd")}, QDir::Files, QDir::Name))
            for (QByteArray& r : splitRecords(readFile(d.filePath(name)))) out.push_back({folder, name, std::move(r)});
    }
    return out;
}

// ---- Parsing and re-imaging ------------------------------------------------

namespace {

// The bytes the parser holds of an odds record: it keeps them as lines,
// and the items of the layout tile them (checked by the build).
QByteArray heldOdds(Kind k, const QByteArray& r) {
    // Any kind other than O1, O2, O4 and O5 is parsed as O6.
    switch (k) {
    case Kind::O1: {
        ParsedO1 p;
        ParseO1(r, p);
        return p.bytes;
    }
    case Kind::O2: {
        ParsedO2 p;
        ParseO2(r, p);
        return p.bytes;
    }
    case Kind::O4: {
        ParsedO4 p;
        ParseO4(r, p);
        return p.bytes;
    }
    case Kind::O5: {
        ParsedO5 p;
        ParseO5(r, p);
        return p.bytes;
    }
    default: {
        ParsedO6 p;
        ParseO6(r, p);
        return p.bytes;
    }
    }
}

// One delivered record parses to its length and re-images byte for byte.
void checkReimage(const Delivered& d, Problems& bad) {
    const QByteArray& r = d.rec;
    const std::string where = d.file.toStdString() + " " + str(r.left(2));
    if (r.startsWith("TK")) return;  // a kind the system drops
    const std::optional<Kind> k = kindOf(r);
    if (!k) {
        bad.add(where + ": unknown kind");
        return;
    }
    const Layout& L = layout(*k);
    // Each record must have its layout's full length and end in CR LF.
    bad.check(r.size() == L.length, where + ": length " + std::to_string(r.size()));
    bad.check(r.endsWith("\r\n"), where + ": no CR LF");
    switch (*k) {
    case Kind::RA:
    case Kind::SE:
    case Kind::HR:
    // These four kinds must re-image to exactly the bytes read.
    case Kind::UM: bad.check(ToFixed(*k, r) == r, where + " does not re-image"); break;
    case Kind::KS: {
        ParsedKS p;
        ParseKS(r, p);
        const QByteArray img = ToFixedKS(p);
        // A KS image is 4161 bytes, and its first 1015 bytes must equal the record's.
        bad.check(img.size() == 4161 && img.left(1015) == r.left(1015) && img.endsWith("\r\n"),
                  where + ": bad KS image");
        // Items re-imaged one by one give the image again.
        QByteArray again(4161, ' ');
        // Each item is written at its image position, cut to its image width.
        for (const Field& f : flatItems(Kind::KS))
            again.replace(f.imagePos - 1, f.imageWidth, item(r, f).left(f.imageWidth));
        bad.check(again == img, where + ": KS image differs from its items");
        break;
    }
    default: bad.check(heldOdds(*k, r) == r, where + ": the parser does not hold the record");
    }
}

// The package's jockey images and statistics files.
void checkPackageFiles(const Generated& g, Problems& bad) {
    // The package's jockey images.
    const QByteArray ks = readFile(g.path(QStringLiteral("OPTION1N/KS20200101NEW.dat")));
    // The package file is a run of 4161-byte images, and byte 12 of each must be a digit.
    bad.check(!ks.isEmpty() && ks.size() % 4161 == 0, "KS20200101NEW.dat length");
    for (qsizetype at = 0; at + 4161 <= ks.size(); at += 4161) {
        const QByteArray img = ks.mid(at, 4161);
        bad.check(img.startsWith("KS") && img.endsWith("\r\n") && isdigit(uchar(img[11])),
                  "KS image at " + std::to_string(at));
    }
    // Statistics files: fixed-length records ending in CR LF.
    const std::pair<const char*, int> stats[] = {{"KYOSOBA.dat", 228},      {"HAHAUMA.dat", 402},
                                                 {"STALLION.dat", 402},     {"KISHUSEISEI.dat", 121},
                                                 {"CHOKYOSEISEI.dat", 121}, {"HNSKOPTION1N.dat", 22}};
    for (const auto& [name, len] : stats) {
        const QByteArray b = readFile(g.path(QStringLiteral("OPTION1N/") + QLatin1String(name)));
        bad.check(!b.isEmpty() && b.size() % len == 0, std::string(name) + " length");
        // Checks the last two bytes of each record: with length 22 that is offsets 20, 42 and so
        // on. Only the first failure is reported.
        for (qsizetype at = len - 2; at < b.size(); at += len)
            if (b.mid(at, 2) != "\r\n") {
                bad.add(std::string(name) + ": record without CR LF");
                break;
            }
    }
}

}  // namespace

// Reimage covers every folder's records, then the package files.
void checkRecordsReimage(const Generated& g, Problems& bad) {
    for (const Delivered& d : deliver(g, allFolders())) checkReimage(d, bad);
    checkPackageFiles(g, bad);
}

// Reads each kind's slots in turn: count slots, each holding `parts` numbers of `width` digits.
// Bracket uses one-digit frames, so "36" gives {3, 6}. Blank slots are skipped, and with winPay
// each win horse's payout is stored.
std::map<std::string, Combos> payoutsOf(const QByteArray& hr, std::map<int, int>* winPay) {
    std::map<std::string, Combos> got;
    struct Kind {
        const char* key;
        const char* row;
        int count;
        int parts;
        int width;
    };
    const Kind kinds[] = {{"win", "win payouts", 3, 1, 2},
                          {"place", "place payouts", 5, 1, 2},
                          {"bracket", "bracket quinella payouts", 3, 2, 1},
                          {"quinella", "quinella payouts", 3, 2, 2},
                          {"wide", "wide payouts", 7, 2, 2},
                          {"exacta", "exacta payouts", 6, 2, 2},
                          {"trio", "trio payouts", 3, 3, 2},
                          {"trifecta", "trifecta payouts", 6, 3, 2}};
    for (const Kind& k : kinds)
        for (int i = 0; i < k.count; ++i) {
            const Field comb =
                k.parts == 1 ? findField(kHR, k.row, "horse number", i) : findField(kHR, k.row, "combination", i);
            const QByteArray c = item(hr, comb);
            if (c.trimmed().isEmpty()) continue;
            std::vector<int> v;
            for (int p = 0; p < k.parts; ++p) v.push_back(c.mid(p * k.width, k.width).toInt());
            got[k.key].insert(v);
            if (winPay && k.parts == 1 && std::string(k.key) == "win")
                (*winPay)[v[0]] = item(hr, findField(kHR, k.row, "payout", i)).toInt();
        }
    return got;
}

// Only RA, SE and HR records are grouped, by 16-byte race key and kind.
RaceMap racesOf(const std::vector<Delivered>& ds) {
    RaceMap m;
    for (const Delivered& d : ds) {
        const QByteArray& r = d.rec;
        if (!(r.startsWith("RA") || r.startsWith("SE") || r.startsWith("HR"))) continue;
        const QByteArray key = item(r, head::RaceKey16);
        // An HR goes to kind 'f' when it comes from 0B12 and to '7' otherwise, whatever its
        // data-kind byte.
        if (r.startsWith("HR")) {
            // A payoff belongs to the results of its race.
            m[{key, d.folder == QLatin1String("0B12") ? 'f' : '7'}].hr = r;
            continue;
        }
        // Other records use their data-kind byte r[2], except in 0B12, where '9' becomes 'c' and
        // anything else 'f'.
        const char kind = d.folder == QLatin1String("0B12") ? (r[2] == '9' ? 'c' : 'f') : r[2];
        if (r.startsWith("RA")) m[{key, kind}].ra = r;
        else m[{key, kind}].se.push_back(r);
    }
    return m;
}

namespace {

using Week = std::vector<Delivered>;

// Every entry has a horse master, every rider a jockey master (the week's
// or the package's).
void checkMasters(const Generated& g, const Week& week, WeekCheck& out, Problems& bad) {
    std::set<QByteArray> horses, jockeys;
    for (const Delivered& d : week) {
        if (d.rec.startsWith("UM")) {
            horses.insert(item(d.rec, um::RegistrationNumber));
            // A UM with data kind '9' marks a retired horse.
            out.retiredHorse |= d.rec[2] == '9';
        }
        if (d.rec.startsWith("KS")) {
            jockeys.insert(item(d.rec, ks::JockeyCode));
            for (int grp = 0; grp < 3; ++grp)
                out.tenDigitMoney |= item(d.rec, ks::Accumulated(grp, "flat prize money"))[0] != '0';
        }
    }
    const QByteArray pkg = readFile(g.path(QStringLiteral("OPTION1N/KS20200101NEW.dat")));
    // The jockey code sits at bytes 12 to 16 of each package image.
    for (qsizetype at = 0; at + 4161 <= pkg.size(); at += 4161) jockeys.insert(pkg.mid(at + 11, 5));
    for (const Delivered& d : week)
        if (d.rec.startsWith("SE")) {
            // count on a set is 1 only when the code is present.
            bad.check(horses.count(item(d.rec, se::RegistrationNumber)) == 1,
                      "an entry without UM: " + str(item(d.rec, se::RegistrationNumber)));
            bad.check(jockeys.count(item(d.rec, se::JockeyCode)) == 1,
                      "a rider without KS: " + str(item(d.rec, se::JockeyCode)));
        }
}

// Each horse's runs in race-key order: local and overseas runs, a scratched
// debut, two scratched runs in a row.
void checkCareers(const Week& week, WeekCheck& out) {
    std::map<QByteArray, std::map<QByteArray, std::pair<char, int>>> careers;
    // SE records of kinds 1 and 9 are left out. The inner map orders each horse's runs by race
    // key, and a later record with the same key replaces an earlier one.
    for (const Delivered& d : week)
        if (d.rec.startsWith("SE") && d.rec[2] != '1' && d.rec[2] != '9')
            careers[item(d.rec, se::RegistrationNumber)][item(d.rec, head::RaceKey16)] = {
                d.rec[2], num(d.rec, se::AbnormalityCode)};
    for (const auto& [horse, runs] : careers) {
        std::vector<std::pair<char, int>> v;
        for (const auto& [key, run] : runs) v.push_back(run);
        for (const auto& [kind, abnormal] : v)
            if (kind == 'A' || kind == 'B') out.awayKinds.insert(kind);
        // A scratched debut is a first run with abnormality 1 that has later runs after it.
        out.scratchedDebut |= v.size() >= 2 && v[0].second == 1;
        for (size_t i = 0; i + 2 < v.size(); ++i)
            out.scratchedTwice |= v[i].second == 1 && v[i + 1].second == 1 && v[i + 2].second == 0;
    }
}

// The week's race records come last in the delivery.
void checkRaceOrder(const sample::Summary& sum, const Week& week, const std::set<QByteArray>& weekKeys,
                    Scenario scenario, Problems& bad) {
    std::vector<QByteArray> raceKeys;
    for (const Delivered& d : week)
        if (d.rec.startsWith("RA")) raceKeys.push_back(item(d.rec, head::RaceKey16) + d.rec[2]);
    // On Monday the last are the results, which the cancelled race has none of.
    size_t nWeek = sum.weekRaces.size();
    if (scenario == Scenario::Monday)
        for (const sample::WeekRace& r : sum.weekRaces) nWeek -= r.cancelled ? 1 : 0;
    bad.check(raceKeys.size() > nWeek, "fewer race records than the week's races");
    // The last nWeek race records must be week races of kind 2 on Friday or kind 7 on Monday.
    for (size_t i = raceKeys.size() - nWeek; i < raceKeys.size(); ++i) {
        bad.check(weekKeys.count(raceKeys[i].left(16)) == 1, "a past race among the last race records");
        const char kind = raceKeys[i][16];
        bad.check(kind == (scenario == Scenario::Friday ? '2' : '7'), "the last race records have the wrong kind");
    }
}

// Races, entries, results and payouts, in the download and in the flash feed.
void checkRaces(const Generated& g, const Week& week, const std::set<QByteArray>& weekKeys, Scenario scenario,
                WeekCheck& out, Problems& bad) {
    const sample::Summary& sum = g.summary;
    auto all = week;
    // The 0B12 flash feed joins the delivery before grouping.
    for (Delivered& d : deliver(g, {QStringLiteral("0B12")})) all.push_back(std::move(d));
    const RaceMap races = racesOf(all);
    std::map<QByteArray, std::set<char>> kinds;
    for (const auto& [k, rd] : races) {
        kinds[k.first].insert(k.second);
        // A race key outside the week is a past race, which must carry no payoff.
        checkRace(k.first, k.second, rd, bad, &out.deadHeat, weekKeys.count(k.first) == 0);
        // A cancelled race is a flash kind 'c' with its RA and first SE of data kind '9' and no
        // payoff.
        out.cancelled |= k.second == 'c' && rd.ra[2] == '9' && !rd.se.empty() && rd.se[0][2] == '9' && rd.hr.isEmpty();
    }
    for (const sample::WeekRace& r : sum.weekRaces) {
        const std::set<char>& k = kinds[r.raceKey16];
        // On Monday the cancelled race's final entries are known as such.
        const bool known = scenario == Scenario::Monday && r.cancelled;
        bad.check(k.count('2') == (known ? 0u : 1u), str(r.raceKey16) + ": final entries");
        bad.check(k.count('1') == (r.announcedEarly ? 1u : 0u), str(r.raceKey16) + ": announced entries");
        // Exactly one flash result, 'c' for a cancelled race and 'f' otherwise.
        bad.check(k.count(r.cancelled ? 'c' : 'f') == 1, str(r.raceKey16) + ": flash results");
        if (scenario == Scenario::Monday)
            bad.check(k.count(r.cancelled ? '9' : '7') == 1, str(r.raceKey16) + ": official results");
        else bad.check(k.count('7') == 0 && k.count('9') == 0, str(r.raceKey16) + ": results on a Friday");
        // Announced, final and official make dates follow each other.
        const char final = known ? '9' : '2';
        // races.at requires the kind 1 and final records to exist.
        if (r.announcedEarly)
            bad.check(item(races.at({r.raceKey16, '1'}).ra, head::MakeDate) <
                          item(races.at({r.raceKey16, final}).ra, head::MakeDate),
                      "kind 1 not older");
        if (scenario == Scenario::Monday && !r.cancelled)
            bad.check(item(races.at({r.raceKey16, '2'}).ra, head::MakeDate) <
                          item(races.at({r.raceKey16, '7'}).ra, head::MakeDate),
                      "kind 2 not older");
        // One is counted per week race checked.
        ++out.races;
    }
}

// Odds for every race of the week: the odds download and the flash feed.
void checkOdds(const Generated& g, Problems& bad) {
    const sample::Summary& sum = g.summary;
    const auto odds = deliver(g, {QStringLiteral("TCOV"), QStringLiteral("RCOV")});
    std::map<QByteArray, std::set<QByteArray>> oddsKinds;
    bool dashes = false, stars = false, zero = false;
    // Odds kinds by race key, taken from the two-byte record prefix.
    for (const Delivered& d : odds) oddsKinds[item(d.rec, head::RaceKey16)].insert(d.rec.left(2));
    for (const sample::WeekRace& r : sum.weekRaces) {
        bad.check(oddsKinds[r.raceKey16] == std::set<QByteArray>{"O1", "O2", "O4", "O5", "O6"},
                  str(r.raceKey16) + ": odds download");
        const auto flash = splitRecords(readFile(
            g.path(QStringLiteral("JVDATA/0B30/") + QString::fromLatin1(r.raceKey16) + QStringLiteral(".jvd"))));
        // The flash feed is one 0B30 file per race key, holding five odds records.
        bad.check(flash.size() == 5, str(r.raceKey16) + ": flash odds");
        for (const QByteArray& o : flash) {
            const Layout& L = layout(*kindOf(o));
            if (o.startsWith("O1")) continue;
            const Field c0 = odds::Combination(L, 0), o0 = odds::Odds(L, 0);
            // Entries repeat every stride bytes, the distance from entry 0 to entry 1.
            const int stride = odds::Combination(L, 1).pos - c0.pos;
            for (int i = 0; i < odds::entryCount(L); ++i) {
                const QByteArray comb = o.mid(c0.pos - 1 + i * stride, c0.width),
                                 text = o.mid(o0.pos - 1 + i * stride, o0.width);
                int highest = 0;
                // A combination is two-digit horse numbers, and highest is the largest of them.
                for (int p = 0; p < comb.size(); p += 2) highest = std::max(highest, comb.mid(p, 2).toInt());
                if (comb.trimmed().isEmpty()) {
                    bad.check(text.trimmed().isEmpty(), str(r.raceKey16) + ": odds without combination");
                    continue;
                }
                bad.check(highest <= r.runners, str(r.raceKey16) + ": odds of a horse beyond the runners");
                // A text made entirely of '-', of '*' or of '0' marks one of the special cases.
                // Each case must occur somewhere once the week has more than three races.
                dashes |= text.count('-') == text.size();
                stars |= text.count('*') == text.size();
                zero |= text.count('0') == text.size();
            }
        }
        // Every combination of the runners is listed in its published place.
        const QByteArray o6 = flash.size() == 5 ? flash[4] : QByteArray();
        int listed = 0;
        const Field c0 = odds::Combination(kO6, 0);
        // Counts the O6 slots, 17 bytes apart, whose first combination byte is not blank; a record
        // of another length counts none. With 10 runners, 10*9*8 = 720 must be filled.
        for (int i = 0; i < 4896 && o6.size() == 83285; ++i) listed += o6.at(c0.pos - 1 + i * 17) != ' ';
        bad.check(listed == r.runners * (r.runners - 1) * (r.runners - 2),
                  str(r.raceKey16) + ": trifecta combinations");
    }
    if (sum.weekRaces.size() > 3)
        bad.check(dashes && stars && zero, "no withdrawn or unbought combinations in the odds");
}

}  // namespace

// Runs the checks in a fixed order: masters, careers, race order, races, odds. WeekCheck is filled
// by the master, career and race checks.
WeekCheck checkWeek(const Generated& g, Scenario scenario, Problems& bad) {
    WeekCheck out;
    const Week week =
        deliver(g, {QStringLiteral("TOKU"), QStringLiteral("RACE"), QStringLiteral("TCVN"), QStringLiteral("RCVN")});
    std::set<QByteArray> weekKeys;
    for (const sample::WeekRace& r : g.summary.weekRaces) weekKeys.insert(r.raceKey16);
    checkMasters(g, week, out, bad);
    checkCareers(week, out);
    checkRaceOrder(g.summary, week, weekKeys, scenario, bad);
    checkRaces(g, week, weekKeys, scenario, out, bad);
    checkOdds(g, bad);
    return out;
}

// Each file under the generated folder mapped to its bytes, for comparing two generations.
std::map<QString, QByteArray> filesOf(const Generated& g) { return rwtest::filesUnder(g.dir.path()); }

}  // namespace sampletest
