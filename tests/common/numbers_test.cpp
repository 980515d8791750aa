/*
 * Tests the number readers and writers of common/numbers.h. Lenient reading takes the longest
 * leading number and gives 0 when there is none. Strict reading accepts only one number with
 * blanks around it. The text writers are held to printf's "%.7G", "%.15G" and "%lld", and the
 * two-digit and padded texts are held to the longer way of building them. Random sweeps with fixed
 * seeds compare the writers with snprintf and the lenient reader with strtod, bit for bit, so a
 * failing value shows up again on the next run.
 */
#include "common/numbers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rw;

// Reading stops at the first character that cannot continue a number: "12ab" gives 12 and "1 2"
// gives 1. An exponent with no digits is dropped, so "1E" gives 1.
TEST(Numbers, LenientReading) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},    {"abc", 0},   {"  12", 12},  {"0012", 12}, {"12ab", 12}, {"-3.5x", -3.5},
        {"1 2", 1}, {" .5", 0.5}, {"1E3", 1000}, {"1E", 1},    {"   ", 0},   {"+7", 7},
    };
    for (auto& c : cases) EXPECT_DOUBLE_EQ(valLenient(c.text), c.value) << c.text;
    // Inner blanks are removed before reading, so " 1 2 " reads as 12 and "0 1" reads as 01, which
    // is 1.
    EXPECT_DOUBLE_EQ(valIgnoringBlanks("0 1"), 1);
    EXPECT_DOUBLE_EQ(valIgnoringBlanks(" 1 2 "), 12);
}

TEST(Numbers, StrictReading) {
    EXPECT_EQ(parseStrict(" 42 "), 42.0);
    EXPECT_EQ(parseStrict("-0.5"), -0.5);
    // Each of these gives an empty result: an empty or blank text, an inner blank, trailing
    // letters, a doubled sign, and a lone point with no digits.
    for (const char* bad : {"", "  ", "4 2", "12a", "--1", "."}) EXPECT_FALSE(parseStrict(bad)) << bad;
    EXPECT_THROW(strictNumber("x", "distance"), std::exception);
}

TEST(Numbers, NumberTexts) {
    // The value is rounded to 7 significant digits, so 1234.5678 becomes 1234.568. 12345678 needs
    // 8 digits and so goes to exponent form, and negative zero prints as "0".
    EXPECT_EQ(singleText(1234.5678f), "1234.568");
    EXPECT_EQ(singleText(12.3f), "12.3");
    EXPECT_EQ(singleText(0.0f), "0");
    EXPECT_EQ(singleText(-0.0f), "0");
    EXPECT_EQ(singleText(12345678.0f), "1.234568E+07");
    // floor(166)*0.1 is slightly above 16.6 in binary; rounding to 15 digits brings it back to
    // "16.6".
    EXPECT_EQ(doubleText(std::floor(166.0) * 0.1), "16.6");
    EXPECT_EQ(doubleText(1.0 / 3), "0.333333333333333");
    // When the flag is true, a non-negative number gets a blank where the sign would be, so 25 and
    // -25 both take three characters.
    EXPECT_EQ(numberText(0, true), " 0");
    EXPECT_EQ(numberText(25, true), " 25");
    EXPECT_EQ(numberText(-25, true), "-25");
    EXPECT_EQ(numberText(25), "25");
    EXPECT_EQ(singleText(2.5f, true), " 2.5");
}

