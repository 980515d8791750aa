/*
 * Builds a synthetic racing world from a seed and a scale: people, pedigrees, horses, a history of
 * past weekends with simulated results, and a race week with its own results. buildWorld drives
 * one Builder in a fixed order: people, pedigree pools, the week's cards and runners, the other
 * horses, each horse's schedule of history weekends, the past races, the week's jockeys and
 * entries, and finally the week's results. Each past race is simulated and then recorded into
 * horse, jockey, sire and dam totals before later weekends are built. The calendar helpers turn a
 * Saturday into three racecourses, a meeting and a day number, and the code helpers fill race
 * header fields. The Market functions turn win chances into Harville exacta, trio, wide and place
 * chances, and slotsOf lists which runners may claim each finishing place. All random draws go
 * through the Builder's single Rng, so results depend on the call order; addRunsTheModelMustHandle
 * edits the finished past afterwards without drawing.
 */
#include "sample/world.h"

#include "common/cp932.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

namespace rw::sample::detail {

// ---- Scales, courses, calendar ----------------------------------------------

Params paramsFor(Scale s) {
    // Each scale returns one fixed Params aggregate, in the field order Params declares; any value
    // outside the three cases falls through to the Small set.
    switch (s) {
    case Scale::Small: return {1, 1, 3, 8, 10, 12, 1.0, 14, 4, 10, 10, 8, 10, 300, 150, 60, 40, 40};
    case Scale::Typical:
        return {2, 3, 12, 14, 18, 52, 0.25, 140, 60, 200, 300, 150, 150, 100000, 30000, 3000, 400, 450};
    case Scale::Large: return {3, 3, 12, 14, 18, 156, 0.25, 150, 80, 220, 350, 160, 180, 120000, 36000, 3500, 450, 500};
    }
    return paramsFor(Scale::Small);
}

namespace {

// Real-ish distances per racecourse.
const CourseInfo kCourses[10] = {
    {"01", false, {1200, 1500, 1800, 2000, 2600}, {1000, 1700, 2400}, {}},
    {"02", false, {1200, 1800, 2000, 2600}, {1000, 1700, 2400}, {}},
    {"03", false, {1200, 1800, 2000, 2600}, {1150, 1700, 2400}, {2750, 3380}},
    {"04", true, {1000, 1200, 1400, 1600, 1800, 2000, 2200, 2400}, {1200, 1800, 2500}, {2850, 3250}},
    {"05", true, {1400, 1600, 1800, 2000, 2300, 2400, 2500, 3400}, {1300, 1400, 1600, 2100}, {3000, 3110}},
    {"06", false, {1200, 1600, 1800, 2000, 2200, 2500, 3600}, {1200, 1800, 2400, 2500}, {2880, 3200, 3350, 4100}},
    {"07", true, {1200, 1400, 1600, 2000, 2200, 3000}, {1200, 1400, 1800, 1900}, {3000, 3300}},
    {"08", false, {1200, 1400, 1600, 1800, 2000, 2200, 2400, 3000, 3200}, {1200, 1400, 1800, 1900}, {2910, 3170, 3930}},
    {"09", false, {1200, 1400, 1600, 1800, 2000, 2200, 2400, 3000, 3200}, {1200, 1400, 1800, 2000}, {2970, 3140, 3900}},
    {"10", false, {1200, 1700, 1800, 2000, 2600}, {1000, 1700, 2400}, {2860, 3390}},
};

// The three racecourses of each four-weekend block of the year.
constexpr int kBlocks[14][3] = {{5, 7, 6}, {4, 7, 9}, {5, 8, 6}, {5, 8, 2}, {4, 7, 3}, {4, 8, 1}, {2, 6, 1},
                                {3, 9, 0}, {5, 8, 0}, {4, 7, 3}, {4, 7, 2}, {4, 7, 9}, {5, 8, 6}, {5, 8, 6}};

QDate firstSaturday(int year) {
    // Qt numbers Monday 1 to Sunday 7, so (6 − dayOfWeek + 7) % 7 is the number of days forward to
    // Saturday: 2024-01-01 is a Monday, (6 − 1 + 7) % 7 = 5, which gives 6 January; a year
    // starting on a Saturday adds 0.
    QDate d(year, 1, 1);
    return d.addDays((6 - d.dayOfWeek() + 7) % 7);
}

// Whole weeks since the year's first Saturday: 2024-12-07 is 336 days after 6 January 2024, which
// is week 48. blockOf groups four weeks per block and clamps a 53rd Saturday (week 52) into the
// last of the 14 rows, so week 48 is block 12.
int weekIndexInYear(const QDate& sat) { return int(firstSaturday(sat.year()).daysTo(sat) / 7); }
int blockOf(const QDate& sat) { return std::min(weekIndexInYear(sat) / 4, 13); }

// Only the history Saturdays are tested; a Saturday from 29 December to 4 January is left out of
// w.weekends.
bool racesOn(const QDate& sat) {
    // No racing over the turn of the year.
    return !((sat.month() == 12 && sat.day() >= 29) || (sat.month() == 1 && sat.day() <= 4));
}

std::array<int, 3> coursesOn(const QDate& sat) {
    // Copies the block's row of kBlocks, which holds three indices into kCourses. For 2024-12-07
    // (block 12) this is {5, 8, 6}, the same courses buildWorld puts in weekCourses in a different
    // order.
    const int b = blockOf(sat);
    return {kBlocks[b][0], kBlocks[b][1], kBlocks[b][2]};
}

// Meeting and day number of a race day at a course; `sat` is the Saturday of
// its weekend, `offset` 0, 1 or 2 for Saturday, Sunday, Monday.
std::pair<int, int> meetingOf(int courseIdx, const QDate& sat, int offset) {
    // meeting is one plus the number of earlier blocks that list the course; day is two per
    // weekend within the four-week block (from 8 onwards past week 51), plus the offset. For
    // course 5 on 2024-12-07: week 48, block 12, and course 5 appears in four earlier blocks, so
    // this is meeting 5; 48 % 4 = 0, so Saturday is day 1 and Sunday day 2. The block is clamped
    // to 12 here, not to 13 as in blockOf.
    const int wi = weekIndexInYear(sat);
    const int b = std::min(wi / 4, 12);
    int meeting = 1;
    for (int k = 0; k < b; ++k)
        for (int c : kBlocks[k])
            if (c == courseIdx) ++meeting;
    const int day = (wi >= 52 ? 8 + (wi - 52) * 2 : (wi % 4) * 2) + offset + 1;
    return {meeting, day};
}

int weekdayCode(const QDate& d) {
    // JV-Data: 1 土, 2 日, 3 祝日, 4 月 … 8 金.
    switch (d.dayOfWeek()) {
    case 6: return 1;
    case 7: return 2;
    // Monday to Friday (1 to 5) become 4 to 8; Monday gives 4.
    default: return d.dayOfWeek() + 3;
    }
}

// Picks from the course's turf, dirt or jump list the distance closest to want. The strict < keeps
// the earlier entry on a tie, so want 1650 at course 0 gives 1500 rather than 1800. The list must
// not be empty, which is why makePastRace places jump races only at courses that have jump
// distances.
int nearestDistance(int courseIdx, int surface, int want) {
    const CourseInfo& c = kCourses[courseIdx];
    const std::vector<int>& v = surface == Turf ? c.turf : surface == Dirt ? c.dirt : c.jump;
    int best = v.front();
    for (int d : v)
        if (std::abs(d - want) < std::abs(best - want)) best = d;
    return best;
}

QByteArray trackCode(int courseIdx, int surface, int distance) {
    const CourseInfo& c = kCourses[courseIdx];
    // Jump codes rotate through five values by (distance / 10 + courseIdx) % 5: 3000 m at course 5
    // gives 305 % 5 = 0, the first code. Dirt depends only on the course's left flag. Turf has one
    // special case for 1000 m at course 3, then picks between two codes per left flag, where outer
    // is true only for the listed course and distance pairs.
    if (surface == Jump) {
        static const char* kJump[] = {"51", "53", "54", "55", "57"};
        return kJump[(distance / 10 + courseIdx) % 5];
    }
    if (surface == Dirt) return c.left ? "23" : "24";
    if (courseIdx == 3 && distance == 1000) return "10";
    const bool outer = (courseIdx == 5 && (distance == 1200 || distance == 1600 || distance == 2200)) ||
                       (courseIdx == 8 && (distance == 1600 || distance == 1800 || distance == 2400)) ||
                       (courseIdx == 7 && (distance == 1600 || distance == 1800)) ||
                       (courseIdx == 3 && (distance == 1600 || distance == 1800));
    if (c.left) return outer ? "12" : "11";
    return outer ? "18" : "17";
}

// Seconds of an average runner on good going.
double parTime(int surface, int distance) {
    // Interpolates linearly between table points. Below the first point and above the last, the
    // time scales in proportion to distance, and jump races assume 15.1 metres per second. Turf
    // 1700 m gives 94.2 + 13.4 × 100 / 200 = 100.9 s; turf 4000 m gives 224.2 × 4000 / 3600 ≈
    // 249.1 s.
    struct P {
        int d;
        double t;
    };
    static const P turf[] = {{1000, 56.0},  {1200, 69.0},  {1400, 81.6},  {1600, 94.2},  {1800, 107.6}, {2000, 120.6},
                             {2200, 133.6}, {2400, 146.2}, {2600, 159.6}, {3000, 184.8}, {3200, 197.8}, {3600, 224.2}};
    static const P dirt[] = {{1000, 59.4},  {1200, 71.8},  {1400, 84.8},  {1600, 97.4}, {1800, 112.8},
                             {2000, 126.2}, {2100, 132.4}, {2400, 152.2}, {2500, 158.8}};
    if (surface == Jump) return distance / 15.1;
    const P* t = surface == Turf ? turf : dirt;
    const int n = surface == Turf ? int(std::size(turf)) : int(std::size(dirt));
    if (distance <= t[0].d) return t[0].t * distance / t[0].d;
    for (int i = 1; i < n; ++i)
        if (distance <= t[i].d)
            return t[i - 1].t + (t[i].t - t[i - 1].t) * (distance - t[i - 1].d) / double(t[i].d - t[i - 1].d);
    return t[n - 1].t * distance / t[n - 1].d;
}

double goingFactor(int surface, int going) {
    static const double turf[] = {1.0, 1.0, 1.006, 1.014, 1.022};
    static const double dirt[] = {1.0, 1.0, 0.996, 0.992, 0.994};
    static const double jump[] = {1.0, 1.0, 1.008, 1.016, 1.024};
    const double* f = surface == Turf ? turf : surface == Dirt ? dirt : jump;
    // going is clamped to 0..4. Indices 0 and 1 both give 1.0, so only softer going changes par,
    // and the dirt factors below 1 make dirt faster when it is wet.
    return f[std::clamp(going, 0, 4)];
}

int startTimeOf(int raceNo, int courseSlot) {
    static const int base[] = {1005, 1035, 1105, 1135, 1225, 1255, 1325, 1355, 1430, 1505, 1540, 1615};
    const int t = base[std::clamp(raceNo, 1, 12) - 1];
    // Base times are HHMM. Converting to minutes lets the 10-minute stagger per course slot carry
    // into the hour: race 8 (1355) at slot 1 gives 835 + 10 = 845 minutes, which is 1405. Race
    // numbers outside 1..12 are clamped.
    const int minutes = (t / 100) * 60 + t % 100 + courseSlot * 10;
    return (minutes / 60) * 100 + minutes % 60;
}

QByteArray marginCode(double diff) {
    if (diff <= 0) return "D  ";
    // The gap in seconds to the runner ahead becomes lengths at 0.17 s per length, and each band
    // maps to a three-character code; a zero or negative gap, as between dead-heaters, gives 'D
    // '. A gap of 0.34 s is 2.0 lengths, '2  '. A gap of 1.2 s is about 7.06 lengths, rounded to 7
    // and padded to '7  '. Ten lengths or more give 'Z  '.
    const double len = diff / 0.17;
    if (len < 0.1) return "H  ";
    if (len < 0.2) return "A  ";
    if (len < 0.35) return "K  ";
    if (len < 0.6) return " 12";
    if (len < 0.85) return " 34";
    if (len < 1.15) return "1  ";
    if (len < 1.4) return "114";
    if (len < 1.6) return "112";
    if (len < 1.85) return "134";
    if (len < 2.25) return "2  ";
    if (len < 2.75) return "212";
    if (len < 3.25) return "3  ";
    if (len < 3.75) return "312";
    if (len < 9.5) return QByteArray::number(int(len + 0.5)).leftJustified(3, ' ');
    if (len < 10) return "9  ";
    return "Z  ";
}

// Prize money of the first five places, 100 yen.
std::array<int, 7> prizesFor(int cls, int ageGroup, int surface, const QByteArray& grade) {
    // first is the winner's prize. Places two to five take 40, 25, 15 and 10 per cent of it,
    // rounded to tens, and the last two entries stay 0. Jump races depend only on maiden or not;
    // graded A, B and C races depend on grade; all others depend on class. For first = 55000 this
    // gives 22000, 13750, 8250 and 5500. The zero after fifth lets prizesAndBeaten read one place
    // past a dead heat for fifth.
    int first;
    if (surface == Jump) first = cls == 0 ? 82000 : 180000;
    else if (grade == "A") first = 650000;
    else if (grade == "B") first = 600000;
    else if (grade == "C") first = 430000;
    else if (cls >= 4) first = 240000;
    else if (cls == 3) first = 155000;
    else if (cls == 2) first = 110000;
    else if (cls == 1) first = ageGroup == 2 ? 80000 : 78000;
    else first = ageGroup == 2 ? 55000 : 55000;
    auto r = [&](double f) { return int(std::lround(first * f / 10.0) * 10); };
    return {first, r(0.4), r(0.25), r(0.15), r(0.1), 0, 0};
}

}  // namespace

// Indexes the ten-entry course table directly, so index must be 0..9.
const CourseInfo& course(int index) { return kCourses[index]; }

// Writes the lowest width decimal digits of v, padded with zeros. A negative value prints as all
// zeros, and a larger value loses its high digits: digits(12345, 3) is '345'.
QByteArray digits(qint64 v, int width) {
    QByteArray out(width, '0');
    if (v < 0) v = 0;
    for (int i = width - 1; i >= 0 && v > 0; --i) {
        out[i] = char('0' + v % 10);
        v /= 10;
    }
    return out;
}

// Eight characters, year, month and day, each zero-padded.
QByteArray dateText(const QDate& d) { return digits(d.year(), 4) + digits(d.month(), 2) + digits(d.day(), 2); }

// With up to eight runners, each horse has its own frame. Otherwise every frame holds n / 8
// horses, the last n % 8 frames hold one more, and they fill in horse-number order. With 18
// runners, frames 1 to 6 hold two each (horses 1 to 12) and frames 7 and 8 hold three each, so
// horse 13 is in frame 7 and horse 18 in frame 8.
int frameOf(int h, int n) {
    if (n <= 8) return h;
    // JRA: every frame holds n / 8 horses, the outer frames one more.
    const int base = n / 8, extra = n % 8;
    int first = 1;
    for (int f = 1; f <= 8; ++f) {
        const int size = base + (f > 8 - extra ? 1 : 0);
        if (h < first + size) return f;
        first += size;
    }
    return 8;
}

QByteArray Race::courseCode() const {
    // A non-empty foreignCourse, as on the away runs added by addRunsTheModelMustHandle, replaces
    // the course's two-character code.
    return foreignCourse.isEmpty() ? QByteArray(kCourses[course].code) : foreignCourse;
}
QByteArray Race::raceKey16() const {
    // Date, course, meeting, day and race number: 8 + 2 + 2 + 2 + 2 characters when the course
    // code has two, hence 16. raceId leaves out meeting and day.
    return dateText(date) + courseCode() + digits(meeting, 2) + digits(dayNo, 2) + digits(raceNo, 2);
}
QByteArray Race::raceId() const { return dateText(date) + courseCode() + digits(raceNo, 2); }

// ---- Market ------------------------------------------------------------------

Market marketOf(const Race& r) {
    // p is indexed by horse number, so n becomes the highest number present and runs need not be
    // in number order. A withdrawn runner (abnormal 1) gets a zero chance.
    Market m;
    for (const Run& run : r.runs) {
        m.n = std::max(m.n, run.horseNo);
        m.p[size_t(run.horseNo)] = run.abnormal == 1 ? 0.0 : run.p;
    }
    // Harville: each later place is a race among the horses left.
    m.tri.assign(19 * 19 * 19, 0.0);
    // tri holds the chance of a first, b second and c third at (a × 19 + b) × 19 + c, so horse
    // numbers must stay within 1..18. Entries involving a zero-chance horse stay 0. With pa = 0.5,
    // pb = 0.3 and pc = 0.2: 0.5 × 0.3 / 0.5 × 0.2 / 0.2 = 0.3. The 1e-12 test skips c when a and
    // b already take all the probability.
    for (int a = 1; a <= m.n; ++a) {
        const double pa = m.p[size_t(a)];
        if (pa <= 0) continue;
        for (int b = 1; b <= m.n; ++b) {
            const double pb = m.p[size_t(b)];
            if (b == a || pb <= 0 || 1 - pa <= 0) continue;
            const double ab = pa * pb / (1 - pa);
            for (int c = 1; c <= m.n; ++c) {
                const double pc = m.p[size_t(c)];
                if (c == a || c == b || pc <= 0 || 1 - pa - pb <= 1e-12) continue;
                m.tri[size_t((a * 19 + b) * 19 + c)] = ab * pc / (1 - pa - pb);
            }
        }
    }
    return m;
}

double Market::exacta(int a, int b) const {
    const double pa = p[size_t(a)], pb = p[size_t(b)];
    // Harville chance of a first and b second. It is 0 for the same horse, for a zero-chance
    // horse, or for pa of 1, which would divide by zero. pa = 0.5 and pb = 0.2 give 0.2.
    if (a == b || pa <= 0 || pb <= 0 || pa >= 1) return 0;
    return pa * pb / (1 - pa);
}

double Market::trio(int a, int b, int c) const {
    // Chance that a, b and c fill the first three in any order: the sum of trifecta over all six
    // orderings.
    return trifecta(a, b, c) + trifecta(a, c, b) + trifecta(b, a, c) + trifecta(b, c, a) + trifecta(c, a, b) +
           trifecta(c, b, a);
}

double Market::wide(int a, int b) const {
    // Chance that a and b are both in the first three: trio summed over every possible third
    // horse.
    double s = 0;
    for (int c = 1; c <= n; ++c)
        if (c != a && c != b) s += trio(a, b, c);
    return s;
}

double Market::place(int a, int places) const {
    // Chance that a finishes within places. With 2 it adds a first ahead of any b and any b first
    // ahead of a; exacta returns 0 when b is a. Otherwise it sums a first, second or third over
    // every pair of other horses.
    double s = 0;
    if (places == 2) {
        for (int b = 1; b <= n; ++b) s += exacta(a, b) + exacta(b, a);
        return s;
    }
    for (int b = 1; b <= n; ++b)
        for (int c = 1; c <= n; ++c) s += trifecta(a, b, c) + trifecta(b, a, c) + trifecta(b, c, a);
    return s;
}

std::vector<std::vector<int>> slotsOf(const Race& r) {
    // Competition ranking: horses sharing position p can claim claims p …
    // p + (sharers − 1).
    std::vector<std::vector<int>> claims;
    for (int i = 0; i < int(r.runs.size()); ++i) {
        const Run& run = r.runs[size_t(i)];
        if (run.abnormal != 0 || run.confirmed <= 0) continue;
        const int from = run.confirmed, to = run.confirmed + run.deadHeat;
        if (int(claims.size()) < to) claims.resize(size_t(to));
        for (int s = from; s <= to; ++s) claims[size_t(s - 1)].push_back(i);
    }
    return claims;
}

// ---- Building the world ------------------------------------------------------

namespace {

struct Builder {
    // The world being filled. Every Builder method reads from it or appends to it, so the order in
    // which buildWorld calls them matters.
    World& w;
    // The one random stream for everything built here; an extra draw anywhere shifts every later
    // result.
    Rng rng;
    // Seeded from the same seed mixed with a constant, so drawing names never consumes rng.
    NameMaker names;
    // Indexed like w.owners; each horse copies its owner's colours.
    std::vector<QByteArray> ownerColours;
    // Running counts behind the ancestors' registration numbers.
    int stallionCounter = 0, mareCounter = 0;
    // Holds weather, turf going and dirt going for one day and course, so every race there shares
    // them. A weather value of 0 marks an entry not yet drawn.
    std::map<std::pair<qint64, int>, std::array<int, 3>> goingMemo;  // (julian day, course)

