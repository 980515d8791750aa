/*
 * Turns one runner's expanded record into the category code for each of thirty items, with one
 * function per item, all listed in kCategorisers by item number and name. Each function first
 * loads run st.ExRecordNo into st.ExRecord through readCurrent. It then reads fixed fields, the
 * previous run's record or a statistics record found by key, and bands the values into a short
 * text code. A run number of 1 means there is no previous run. Functions that load another record
 * into the buffer reload the current one before returning. Items 17 and 29 share their surface
 * category lookup through src.previousRunCategories.
 */
#include "model/categorisers.h"

#include "common/errors.h"
#include "common/numbers.h"
#include "model/item_rules.h"
#include "model/package_files.h"
#include "model/speeds.h"
#include "model/stats_files.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace rw::model {
namespace {

using Whole = std::optional<std::int64_t>;

QByteArrayView field(const ExpandedState& st, Field f) { return get(st.ExRecord, f); }
QByteArray text(const ExpandedState& st, Field f) { return field(st, f).toByteArray(); }

// An empty optional (a field that is not a number) is never within any range, so such codes fall
// to each function's last branch.
bool within(Whole v, std::int64_t lo, std::int64_t hi) { return v && *v >= lo && *v <= hi; }
QByteArray number(std::int64_t v) { return numberText(v); }

// The pieces joined in one allocation (a chain of + allocates at each).
QByteArray cat(std::initializer_list<QByteArrayView> parts) {
    // Sizes are summed first so that the result is allocated once. For example, cat({"B", "1",
    // "05", "17"}) gives the six bytes "B10517".
    qsizetype n = 0;
    for (QByteArrayView p : parts) n += p.size();
    // The bytes are left uninitialised because every one of them is copied in below.
    QByteArray r(n, Qt::Uninitialized);
    char* at = r.data();
    for (QByteArrayView p : parts) {
        // An empty part may have no data pointer, so it is skipped, while `at` still advances by
        // its size of zero.
        if (!p.isEmpty()) std::memcpy(at, p.data(), size_t(p.size()));
        at += p.size();
    }
    return r;
}

// The current record into the buffer; its number.
int readCurrent(ExpandedState& st, ItemSources& src) {
    // Every categoriser starts here, so the buffer holds the run being categorised even after an
    // earlier item left another record in it.
    st.ExRecord = src.record(st.ExRecordNo);
    return st.ExRecordNo;
}

int previousRun(ExpandedState& st, ItemSources& src) {
    // PreviousRunNo is given a reader of records by number and only the current run's number.
    return PreviousRunNo(st.ExRecordNo, [&](int n) { return src.record(n); });
}

// Items 1 to 10 take the track code strictly; one that is not a number
// matches none of their ranges.
Whole looseTrack(const ExpandedState& st) { return wholeOf(field(st, ex::TrackCode)); }
// The later items read the track code through strictWhole and pass it the field's name; looseTrack
// gives no value for a non-number instead.
std::int64_t strictTrack(const ExpandedState& st) { return strictWhole(field(st, ex::TrackCode), "TrackCode"); }

// A number or code that stands for "none": all zeros or all blanks.
bool isNone(QByteArrayView v) {
    // An empty view is not "none", so an empty key is still searched for.
    if (v.isEmpty()) return false;
    const char c = v[0];
    // Only a field made entirely of its first character counts: "000" and "  " are none, while "0
    // 0" and " 12" are not.
    if (c != '0' && c != ' ') return false;
    for (char x : v)
        if (x != c) return false;
    return true;
}

std::optional<QByteArray> stats(ItemSources& src, const char16_t* file, int length, QByteArrayView key) {
    // The statistics file is searched by the record length of its kind and by the key text as it
    // stands.
    return src.findStats(QStringView(file), length, key);
}

// The statistics record of the runner's `key` (its jockey, horse, sire or
// trainer); none when the runner has no such key or the file lacks it.
std::optional<QByteArray> statsOf(const ExpandedState& st, ItemSources& src, Field key, const char16_t* file,
                                  int length) {
    const QByteArrayView k = field(st, key);
    // A key of all zeros or all blanks skips the search and gives the caller's missing-record
    // code.
    if (isNone(k)) return std::nullopt;
    return stats(src, file, length, k);
}

double statsValue(const QByteArray& rec, Field f) { return statsNumber(rec, f); }

// Zero-padded to two characters and never cut (312 stays "312"), unlike
// the two-digit text of common/numbers.h.
QByteArray atLeastTwoDigits(std::int64_t v) { return number(v).rightJustified(2, '0'); }

// Items 17 and 29: how far the previous run's measured speed exceeded the
// model's prediction of it, weighed in the window's loaded models.
QByteArray previousResidual(ExpandedState& st, ItemSources& src, bool agari) {
    const int cur = readCurrent(st, src);
    // A first run has no previous run, so it gets the neutral code at once without touching the
    // buffer.
    if (cur == 1) return QByteArrayLiteral("10");
    const int p = previousRun(st, src);
    // From here until the reload at the end, the buffer holds the previous run, so the track code
    // and speed below are that run's values.
    st.ExRecord = src.record(p);
    ItemSources::PreviousRunCategories* kept = src.previousRunCategories();
    // The cached indexes are reused only when both the current and the previous run numbers match.
    // Items 17 and 29 of one run therefore do the lookup once between them.
    if (kept && kept->current == cur && kept->previous == p) {
        // The other item's lookups of this run, as they would come out again.
        st.SurfaceIndex = kept->index;
        st.ItemNo = kItemCount;
        st.SearchCode = get(st.ExRecord, ex::Category(kItemCount)).toByteArray();
    } else {
        // The indexes are cleared before the lookup refills them.
        for (int k = 1; k <= kItemCount; ++k) st.SurfaceIndex[size_t(k)] = 0;
        FindCategoryIndexesBySurface(st, src.categories());
        // The cache is optional: with none, every call looks the categories up again.
        if (kept) *kept = {cur, p, st.SurfaceIndex};
    }
    // Each sum procedure zeroes all three of its totals and fills only the one for the previous
    // run's surface.
    agari ? SumAgariWeightsBySurface(st) : SumPaceWeightsBySurface(st);
    // The track code is strict here; a previous record whose track code is not a number fails
    // instead of falling into a band.
    const std::int64_t t = strictTrack(st);
    const float turf = agari ? st.AgariSumTurf : st.PaceSumTurf;
    const float dirt = agari ? st.AgariSumDirt : st.PaceSumDirt;
    const float jump = agari ? st.AgariSumJump : st.PaceSumJump;
    // A previous track code of 25 to 49 is summed with the jump model but
    // read from the dirt sum, which the sum procedure left at 0.
    const float s = t >= 0 && t <= 22 ? turf : t >= 50 ? jump : dirt;
    // Only the whole part of the predicted sum is compared.
    const double g = std::floor(double(s));
    const QByteArray speed = agari ? AgariSpeed(st.ExRecord) : PaceSpeed(st.ExRecord);
    QByteArray code = QByteArrayLiteral("10");
    if (speed != kNoSpeed) {
        // Only the first two characters of the speed text are read as its whole value.
        const std::int64_t f = strictWhole(QByteArrayView(speed).first(std::min<qsizetype>(2, speed.size())),
                                           agari ? "previous 上がり speed" : "previous ペース speed");
        // The offset of 10 centres the code. For example, a speed of 57 against a sum of 55.3
        // gives 57 − 55 + 10 = 12, so the code is "12". A result outside 0 to 15 keeps "10".
        const double v = double(f) - g + 10;
        if (v >= 0 && v <= 15) code = number(std::int64_t(v));
    }
    // The current run is put back, so later items read their own record.
    readCurrent(st, src);
    return code;
}

}  // namespace