// The two-digit text is the last two characters of numberText(v + 100),
// for every value: the short way and the long one agree.
TEST(Numbers, TwoDigitTextIsTheLastTwoOfTheSum) {
    // Worked cases: 7+100 is 107, giving "07"; -95+100 is 5, which leaves only "5"; -105+100 is
    // -5, giving "-5".
    EXPECT_EQ(twoDigitText(7), "07");
    EXPECT_EQ(twoDigitText(112), "12");
    EXPECT_EQ(twoDigitText(-88), "12");
    EXPECT_EQ(twoDigitText(-95), "5");
    EXPECT_EQ(twoDigitText(-105), "-5");
    const std::int64_t big = std::numeric_limits<std::int64_t>::max(), small = std::numeric_limits<std::int64_t>::min();
    // The maximum ends in 07, and adding 100 keeps 07. A sum that wrapped past the maximum would
    // end in other digits.
    EXPECT_EQ(twoDigitText(big), "07");
    // Adding 100 to the minimum cannot overflow, so here the long way can be computed directly.
    EXPECT_EQ(twoDigitText(small), numberText(small + 100).right(2));
    for (std::int64_t v = -1000; v <= 1000; ++v) {
        ASSERT_EQ(twoDigitText(v), numberText(v + 100).right(2)) << v;
        // writeTwoDigitText writes at most two characters with no terminator and returns the end
        // pointer; the length comes from that pointer.
        char buf[2];
        ASSERT_EQ(QByteArray(buf, writeTwoDigitText(buf, v) - buf), twoDigitText(v)) << v;
    }
}

// The same rule for a Double and a Single, and the right-aligned texts: a
// blank in front, the last `width` characters.
TEST(Numbers, TwoDigitAndPaddedTexts) {
    EXPECT_EQ(twoDigitDoubleText(7), "07");
    // 1.5+100 is 101.5, whose last two characters are ".5".
    EXPECT_EQ(twoDigitDoubleText(1.5), ".5");
    EXPECT_EQ(twoDigitDoubleText(-95), "5");
    EXPECT_EQ(twoDigitSingleText(59.0f), "59");
    EXPECT_EQ(twoDigitSingleText(3.0f), "03");
    for (int v = -150; v <= 150; ++v) {
        ASSERT_EQ(twoDigitDoubleText(v), twoDigitText(v)) << v;
        ASSERT_EQ(twoDigitSingleText(float(v)), twoDigitText(v)) << v;
    }

    // A blank goes in front, then the last `width` characters are kept (the default is 2): "123"
    // becomes " 123", then "23"; "" becomes " ".
    EXPECT_EQ(paddedText("7"), " 7");
    EXPECT_EQ(paddedText("12"), "12");
    EXPECT_EQ(paddedText("123"), "23");
    EXPECT_EQ(paddedText(""), " ");
    EXPECT_EQ(paddedText("998", 4), " 998");
    // A text shorter than the width stays whole after its blank.
    EXPECT_EQ(paddedText("0", 4), " 0");
    EXPECT_EQ(paddedText("10020", 4), "0020");
    for (std::int64_t n : {std::int64_t(-105), std::int64_t(-5), std::int64_t(0), std::int64_t(7), std::int64_t(99),
                           std::int64_t(100), std::int64_t(1234), std::numeric_limits<std::int64_t>::min()})
        EXPECT_EQ(PaddedNumber(n), (" " + numberText(n)).right(2)) << n;
}

// The number texts are printf's "%.7G" and "%.15G"; they are made without
// printf, so a sweep of values holds them to it, ties and extremes included.
TEST(Numbers, NumberTextsAreThoseOfPrintf) {
    auto printfText = [](double v, int precision) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*G", precision, v);
        // printf writes "-0" for negative zero, but the writers give "0", so the reference maps it
        // the same way.
        return std::strcmp(buf, "-0") == 0 ? QByteArray("0") : QByteArray(buf);
    };
    auto check = [&](float f, double d) {
        ASSERT_EQ(singleText(f), printfText(double(f), 7)) << double(f);
        char buf[32];
        ASSERT_EQ(QByteArray(buf, writeSingleText(buf, f) - buf), singleText(f));
        ASSERT_EQ(doubleText(d), printfText(d, 15)) << d;
    };
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // These cover ties at the seventh digit (9999999.5 rounds up to 1E+07), the change to exponent
    // form between 1e-4 and 1e-5, the smallest subnormal, the largest double, infinities and NaNs.
    for (double v : {0.0, -0.0, 0.5, 2.5, 1e-5, 1e-4, 9999999.5, 1234567.5, 1234568.5, 1e7, 1e15, 123456789012345.5,
                     5e-324, 1.7976931348623157e308, inf, -inf, nan, -nan})
        check(float(v), v);
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = rng();
        float f;
        double d;
        // The raw bits are reused as a float (low 32 bits) and as a double, which reaches every
        // exponent, subnormals and NaN patterns.
        const std::uint32_t low = std::uint32_t(bits);
        std::memcpy(&f, &low, sizeof f);
        std::memcpy(&d, &bits, sizeof d);
        check(f, d);
        // Speeds and sums as the run makes them.
        check(float(int(bits % 400000) / 1000.0f), double(std::int64_t(bits % 2000000)) * 0.1);
    }
}