    Builder(World& world, std::uint64_t seed) : w(world), rng(seed), names(seed ^ 0x6e616d6573ull) {}

    // -- ancestors --
    int ancestor(bool male, int sire, int dam) {
        // Stallion numbers step by 37 and mare numbers by 7, from separate bases and prefixes, so
        // each ancestor gets a distinct number. sire and dam are w.ancestors indices, or −1 for
        // unknown. Returns the new ancestor's index.
        Ancestor a;
        a.no = male ? QByteArray("11") + digits(200000 + 37 * stallionCounter++, 8)
                    : QByteArray("12") + digits(300000 + 7 * mareCounter++, 8);
        a.name = names.horse().name;
        a.sire = sire;
        a.dam = dam;
        w.ancestors.push_back(a);
        return int(w.ancestors.size()) - 1;
    }

    // Ancestor indices: 40 founding stallions and 60 of their sons, used as grandsires and as
    // sires of dams.
    std::vector<int> oldStallions, grandStallions;

    // Must run before any newHorse, which draws from w.sires. Each sire is a son of a random
    // grandstallion out of a daughter of an old stallion, and its quality and turf values are
    // drawn independently.
    void buildPedigreePools() {
        for (int i = 0; i < 40; ++i) oldStallions.push_back(ancestor(true, -1, -1));
        for (int i = 0; i < 60; ++i) {
            const int mare = ancestor(false, -1, -1);
            grandStallions.push_back(ancestor(true, oldStallions[size_t(rng.below(40))], mare));
        }
        for (int i = 0; i < w.P.sires; ++i) {
            const int damOfSire = ancestor(false, oldStallions[size_t(rng.below(40))], ancestor(false, -1, -1));
            Stallion s;
            s.anc = ancestor(true, grandStallions[size_t(rng.below(60))], damOfSire);
            s.quality = rng.normal() * 0.35;
            s.turf = rng.normal();
            w.sires.push_back(s);
        }
    }

    int newDam(int birthYear) {
        // Makes a new mare with a two-generation pedigree. Her sire is a current sire or a
        // grandstallion with equal chance, and she is born 4 to 14 years before the foal's birth
        // year. Returns her index in w.dams.
        const int damsDam = ancestor(false, oldStallions[size_t(rng.below(40))], ancestor(false, -1, -1));
        const int damsSire = rng.chance(0.5) ? w.sires[size_t(rng.below(int(w.sires.size())))].anc
                                             : grandStallions[size_t(rng.below(60))];
        Mare m;
        m.anc = ancestor(false, damsSire, damsDam);
        m.birthYear = birthYear - rng.range(4, 14);
        w.dams.push_back(m);
        return int(w.dams.size()) - 1;
    }