// ---- Items 1 to 10 -------------------------------------------------------

QByteArray CategoriseRaceYear(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    return text(st, ex::RaceYear);
}

QByteArray CategoriseCourseDraw(ExpandedState& st, ItemSources& src) {
    // The first character comes from the course: for "01" to "09" it is the second digit, for "10"
    // it is "A", and for any other course it is "B".
    readCurrent(st, src);
    const QByteArrayView course = field(st, ex::CourseCode);
    QByteArrayView c = "B";
    if (course.size() == 2 && course[0] == '0' && course[1] >= '1' && course[1] <= '9') c = course.sliced(1, 1);
    else if (course == "10") c = "A";
    const Whole weekday = wholeOf(field(st, ex::WeekdayCode));
    // The weekday code is kept only when it is 1 or 2; any other value, including one that is not
    // a number, becomes "2".
    const QByteArrayView d = weekday == 1 || weekday == 2 ? field(st, ex::WeekdayCode) : QByteArrayView("2");
    const QByteArrayView track = field(st, ex::TrackCode);
    const Whole t = looseTrack(st);
    // The track code chooses the layout. For example, course "05", weekday "1", track 11 and frame
    // "3" give "5" "1" "3" "11", which is "51311". Tracks 21 and 22 write "17" and "18" in place
    // of their own code, tracks 23 to 29 drop it, and every other track puts it before the day.
    if (t == 10) return cat({c, d, field(st, ex::HorseNo), track});
    if (t == 11 || t == 12 || t == 17 || t == 18) return cat({c, d, field(st, ex::FrameNo), track});
    if (t == 21) return cat({c, d, field(st, ex::FrameNo), "17"});
    if (t == 22) return cat({c, d, field(st, ex::FrameNo), "18"});
    if (within(t, 23, 29)) return cat({c, d, field(st, ex::FrameNo)});
    return cat({c, track, d});
}

