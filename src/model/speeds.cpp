/*
 * Derives three speeds from a runner record's race time, last-three-furlongs time, distance and
 * track code, each kept as seven digits in units of 1/100000. AgariSpeed uses the last three
 * furlongs alone, PaceSpeed the run before them, and SohaSpeed the whole run. Items are read
 * strictly, so a non-numeric item or a zero divisor ends the call through fail().
 */
#include "model/speeds.h"

#include "common/errors.h"
#include "common/numbers.h"
#include "model/item_rules.h"

#include <cmath>

namespace rw::model {
namespace {

// Track codes are compared as text: "01" to "29" count as flat and "51" to "59" as jump, and any
// other code gives Agari and Pace a speed of 0.
bool isFlat(QByteArrayView record) { return textBetween(get(record, ex::TrackCode), "01", "29"); }
bool isJump(QByteArrayView record) { return textBetween(get(record, ex::TrackCode), "51", "59"); }

float number(QByteArrayView text, const char* what) { return float(strictNumber(text, what)); }

// T: minutes in the first character, seconds and tenths in the other three.
float runTime(QByteArrayView record) {
    const QByteArrayView t = get(record, ex::RaceTime);
    // "1345" gives 1 * 600 + 345 = 945, the run time in tenths of a second.
    return number(t.first(1), "RaceTime minutes") * 600.0f + number(t.sliced(1), "RaceTime seconds");
}

// `what` in the developer's words, `shown` in the user's.
float divided(float a, float b, const char* what, const char* shown) {
    // Failing here, before the division, names the items that led to the zero divisor.
    if (b == 0) fail(what, kDivisionByZeroCause, shown);
    return a / b;
}

}  // namespace

QByteArray SevenDigitSpeedText(float v) {
    // Adding 10000000 keeps the leading zeros: v = 0.5 gives 50000 + 10000000 = 10050000, whose
    // last seven digits are "0050000".
    const double x = std::floor(double(v) * 100000.0) + 10000000.0;
    return doubleText(x).right(7);
}

// This reverses SevenDigitSpeedText, so "1650000" gives 16.5.
double SpeedValue(QByteArrayView text) { return valLenient(text) / 100000.0; }

QByteArray AgariSpeed(QByteArrayView record) {
    const QByteArrayView l3Text = get(record, ex::Last3FTime);
    // A blank time returns kNoSpeed rather than a speed of 0.
    if (l3Text == "   ") return kNoSpeed;
    const float l3 = number(l3Text, "Last3FTime");
    float v = 0;
    // On a flat track, l3 = 360 gives 21600 / 360 = 60, which is stored as "6000000".
    if (l3 != 0 && isFlat(record)) v = 21600.0f / l3;
    else if (l3 != 0 && isJump(record)) v = 7200.0f / l3;
    return SevenDigitSpeedText(v);
}

QByteArray PaceSpeed(QByteArrayView record) {
    const QByteArrayView l3Text = get(record, ex::Last3FTime);
    if (l3Text == "   ") return kNoSpeed;
    const float l3 = number(l3Text, "Last3FTime");
    float v = 0;
    const bool flat = isFlat(record);
    if (l3 != 0 && (flat || isJump(record))) {
        const float t = runTime(record);
        const float d = number(get(record, ex::Distance), "Distance");
        // On a flat track, d = 1600, t = 945 and l3 = 350 give 1000 / 595 * 36, about 60.5.
        const float q = divided(d - (flat ? 600.0f : 200.0f), t - l3, "run time equals the last-three-furlongs time",
                                "走破タイムと上がり3ハロンのタイムが同じ");
        v = q * 36.0f;
    }
    return SevenDigitSpeedText(v);
}

QByteArray SohaSpeed(QByteArrayView record) {
    const QByteArrayView timeText = get(record, ex::RaceTime);
    float v = 0;
    // A blank or zero run time leaves v at 0, so "0000000" is stored.
    if (timeText != "    " && parseStrict(timeText) != 0.0) {
        const float t = runTime(record);
        const float d = number(get(record, ex::Distance), "Distance");
        v = divided(d, t, "run time of 0", "走破タイムが 0") * 36.0f;
    }
    return SevenDigitSpeedText(v);
}

}  // namespace rw::model