    // -- people --
    void buildPeople() {
        // History starts at the first history weekend, or at the week itself when there is none;
        // retired riders leave between that date and the week.
        const QDate histStart = w.weekends.empty() ? w.weekDates[0] : w.weekends.front();
        const int nTrainers = w.P.trainers;
        for (int i = 0; i < nTrainers; ++i) {
            Person t;
            // Each trainer index owns a block of three codes, so trainer codes are distinct.
            // Owners (blocks of 11), breeders (13) and each of the two jockey ranges (5) follow
            // the same pattern.
            t.code = digits(1001 + i * 3 + rng.below(3), 5);
            t.name = names.person(rng.chance(0.03));
            t.birth = QDate(rng.range(1955, 1988), rng.range(1, 12), rng.range(1, 28));
            t.licence = QDate(t.birth.year() + rng.range(30, 40), 3, 1);
            t.affiliation = 1 + (i % 2);
            t.skill = rng.normal() * 0.5;
            w.trainers.push_back(t);
        }
        for (int i = 0; i < w.P.owners; ++i) {
            w.owners.push_back(Named{digits(100 + i * 11 + rng.below(11), 6), names.owner(), {}});
            ownerColours.push_back(names.colours());
        }
        for (int i = 0; i < w.P.breeders; ++i)
            w.breeders.push_back(
                Named{digits(10000 + i * 13 + rng.below(13), 8), names.breeder(), names.productionArea()});

        // Active jockeys come first in w.jockeys and retired ones after them. Index positions
        // matter: the first six get qualification 1, and index 6 becomes the leading rider.
        const int active = w.P.jockeysActive, retired = w.P.jockeysRetired;
        for (int i = 0; i < active + retired; ++i) {
            Person j;
            const bool isRetired = i >= active;
            j.code =
                isRetired ? digits(100 + (i - active) * 5 + rng.below(5), 5) : digits(1001 + i * 5 + rng.below(5), 5);
            // About 3 % of active riders get affiliation 4, and about 3 % get affiliation 3 with
            // an invited area. The rest, including every retired rider, alternate between
            // affiliation 1 and 2 by index.
            const int kind = rng.below(100);
            if (!isRetired && kind < 3) {
                j.affiliation = 4;  // short-term foreign licence
                j.name = names.foreignPerson();
            } else if (!isRetired && kind < 6) {
                j.affiliation = 3;
                j.invitedArea = cp932::encode(localArea(rng.below(localAreaCount())));
                j.name = names.person(false);
            } else {
                j.affiliation = 1 + (i % 2);
                j.sex = rng.chance(0.06) ? 2 : 1;
                j.name = names.person(j.sex == 2);
            }
            const int age = rng.range(19, 52);
            j.birth = QDate(2024 - age, rng.range(1, 12), rng.range(1, 28));
            // The licence comes at age 18, but never before 1990; ages 19 to 52 are counted back
            // from 2024.
            j.licence = QDate(std::max(j.birth.year() + 18, 1990), 3, 1);
            // Apprentice level comes from the years licensed: a 2023 licence gives 2024 − 2023 = 1
            // year and level 2, and a 2022 licence gives level 1. Each apprentice is tied to a
            // random trainer.
            if (!isRetired && j.affiliation <= 2 && j.licence.year() >= 2022) {
                j.apprentice = 2024 - j.licence.year() >= 2 ? 1 : (2024 - j.licence.year() == 1 ? 2 : 3);
                j.trainer = rng.below(nTrainers);
            }
            const int q = rng.below(100);
            // rides() lets qualification 2 ride only flat races and qualification 3 only jump
            // races, while 1 rides both.
            j.qualification = q < 45 ? 1 : (q < 93 ? 2 : 3);
            if (i < 6) j.qualification = 1;  // jump races always find riders
            j.skill = rng.normal() * 0.6 + (j.affiliation == 4 ? 0.6 : 0);
            if (i == 6) j.skill = std::max(j.skill, 1.3);  // every world has a leading rider
            if (isRetired) {
                // A retired rider leaves on a random day of the history span, which is at least
                // one day wide. The licence is then recomputed without the 1990 floor.
                const int span = std::max(1, int(histStart.daysTo(w.weekDates[0])));
                j.retiredOn = histStart.addDays(rng.below(span));
                j.licence = QDate(j.birth.year() + 18, 3, 1);
            }
            w.jockeys.push_back(j);
        }
    }

    // -- horses --
    int newHorse(int birthYear, char sex, int surface, int distPref, double ability) {
        // regCounter is indexed by birth year − 1990, so birthYear must fall inside its range.
        // Registration numbers step by 3 per foal of the same year.
        Horse h;
        h.birthYear = birthYear;
        int& counter = w.regCounter[size_t(birthYear - 1990)];
        h.reg = digits(birthYear, 4) + digits(100000 + 3 * counter++, 6);
        h.name = names.horse();
        h.birth = QDate(birthYear, rng.range(2, 5), rng.range(1, 28));
        h.sex = sex;
        // Repeated entries weight the draw, so '03' and '04' come up twice as often as the other
        // coats.
        static const char* kCoats[] = {"01", "03", "03", "04", "04", "05", "06", "07", "02"};
        h.coat = kCoats[rng.below(9)];
        const int sym = rng.below(100);
        // '00' in 90 % of cases, then 4 %, 3 % and 3 % for the other symbols.
        h.symbol = sym < 90 ? "00" : sym < 94 ? "01" : sym < 97 ? "04" : "07";
        h.sire = rng.below(int(w.sires.size()));
        // Now and then a younger sibling of a horse already in the world.
        int dam = -1;
        // A sibling shares the dam of a random existing horse born in another year. If no sibling
        // is drawn, or the pick shares this birth year, a new dam is made.
        if (!w.horses.empty() && rng.chance(0.04)) {
            const int other = rng.below(int(w.horses.size()));
            if (w.horses[size_t(other)].birthYear != birthYear) dam = w.horses[size_t(other)].dam;
        }
        if (dam < 0) dam = newDam(birthYear);
        h.dam = dam;
        // Adds this horse's coming index, the size before push_back, to the dam's foals.
        w.dams[size_t(dam)].foals.push_back(int(w.horses.size()));
        h.trainer = rng.below(int(w.trainers.size()));
        h.owner = rng.below(int(w.owners.size()));
        h.breeder = rng.below(int(w.breeders.size()));
        h.colours = ownerColours[size_t(h.owner)];
        // The sire's quality adds half its value to the horse's ability.
        h.ability = ability + w.sires[size_t(h.sire)].quality * 0.5;
        h.surface = surface;
        h.distPref = distPref;
        static const int kStyles[] = {0, 1, 1, 1, 2, 2, 2, 3};
        // Style 0 and style 3 each come up in one draw of eight, styles 1 and 2 in three each;
        // lastFurlongs and cornerPositions depend on the style.
        h.style = kStyles[rng.below(8)];
        // Sex '2' draws from the lighter range. finishEntries adds growth to this base, and
        // record() keeps the last weight carried.
        h.baseWeight = sex == '2' ? rng.range(410, 490) : rng.range(440, 525);
        w.horses.push_back(h);
        return int(w.horses.size()) - 1;
    }

    int weekIndexOf(const QDate& d) const {
        // Weekends (history) before d; the week itself is weekends.size().
        return int(std::lower_bound(w.weekends.begin(), w.weekends.end(), d) - w.weekends.begin());
    }

    void schedule(Horse& h, bool debutThisWeek) {
        // Sets debutWeek, fills in a career before the window when the debut precedes the history,
        // and lists the history weekends the horse runs. Runners of this week's debut races get
        // debutWeek W and no history at all.
        const int W = int(w.weekends.size());
        if (debutThisWeek) {
            h.debutWeek = W;
            return;
        }
        // First run: as a two-year-old from June, or at three.
        QDate debut = QDate(h.birthYear + 2, 6, 1).addDays(rng.below(175));
        // When the horse's two-year-old year is before the week's year, 30 % debut from 10 January
        // of their third year instead. Jumpers always start from June of their third year.
        if (h.birthYear + 2 < w.weekDates[0].year() && rng.chance(0.3))
            debut = QDate(h.birthYear + 3, 1, 10).addDays(rng.below(140));
        if (h.surface == Jump) debut = QDate(h.birthYear + 3, 6, 1).addDays(rng.below(200));
        h.debutWeek = weekIndexOf(debut);
        if (!w.weekends.empty() && debut >= w.weekends.front()) {
            // A career inside the window starts in the lowest class.
            h.winBudget += h.startClass;
            h.startClass = 0;
        }
        if (!w.weekends.empty() && debut < w.weekends.front()) {
            // A career before the window: its figures count in UM and the
            // statistics, its wins made its class.
            const int pre = std::clamp(int(debut.daysTo(w.weekends.front()) / 45), h.startClass + 1, 40);
            h.runsSoFar = pre;
            h.starts = pre;
            h.placings[0] = h.startClass;
            int left = pre - h.startClass;
            for (int p = 1; p < 5 && left > 0; ++p) {
                const int k = std::min(left, rng.below(pre / 4 + 1));
                h.placings[size_t(p)] = k;
                left -= k;
            }
            h.placings[5] = left;
            const bool jump = h.surface == Jump;
            if (jump) h.jumpStarts = pre;
            (jump ? h.jumpPrize : h.flatPrize) =
                qint64(h.startClass) * 60000 + qint64(h.placings[1]) * 22000 + qint64(h.placings[2]) * 14000;
            (jump ? h.jumpPlaces : h.flatPlaces) = h.placings[0] + h.placings[1] + h.placings[2];
            // The career before the window earns 60000 per win, 22000 per second and 14000 per
            // third. The base weight becomes the reference for the first bodyDelta.
            h.lastBodyWeight = h.baseWeight;
        }
        // Week horses stop 2 to 9 weekends before the week and start no later than W − 2. Retired
        // horses stop at a random weekend no later than W − 7 when there is room. Others run until
        // up to 8 weekends before the week.
        int first = std::max(0, h.debutWeek);
        int last;
        if (h.week) {
            last = W - rng.range(2, 9);
            if (first > W - 2) first = W - 2;
            last = std::max(last, first);
        } else if (h.retired) {
            last = first + rng.below(std::max(1, W - first - 6));
        } else {
            last = W - 1 - rng.below(8);
        }
        // Nothing is scheduled when the debut falls in the week itself or the window ends before
        // it begins.
        if (last < 0 || first >= W) return;
        static const int kGaps[] = {2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 9, 10};
        // Walks back from the last weekend in random gaps of 2 to 10 weeks, then reverses so that
        // schedule ascends; the debut weekend is included only if a gap lands on it. For a retired
        // horse last ≥ first, so schedule.back() exists.
        for (int t = last; t >= first; t -= kGaps[rng.below(int(std::size(kGaps)))]) h.schedule.push_back(t);
        std::reverse(h.schedule.begin(), h.schedule.end());
        if (h.retired) h.retiredOn = w.weekends[size_t(h.schedule.back())].addDays(rng.range(20, 90));
    }

    // -- runners and results --
    double effective(const Horse& h, const Race& r) const {
        // Ability adjusted for this race: −0.55 per year under 3.5, −0.15 per year over 6, a
        // surface mismatch (1.5 if either side is jumps, else 0.6), and 0.25 per 400 m away from
        // the preferred distance. A 2.5-year-old of ability 0.5 preferring 1600 m, in a 2000 m
        // race on its own surface, gets 0.5 − 0.55 − 0.25 = −0.3.
        const double years = h.birth.daysTo(r.date) / 365.25;
        double e = h.ability;
        if (years < 3.5) e -= 0.55 * (3.5 - years);
        if (years > 6) e -= 0.15 * (years - 6);
        if (r.surface != h.surface) e -= r.surface == Jump || h.surface == Jump ? 1.5 : 0.6;
        e -= 0.25 * std::abs(r.distance - h.distPref) / 400.0;
        return e;
    }

    int age(const Horse& h, const QDate& d) const { return d.year() - h.birthYear; }

    // Weight by rule. Jump races go by rule and sex. Rule '1' comes from ability, rounded down to
    // a multiple of 5 within 500..590 (ability 0.8 gives 556, which becomes 555). Rule '2' adds 10
    // per win, up to three wins. Otherwise age group, month and sex decide. Only grade ' ' races
    // deduct the apprentice allowance of 10 per level.
    int weightFor(const Race& r, const Horse& h, int apprentice) const {
        const bool female = h.sex == '2';
        int wgt;
        const QByteArray& rule = r.weightRule;
        if (r.surface == Jump) wgt = (rule == "2" ? 610 : 600) - (female ? 20 : 0);
        else if (rule == "1") wgt = std::clamp(int(std::lround(540 + h.ability * 20)) / 5 * 5, 500, 590);
        else if (rule == "2") wgt = 570 + 10 * std::min(3, h.wins) - (female ? 20 : 0);
        else if (r.ageGroup == 2) wgt = (r.date.month() >= 9 ? 560 : 550) - (female ? 10 : 0);
        else if (r.ageGroup == 3) wgt = 570 - (female ? 20 : 0);
        else wgt = (age(h, r.date) == 3 ? 570 : 580) - (female ? 20 : 0);
        if (r.grade == " ") wgt -= apprentice * 10;
        return wgt;
    }