QByteArray CategorisePreviousRunClass(ExpandedState& st, ItemSources& src) {
    const int cur = readCurrent(st, src);
    const QByteArray distance = text(st, ex::Distance);
    // A first run gets condition code 4, then "0", then "2" when the distance is over 5000 and "1"
    // otherwise.
    if (cur == 1) return cat({field(st, ex::ConditionCodes(4)), "0", valLenient(distance) > 5000 ? "2" : "1"});
    const int p = previousRun(st, src);
    st.ExRecord = src.record(p);
    const QByteArray g = text(st, ex::GradeCode);
    const QByteArrayView kind = field(st, ex::DataKind);
    const QByteArrayView track = field(st, ex::TrackCode);
    // The previous track code is compared as text: "00" to "22" gives "1", "23" or "24" gives "2",
    // and anything else gives "3". A data kind of A or B replaces this character.
    QByteArray s = textBetween(track, "00", "22") ? "1" : track == "23" || track == "24" ? "2" : "3";
    if (kind == "A" || kind == "B") s = kind.toByteArray();
    const QByteArrayView previousDistance = field(st, ex::Distance);
    // Equal distance texts give "D". Otherwise the numeric values decide whether the current race
    // is longer ("2") or not ("1"). For example, grade "A" on track "17" at 1600 after 1400 gives
    // "A12".
    const QByteArray r = distance == previousDistance                          ? "D"
                         : valLenient(distance) > valLenient(previousDistance) ? "2"
                                                                               : "1";
    // The pieces g, s and r are copies, so reloading the current record does not change them.
    readCurrent(st, src);
    return cat({g, s, r});
}

QByteArray CategoriseCarriedWeight(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    return text(st, ex::CarriedWeight);
}

QByteArray CategorisePrizeSum(ExpandedState& st, ItemSources& src) {
    const int cur = readCurrent(st, src);
    if (cur == 1) return QByteArrayLiteral("00");
    std::int64_t sum = 0;
    // Every run numbered below the current one is summed, from the first.
    for (int n = 1; n <= cur - 1; ++n) {
        // Every earlier run counts, whatever its abnormality; a prize that is
        // not a number counts 0.
        sum += wholeOf(get(src.record(n), ex::PrizeMoney)).value_or(0);
        // The running sum is held within 32 bits and fails at the first run that takes it past
        // that range.
        if (sum > std::numeric_limits<std::int32_t>::max() || sum < std::numeric_limits<std::int32_t>::min())
            fail("sum of earlier prize money beyond 32 bits", "これまでの賞金の合計が32ビットの整数の範囲を超えます",
                 std::to_string(n) + " 走目");
    }
    if (sum == 0) return QByteArrayLiteral("00");
    const std::int64_t b = LogBand(double(sum));
    // The logarithmic band is capped at 66, and a band of 0 reads as no prize.
    return b == 0 ? QByteArrayLiteral("00") : b <= 66 ? number(b) : QByteArrayLiteral("66");
}

QByteArray CategoriseRaceSymbol(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const QByteArray symbol = field(st, ex::RaceSymbolCode).first(2).toByteArray();
    const Whole t = looseTrack(st);
    // Only the first two characters of the symbol count. On tracks 23 and 24, "N2" is merged into
    // "N0".
    return (t == 23 || t == 24) && symbol == "N2" ? QByteArrayLiteral("N0") : symbol;
}

QByteArray CategoriseJockeyPlaceRate(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const auto rec = statsOf(st, src, ex::JockeyCode, kJockeyStatsFile, PeopleStatsRecord::kLength);
    if (!rec) return QByteArrayLiteral("11");
    const Whole t = looseTrack(st);
    // Tracks 0 to 22 use the turf rate, 23 to 29 the dirt rate, and any other track uses the other
    // rate, including one that is not a number.
    const Field rate = within(t, 0, 22)    ? PeopleStatsRecord::TurfPlaceRate
                       : within(t, 23, 29) ? PeopleStatsRecord::DirtPlaceRate
                                           : PeopleStatsRecord::OtherPlaceRate;
    const QByteArray code = cat({"1", number(RateBand(statsValue(*rec, rate)))});
    const double x = valLenient(code);
    // The code is "1" followed by the band, so a band of 5 gives "15". A band of 12 would give
    // "112", which is held at "19".
    return x >= 0 && x <= 19 ? code : QByteArrayLiteral("19");
}