// The readings take short numbers without strtod and the texts whole
// numbers without printf; on random texts of the shapes records hold, both
// give what strtod and printf give, bit for bit.
TEST(Numbers, ShortCutsAgreeWithStrtodAndPrintfOnRandomTexts) {
    std::mt19937_64 rng(20241207);
    auto pick = [&](int n) { return int(rng() % std::uint64_t(n)); };
    // The alphabet holds digits, ten blanks, a point, signs, exponent letters and x. The -1 below
    // drops the terminator, and pick(11) limits shape 1 to digits and a blank.
    const char alphabet[] = "0123456789          .-+EeDdx";
    for (int i = 0; i < 200000; ++i) {
        std::string t;
        const int shape = pick(4);
        const int len = 1 + pick(shape == 3 ? 30 : 12);
        for (int k = 0; k < len; ++k)
            t += shape == 0 ? char('0' + pick(10)) : alphabet[pick(shape == 1 ? 11 : int(sizeof alphabet) - 1)];
        if (shape == 2 && pick(2)) t.insert(size_t(pick(int(t.size()) + 1)), 1, '.');
        // strtod on the longest leading number, as the system takes it.
        std::string s =
            t.substr(t.find_first_not_of(" \t") == std::string::npos ? t.size() : t.find_first_not_of(" \t"));
        std::string number = s;
        // D is read as an exponent letter like E, which strtod does not accept, so the reference
        // text maps it first.
        for (char& c : number)
            if (c == 'D' || c == 'd') c = 'E';
        char* end = nullptr;
        const double expected = std::strtod(number.c_str(), &end);
        const double got = valLenient(QByteArrayView(t.data(), qsizetype(t.size())));
        // Compared only when strtod read a number holding a digit. Texts strtod would take as hex,
        // infinity or NaN are left out. memcmp also tells 0 from -0.
        if (end != number.c_str() && number.find_first_of("0123456789") < size_t(end - number.c_str()) &&
            number.find_first_of("xX") == std::string::npos && number.find("nf") == std::string::npos &&
            number.find("an") == std::string::npos) {
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << '"' << t << "\" " << got << " vs " << expected;
        }
    }
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + pick(17);
        std::int64_t v = 0;
        for (int k = 0; k < digits; ++k) v = v * 10 + pick(10);
        if (pick(2)) v = -v;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%lld", (long long)v);
        ASSERT_EQ(numberText(v), QByteArray(buf));
        ASSERT_EQ(numberText(v, true), QByteArray(v >= 0 ? " " : "") + buf);
        // Dividing by 1, 2, 4 or 8 gives exact halves, quarters and eighths, which feed ties into
        // the 15-digit rounding.
        const double d = double(v) / double(std::int64_t(1) << pick(4));
        std::snprintf(buf, sizeof buf, "%.15G", d);
        QByteArray printed = buf == std::string("-0") ? QByteArray("0") : QByteArray(buf);
        ASSERT_EQ(doubleText(d), printed) << d;
        const float f = float(d);
        std::snprintf(buf, sizeof buf, "%.7G", double(f));
        printed = buf == std::string("-0") ? QByteArray("0") : QByteArray(buf);
        ASSERT_EQ(singleText(f), printed) << f;
    }
}