    bool activeOn(const Person& j, const QDate& d) const {
        // Licensed on or before d and not yet retired; a retiredOn equal to d already counts as
        // retired.
        return j.licence <= d && (!j.retiredOn.isValid() || j.retiredOn > d);
    }
    bool rides(const Person& j, int surface) const {
        return surface == Jump ? j.qualification != 2 : j.qualification != 3;
    }

    // Picks distinct riders; better horses tend to get better jockeys.
    void assignJockeys(Race& r, const std::vector<int>& pool) {
        // order lists run indices by ability, best first, with ties broken by index. Each runner
        // gets up to 40 tries of three random pool members. A free, qualified draw is taken at
        // once, except that in the top third a later draw within the same try replaces it if more
        // skilled. Failing that, the first free qualified pool member is used, then the first free
        // jockey active on the date, whatever the surface. used keeps riders distinct within the
        // race.
        std::vector<int> order(r.runs.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const double aa = w.horses[size_t(r.runs[size_t(a)].horse)].ability;
            const double bb = w.horses[size_t(r.runs[size_t(b)].horse)].ability;
            return aa != bb ? aa > bb : a < b;
        });
        std::set<int> used;
        for (size_t k = 0; k < order.size(); ++k) {
            int best = -1;
            for (int tries = 0; tries < 40 && best < 0; ++tries)
                for (int c = 0; c < 3; ++c) {
                    const int j = pool[size_t(rng.below(int(pool.size())))];
                    if (used.count(j) || !rides(w.jockeys[size_t(j)], r.surface)) continue;
                    if (best < 0 ||
                        (k < order.size() / 3 && w.jockeys[size_t(j)].skill > w.jockeys[size_t(best)].skill))
                        best = j;
                }
            if (best < 0)  // a thin pool: anyone free who rides this surface
                for (int j : pool)
                    if (!used.count(j) && rides(w.jockeys[size_t(j)], r.surface)) {
                        best = j;
                        break;
                    }
            if (best < 0)
                for (int j = 0; j < int(w.jockeys.size()); ++j)
                    if (!used.count(j) && activeOn(w.jockeys[size_t(j)], r.date)) {
                        best = j;
                        break;
                    }
            used.insert(best);
            r.runs[size_t(order[k])].jockey = best;
        }
    }

    void setRunners(Race& r, const std::vector<int>& horses) {
        const int n = int(horses.size());
        std::vector<int> numbers(static_cast<size_t>(n));
        std::iota(numbers.begin(), numbers.end(), 1);
        // Shuffles the numbers 1..n (Fisher–Yates) among the given horses and sets frames from
        // them. Sorting by number afterwards leaves runs[k] as horse number k + 1.
        for (int i = n - 1; i > 0; --i) std::swap(numbers[size_t(i)], numbers[size_t(rng.below(i + 1))]);
        r.runs.clear();
        for (int i = 0; i < n; ++i) {
            Run run;
            run.horse = horses[size_t(i)];
            run.horseNo = numbers[size_t(i)];
            run.frame = frameOf(run.horseNo, n);
            r.runs.push_back(run);
        }
        std::sort(r.runs.begin(), r.runs.end(), [](const Run& a, const Run& b) { return a.horseNo < b.horseNo; });
    }

    void finishEntries(Race& r) {
        for (Run& run : r.runs) {
            Horse& h = w.horses[size_t(run.horse)];
            const Person& j = w.jockeys[size_t(run.jockey)];
            run.apprentice = r.grade == " " ? j.apprentice : 0;
            run.weight = weightFor(r, h, run.apprentice);
            run.age = age(h, r.date);
            run.blinker = rng.chance(0.12);
            run.firstStart = h.runsSoFar == 0;
            // Growth adds one per month of age beyond 24 months, at most 30. The body weight is
            // clamped to 380..580, and bodyDelta compares it with the last recorded weight, so the
            // horse's earlier races must already have been recorded.
            const int growth = std::min(30, std::max(0, int(h.birth.daysTo(r.date) / 30) - 24));
            run.bodyWeight = std::clamp(h.baseWeight + growth + rng.range(-6, 6), 380, 580);
            run.bodyDelta = run.firstStart ? 0 : run.bodyWeight - h.lastBodyWeight;
            run.style = h.style;
        }
    }

    void fillRaceHeader(Race& r, int courseSlot) {
        r.weekday = weekdayCode(r.date);
        r.track = trackCode(r.course, r.surface, r.distance);
        static const char* kSections[] = {"A ", "B ", "C ", "D "};
        // Turf sections rotate through four values by (meeting + dayNo / 3) % 4: meeting 5, day 2
        // gives index 1, 'B '.
        r.section = r.surface == Turf ? QByteArray(kSections[(r.meeting + r.dayNo / 3) % 4]) : QByteArray("  ");
        r.startTime = startTimeOf(r.raceNo, courseSlot);
        // The condition code comes from debut or class. The age group then decides which of the
        // five condition slots carry it and which type code applies, with jump variants for group
        // 44 and for the default group.
        QByteArray c = r.debut      ? "701"
                       : r.cls == 0 ? "703"
                       : r.cls == 1 ? "005"
                       : r.cls == 2 ? "010"
                       : r.cls == 3 ? "016"
                                    : "999";
        const QByteArray z = "000";
        switch (r.ageGroup) {
        case 2:
            r.conditions = {c, z, z, z, c};
            r.typeCode = "11";
            break;
        case 3:
            r.conditions = {z, c, z, z, c};
            r.typeCode = "12";
            break;
        case 44:
            r.conditions = {z, z, c, c, c};
            r.typeCode = r.surface == Jump ? "19" : "14";
            break;
        default:
            r.conditions = {z, c, c, c, c};
            r.typeCode = r.surface == Jump ? "18" : "13";
            break;
        }
        static const char* kSymbols[] = {"000", "A01", "A03", "A13", "N20", "B00", "C01"};
        r.symbol = r.fillies ? QByteArray("B00") : QByteArray(kSymbols[rng.below(7)]);
        // A weight rule already set by the card or by makePastRace is kept. Otherwise ages 2 and 3
        // take '3', class 4 and above take '2', and the rest take '1' in 15 % of cases, else '4'.
        if (r.weightRule.isEmpty())
            r.weightRule = r.ageGroup == 2 || r.ageGroup == 3 ? "3" : r.cls >= 4 ? "2" : rng.chance(0.15) ? "1" : "4";
        r.prizes = prizesFor(r.cls, r.ageGroup, r.surface, r.grade);
        // Every race on the same day and course reads one memo entry, so weather and going agree
        // across a card.
        auto& g = goingMemo[{r.date.toJulianDay(), r.course}];
        if (g[0] == 0) {
            const int roll = rng.below(100);
            // Weather 1 (70 %), 2 (15 %), 3 (10 %), 4 (3 %) or 6 (2 %). Weathers 3 and 4 set the
            // turf going to 2..4; any other weather sets it to 2 in 12 % of cases, else 1. Dirt
            // takes the turf value or one more, at most 4.
            g[0] = roll < 70 ? 1 : roll < 85 ? 2 : roll < 95 ? 3 : roll < 98 ? 4 : 6;  // weather
            const int wet = g[0] == 3 || g[0] == 4 ? rng.range(2, 4) : rng.chance(0.12) ? 2 : 1;
            g[1] = wet;
            g[2] = std::min(4, wet + (rng.chance(0.3) ? 1 : 0));
        }
        r.weather = g[0];
        r.turfGoing = g[1];
        r.dirtGoing = g[2];
    }

    // The simulation of one race: market, times, positions, sectional times.
    void simulate(Race& r, bool past, int deadHeatPos) {
        // The steps must run in this order: prices need the draws, placing needs the finishing
        // order, and lastFurlongs sets g and last3, which lapTimes and cornerPositions read.
        // starters counts every run that is not withdrawn, finishers only runs with abnormal 0,
        // and with no finishers the later steps are skipped.
        const std::vector<double> perf = drawRunners(r, past);
        priceRunners(r);
        const std::vector<int> order = finishingOrder(r, past, deadHeatPos, perf);
        r.starters = 0;
        for (const Run& run : r.runs) r.starters += run.abnormal != 1;
        r.finishers = int(order.size());
        if (order.empty()) return;
        placeRunners(r, order);
        lastFurlongs(r, order);
        lapTimes(r, order);
        cornerPositions(r, order);
        prizesAndBeaten(r, order);
    }

    // Each runner's form on the day (returned), its standing in the market
    // as an unscaled win chance and the mining prediction that follows it;
    // in the past a runner may be withdrawn or fail to finish.
    std::vector<double> drawRunners(Race& r, bool past) {
        std::vector<double> perf(r.runs.size());
        for (size_t i = 0; i < r.runs.size(); ++i) {
            Run& run = r.runs[i];
            const Horse& h = w.horses[size_t(run.horse)];
            // Random withdrawals (abnormal 1, about 0.3 %) and non-finishers (abnormal 3, about
            // 0.25 %) happen only in past races without a planned dead heat.
            if (past && !r.deadHeat) {
                const double roll = rng.uniform();
                if (roll < 0.003) run.abnormal = 1;
                else if (roll < 0.0055) run.abnormal = 3;
            }
            // The rider adds 0.15 of their skill. Market and form are separate noisy views of the
            // same value, so the favourite usually, but not always, runs best.
            const double eff = effective(h, r) + 0.15 * w.jockeys[size_t(run.jockey)].skill;
            const double market = eff + rng.normal() * 0.45;
            perf[i] = eff + rng.normal() * 0.55;
            // The unscaled chance is exp(1.6 × market), so one more point of market standing
            // multiplies it by about 4.95; a withdrawn runner gets 0. mining is par time reduced
            // by 0.6 % per market point, in hundredths of a second.
            run.p = run.abnormal == 1 ? 0 : std::exp(1.6 * market);
            run.mining = int(std::lround(parTime(r.surface, r.distance) * (1 - 0.006 * market) * 100));
        }
        return perf;
    }

    // Win probabilities, odds (0.1) and popularity.
    void priceRunners(Race& r) {
        // Dividing by the sum makes the chances of the runners still in sum to 1; withdrawn runs
        // add 0 to norm. Odds in tenths are 8 / p clamped to 10..9999, so p = 0.25 gives 32, odds
        // of 3.2. Popularity ranks runners by odds, with ties going to the lower horse number.
        double norm = 0;
        for (const Run& run : r.runs) norm += run.p;
        std::vector<int> byOdds;
        for (size_t i = 0; i < r.runs.size(); ++i) {
            Run& run = r.runs[i];
            if (run.abnormal == 1) continue;
            run.p /= norm;
            run.odds = std::clamp(int(8.0 / run.p), 10, 9999);
            byOdds.push_back(int(i));
        }
        std::sort(byOdds.begin(), byOdds.end(), [&](int a, int b) {
            const Run &x = r.runs[size_t(a)], &y = r.runs[size_t(b)];
            return x.odds != y.odds ? x.odds < y.odds : x.horseNo < y.horseNo;
        });
        for (size_t k = 0; k < byOdds.size(); ++k) r.runs[size_t(byOdds[k])].popularity = int(k) + 1;
    }