QByteArray CategoriseHorsePlaceRate(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const auto rec = statsOf(st, src, ex::RegistrationNo, kHorseExtractFile, HorseStatsRecord::kLength);
    if (!rec) return QByteArrayLiteral("10");
    const Field rate =
        within(looseTrack(st), 0, 49) ? HorseStatsRecord::FlatPlaceRate : HorseStatsRecord::JumpPlaceRate;
    return number(RateBand(statsValue(*rec, rate)));
}

QByteArray CategoriseRunCount(ExpandedState& st, ItemSources& src) {
    const int cur = readCurrent(st, src);
    if (cur == 1) return QByteArrayLiteral("001");
    // The last three digits of run + 999 are written, so run 5 gives "004", run 60 gives "059",
    // and any run after 60 gives "060".
    if (cur <= 60) return number(cur + 999).right(3);
    return QByteArrayLiteral("060");
}

QByteArray CategoriseWeightRatio(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    std::int64_t r = 100;
    // The ratio is computed only when both weights are positive and both read strictly as numbers;
    // otherwise it stays at 100.
    if (valLenient(field(st, ex::CarriedWeight)) > 0 && valLenient(field(st, ex::BodyWeight)) > 0) {
        const auto carried = parseStrict(field(st, ex::CarriedWeight));
        const auto body = parseStrict(field(st, ex::BodyWeight));
        if (carried && body) {
            const double w = *carried * 0.1;
            // Carried weight, scaled by 0.1, is taken as a share of the total in thousandths,
            // rounded half up and clamped to 96 to 114. For example, 550 and 480 give w = 55, and
            // 55000 / 535 ≈ 102.8, which rounds to 103.
            r = std::int64_t(std::floor(w * 1000 / (*body + w) + 0.5));
            r = std::max<std::int64_t>(96, std::min<std::int64_t>(114, r));
        }
    }
    // The ratio is floored to an even number, so 103 becomes 102.
    r = std::int64_t(std::floor(double(r) / 2)) * 2;
    const QByteArrayView sex = field(st, ex::SexCode);
    // Sex codes other than 1 and 3 move the ratio up by 200, so the example becomes 302. A default
    // of 100 that would become 300 is folded back to 100.
    if (sex != "1" && sex != "3") r += 200;
    if (r == 300) r = 100;
    return number(r + 1000).right(3);
}

// ---- Items 11 to 20 ------------------------------------------------------

QByteArray CategoriseBodyWeight(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    // A weight that reads as 0 or not a number keeps 44, which the clamp below lifts to 50.
    std::int64_t b = 44;
    if (valLenient(field(st, ex::BodyWeight)) != 0)
        b = std::int64_t(std::floor(strictNumber(field(st, ex::BodyWeight), "BodyWeight") / 8));
    if (b <= 51) b = 50;
    else if (b >= 71) b = 70;
    return number(b);
}

QByteArray CategoriseAgeInMonths(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const auto birth = birthDateOf(st.ExRecord);
    const auto race = raceDateOf(st.ExRecord);
    // A missing birth or race date gives an empty code.
    if (!birth || !race) return {};
    // Months are days / 30, rounded half up.
    std::int64_t m = std::int64_t(std::floor(double(Days(*birth, *race)) / 30 + 0.5));
    const std::int64_t t = strictTrack(st);
    // Tracks 0 to 29 allow ages down to 27 months; any other track starts at 40. Every age is
    // capped at 90 months.
    const std::int64_t low = t >= 0 && t <= 29 ? 27 : 40;
    m = std::max<std::int64_t>(low, std::min<std::int64_t>(90, m));
    // From 43 months on, ages are grouped in threes: 50 months gives 16 + 29 = 45, and 90 months
    // gives 59.
    if (m >= 43) m = std::int64_t(std::floor(double(m) / 3)) + 29;
    const QByteArrayView sex = field(st, ex::SexCode);
    const QByteArray code = cat({sex == "1" ? "1" : sex == "2" ? "2" : "3", twoDigitText(m)});
    // For example, 1000 days on track 10 for sex "1" gives 33 months and the code "133". Codes
    // "327" to "333" are merged into "334".
    return textBetween(code, "327", "333") ? QByteArrayLiteral("334") : code;
}

QByteArray CategoriseSireAmount(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const auto rec = statsOf(st, src, ex::SireNo, kSireStatsFile, SireStatsRecord::kLength);
    if (!rec) return QByteArrayLiteral("00");
    const double v = statsValue(*rec, SireStatsRecord::ThirdAmount);
    return v == 0 ? QByteArrayLiteral("00") : number(LogBand(v));
}

