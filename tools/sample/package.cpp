// The model package's statistics files and jockey images, keyed to the
// simulated world and padded with further records to a realistic size.
#include "common/fixed_text.h"
#include "sample/emit.h"

#include "jvdata/records.h"

#include <algorithm>
#include <cmath>

namespace rw::sample::detail {
namespace {

// A fixed-width statistics record: blanks, fields by 0-based offset, CR LF.
struct Stat {
    // The record's bytes, blank except where fields are written, with CR LF in the last two bytes.
    QByteArray b;
    explicit Stat(int length) : b(length, ' ') {
        b[length - 2] = '\r';
        b[length - 1] = '\n';
    }
    // Offsets here are 0-based and putFixed is given offset + 1, so text(0, 10, reg) fills bytes 0
    // to 9.
    void text(int offset, int width, QByteArrayView v) { putFixed(b, offset + 1, width, v); }
    void num(int offset, int width, qint64 v) { putFixed(b, offset + 1, width, digits(v, width)); }
};

// Rates are in thousandths of a percent, so 100000 means 100%: 3 of 12 gives 25000. The result is
// capped at 100000, and an empty whole gives 0.
int rate(qint64 part, qint64 whole) { return whole > 0 ? int(std::min<qint64>(100000, part * 100000 / whole)) : 0; }
// Puts a rate already scaled to thousandths of a percent into 0 to 100000, truncating the
// fraction.
int clampRate(double r) { return int(std::clamp(r, 0.0, 100000.0)); }

struct Foal {
    QByteArray reg;
    int birthYear;
    // Foals with -1 have their statistics made up in horseStats instead of read from a world
    // horse.
    int horse;  // population index, or -1
};

struct DamEntry {
    QByteArray no;
    std::vector<Foal> foals;
    // emitDams uses this index to read the real starts, places and earnings of the mare.
    int horseDam = -1;  // index into World::dams, or -1 for padding
};

// Builds one 228-byte KYOSOBA record; a world horse supplies its own counts and prize money, while
// a padding foal gets counts synthesised from its age.
QByteArray horseStats(const Foal& f, const World& w, Rng& rng) {
    Stat s(228);
    s.text(0, 10, f.reg);
    qint64 flatStarts, jumpStarts, flatPlaces, jumpPlaces, flatEarn, jumpEarn, wins;
    std::array<int, 6> placings{};
    if (f.horse >= 0) {
        const Horse& h = w.horses[size_t(f.horse)];
        flatStarts = h.starts - h.jumpStarts;
        jumpStarts = h.jumpStarts;
        flatPlaces = h.flatPlaces;
        jumpPlaces = h.jumpPlaces;
        flatEarn = h.flatPrize / 10;  // 1000 yen
        jumpEarn = h.jumpPrize / 10;
        placings = h.placings;
        wins = h.placings[0];
    } else {
        // Ages are counted against 2024; e.g. a foal born in 2020 is 4 and gets a flat start count
        // of rng.below(min(45, 18) + 1) = rng.below(19).
        const int age = 2024 - f.birthYear;
        flatStarts = age <= 1 ? 0 : rng.below(std::min(45, 6 * (age - 1)) + 1);
        // Only horses aged 4 or more can have jump starts, and only about one in twenty does.
        jumpStarts = age >= 4 && rng.chance(0.05) ? rng.below(12) : 0;
        flatPlaces = flatStarts ? rng.below(int(flatStarts / 3) + 1) : 0;
        jumpPlaces = jumpStarts ? rng.below(int(jumpStarts / 3) + 1) : 0;
        flatEarn = flatStarts * (300 + rng.below(2500));
        jumpEarn = jumpStarts * (500 + rng.below(2000));
        // Wins can't exceed the places. The other places are split between second and third: with
        // 5 places and 2 wins the placings are 2, 1, 2, 0, 0, and the rest of all starts go last.
        wins = std::min<qint64>(flatPlaces, rng.below(4));
        placings = {int(wins),
                    int(flatPlaces - wins) / 2,
                    int(flatPlaces - wins) - int(flatPlaces - wins) / 2,
                    0,
                    0,
                    int(flatStarts + jumpStarts - flatPlaces)};
    }
    // The place rate counts flat races only; the win rate below divides by flat and jump starts
    // together.
    s.num(10, 6, rate(flatPlaces, flatStarts));
    s.num(16, 6, rate(wins, flatStarts + jumpStarts));
    s.num(22, 6, flatStarts);
    s.num(28, 6, jumpStarts);
    s.num(34, 9, flatEarn);
    s.num(43, 9, jumpEarn);
    s.num(52, 9, flatEarn / 20);
    s.num(61, 9, flatEarn + jumpEarn);
    for (int k = 0; k < 6; ++k) s.num(70 + 6 * k, 6, placings[size_t(k)]);
    s.num(106, 6, rate(jumpPlaces, jumpStarts));
    // Nineteen further columns: the first six are half the placings, and the rest are a filler
    // taken from k and the birth year, so they use no random numbers. The last one ends at byte
    // 225, just before CR LF.
    for (int k = 0; k < 19; ++k) s.num(112 + 6 * k, 6, k < 6 ? placings[size_t(k)] / 2 : (k * 7 + f.birthYear) % 13);
    return s.b;
}

// Sire and dam statistics share one layout.
QByteArray breedingStats(const QByteArray& key, double quality, double turf, qint64 starts, qint64 places,
                         qint64 earnings, double scale, Rng& rng) {
    Stat s(402);
    s.text(0, 10, key);
    // scale stretches the real counts (4 for world dams, 40 for world sires, 1 for padding) and
    // adds a jitter of up to 40 × scale starts.
    const qint64 flatStarts = qint64(double(starts) * scale) + rng.below(int(40 * scale) + 1);
    const qint64 jumpStarts = flatStarts / (12 + rng.below(20));
    // With real places and starts the rate is measured; otherwise it comes from quality, e.g.
    // quality 0 gives 0.18.
    const double placeRate = places && starts ? double(places) / double(starts) : 0.18 + 0.1 * quality;
    // Earnings per run come from the real figures divided by 10, otherwise 400 × e^quality (400 at
    // quality 0); the result is never below 50.
    const qint64 perRun = std::max<qint64>(
        50, qint64(earnings > 0 && starts > 0 ? double(earnings) / double(starts) / 10.0 : 400 * std::exp(quality)));
    s.num(10, 6, flatStarts / 6 + 1);  // foals
    s.num(16, 6, flatStarts / 8 + 1);  // runners
    // Wins and places come from the place rate, e.g. 600 starts at 0.18 give 36 and 43.
    s.num(22, 6, qint64(double(flatStarts) * placeRate / 3));
    s.num(28, 6, qint64(double(flatStarts) * placeRate / 2.5));
    s.num(34, 6, flatStarts);
    s.num(40, 6, jumpStarts);
    // 999999999 is the largest value nine digits can hold, so large products fit the field.
    s.num(46, 9, std::min<qint64>(999999999, flatStarts * perRun));
    s.num(55, 9, std::min<qint64>(999999999, jumpStarts * perRun * 6 / 10));
    // Grows tenfold for each 2/3 of quality, e.g. quality 0 gives 10^6.5, about 3162277.
    s.num(64, 9, std::min<qint64>(999999999, qint64(std::pow(10.0, 5.0 + 1.5 * (quality + 1)))));
    s.num(73, 9, std::min<qint64>(999999999, flatStarts * perRun / 10));
    for (int k = 0; k < 6; ++k) s.num(82 + 6 * k, 6, rng.below(3000));
    // Each rate is the place rate plus a bias plus normal noise scaled by 0.03, then scaled and
    // clamped to 0 to 100000.
    auto r = [&](double bias) { return clampRate(100000.0 * (placeRate + bias + rng.normal() * 0.03)); };
    s.num(118, 6, r(-0.02));
    // A positive turf lifts these four columns and lowers the next four by the same 0.03 × turf,
    // with a small step for each k.
    for (int k = 0; k < 4; ++k) s.num(124 + 6 * k, 6, r(0.03 * turf - 0.01 * k));
    for (int k = 0; k < 4; ++k) s.num(148 + 6 * k, 6, r(-0.03 * turf + 0.005 * k));
    for (int k = 0; k < 4; ++k) s.num(172 + 6 * k, 6, r(-0.01 * k));
    for (int k = 0; k < 3; ++k) s.num(196 + 6 * k, 6, r(0.03 * turf + 0.02 * (1 - k)));
    for (int k = 0; k < 3; ++k) s.num(214 + 6 * k, 6, r(-0.03 * turf + 0.02 * (k - 1)));
    // Twenty-eight filler columns ending at byte 399, just before CR LF at 400 and 401.
    for (int k = 0; k < 28; ++k) s.num(232 + 6 * k, 6, rng.below(20000));
    return s.b;
}

// Builds one 121-byte record for a jockey or trainer; only jockeys pass their Person, so only they
// can use real ride and place counts.
QByteArray peopleStats(const QByteArray& code, double skill, const Person* p, Rng& rng) {
    Stat s(121);
    s.text(0, 5, code);
    // A person with rides counts them eight times over; with no Person or no rides the count is
    // random.
    const int rides = p && p->rides ? p->rides * 8 : 200 + rng.below(3000);
    const double base = 0.2 + 0.07 * skill;
    s.num(5, 6, rides);
    s.num(11, 6, int(rides * std::max(0.01, base / 3)));
    s.num(17, 6, int(rides * std::max(0.01, base / 3)));
    s.num(23, 6, int(rides * std::max(0.01, base / 3)));
    auto surfaceRate = [&](int surface, double bias) {
        // Once a person has at least 10 rides on a surface, the measured place rate is used. Below
        // that the rate is synthetic and consumes a random number, so the random stream depends on
        // the world's data.
        if (p && p->surfaceRides[size_t(surface)] >= 10)
            return clampRate(100000.0 * p->surfacePlaces[size_t(surface)] / p->surfaceRides[size_t(surface)]);
        return clampRate(100000.0 * (base + bias + rng.normal() * 0.03));
    };
    s.num(29, 6, surfaceRate(Turf, 0.01));
    s.num(35, 6, surfaceRate(Dirt, -0.01));
    s.num(41, 6, surfaceRate(Jump, -0.02));
    for (int k = 0; k < 7; ++k) s.num(47 + 6 * k, 6, rng.below(5000));
    s.num(89, 9, qint64(rides) * (500 + rng.below(1500)));
    s.num(98, 9, qint64(rides) * rng.below(100));
    s.num(107, 6, rng.below(100000));
    s.num(113, 6, rng.below(100000));
    return s.b;
}

// Registration numbers of the padding foals, 1 mod 3: never a world horse's.
struct PaddingRegs {
    // One counter per birth year from 1990, so years must lie in 1990 to 2089; damsOf only asks
    // for 2003 to 2022.
    std::array<int, 100> counters{};
    QByteArray next(int year) {
        int& c = counters[size_t(year - 1990)];
        // The year in four digits, then 100001 plus 3 for each earlier padding foal of that year,
        // e.g. the third padding foal of 2015 gets 2015100007.
        return digits(year, 4) + digits(100001 + 3 * c++, 6);
    }
};

// A birth year in [lo, hi] that none of the foals has; -1 when twenty
// draws find none.
int freeYear(const std::vector<Foal>& foals, int lo, int hi, Rng& rng) {
    for (int tries = 0; tries < 20; ++tries) {
        // If hi is below lo the range collapses to lo alone.
        const int y = rng.range(lo, std::max(lo, hi));
        bool taken = false;
        for (const Foal& f : foals) taken |= f.birthYear == y;
        if (!taken) return y;
    }
    return -1;
}

// Dams of the world first, with their older and younger foals; then
// further dams until the horse file reaches its size. By number.
std::vector<DamEntry> damsOf(const World& w, Rng& rng) {
    const Params& P = w.P;
    PaddingRegs regs;
    std::vector<DamEntry> dams;
    qint64 foalCount = 0;
    for (int d = 0; d < int(w.dams.size()); ++d) {
        const Mare& m = w.dams[size_t(d)];
        if (m.foals.empty()) continue;
        DamEntry e;
        // The dam is keyed by its ancestor's number, and horseDam links the entry back to the mare
        // for emitDams.
        e.no = w.ancestors[size_t(m.anc)].no;
        e.horseDam = d;
        for (int h : m.foals) e.foals.push_back({w.horses[size_t(h)].reg, w.horses[size_t(h)].birthYear, h});
        // Up to three extra siblings, born no earlier than the mare's fourth year or 2003; a
        // sibling is dropped when no free year turns up.
        const int siblings = rng.below(4);
        for (int i = 0; i < siblings; ++i) {
            const int y = freeYear(e.foals, std::max(2003, m.birthYear + 4), 2022, rng);
            if (y > 0) e.foals.push_back({regs.next(y), y, -1});
        }
        // Orders foals by birth year; foals born in the same year are ordered by registration
        // number.
        std::sort(e.foals.begin(), e.foals.end(), [](const Foal& a, const Foal& b) {
            return a.birthYear != b.birthYear ? a.birthYear < b.birthYear : a.reg < b.reg;
        });
        foalCount += qint64(e.foals.size());
        dams.push_back(std::move(e));
    }
    // Adds padding dams until the foals reach pkgHorses. The cap on the number of dams ends the
    // loop even if freeYear keeps failing.
    for (int i = 0; foalCount < P.pkgHorses && int(dams.size()) < P.pkgDams + P.pkgHorses; ++i) {
        DamEntry e;
        // Padding dam numbers are "12" plus 5000000 + 3i in eight digits; a skipped dam still
        // advances i.
        e.no = QByteArray("12") + digits(5000000 + 3 * i, 8);
        const int born = rng.range(1992, 2016);
        // Never gives a dam more foals than the quota still needs.
        const int foals = std::min<qint64>(rng.range(1, 6), P.pkgHorses - foalCount);
        for (int k = 0; k < foals; ++k) {
            const int y = freeYear(e.foals, std::max(2003, born + 4), std::min(2022, born + 20), rng);
            if (y > 0) e.foals.push_back({regs.next(y), y, -1});
        }
        if (e.foals.empty()) continue;
        std::sort(e.foals.begin(), e.foals.end(),
                  [](const Foal& a, const Foal& b) { return a.birthYear < b.birthYear; });
        foalCount += qint64(e.foals.size());
        dams.push_back(std::move(e));
    }
    // World and padding dams end up mixed, in order of dam number.
    std::sort(dams.begin(), dams.end(), [](const DamEntry& a, const DamEntry& b) { return a.no < b.no; });
    return dams;
}

void emitFoals(const World& w, const std::vector<DamEntry>& dams, Output& out, Rng& rng) {
    // HNSKOPTION1N.dat: each dam's foals in consecutive records, oldest first.
    QByteArray& hnsk = out.files[QStringLiteral("OPTION1N/HNSKOPTION1N.dat")];
    // Points into the foal vectors of dams, which stay unchanged while the pointers are in use.
    std::vector<const Foal*> allFoals;
    for (const DamEntry& d : dams)
        for (const Foal& f : d.foals) {
            // A dam number, then a registration number, then CR LF.
            hnsk += d.no + f.reg + "\r\n";
            allFoals.push_back(&f);
        }
    out.counts[QStringLiteral("OPTION1N/HNSKOPTION1N.dat")] = qint64(allFoals.size());

    // KYOSOBA.dat: every foal, by registration number.
    std::sort(allFoals.begin(), allFoals.end(), [](const Foal* a, const Foal* b) { return a->reg < b->reg; });
    QByteArray& kyosoba = out.files[QStringLiteral("OPTION1N/KYOSOBA.dat")];
    kyosoba.reserve(qsizetype(allFoals.size()) * 228);
    for (const Foal* f : allFoals) kyosoba += horseStats(*f, w, rng);
    out.counts[QStringLiteral("OPTION1N/KYOSOBA.dat")] = qint64(allFoals.size());
}

// HAHAUMA.dat: every dam.
void emitDams(const World& w, const std::vector<DamEntry>& dams, Output& out, Rng& rng) {
    QByteArray& hahauma = out.files[QStringLiteral("OPTION1N/HAHAUMA.dat")];
    for (const DamEntry& d : dams) {
        if (d.horseDam >= 0) {
            const Mare& m = w.dams[size_t(d.horseDam)];
            // World mares have quality and turf of 0 and use their real counts, scaled by 4.
            hahauma += breedingStats(d.no, 0, 0, m.starts, m.places, m.earnings, 4.0, rng);
        } else {
            // Padding mares have no places or earnings, so their place rate and earnings per run
            // come from the random quality.
            hahauma += breedingStats(d.no, rng.normal() * 0.4, rng.normal(), rng.range(2, 40), 0, 0, 1.0, rng);
        }
    }
    out.counts[QStringLiteral("OPTION1N/HAHAUMA.dat")] = qint64(dams.size());
}

// STALLION.dat: the world's sires and older ones.
void emitSires(const World& w, Output& out, Rng& rng) {
    // Pairs of number and record, so the sort below orders sires by number.
    std::vector<std::pair<QByteArray, QByteArray>> sires;
    for (const Stallion& s : w.sires)
        sires.push_back({w.ancestors[size_t(s.anc)].no, breedingStats(w.ancestors[size_t(s.anc)].no, s.quality, s.turf,
                                                                      s.starts, s.places, s.earnings, 40.0, rng)});
    // Padding sires are numbered "11" plus 8000000 + 3i. If the world already has pkgSires sires
    // or more, none are added.
    for (int i = 0; int(sires.size()) < w.P.pkgSires; ++i) {
        const QByteArray no = QByteArray("11") + digits(8000000 + 3 * i, 8);
        sires.push_back(
            {no, breedingStats(no, rng.normal() * 0.4, rng.normal(), rng.range(100, 20000), 0, 0, 1.0, rng)});
    }
    std::sort(sires.begin(), sires.end());
    QByteArray& stallion = out.files[QStringLiteral("OPTION1N/STALLION.dat")];
    for (const auto& s : sires) stallion += s.second;
    out.counts[QStringLiteral("OPTION1N/STALLION.dat")] = qint64(sires.size());
}

// KISHUSEISEI.dat and CHOKYOSEISEI.dat.
void emitPeopleStats(const World& w, Output& out, Rng& rng) {
    const Params& P = w.P;
    std::vector<std::pair<QByteArray, QByteArray>> jockeys, trainers;
    for (const Person& j : w.jockeys) jockeys.push_back({j.code, peopleStats(j.code, j.skill, &j, rng)});
    for (int i = 0; int(jockeys.size()) < P.pkgJockeys; ++i) {
        // Padding jockey codes 2001 + 3i in five digits; emitJockeyImages makes the same codes, so
        // the two files describe the same riders.
        const QByteArray code = digits(2001 + 3 * i, 5);
        jockeys.push_back({code, peopleStats(code, rng.normal() * 0.6, nullptr, rng)});
    }
    // Trainers pass nullptr, so their rides and surface rates are always synthetic.
    for (const Person& t : w.trainers) trainers.push_back({t.code, peopleStats(t.code, t.skill, nullptr, rng)});
    for (int i = 0; int(trainers.size()) < P.pkgTrainers; ++i) {
        const QByteArray code = digits(5001 + 3 * i, 5);
        trainers.push_back({code, peopleStats(code, rng.normal() * 0.5, nullptr, rng)});
    }
    std::sort(jockeys.begin(), jockeys.end());
    std::sort(trainers.begin(), trainers.end());
    for (const auto& j : jockeys) out.files[QStringLiteral("OPTION1N/KISHUSEISEI.dat")] += j.second;
    for (const auto& t : trainers) out.files[QStringLiteral("OPTION1N/CHOKYOSEISEI.dat")] += t.second;
    out.counts[QStringLiteral("OPTION1N/KISHUSEISEI.dat")] = qint64(jockeys.size());
    out.counts[QStringLiteral("OPTION1N/CHOKYOSEISEI.dat")] = qint64(trainers.size());
}

// KS20200101NEW.dat: every rider of the world, then riders of the past,
// as 4161-byte images.
void emitJockeyImages(const World& w, Output& out, Summary& sum, Rng& rng) {
    const QDate make(2024, 11, 29);
    // Its own NameMaker, seeded from the world seed, so padding riders' names repeat with the
    // seed.
    NameMaker names(w.opt.seed ^ 0x6b73ull);
    QByteArray& ks = out.files[QStringLiteral("OPTION1N/KS20200101NEW.dat")];
    // Each image is built by ksRecord, parsed and written out again in fixed form, and its code is
    // appended to the summary.
    auto addImage = [&](const Person& p, std::uint64_t salt) {
        jv::ParsedKS parsed;
        jv::ParseKS(ksRecord(w, p, make, salt), parsed);
        ks += jv::ToFixedKS(parsed);
        sum.packageJockeys.append(p.code);
    };
    for (size_t j = 0; j < w.jockeys.size(); ++j) addImage(w.jockeys[j], w.opt.seed * 7919 + j);
    // The same number of padding riders as emitPeopleStats adds, as long as the world has no more
    // than pkgJockeys jockeys.
    const int extra = std::max(0, w.P.pkgJockeys - int(w.jockeys.size()));
    for (int i = 0; i < extra; ++i) {
        Person p;
        p.code = digits(2001 + 3 * i, 5);  // the padding riders of KISHUSEISEI.dat
        p.name = names.person(rng.chance(0.05));
        p.birth = QDate(rng.range(1940, 1985), rng.range(1, 12), rng.range(1, 28));
        // The licence date is 1 March of the rider's eighteenth year; retirement comes 30 to 45
        // years after birth, but no later than 2023.
        p.licence = QDate(p.birth.year() + 18, 3, 1);
        p.retiredOn = QDate(std::min(2023, p.birth.year() + rng.range(30, 45)), rng.range(1, 12), rng.range(1, 28));
        // Affiliation alternates between 1 and 2 by index.
        p.affiliation = 1 + (i % 2);
        p.qualification = rng.chance(0.3) ? 1 : 2;
        p.skill = rng.normal() * 0.6;
        addImage(p, w.opt.seed * 104729 + std::uint64_t(i));
    }
    out.counts[QStringLiteral("OPTION1N/KS20200101NEW.dat")] = qint64(sum.packageJockeys.size());
}

}  // namespace

void emitPackage(const World& w, Output& out, Summary& sum) {
    // One Rng is shared by the steps below in this fixed order, so reordering them changes every
    // random value that follows. damsOf must come first because emitFoals and emitDams both use
    // its list.
    Rng rng(w.opt.seed ^ 0x7061636b61676500ull);
    const std::vector<DamEntry> dams = damsOf(w, rng);
    emitFoals(w, dams, out, rng);
    emitDams(w, dams, out, rng);
    emitSires(w, out, rng);
    emitPeopleStats(w, out, rng);
    emitJockeyImages(w, out, sum, rng);
}

}  // namespace rw::sample::detail