    // Finishing times; the finishers in their order, returned.
    std::vector<int> finishingOrder(Race& r, bool past, int deadHeatPos, const std::vector<double>& perf) {
        const bool jump = r.surface == Jump;
        const int going = r.surface == Dirt ? r.dirtGoing : r.turfGoing;
        // Par for the race: the table time, the going factor, and one random variation of about
        // 0.4 % shared by every runner.
        const double par = parTime(r.surface, r.distance) * goingFactor(r.surface, going) * (1 + rng.normal() * 0.004);
        const double k = jump ? 0.012 : 0.006;
        std::vector<int> order;
        for (size_t i = 0; i < r.runs.size(); ++i) {
            Run& run = r.runs[i];
            if (run.abnormal != 0) continue;
            // Each point of form cuts the time by 0.6 %, or 1.2 % in jump races: par 100 s and
            // perf 1 give 99.4 s. Runs with any abnormal value get no time.
            run.T = par * (1 - k * perf[i]);
            order.push_back(int(i));
        }
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const Run &x = r.runs[size_t(a)], &y = r.runs[size_t(b)];
            return x.T != y.T ? x.T < y.T : x.horseNo < y.horseNo;
        });
        // times keeps the sorted times by position, so the rotation below changes who finishes
        // where but not the time at each position.
        std::vector<double> times;
        for (int i : order) times.push_back(r.runs[size_t(i)].T);
        if (past && !order.empty()) {
            // A horse may win only as often as its class at the week allows;
            // otherwise the first runner that may win takes the win and the
            // others move down a place, keeping the times.
            auto mayWin = [&](int i) {
                const Horse& h = w.horses[size_t(r.runs[size_t(i)].horse)];
                return h.wins < h.winBudget;
            };
            // rotate moves the first runner with wins left in its budget to the front, and the
            // runners it passes each drop one place.
            if (!mayWin(order[0]))
                for (size_t s = 1; s < order.size(); ++s)
                    if (mayWin(order[s])) {
                        std::rotate(order.begin(), order.begin() + long(s), order.begin() + long(s) + 1);
                        break;
                    }
        }
        // deadHeatPos is 1-based: that position takes the time of the one before it. So 3 makes
        // second and third equal, and 2 makes a dead heat for first; values under 2 or beyond the
        // finishers change nothing.
        if (deadHeatPos >= 2 && int(order.size()) > deadHeatPos)
            times[size_t(deadHeatPos - 1)] = times[size_t(deadHeatPos - 2)];
        for (size_t s = 0; s < order.size(); ++s) r.runs[size_t(order[s])].T = times[s];
        return order;
    }

    // Positions, margins, time differences.
    void placeRunners(Race& r, const std::vector<int>& order) {
        for (size_t s = 0; s < order.size(); ++s) {
            Run& run = r.runs[size_t(order[s])];
            // Time in tenths of a second. A runner whose T equals the previous runner's shares its
            // confirmed place and both get deadHeat 1; the copied dead-heat time makes that
            // equality exact.
            run.time = int(std::lround(run.T * 10));
            run.arrival = int(s) + 1;
            if (s > 0 && run.T == r.runs[size_t(order[s - 1])].T) {
                Run& prev = r.runs[size_t(order[s - 1])];
                run.confirmed = prev.confirmed;
                run.deadHeat = prev.deadHeat = 1;
            } else {
                run.confirmed = int(s) + 1;
            }
            // The margin comes from the gap in seconds to the runner directly ahead.
            run.margin = s == 0 ? QByteArray("   ") : marginCode(run.T - r.runs[size_t(order[s - 1])].T);
        }
        const Run& winner = r.runs[size_t(order[0])];
        const int tWin = winner.time;
        for (size_t s = 0; s < order.size(); ++s) {
            Run& run = r.runs[size_t(order[s])];
            // Winners show how far they beat the runner second in order, with '-'; the rest show
            // their deficit to the winner, with '+'. Both use three digits capped at 999, and a
            // dead heat for first shows 000.
            if (run.confirmed == 1) {
                const int second = order.size() > 1 ? r.runs[size_t(order[1])].time : tWin;
                run.timeDiff = "-" + digits(std::min(999, second - tWin), 3);
            } else {
                run.timeDiff = "+" + digits(std::min(999, run.time - tWin), 3);
            }
        }
        // Abnormal runs are not in order, so their field is blanked here.
        for (Run& run : r.runs)
            if (run.abnormal != 0) run.timeDiff = "    ";
    }

    // Sectional times. Each runner's last 3 furlongs (the last furlong
    // in jump races) follow its running style and margin; its deficit at
    // that point is what is left of its time.
    void lastFurlongs(Race& r, const std::vector<int>& order) {
        const bool jump = r.surface == Jump;
        const int going = r.surface == Dirt ? r.dirtGoing : r.turfGoing;
        const int tWin = r.runs[size_t(order[0])].time;
        int lref;
        // lref is a reference closing time in tenths by surface, distance and going: softer going
        // makes turf slower and dirt faster. Two-year-olds add 5.
        if (jump) lref = 135 + rng.range(-4, 6);
        else if (r.surface == Turf)
            lref = (r.distance <= 1400 ? 340 : r.distance <= 1800 ? 345 : 352) + (going - 1) * 8 + rng.range(-8, 8);
        else lref = (r.distance <= 1400 ? 368 : 380) - (going - 1) * 3 + rng.range(-8, 8);
        if (r.ageGroup == 2) lref += 5;
        // Per race kind and style 0..3: kStyleBase is how much faster than lref the style closes,
        // and kKeep is the share of the final deficit that arises in the closing section.
        static const int kStyleBase[2][4] = {{0, 4, 9, 14}, {0, 10, 20, 30}};
        static const double kKeep[2][4] = {{0.85, 0.65, 0.45, 0.3}, {0.5, 0.4, 0.3, 0.2}};
        int gmin = 1 << 30;
        for (int i : order) {
            Run& run = r.runs[size_t(i)];
            const int d = run.time - tWin;
            const int base = std::max(0, kStyleBase[jump][run.style] + int(std::lround(rng.normal() * 1.5)));
            // hi keeps l3 no slower than lref plus the final deficit, so g, the deficit at the
            // start of the section, is not negative when the winner has the best time. A closer
            // with deficit 5, style 3 and no noise gets l3 = lref + 2 − 14 and g = 5 + 12 = 17.
            // std::min(lo, hi) keeps the clamp valid when a past race's win went to a slower
            // runner and d is negative.
            int l3 = lref + int(std::lround(d * kKeep[jump][run.style])) - base + int(std::lround(rng.normal() * 2));
            const int lo = lref - (jump ? 10 : 25), hi = std::min(lref + (jump ? 40 : 80), lref + d);
            run.l3 = std::clamp(l3, std::min(lo, hi), hi);
            run.g = d + lref - run.l3;
            gmin = std::min(gmin, run.g);
        }
        // Shifting every g by the smallest one sets the runner leading at that point to 0.
        for (int i : order) r.runs[size_t(i)].g -= gmin;
        r.last3 = lref - gmin;  // the leader's last 3 furlongs: winner time − leader's time there
    }

    // The race's laps and the times at its marks (the mile in jump races);
    // each runner's last 4 furlongs from its last 3.
    void lapTimes(Race& r, const std::vector<int>& order) {
        // Laps are in tenths of a second and 200 m long, the first one shorter when the distance
        // is not a multiple of 200: 2500 m gives 13 laps, the first of 100 m. The last three laps
        // split last3 into a / 3 + 1, a / 3 − 2 and the rest, so 345 gives 116, 113 and 116. The
        // earlier laps share the winner's remaining time by weight, and the last of them takes the
        // rounding remainder, so all laps add up to the winner's time.
        const int tWin = r.runs[size_t(order[0])].time;
        r.laps.clear();
        r.first3 = r.first4 = r.last4 = r.mile = 0;
        if (r.surface == Jump) {
            // Jump races get only the time at 1600 m, prorated from the winner's time, and no
            // laps.
            r.mile = int(std::lround(double(tWin) * 1600.0 / r.distance));
            return;
        }
        const int nl = (r.distance + 199) / 200;
        const int firstLen = r.distance - 200 * (nl - 1);
        r.laps.assign(size_t(nl), 0);
        const int a = r.last3;
        r.laps[size_t(nl - 3)] = a / 3 + 1;
        r.laps[size_t(nl - 2)] = a / 3 - 2;
        r.laps[size_t(nl - 1)] = a - r.laps[size_t(nl - 3)] - r.laps[size_t(nl - 2)];
        const int rest = tWin - a;
        const int m = nl - 3;
        std::vector<double> wt(static_cast<size_t>(m));
        double sum = 0;
        for (int i = 0; i < m; ++i) {
            double f = 1.0 + rng.normal() * 0.015;
            // The first lap's weight scales with its length, and the second is set a little
            // quicker when there are more than two early laps.
            if (i == 0) f = 1.06 * firstLen / 200.0;
            if (i == 1 && m > 2) f = 0.95;
            wt[size_t(i)] = f;
            sum += f;
        }
        int used = 0;
        for (int i = 0; i < m; ++i) {
            r.laps[size_t(i)] = i == m - 1 ? rest - used : int(std::lround(rest * wt[size_t(i)] / sum));
            used += r.laps[size_t(i)];
        }
        // timeAt adds whole laps and interpolates inside the lap that contains the mark; first3
        // and first4 are the times at 600 m and 800 m.
        auto timeAt = [&](int metres) {
            int covered = 0;
            double t = 0;
            for (int i = 0; i < nl; ++i) {
                const int len = i == 0 ? firstLen : 200;
                if (covered + len >= metres)
                    return int(std::lround(t + r.laps[size_t(i)] * double(metres - covered) / len));
                covered += len;
                t += r.laps[size_t(i)];
            }
            return int(std::lround(t));
        };
        r.first3 = timeAt(600);
        r.first4 = timeAt(800);
        r.last4 = nl >= 4 ? a + r.laps[size_t(nl - 4)] : a;
        for (int i : order) {
            Run& run = r.runs[size_t(i)];
            const int lap4 = nl >= 4 ? r.laps[size_t(nl - 4)] : 120;
            // Each runner's last four adds the fourth-last lap and a quarter of its last-three
            // excess over the race's, truncated and clamped to −3..6. With fewer than four laps,
            // 120 is used for that lap.
            run.l4 = run.l3 + lap4 + std::clamp((run.l3 - r.last3) / 4, -3, 6);
        }
    }

    // Corner positions and passing orders.
    void cornerPositions(Race& r, const std::vector<int>& order) {
        const bool jump = r.surface == Jump;
        const int tWin = r.runs[size_t(order[0])].time;
        // No corners for track code '10', two for flat races up to 1400 m, four otherwise. They
        // fill the last cornerCount entries, so a two-corner race only has corners 3 and 4.
        r.cornerCount = r.track == "10" ? 0 : (!jump && r.distance <= 1400) ? 2 : 4;
        for (auto& t : r.cornerText) t.clear();
        static const double kW[4] = {0.05, 0.15, 0.35, 0.6};
        for (int c = 4 - r.cornerCount; c < 4; ++c) {
            std::vector<std::pair<double, int>> sc;
            for (int i : order) {
                const Run& run = r.runs[size_t(i)];
                // Each corner blends the deficit at the closing section with the final deficit.
                // The final deficit counts more at later corners (5 % at the first, 60 % at the
                // fourth), and noise of about one unit is added.
                const double s = run.g * (1 - kW[c]) + (run.time - tWin) * kW[c] + rng.normal();
                sc.push_back({s, i});
            }
            std::sort(sc.begin(), sc.end(), [&](const auto& x, const auto& y) {
                return x.first != y.first ? x.first < y.first
                                          : r.runs[size_t(x.second)].horseNo < r.runs[size_t(y.second)].horseNo;
            });
            QByteArray text;
            for (size_t k2 = 0; k2 < sc.size(); ++k2) {
                r.runs[size_t(sc[k2].second)].corners[size_t(c)] = int(k2) + 1;
                const QByteArray no = QByteArray::number(r.runs[size_t(sc[k2].second)].horseNo);
                if (k2 == 0) text += no;
                else text += (sc[k2].first - sc[k2 - 1].first >= 8 ? "-" : ",") + no;
            }
            r.cornerText[size_t(c)] = text.left(70);
        }
    }

    // Prize money and the winner or runner-up horses.
    void prizesAndBeaten(Race& r, const std::vector<int>& order) {
        for (int i : order) {
            Run& run = r.runs[size_t(i)];
            // Dead-heaters split their place's prize and the next one: a dead heat for second with
            // prizes 22000 and 13750 pays 17875 each.
            const int p = run.confirmed;
            if (p >= 1 && p <= 5)
                run.prize = run.deadHeat ? (r.prizes[size_t(p - 1)] + (p < 7 ? r.prizes[size_t(p)] : 0)) / 2
                                         : r.prizes[size_t(p - 1)];
        }
        // beaten holds up to three run indices, in finishing order. The winner lists the runners
        // confirmed second, plus any co-winners from a dead heat; every other finisher lists the
        // winners.
        for (int i : order) {
            Run& run = r.runs[size_t(i)];
            const int want = run.confirmed == 1 ? 2 : 1;
            for (int j : order)
                if (j != i && int(run.beaten.size()) < 3) {
                    const Run& o = r.runs[size_t(j)];
                    if (o.confirmed == want || (want == 2 && o.confirmed == 1)) run.beaten.push_back(j);
                }
        }
    }

    void record(const Race& r) {
        for (const Run& run : r.runs) {
            // Only past races are recorded here. Withdrawn runs are skipped, but a non-finisher
            // (abnormal 3, confirmed 0) counts a start in the unplaced slot.
            if (run.abnormal == 1) continue;
            Horse& h = w.horses[size_t(run.horse)];
            h.runsSoFar++;
            h.lastBodyWeight = run.bodyWeight;
            Person& j = w.jockeys[size_t(run.jockey)];
            const bool jump = r.surface == Jump;
            h.starts++;
            h.jumpStarts += jump;
            const int p = run.confirmed;
            const int slot = (p >= 1 && p <= 5) ? p - 1 : 5;
            h.placings[size_t(slot)]++;
            // Track groups of six slots each: 0 is turf on track '10', 1 and 2 are turf by the
            // course's left flag, 4 and 5 are dirt by the same flag, and 6 is jumps.
            const int trackIdx = jump ? 6
                                      : (r.surface == Turf ? (r.track == "10"         ? 0
                                                              : course(r.course).left ? 2
                                                                                      : 1)
                                                           : (course(r.course).left ? 5 : 4));
            h.byTrack[size_t(trackIdx * 6 + slot)]++;
            // Going groups: turf 0..3, dirt 4..7 and jumps 8..11, with going 1 to 4 mapped to
            // 0..3.
            const int goingIdx = (r.surface == Turf   ? 0
                                  : r.surface == Dirt ? 4
                                                      : 8) +
                                 std::clamp((r.surface == Dirt ? r.dirtGoing : r.turfGoing) - 1, 0, 3);
            h.byGoing[size_t(goingIdx * 6 + slot)]++;
            if (!jump) {
                // Distance bands for flat runs only: up to 1200 m, up to 2200 m and longer, turf
                // bands first, then dirt.
                const int band = (r.surface == Turf ? 0 : 3) + (r.distance <= 1200 ? 0 : r.distance <= 2200 ? 1 : 2);
                h.byDistance[size_t(band * 6 + slot)]++;
            }
            h.styles[size_t(run.style)]++;
            (jump ? h.jumpPrize : h.flatPrize) += run.prize;
            const bool placed = p >= 1 && p <= 3;
            (jump ? h.jumpPlaces : h.flatPlaces) += placed;
            if (p == 1) h.wins++;
            j.rides++;
            j.wins += p == 1;
            j.places += placed;
            j.surfaceRides[size_t(r.surface)]++;
            j.surfacePlaces[size_t(r.surface)] += placed;
            j.prize += run.prize;
            // The same placings and prize also feed the sire's and the dam's totals.
            Stallion& s = w.sires[size_t(h.sire)];
            s.starts++;
            s.places += placed;
            s.earnings += run.prize;
            Mare& m = w.dams[size_t(h.dam)];
            m.starts++;
            m.places += placed;
            m.earnings += run.prize;
        }
    }

    // -- the week --
    struct CardEntry {
        // Filled by aggregate initialisation in this order: age group (2, 3, 33 or 44, as
        // fillRaceHeader reads them), surface, class and wanted distance, which nearestDistance
        // fits to the course.
        int ageGroup, surface, cls, want;
        bool debut = false, fillies = false;
        // A non-null name makes buildWeek encode it and give the race a special number.
        const char* name = nullptr;
        const char* english = nullptr;
        // ' ' is the only grade whose runners take apprentice allowances.
        const char* grade = " ";
        // Null leaves the weight rule to fillRaceHeader.
        const char* rule = nullptr;
        // Copied to the race only together with a name.
        int repeat = 0;
    };

    CardEntry mainRace(int day, const QByteArray& code) {
        // The eleventh race per day and course code. Codes '06' and '07' have their own races and
        // any other code the third set; day 0 and day 1 differ, and later days share the last
        // three.
        if (day == 0 && code == "06")
            return {33, Turf, 4, 1200, false, false, "ラピスラズリステークス", "Lapis Lazuli Stakes", "L", "2", 0};
        if (day == 0 && code == "07")
            return {33, Turf, 4, 2000, false, false, "中日新聞杯", "Chunichi Shimbun Hai", "C", "1", 60};
        if (day == 0) return {33, Turf, 4, 1600, false, false, "リゲルステークス", "Rigel Stakes", "L", "2", 0};
        if (day == 1 && code == "06")
            return {33, Dirt, 4, 1200, false, false, "カペラステークス", "Capella Stakes", "C", "2", 17};
        if (day == 1 && code == "07")
            return {33, Turf, 3, 1200, false, false, "浜松ステークス", "Hamamatsu Stakes", "E", "1", 0};
        if (day == 1)
            return {2,   Turf, 4, 1600, false, true, "阪神ジュベナイルフィリーズ", "Hanshin Juvenile Fillies",
                    "A", "3",  76};
        if (code == "06") return {33, Dirt, 4, 1800, false, false, "師走ステークス", "Shiwasu Stakes", "E", "2", 0};
        if (code == "07") return {33, Turf, 3, 1400, false, false, "三河ステークス", "Mikawa Stakes", "E", "4", 0};
        return {33, Dirt, 4, 1400, false, false, "ギャラクシーステークス", "Galaxy Stakes", "E", "2", 0};
    }

    CardEntry cardRace(int day, int slot, const QByteArray& code, int raceNo) {
        // A three-race card is the same on every day and course. Otherwise race 2 is a 3000 m jump
        // when (day + slot) % 3 == 0, and distances alternate with slot or day parity, so courses
        // and days differ.
        if (w.P.races == 3) {
            if (raceNo == 1) return {2, Dirt, 0, 1200};
            if (raceNo == 2) return {33, Turf, 1, 1600};
            return {33, Dirt, 2, 1800, false, false, specialRaceName(22), nullptr, "E"};  // carries ①
        }
        const bool jumpDay = (day + slot) % 3 == 0;
        switch (raceNo) {
        case 1: return {2, Dirt, 0, 1200 + 200 * (slot % 2)};
        case 2: return jumpDay ? CardEntry{33, Jump, 0, 3000} : CardEntry{2, Turf, 0, 1600 + 400 * (slot % 2)};
        case 3: return {2, Dirt, 0, 1800};
        case 4: return {33, Dirt, 1, 1200 + 200 * (day % 2)};
        case 5: return {2, Turf, 0, 1600 + 200 * ((day + slot) % 3), true};
        case 6: return {33, Turf, 1, 1200 + 400 * ((day + slot) % 3)};
        case 7: return {33, Dirt, 1, 1800};
        case 8:
            // Only Saturday at the second course runs an open jump race as race 8, under weight
            // rule '2'.
            return (day == 0 && slot == 1) ? CardEntry{33, Jump, 4, 3300, false, false, nullptr, nullptr, " ", "2"}
                                           : CardEntry{33, Turf, 2, 2000 + 200 * (slot % 2)};
        case 9:
            // specialRaceName indices take six per day and two per slot, one for race 9 and one
            // for race 10.
            return {2,       Turf, 1, 1600 + 200 * (day % 2), false, false, specialRaceName(day * 6 + slot * 2),
                    nullptr, "E"};
        case 10: return {33, Dirt, 2, 1800, false, false, specialRaceName(day * 6 + slot * 2 + 1), nullptr, "E"};
        case 11: return mainRace(day, code);
        default: return {33, Dirt, 1 + (slot % 2), 1400 + 400 * (day % 2)};
        }
    }

    int weekHorse(const Race& r, int cls) {
        int a;
        // Age follows the race: 2 for juvenile races, 4 to 8 for jumps, otherwise weighted toward
        // 3 and 4.
        if (r.ageGroup == 2) a = 2;
        else if (r.surface == Jump) a = rng.range(4, 8);
        else {
            const int roll = rng.below(100);
            a = roll < 35 ? 3 : roll < 65 ? 4 : roll < 85 ? 5 : roll < 95 ? 6 : 7;
        }
        char sex;
        if (r.fillies) sex = '2';
        else {
            const int roll = rng.below(100);
            // Sex '3' only for horses older than two; races for fillies always draw '2'.
            sex = roll < 52 ? '1' : roll < 88 || a == 2 ? '2' : '3';
        }
        int surface = r.surface;
        // 12 % of flat runners outside debut races prefer the other flat surface; 1 − surface
        // swaps turf and dirt.
        if (surface != Jump && !r.debut && rng.chance(0.12)) surface = 1 - surface;
        // The preferred distance lies near the race's with a 220 m spread, rounded to 100 m and at
        // least 1000 m.
        const int dist = std::max(1000, int(std::lround((r.distance + rng.normal() * 220) / 100.0)) * 100);
        double ability = -1.0 + 0.5 * cls + rng.normal() * 0.4 + (r.grade == "A" || r.grade == "C" ? 0.3 : 0);
        const int h = newHorse(2024 - a, sex, surface, dist, ability);
        Horse& horse = w.horses[size_t(h)];
        horse.week = true;
        // startClass plus winBudget always equals cls. Two-year-olds start in class 0 and must win
        // their class in the past; older horses bring part of it in. For cls 3 the budget is a
        // draw below 2 plus 1, and the rest is startClass.
        if (a == 2) {
            horse.startClass = 0;
            horse.winBudget = cls;
        } else {
            horse.winBudget = std::min(cls, rng.below(2) + (cls >= 3 ? 1 : 0));
            horse.startClass = cls - horse.winBudget;
        }
        return h;
    }

    // A few small fields, so that the week has races with fewer pairs and
    // trios than the bet lines offer: 5, 6 and 7 runners in the typical
    // week, 4 in the large one; 0 for every other race.
    int smallField(int day, int slot, int raceNo) const {
        if (w.opt.scale == Scale::Typical && day == 0 && slot == 1 && raceNo >= 3 && raceNo <= 5) return raceNo + 2;
        if (w.opt.scale == Scale::Large && day == 1 && slot == 2 && raceNo == 3) return 4;
        return 0;
    }

    void buildWeek() {
        const int days = w.P.days;
        // w.week is built day by day, course by course, race by race. slotIdx numbers the day and
        // course pairs, so special race numbers are 100 + slotIdx × 7 + race number.
        int slotIdx = 0;
        for (int d = 0; d < days; ++d)
            for (int c = 0; c < w.P.courses; ++c) {
                const int ci = w.weekCourses[size_t(c)];
                const QByteArray code = kCourses[ci].code;
                // Meeting and day come from the week's Saturday with d as the offset, so Saturday,
                // Sunday and Monday are consecutive days of one meeting.
                const auto [meeting, dayNo] = meetingOf(ci, w.weekDates[0], d);
                for (int rn = 1; rn <= w.P.races; ++rn) {
                    const CardEntry s = cardRace(d, c, code, rn);
                    Race r;
                    r.week = true;
                    r.weekDay = d;
                    r.date = w.weekDates[size_t(d)];
                    r.course = ci;
                    r.meeting = meeting;
                    r.dayNo = dayNo;
                    r.raceNo = rn;
                    r.surface = s.surface;
                    r.distance = nearestDistance(ci, s.surface, s.want);
                    r.ageGroup = s.ageGroup;
                    r.cls = s.cls;
                    r.debut = s.debut;
                    r.fillies = s.fillies;
                    r.grade = s.grade;
                    if (s.rule) r.weightRule = s.rule;
                    if (s.name) {
                        r.name = cp932::encode(s.name);
                        if (s.english) r.nameEnglish = s.english;
                        r.specialNo = 100 + slotIdx * 7 + rn;
                        r.repeat = s.repeat;
                    }
                    r.announcedEarly = w.P.races == 3 ? rn == 3 : rn >= 9;
                    fillRaceHeader(r, c);
                    // Grade A fields are full at 18, jump fields have 10 to 14, and the rest fall
                    // within the scale's bounds; smallField overrides all of them.
                    int n = r.grade == "A"      ? 18
                            : r.surface == Jump ? rng.range(10, 14)
                                                : rng.range(w.P.minRunners, w.P.maxRunners);
                    if (const int small = smallField(d, c, rn)) n = small;
                    std::vector<int> horses;
                    for (int i = 0; i < n; ++i) {
                        int cls = r.cls;
                        // A fifth of the runners in class races come from one class lower.
                        if (cls >= 1 && !r.debut && rng.chance(0.2)) cls -= 1;
                        if (r.grade == "A" && i < 4) cls = 1;  // juvenile fillies with one win
                        horses.push_back(weekHorse(r, cls));
                    }
                    // Every runner is a new horse, so no horse runs twice in the week.
                    setRunners(r, horses);
                    w.week.push_back(r);
                }
                ++slotIdx;
            }
    }

    void assignWeekJockeys() {
        // Here active means never retired, whatever the licence date.
        std::vector<int> active;
        for (int j = 0; j < int(w.jockeys.size()); ++j)
            if (!w.jockeys[size_t(j)].retiredOn.isValid()) active.push_back(j);
        for (int d = 0; d < w.P.days; ++d) {
            // Every rider works at one racecourse a day.
            std::vector<int> shuffled = active;
            for (int i = int(shuffled.size()) - 1; i > 0; --i)
                std::swap(shuffled[size_t(i)], shuffled[size_t(rng.below(i + 1))]);
            std::vector<std::vector<int>> pools(size_t(w.P.courses));
            // The shuffled riders are dealt round-robin into one pool per course, so each rider is
            // in exactly one pool a day.
            for (size_t i = 0; i < shuffled.size(); ++i) pools[i % pools.size()].push_back(shuffled[i]);
            for (Race& r : w.week) {
                if (r.weekDay != d) continue;
                size_t slot = 0;
                while (w.weekCourses[slot] != r.course) ++slot;
                assignJockeys(r, pools[slot]);
                // In early-announced races, 12 % of runners get a first-announced rider. Up to 20
                // draws from the same pool look for someone who rides the surface and is neither
                // the current rider nor an announced rider of any run; if all 20 fail, none is
                // set.
                if (r.announcedEarly)
                    for (Run& run : r.runs)
                        if (rng.chance(0.12)) {
                            // The rider announced first; the final entries
                            // name another.
                            for (int tries = 0; tries < 20; ++tries) {
                                const int j = pools[slot][size_t(rng.below(int(pools[slot].size())))];
                                bool taken = false;
                                for (const Run& o : r.runs) taken |= o.jockey == j || o.jockeyBefore == j;
                                if (!taken && rides(w.jockeys[size_t(j)], r.surface)) {
                                    run.jockeyBefore = j;
                                    break;
                                }
                            }
                        }
            }
        }
    }

    // -- the past --
    void buildPast() {
        const int W = int(w.weekends.size());
        // due[t] lists the horses scheduled for history weekend t.
        std::vector<std::vector<int>> due(static_cast<size_t>(W));
        for (int h = 0; h < int(w.horses.size()); ++h)
            for (int t : w.horses[size_t(h)].schedule) due[size_t(t)].push_back(h);
        // Only the middle weekend may hold the one past dead heat.
        const int deadHeatWeek = W / 2;
        for (int t = 0; t < W; ++t) {
            const QDate sat = w.weekends[size_t(t)];
            const auto courses = coursesOn(sat);
            // Runners of a weekend, by race group and surface.
            std::map<std::pair<int, int>, std::vector<int>> buckets;
            for (int h : due[size_t(t)]) {
                const Horse& horse = w.horses[size_t(h)];
                const int a = age(horse, sat);
                // Race groups by age on the Saturday: 2 for two-year-olds, 3 for three-year-olds
                // until May, otherwise 44 until May and 33 from June. Jumpers only get 44 or 33.
                int group = a <= 2 ? 2 : (a == 3 && sat.month() <= 5) ? 3 : sat.month() <= 5 ? 44 : 33;
                int surface = horse.surface;
                if (surface == Jump) group = sat.month() <= 5 ? 44 : 33;
                else if (rng.chance(0.1)) surface = 1 - surface;
                buckets[{group, surface}].push_back(h);
            }
            // Groups too small for a race of their own run together on the
            // surface most of them prefer; jumpers never do.
            std::map<int, std::vector<int>> leftovers;
            for (auto it = buckets.begin(); it != buckets.end();) {
                if (it->second.size() < 5 && it->first.second != Jump) {
                    auto& l = leftovers[it->first.first];
                    l.insert(l.end(), it->second.begin(), it->second.end());
                    it = buckets.erase(it);
                } else {
                    ++it;
                }
            }
            for (auto& [group, members] : leftovers) {
                int turf = 0;
                for (int h : members) turf += w.horses[size_t(h)].surface == Turf;
                // Ties go to turf. The merged group may still hold fewer than five and is then
                // dropped below.
                auto& b = buckets[{group, 2 * turf >= int(members.size()) ? int(Turf) : int(Dirt)}];
                b.insert(b.end(), members.begin(), members.end());
            }
            std::map<std::tuple<int, int>, std::set<int>> used;  // (day offset, course) -> race numbers
            for (auto& [key, members] : buckets) {
                // Within a group: higher class first, then horses that have raced before those
                // that have not, shorter preferred distance, then registration. Consecutive slices
                // therefore hold similar horses.
                std::sort(members.begin(), members.end(), [&](int a, int b) {
                    const Horse &x = w.horses[size_t(a)], &y = w.horses[size_t(b)];
                    if (x.cls() != y.cls()) return x.cls() > y.cls();
                    if ((x.runsSoFar > 0) != (y.runsSoFar > 0)) return x.runsSoFar > 0;
                    if (x.distPref != y.distPref) return x.distPref < y.distPref;
                    return x.reg < y.reg;
                });
                const int n = int(members.size());
                if (n < 5) continue;  // too few for a race: these runs do not happen
                // k = ceil(n / 16) fields of near-equal size, the first n % k of them one larger:
                // 37 horses give 13, 12 and 12.
                const int k = (n + 15) / 16;
                int from = 0;
                for (int c = 0; c < k; ++c) {
                    const int size = n / k + (c < n % k ? 1 : 0);
                    std::vector<int> field(members.begin() + from, members.begin() + from + size);
                    from += size;
                    makePastRace(sat, courses, key.first, key.second, field, used, t == deadHeatWeek);
                }
            }
        }
        // Sorted by date, course and race number; pastDeadHeat then points at the dead-heat race's
        // new index.
        std::sort(w.past.begin(), w.past.end(), [](const Race& a, const Race& b) {
            if (a.date != b.date) return a.date < b.date;
            if (a.course != b.course) return a.course < b.course;
            return a.raceNo < b.raceNo;
        });
        for (int i = 0; i < int(w.past.size()); ++i)
            if (w.past[size_t(i)].deadHeat) w.pastDeadHeat = i;
    }

    // Turns one field into a past race on sat's weekend, or drops it when no course or race number
    // is found; a dropped field's horses simply do not run that weekend. used is shared by all
    // fields of the weekend, so race numbers stay unique per day and course.
    void makePastRace(const QDate& sat, const std::array<int, 3>& courses, int group, int surface,
                      const std::vector<int>& field, std::map<std::tuple<int, int>, std::set<int>>& used,
                      bool deadHeatWeek) {
        Race r;
        r.surface = surface;
        r.ageGroup = group;
        int cls = 0;
        bool debut = true;
        std::vector<int> prefs;
        for (int h : field) {
            cls = std::max(cls, w.horses[size_t(h)].cls());
            debut &= w.horses[size_t(h)].runsSoFar == 0;
            prefs.push_back(w.horses[size_t(h)].distPref);
        }
        std::sort(prefs.begin(), prefs.end());
        // Races for two- and three-year-olds only know maiden, 1勝 and open
        // classes.
        r.cls = surface == Jump ? (cls >= 1 ? 4 : 0) : (group == 2 || group == 3) && cls >= 2 ? 4 : cls;
        // A debut race needs every runner unraced, class 0, age group 2 or 3, and a flat surface.
        r.debut = debut && cls == 0 && (group == 2 || group == 3) && surface != Jump;
        // Racecourse, day and race number.
        std::vector<int> choices;
        // Jump races only go to courses with jump distances; without one the field is dropped.
        for (int ci : courses)
            if (surface != Jump || !kCourses[ci].jump.empty()) choices.push_back(ci);
        if (choices.empty()) return;
        static const std::vector<int> kPrefer[] = {
            {1, 2, 3, 4, 5, 6}, {5, 6, 7, 8, 9, 12}, {8, 9, 10, 12}, {10, 11, 12}, {11, 10, 9}};
        static const std::vector<int> kJumpNos = {1, 2, 3, 4, 8};
        static const std::vector<int> kDebutNos = {4, 5, 6};
        // Preferred race numbers: jump races early or race 8, debuts 4 to 6, class races later as
        // the class rises.
        const std::vector<int>& prefer = surface == Jump ? kJumpNos : r.debut ? kDebutNos : kPrefer[std::min(cls, 4)];
        int offset = -1, ci = -1, raceNo = -1;
        // Up to 12 attempts at a random day (Saturday or Sunday), course and preferred number.
        // From the seventh attempt on, a taken number falls back to the lowest free number 1..12
        // at that day and course.
        for (int attempt = 0; attempt < 12 && raceNo < 0; ++attempt) {
            const int o = rng.below(2);
            const int c = choices[size_t(rng.below(int(choices.size())))];
            auto& set = used[{o, c}];
            const int pick = prefer[size_t(rng.below(int(prefer.size())))];
            if (!set.count(pick)) {
                offset = o;
                ci = c;
                raceNo = pick;
            } else if (attempt >= 6)
                for (int no = 1; no <= 12; ++no)
                    if (!set.count(no)) {
                        offset = o;
                        ci = c;
                        raceNo = no;
                        break;
                    }
        }
        if (raceNo < 0) return;
        used[{offset, ci}].insert(raceNo);
        r.date = sat.addDays(offset);
        r.course = ci;
        const auto [meeting, dayNo] = meetingOf(ci, sat, offset);
        r.meeting = meeting;
        r.dayNo = dayNo;
        r.raceNo = raceNo;
        // The distance nearest the field's median preference; with an even count, the upper of the
        // two middle values.
        r.distance = nearestDistance(ci, surface, prefs[prefs.size() / 2]);
        // Flat class races numbered 9 or later become named races, grade E, or L in 30 % of
        // open-class cases.
        if (surface != Jump && cls >= 1 && raceNo >= 9) {
            r.grade = cls >= 4 ? (rng.chance(0.3) ? "L" : "E") : "E";
            r.name = cp932::encode(specialRaceName(rng.below(specialRaceNameCount())));
            r.specialNo = 1 + rng.below(900);
        }
        if (surface == Jump && cls >= 4) r.weightRule = "2";
        // slot is the course's position among the weekend's three, used for the start-time
        // stagger.
        int slot = 0;
        for (int i = 0; i < 3; ++i)
            if (courses[size_t(i)] == ci) slot = i;
        fillRaceHeader(r, slot);
        setRunners(r, field);
        // Any jockey licensed and not retired on the race date, whatever the course.
        std::vector<int> pool;
        for (int j = 0; j < int(w.jockeys.size()); ++j)
            if (activeOn(w.jockeys[size_t(j)], r.date)) pool.push_back(j);
        assignJockeys(r, pool);
        finishEntries(r);
        // The first past race with eight or more runners in the dead-heat week gets a dead heat
        // for third. Setting pastDeadHeat to 0 blocks any further one.
        r.deadHeat = deadHeatWeek && w.pastDeadHeat < 0 && field.size() >= 8;
        if (r.deadHeat) w.pastDeadHeat = 0;  // taken; the index is fixed after sorting
        simulate(r, true, r.deadHeat ? 4 : 0);
        // Recording right after the simulation means later weekends see updated runsSoFar, wins
        // and lastBodyWeight.
        record(r);
        w.past.push_back(std::move(r));
    }
};

}  // namespace