QByteArray CategoriseRaceInterval(ExpandedState& st, ItemSources& src) {
    const int cur = readCurrent(st, src);
    bool usable = true;
    // A missing date marks the whole result unusable and yields a placeholder date.
    auto dateOfRecord = [&](int n) {
        const auto d = raceDateOf(src.record(n));
        if (!d) usable = false;
        return d.value_or(QDate());
    };
    auto weeks = [&](int a, int b) -> std::int64_t {
        const QDate da = dateOfRecord(a), db = dateOfRecord(b);
        // Once any date has been missing, every later gap reads 0, and the function returns an
        // empty code below.
        if (!usable) return 0;
        return std::int64_t(std::floor(double(Days(da, db)) / 7 + 0.5));
    };
    std::int64_t e = 0, e2 = 0, e3 = 0;
    QByteArrayView flag = "2";
    // The run number chooses the gaps. Run 1 keeps all gaps at 0 and the flag at "2". Runs 2 and 3
    // use fixed record numbers, and only from run 4 on is the previous run and its course used.
    if (cur == 2) {
        e = weeks(1, 2);
    } else if (cur == 3) {
        e = weeks(2, 3);
        e2 = weeks(1, 2);
    } else if (cur >= 4) {
        const int p = previousRun(st, src);
        e = weeks(p, cur);
        e2 = weeks(cur - 2, p);  // records cur − 2 and cur − 3 as numbered
        e3 = weeks(cur - 3, cur - 2);
        // The flag is "1" only when the previous run was at the same course as the current one.
        if (get(src.record(p), ex::CourseCode) == field(st, ex::CourseCode)) flag = "1";
    }
    if (!usable) return {};
    // Long gaps are banded: 79 or more weeks becomes 78, 52 to 78 becomes 52, and 27 to 51 becomes
    // 27.
    if (e >= 79) e = 78;
    else if (e >= 52) e = 52;
    else if (e >= 27) e = 27;
    // A short gap of 1 to 3 weeks is coded by the earlier gaps. A long e2 is checked first, then a
    // long e3. For example, e = 2 with e2 = 30 gives 26 + 4 = 30.
    if (e >= 1 && e <= 3) {
        auto cls = [](std::int64_t x) { return x >= 52 ? 2 : x >= 27 ? 1 : 0; };
        if (cls(e2) == 1) e = 26 + 2 * e;
        else if (cls(e2) == 2) e = 27 + 2 * e;
        else if (cls(e3) == 1) e = 32 + 2 * e;
        else if (cls(e3) == 2) e = 33 + 2 * e;
    }
    // The code is the flag plus the last four digits of 10 × e + 1000, so e = 30 gives "1300". A
    // gap of 0 gives "1020", the same as e = 2.
    return e == 0 ? cat({flag, "1020"}) : cat({flag, number(10 * e + 1000).right(4)});
}

QByteArray CategorisePreviousOdds(ExpandedState& st, ItemSources& src) {
    const int cur = readCurrent(st, src);
    if (cur == 1) return QByteArrayLiteral("10");
    const QByteArray odds = get(src.record(previousRun(st, src)), ex::WinOdds).toByteArray();
    // Zero or blank odds count as missing, as does a first run.
    if (odds == "0000" || odds == "    ") return QByteArrayLiteral("10");
    const double v = valLenient(odds);
    return v > 0 ? number(LogBand(v)) : QByteArrayLiteral("10");  // no logarithm: as missing odds
}

QByteArray CategoriseSireGoingRate(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const QByteArrayView sire = field(st, ex::SireNo);
    // Only the all-zero sire number is turned away here.
    if (sire == "0000000000") return QByteArrayLiteral("10");  // ten blanks are searched
    const auto rec = stats(src, kSireStatsFile, SireStatsRecord::kLength, sire);
    if (!rec) return QByteArrayLiteral("10");
    const std::int64_t t = strictTrack(st);
    const bool dirt = t >= 23 && t <= 49;
    // Tracks 23 to 49 read the dirt going code; every other track reads the turf one.
    const QByteArrayView going = field(st, dirt ? ex::DirtGoingCode : ex::TurfGoingCode);
    int g = 0;
    // Goings "0" and "1" share group 1, "2" to "4" keep their own digit, and any other going gives
    // "10".
    if (going == "0" || going == "1") g = 1;
    else if (going == "2" || going == "3" || going == "4") g = going[0] - '0';
    else return QByteArrayLiteral("10");
    const Field rate = t >= 0 && t <= 22 ? SireStatsRecord::TurfGoingRates(g)
                       : dirt            ? SireStatsRecord::DirtGoingRates(g)
                                         : SireStatsRecord::JumpGoingRates(g);
    // For example, going "3" and a rate band of 4 give "34".
    return cat({number(g), number(RateBand(statsValue(*rec, rate)))});
}

QByteArray CategorisePreviousPaceResidual(ExpandedState& st, ItemSources& src) {
    return previousResidual(st, src, false);
}

