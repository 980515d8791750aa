#pragma once
// The synthetic week generator's checks, shared by its quick tests (the
// small week) and its end-to-end tests (the typical week): one generation
// per scale, scenario and seed per test process, every delivered record
// parsed and re-imaged, and the week checked for holding together.
#include "jvdata/records.h"
#include "sample/generator.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sampletest {

struct Generated {
    QTemporaryDir dir;
    rw::sample::Summary summary;
    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
};

// The week of that scale, scenario and seed, generated once per process.
const Generated& generated(rw::sample::Scale scale, rw::sample::Scenario scenario, std::uint64_t seed = 1);

// A record's field as it stands, and as a number.
QByteArray item(const QByteArray& r, rw::jv::Field f);
int num(const QByteArray& r, rw::jv::Field f);

// Every record of the week's delivery, in delivery order, with its folder.
struct Delivered {
    QString folder, file;
    QByteArray rec;
};
// The records of `folders` (under JVDATA) in delivery order.
std::vector<Delivered> deliver(const Generated& g, const QStringList& folders);

// Problems are collected and shown a few at a time, so that a broken
// generation does not print thousands of lines.
struct Problems {
    std::vector<std::string> list;
    void add(const std::string& s) { list.push_back(s); }
    void check(bool ok, const std::string& s) {
        if (!ok) add(s);
    }
    std::string text() const {
        std::string t;
        for (size_t i = 0; i < list.size() && i < 12; ++i) t += list[i] + "\n";
        return t + std::to_string(list.size()) + " problem(s)";
    }
};

// Every delivered record parses to its published length and re-images
// byte for byte.
void checkRecordsReimage(const Generated& g, Problems& bad);

// Winning combinations by ticket type ("win", "quinella" …).
using Combos = std::set<std::vector<int>>;
// The combinations a payoff record pays (and, if asked, the win payouts
// by horse).
std::map<std::string, Combos> payoutsOf(const QByteArray& hr, std::map<int, int>* winPay = nullptr);

struct RaceData {
    QByteArray ra;
    std::vector<QByteArray> se;
    QByteArray hr;
};

// Races by race key and data kind.
using RaceMap = std::map<std::pair<QByteArray, char>, RaceData>;
RaceMap racesOf(const std::vector<Delivered>& ds);

// What the week showed, beside the problems it found.
struct WeekCheck {
    bool deadHeat = false, cancelled = false, retiredHorse = false, tenDigitMoney = false;
    int races = 0;
    // Horses' histories: local ("A") and overseas ("B") runs, a scratched
    // debut, two scratched runs in a row before another run.
    std::set<char> awayKinds;
    bool scratchedDebut = false, scratchedTwice = false;
};
// The week's records hold together: runners with masters, payouts that
// follow the finishing order, odds for every race.
WeekCheck checkWeek(const Generated& g, rw::sample::Scenario scenario, Problems& bad);

// Every file the generation wrote, by path relative to its folder.
std::map<QString, QByteArray> filesOf(const Generated& g);

}  // namespace sampletest