namespace {

// Scratches a run that finished outside the prizes after the race was run:
// the finishers behind it move up a place, the others keep their results.
void scratchAfterTheRace(Race& r, size_t i) {
    // Run i must have finished (abnormal 0). It becomes a withdrawal with its results cleared.
    // Finishers behind it move up one arrival and confirmed place, their times and margins
    // unchanged, and popularity is re-ranked by odds among the runs still in.
    Run& x = r.runs[i];
    const int place = x.arrival;
    x.abnormal = 1;
    x.arrival = x.confirmed = x.time = x.odds = x.popularity = x.prize = x.l3 = x.l4 = 0;
    x.T = 0;
    x.timeDiff = "    ";
    x.corners = {};
    x.beaten.clear();
    std::vector<Run*> running;
    for (Run& o : r.runs) {
        if (o.abnormal != 0) continue;
        if (o.arrival > place) --o.arrival, --o.confirmed;
        running.push_back(&o);
    }
    std::sort(running.begin(), running.end(), [](const Run* a, const Run* b) {
        return a->odds != b->odds ? a->odds < b->odds : a->horseNo < b->horseNo;
    });
    for (size_t k = 0; k < running.size(); ++k) running[k]->popularity = int(k) + 1;
    --r.starters;
    --r.finishers;
}

// A run that may be scratched afterwards without changing prizes, payouts
// or the number of places paid.
bool scratchable(const Race& r, const Run& run) {
    // Arrival 6 or later lies beyond the five prize entries from prizesFor, and a dead-heat race
    // is never touched.
    return !r.deadHeat && r.dataKind == '7' && r.starters >= 9 && run.abnormal == 0 && run.arrival >= 6;
}

// Runs the expanded records must handle that the simulation does not give
// by itself, made without drawing from the random stream, so the rest of
// the world stays as it is: a horse whose debut was scratched, one with two
// scratched runs in a row before its next run, and local ("A") and overseas
// ("B") runs, two of them just before a JRA run.
void addRunsTheModelMustHandle(World& w) {
    // The week's horses in the week's order, each with its past runs.
    std::vector<int> weekHorses;
    // The distinct week horses, in card order.
    for (const Race& r : w.week)
        for (const Run& run : r.runs)
            if (std::find(weekHorses.begin(), weekHorses.end(), run.horse) == weekHorses.end())
                weekHorses.push_back(run.horse);
    // pastRuns lists (race, run) index pairs in w.past order, which is by date, so front() is the
    // earliest run and back() the latest.
    auto pastRuns = [&](int h) {
        std::vector<std::pair<size_t, size_t>> runs;  // race, run
        for (size_t i = 0; i < w.past.size(); ++i)
            for (size_t j = 0; j < w.past[i].runs.size(); ++j)
                if (w.past[i].runs[j].horse == h) runs.push_back({i, j});
        return runs;
    };
    auto ok = [&](std::pair<size_t, size_t> at) {
        return scratchable(w.past[at.first], w.past[at.first].runs[at.second]);
    };
    // used keeps each special case on a different horse.
    std::set<int> used;
    for (int h : weekHorses) {
        const auto runs = pastRuns(h);
        // The first week horse in card order that has at least two past runs, the earliest of them
        // scratchable, loses that run.
        if (runs.size() >= 2 && ok(runs.front())) {
            scratchAfterTheRace(w.past[runs.front().first], runs.front().second);
            used.insert(h);
            break;
        }
    }
    for (int h : weekHorses) {
        const auto runs = pastRuns(h);
        // A second horse with three or more runs, whose last two are both scratchable, loses both.
        if (used.count(h) || runs.size() < 3 || !ok(runs[runs.size() - 1]) || !ok(runs[runs.size() - 2])) continue;
        for (size_t k = runs.size() - 2; k < runs.size(); ++k)
            scratchAfterTheRace(w.past[runs[k].first], runs[k].second);
        used.insert(h);
        break;
    }
    // Away runs: 14 days before the horse's last JRA run (local and
    // overseas), 21 days before the week's run, and one before a debut.
    struct Away {
        // 'A' or 'B', copied into the race's dataKind.
        char kind;
        // Written to foreignCourse, so courseCode() returns it.
        const char* course;
        int when;  // 0 before the last past run, 1 before the week's run, 2 before the first
    };
    const Away aways[] = {{'A', "44", 0}, {'B', "A8", 0}, {'A', "45", 1}, {'B', "A6", 2}};
    std::vector<Race> added;
    size_t next = 0;
    // Each away case takes the next unused week horse in card order with enough runs: five for the
    // case before a first run, two otherwise. next never moves back, so the four cases go to
    // successive horses.
    for (const Away& a : aways) {
        for (; next < weekHorses.size(); ++next) {
            const int h = weekHorses[next];
            const auto runs = pastRuns(h);
            if (used.count(h) || runs.size() < (a.when == 2 ? 5u : 2u)) continue;
            const auto at = a.when == 2 ? runs.front() : runs.back();
            const Race& from = w.past[at.first];
            const QDate weekRun = w.weekDates.front();
            // The date is 21 days before the week, which must be at least 14 days after the
            // horse's last past run, or 14 days before the chosen past run; for the case before
            // the last run, that date must still fall after the run before it.
            QDate date = a.when == 1 ? weekRun.addDays(-21) : from.date.addDays(-14);
            if (a.when == 1 && from.date.daysTo(date) < 14) continue;
            if (a.when == 0 && w.past[runs[runs.size() - 2].first].date >= date) continue;
            // The away race copies the chosen past race's header and the horse's run, as a
            // one-runner race the horse won, with no random draw.
            Race r = from;
            r.date = date;
            r.weekday = weekdayCode(date);
            r.dataKind = a.kind;
            r.foreignCourse = a.course;
            r.deadHeat = false;
            Run run = from.runs[at.second];
            run.horseNo = run.frame = 1;
            run.arrival = run.confirmed = 1;
            run.abnormal = 0;
            run.beaten.clear();
            r.runs = {run};
            r.starters = r.finishers = 1;
            added.push_back(std::move(r));
            used.insert(h);
            ++next;
            break;
        }
    }
    // stable_sort keeps the existing order within a date, so the added races follow the other
    // races of their day. pastDeadHeat is looked up again because indices have moved.
    for (Race& r : added) w.past.push_back(std::move(r));
    std::stable_sort(w.past.begin(), w.past.end(), [](const Race& a, const Race& b) { return a.date < b.date; });
    w.pastDeadHeat = -1;
    for (int i = 0; i < int(w.past.size()); ++i)
        if (w.past[size_t(i)].deadHeat) w.pastDeadHeat = i;
}

}  // namespace