QByteArray CategoriseJockeyAge(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const QByteArrayView birthYear = field(st, ex::JockeyBirthYear);
    QByteArray age = QByteArrayLiteral("00");
    // A blank birth year gives age "00", which falls into the youngest band.
    if (birthYear != "    ") {
        const std::int64_t raceYear = strictWhole(field(st, ex::RaceYear), "RaceYear");
        age = twoDigitText(raceYear - strictWhole(birthYear, "JockeyBirthYear"));
    }
    // The age text is banded by text comparison into the middle of its five-year group. For
    // example, age 27 with apprentice code "1" gives "0281".
    const QByteArrayView band = textBetween(age, "00", "20")   ? "20"
                                : textBetween(age, "21", "25") ? "23"
                                : textBetween(age, "26", "30") ? "28"
                                : textBetween(age, "31", "35") ? "33"
                                : textBetween(age, "36", "40") ? "38"
                                                               : "43";
    return cat({"0", band, field(st, ex::ApprenticeCode)});
}

QByteArray CategoriseTrainerPlaceRate(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    // Unlike item 7, tracks 23 to 49 here all use the dirt rate. Any other track, including one
    // over 49 or below 0, uses the other rate.
    const auto rec = statsOf(st, src, ex::TrainerCode, kTrainerStatsFile, PeopleStatsRecord::kLength);
    if (!rec) return QByteArrayLiteral("10");
    const std::int64_t t = strictTrack(st);
    const Field rate = t >= 0 && t <= 22    ? PeopleStatsRecord::TurfPlaceRate
                       : t >= 23 && t <= 49 ? PeopleStatsRecord::DirtPlaceRate
                                            : PeopleStatsRecord::OtherPlaceRate;
    const QByteArray code = cat({"1", number(RateBand(statsValue(*rec, rate)))});
    // Codes are "1" plus the band and are compared as numbers: a band of 5 gives "15" and is kept,
    // while a band of 12 gives "112" and is held at "110".
    return strictWhole(code, "item 19 code") > 110 ? QByteArrayLiteral("110") : code;
}

QByteArray CategoriseSireEarningsPerRun(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const auto rec = statsOf(st, src, ex::SireNo, kSireStatsFile, SireStatsRecord::kLength);
    if (!rec) return QByteArrayLiteral("0");
    const std::int64_t t = strictTrack(st);
    // Tracks 0 to 29 use flat starts and earnings; every other track uses jump figures.
    const bool flat = t >= 0 && t <= 29;
    const double n = statsValue(*rec, flat ? SireStatsRecord::FlatStarts : SireStatsRecord::JumpStarts);
    const double a = statsValue(*rec, flat ? SireStatsRecord::FlatEarnings : SireStatsRecord::JumpEarnings);
    // With no starts or no earnings per start, the code is "0" and no logarithm is taken.
    if (n == 0) return QByteArrayLiteral("0");
    const double r = a / n;
    if (r == 0) return QByteArrayLiteral("0");
    const QByteArray code = number(LogBand(r));
    const std::int64_t x = strictWhole(code, "item 20 code");
    // Bands 1 to 24 are lifted to "25" and bands over 46 are held at "46". Bands of 0 or below are
    // kept as they are.
    return x >= 1 && x <= 24 ? QByteArrayLiteral("25") : x > 46 ? QByteArrayLiteral("46") : code;
}

// ---- Items 21 to 30 ------------------------------------------------------

QByteArray CategoriseRaceNumber(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const std::int64_t t = strictTrack(st);
    // Tracks 0 to 24 join the race number to the grade code; any other track gives the grade code
    // alone.
    return t >= 0 && t <= 24 ? cat({field(st, ex::RaceNo), field(st, ex::GradeCode)}) : text(st, ex::GradeCode);
}

QByteArray CategoriseDistance(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const std::int64_t t = strictTrack(st);
    if (t >= 0 && t <= 29) return text(st, ex::Distance);
    const std::int64_t d = strictWhole(field(st, ex::Distance), "Distance");
    // Flat tracks keep the exact distance text. Other tracks are banded into four groups, and a
    // negative distance falls into "4000".
    return d >= 0 && d <= 2800 ? "2800" : d >= 2801 && d <= 2999 ? "2900" : d >= 3000 && d <= 3500 ? "3500" : "4000";
}