World buildWorld(const Options& opt) {
    World w;
    w.opt = opt;
    w.P = paramsFor(opt.scale);
    // The week always starts on Saturday 2024-12-07, block 12 of its year, whose courses are 5, 8
    // and 6.
    const QDate sat(2024, 12, 7);
    for (int d = 0; d < w.P.days; ++d) w.weekDates.push_back(sat.addDays(d));
    w.weekCourses = w.P.courses == 1 ? std::vector<int>{5} : std::vector<int>{5, 6, 8};
    // History Saturdays run back historyWeeks weeks and are stored in ascending order, skipping
    // the year-end gap.
    for (int k = w.P.historyWeeks; k >= 1; --k) {
        const QDate s = sat.addDays(-7 * k);
        if (racesOn(s)) w.weekends.push_back(s);
    }

    Builder b(w, opt.seed);
    // buildPeople and buildPedigreePools must come before buildWeek, whose new horses draw
    // trainers, owners, breeders and sires.
    b.buildPeople();
    b.buildPedigreePools();
    b.buildWeek();
    // Horses of the world that do not run this week: opponents of the past,
    // some resting, some retired.
    int weekHorses = 0;
    for (const Race& r : w.week) weekHorses += int(r.runs.size());
    // At least six other horses, otherwise a share of the week's runner count.
    const int others = std::max(6, int(weekHorses * w.P.othersShare));
    for (int i = 0; i < others; ++i) {
        const int roll = b.rng.below(100);
        const int a = roll < 25 ? 2 : roll < 50 ? 3 : roll < 75 ? 4 : roll < 90 ? 5 : 6;
        // About 6 % of horses aged four and up are jumpers; the rest draw turf or dirt.
        const int surface = a >= 4 && b.rng.chance(0.06) ? Jump : b.rng.below(2);
        const char sex = b.rng.chance(0.45) ? '2' : '1';
        const int cls = a == 2 ? 0 : b.rng.below(4);
        const int h =
            b.newHorse(2024 - a, sex, surface, 1000 + 200 * b.rng.range(1, 7), -1.0 + 0.5 * cls + b.rng.normal() * 0.4);
        Horse& horse = w.horses[size_t(h)];
        horse.startClass = cls;
        // Class and budget set here are reworked by schedule() when the debut falls inside the
        // history window.
        horse.winBudget = a == 2 ? b.rng.below(2) : b.rng.below(2);
        horse.retired = a >= 3 && b.rng.chance(0.06);
    }
    // A week horse in a debut race gets no history, because schedule() puts its debut in the week.
    std::vector<bool> debutant(w.horses.size(), false);
    for (const Race& r : w.week)
        for (const Run& run : r.runs) debutant[size_t(run.horse)] = r.debut;
    for (size_t h = 0; h < w.horses.size(); ++h) b.schedule(w.horses[h], debutant[h]);
    // buildPast must come after every schedule() call, since it reads the schedules into its
    // weekly lists.
    b.buildPast();

    // The week's results: simulated like any race, the classes untouched.
    b.assignWeekJockeys();
    for (Race& r : w.week) {
        // Week entries are finished after the past is built, so firstStart and bodyDelta reflect
        // each horse's recorded history.
        b.finishEntries(r);
        for (Run& run : r.runs)
            if (run.jockeyBefore >= 0) {
                // Weight carried as announced with the first rider.
                const int before = r.grade == " " ? w.jockeys[size_t(run.jockeyBefore)].apprentice : 0;
                // weightBefore is set only when the first-announced rider's allowance differs from
                // the final one.
                if (before != run.apprentice) run.weightBefore = b.weightFor(r, w.horses[size_t(run.horse)], before);
            }
    }
    // One dead heat for second on the last day, one cancelled race on the
    // first day, and in the full week two runners withdrawn after the entries.
    const int lastDay = w.P.days - 1;
    // deadHeat gives heat 3 below, which finishingOrder turns into a dead heat for second.
    const int deadHeatRace = std::min(2, w.P.races);
    for (Race& r : w.week) {
        r.deadHeat = r.weekDay == lastDay && r.course == w.weekCourses[0] && r.raceNo == deadHeatRace;
        // The last race of the first day at the last course is flagged as cancelled; it is still
        // simulated below.
        r.cancelled = r.weekDay == 0 && r.course == w.weekCourses.back() && r.raceNo == w.P.races;
        if (w.P.races == 12) {
            if (r.weekDay == 0 && r.course == w.weekCourses[1 % w.weekCourses.size()] && r.raceNo == 7)
                r.scratchKind = 1;
            if (r.weekDay == lastDay && r.course == w.weekCourses[0] && r.raceNo == 10) r.scratchKind = 2;
        }
        // A scratch kind withdraws one random runner before the simulation, which keeps that
        // runner out of the prices and the order.
        if (r.scratchKind) r.runs[size_t(b.rng.below(int(r.runs.size())))].abnormal = 1;
        int heat = r.deadHeat ? 3 : 0;
        // The large week's Monday also has a dead heat for first and one for
        // third, so that two win and two trio and trifecta entries are paid.
        if (w.P.days == 3 && r.weekDay == lastDay && r.course == w.weekCourses[0]) {
            if (r.raceNo == deadHeatRace + 1) heat = 2;
            if (r.raceNo == deadHeatRace + 2) heat = 4;
        }
        // With past false no win budgets apply and no random withdrawals occur.
        b.simulate(r, false, heat);
    }
    // Runs last, on the finished past and week, and draws no random numbers.
    addRunsTheModelMustHandle(w);
    return w;
}

}  // namespace rw::sample::detail