QByteArray CategoriseSireDistanceRate(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    QByteArray code = QByteArrayLiteral("10");
    if (const auto rec = statsOf(st, src, ex::SireNo, kSireStatsFile, SireStatsRecord::kLength)) {
        const std::int64_t d = strictWhole(field(st, ex::Distance), "Distance");
        const std::int64_t t = strictTrack(st);
        // Distances up to 1600 form band 1 and distances up to 2200 form band 2. Any longer
        // distance, or a negative one, forms band 3.
        const int band = d >= 0 && d <= 1600 ? 1 : d >= 1601 && d <= 2200 ? 2 : 3;
        Field rate = SireStatsRecord::JumpPlaceRate;
        int digit = 1;
        // Turf and dirt use the rate of the distance band and write the band as the first digit.
        // Every other track uses the jump place rate with digit 1.
        if (t >= 0 && t <= 22) rate = SireStatsRecord::TurfDistanceRates(band), digit = band;
        else if (t >= 23 && t <= 49) rate = SireStatsRecord::DirtDistanceRates(band), digit = band;
        code = cat({number(digit), number(RateBand(statsValue(*rec, rate)))});
    }
    // Band 0 of every group shares "10" with a missing record; bands 10 and
    // above are held at 9.
    const double x = valLenient(code);
    // For example, band 2 with a rate band of 12 gives "212", which is held at "29".
    if (x == 0 || x == 10 || x == 20 || x == 30) return QByteArrayLiteral("10");
    if (x >= 110 && x <= 130) return QByteArrayLiteral("19");
    if (x >= 210 && x <= 230) return QByteArrayLiteral("29");
    if (x >= 310 && x <= 330) return QByteArrayLiteral("39");
    return code;
}

QByteArray CategoriseHorseNumber(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const std::int64_t t = strictTrack(st);
    // Tracks 0 to 24 give the horse number followed by "1".
    if (t >= 0 && t <= 24) return cat({field(st, ex::HorseNo), "1"});
    const std::int64_t h = strictWhole(field(st, ex::HorseNo), "HorseNo");
    // On any other track, numbers over 14 or below 0 become "14", and the rest keep their own
    // text.
    return h > 14 || h < 0 ? QByteArrayLiteral("14") : text(st, ex::HorseNo);
}

QByteArray CategoriseSymbolOrBirthMonth(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const QByteArray symbol = text(st, ex::HorseSymbolCode);
    // A symbol of "00" means none, so the birth month followed by "1" is used in its place.
    return symbol != "00" ? symbol : cat({field(st, ex::BirthMonth), "1"});
}

QByteArray CategorisePreviousTimeDiff(ExpandedState& st, ItemSources& src) {
    const int cur = readCurrent(st, src);
    if (cur == 1) return QByteArrayLiteral("0099");
    const QByteArray p = src.record(previousRun(st, src));
    const QByteArrayView d = get(p, ex::TimeDiff);
    // A time difference of zero, blank or one of the 999 forms counts as missing, the same as a
    // first run.
    if (d == "0000" || d == "    " || d == "+999" || d == "-999" || d == "9999") return QByteArrayLiteral("0099");
    if (d == "-000") return QByteArrayLiteral("0001");
    if (d == "-001") return QByteArrayLiteral("0002");
    if (d == "-002") return QByteArrayLiteral("0003");
    // Negative differences map to codes "0001" to "0006" as their size grows.
    if (d == "-003" || d == "-004") return QByteArrayLiteral("0004");
    if (textBetween(d, "-005", "-009")) return QByteArrayLiteral("0005");
    if (textBetween(d, "-010", "-998")) return QByteArrayLiteral("0006");
    // An exact "+000" gives the previous run's margin code after "+" when it finished second, and
    // "0007" otherwise.
    if (d == "+000") return get(p, ex::ArrivalOrder) == "02" ? "+" + get(p, ex::MarginCode).toByteArray() : "0007";
    const Whole n = wholeOf(d.sliced(2));
    // "+001" to "+029" are coded only when their last two characters are exactly the two-digit
    // text of their number. For example, "+012" gives n = 12, and the code is "00" plus 19, which
    // is "0019".
    if (d.size() == 4 && d.startsWith("+0") && textBetween(d, "+001", "+029") && n &&
        d.sliced(2) == atLeastTwoDigits(*n))
        return cat({"00", atLeastTwoDigits(*n + 7)});
    // Here only the last two characters are read, so "+030" gives 37 ("0037") and "+050" gives 57.
    if (textBetween(d, "+030", "+040") || textBetween(d, "+041", "+050"))
        return cat({"00", atLeastTwoDigits(strictWhole(d.sliced(2), "TimeDiff") + 7)});
    return QByteArrayLiteral("0099");
}

QByteArray CategoriseMeetingDay(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    return cat({field(st, ex::MeetingNo), field(st, ex::DayNo)});
}

QByteArray CategoriseRegisteredRunners(ExpandedState& st, ItemSources& src) {
    readCurrent(st, src);
    const QByteArray r = text(st, ex::RegisteredRunners);
    // The runner counts are compared as text: "00" to "08" become "08".
    if (textBetween(r, "00", "08")) return QByteArrayLiteral("08");
    // Tracks "00" to "29" keep the count as it stands. Other tracks keep "09" to "14" and cap
    // every other count at "14".
    if (textBetween(field(st, ex::TrackCode), "00", "29")) return r;
    return textBetween(r, "09", "14") ? r : QByteArrayLiteral("14");
}

QByteArray CategorisePreviousAgariResidual(ExpandedState& st, ItemSources& src) {
    return previousResidual(st, src, true);
}

QByteArray CategoriseHorseEarningsPerRun(ExpandedState& st, ItemSources& src) {
    const int cur = readCurrent(st, src);
    QByteArray code = QByteArrayLiteral("10");
    // A missing statistics record leaves "10", which is not rewritten by the run-number rule
    // below.
    if (const auto rec = statsOf(st, src, ex::RegistrationNo, kHorseExtractFile, HorseStatsRecord::kLength)) {
        const std::int64_t t = strictTrack(st);
        const bool flat = t >= 0 && t <= 49;
        const double n = statsValue(*rec, flat ? HorseStatsRecord::FlatStarts : HorseStatsRecord::JumpStarts);
        const double a = statsValue(*rec, flat ? HorseStatsRecord::FlatEarnings : HorseStatsRecord::JumpEarnings);
        // No starts, or zero earnings per start, gives "00"; otherwise the logarithmic band of
        // earnings per start is written as two-digit text.
        if (n == 0 || a / n == 0) code = QByteArrayLiteral("00");
        else code = twoDigitText(LogBand(a / n));
    }
    // A horse without earnings is classed by the number of its run.
    if (code == "00") code = cur <= 19 ? number(cur) : QByteArrayLiteral("19");
    const std::int64_t t = strictTrack(st);
    // Only tracks that are not 0 to 49 are clamped: codes below 3 become "19" and codes above 53
    // become "53".
    if (!(t >= 0 && t <= 49)) {
        const std::int64_t x = strictWhole(code, "item 30 code");
        if (x < 3) code = QByteArrayLiteral("19");
        else if (x > 53) code = QByteArrayLiteral("53");
    }
    return code;
}

// Each entry holds the item's number, its function's name as text and the function, in item order
// from 1 to 30.
const std::array<ItemCategoriser, kItemCount> kCategorisers = {{
    {1, "CategoriseRaceYear", CategoriseRaceYear},
    {2, "CategoriseCourseDraw", CategoriseCourseDraw},
    {3, "CategorisePreviousRunClass", CategorisePreviousRunClass},
    {4, "CategoriseCarriedWeight", CategoriseCarriedWeight},
    {5, "CategorisePrizeSum", CategorisePrizeSum},
    {6, "CategoriseRaceSymbol", CategoriseRaceSymbol},
    {7, "CategoriseJockeyPlaceRate", CategoriseJockeyPlaceRate},
    {8, "CategoriseHorsePlaceRate", CategoriseHorsePlaceRate},
    {9, "CategoriseRunCount", CategoriseRunCount},
    {10, "CategoriseWeightRatio", CategoriseWeightRatio},
    {11, "CategoriseBodyWeight", CategoriseBodyWeight},
    {12, "CategoriseAgeInMonths", CategoriseAgeInMonths},
    {13, "CategoriseSireAmount", CategoriseSireAmount},
    {14, "CategoriseRaceInterval", CategoriseRaceInterval},
    {15, "CategorisePreviousOdds", CategorisePreviousOdds},
    {16, "CategoriseSireGoingRate", CategoriseSireGoingRate},
    {17, "CategorisePreviousPaceResidual", CategorisePreviousPaceResidual},
    {18, "CategoriseJockeyAge", CategoriseJockeyAge},
    {19, "CategoriseTrainerPlaceRate", CategoriseTrainerPlaceRate},
    {20, "CategoriseSireEarningsPerRun", CategoriseSireEarningsPerRun},
    {21, "CategoriseRaceNumber", CategoriseRaceNumber},
    {22, "CategoriseDistance", CategoriseDistance},
    {23, "CategoriseSireDistanceRate", CategoriseSireDistanceRate},
    {24, "CategoriseHorseNumber", CategoriseHorseNumber},
    {25, "CategoriseSymbolOrBirthMonth", CategoriseSymbolOrBirthMonth},
    {26, "CategorisePreviousTimeDiff", CategorisePreviousTimeDiff},
    {27, "CategoriseMeetingDay", CategoriseMeetingDay},
    {28, "CategoriseRegisteredRunners", CategoriseRegisteredRunners},
    {29, "CategorisePreviousAgariResidual", CategorisePreviousAgariResidual},
    {30, "CategoriseHorseEarningsPerRun", CategoriseHorseEarningsPerRun},
}};

}  // namespace rw::model
