/*
 * Turns the odds line files into per-race odds table files. processFile reads one source file line
 * by line, parses each record and writes its odds into the shared OddsGrids; after every record it
 * rewrites that race's whole table from the grid's preformatted texts. OddsGrids keeps each cell's
 * float beside its text, so writing a table only copies bytes and a set reformats only a changed
 * value. BuildOddsTables runs the four kinds in a fixed order over one grids object that is never
 * cleared.
 */
#include "jvdata/odds_tables.h"

#include "common/errors.h"
#include "common/file_ops.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/presses.h"
#include "common/text_file.h"
#include "jvdata/combination.h"
#include "jvdata/race_key.h"
#include "jvdata/records.h"
#include "jvdata/store_files.h"

#include <QFile>
#include <cmath>
#include <cstring>

namespace rw::jv {

QString OddsTableFile(QByteArrayView raceId, const char16_t* kindWord) {
    return AppFile(
        inFolder(kKaimeFolder, checkedRaceId(raceId) + QString::fromUtf16(kindWord) + QStringLiteral("ODDS.dat")));
}

// ---- the grids --------------------------------------------------------------

OddsGrids::OddsGrids() {
    // The float arrays are zeroed by their member initializers. The texts are filled with
    // format(0.0f), which gives "0", so a cell that was never set still prints as 0.
    const Text zero = format(0.0f);
    trioText_.fill(zero);
    pairText_.fill(zero);
}

OddsGrids::Text OddsGrids::format(float v) {
    Text t{};
    // Every value a record gives is float(n / 10) for a whole n of at most
    // seven digits; printed with seven significant digits that is n / 10
    // itself, so its digits are written directly. Anything else goes
    // through the general printer.
    const double tenfold = double(v) * 10.0;
    // The bound keeps n to at most seven digits, so the whole part has at most six digits and the
    // text fits in 8 of the 15 bytes. Negative values skip this path.
    if (v >= 0.0f && tenfold <= 9999999.0) {
        const auto n = static_cast<std::int64_t>(std::llround(tenfold));
        // The round trip confirms that v really is n / 10. A value such as 1.25f fails it (n = 13
        // gives back 1.3f) and goes to singleText instead.
        if (float(double(n) / 10.0) == v) {
            char digits[16];
            int len = 0;
            std::int64_t whole = n / 10;
            // The digits of the whole part come out lowest first and are copied back in reverse;
            // the do-while makes 0 print as "0". For v = 12.3f, n = 123 and whole = 12 give "12",
            // then n % 10 = 3 appends ".3", giving "12.3". For v = 5.0f, n = 50 and the text is
            // just "5".
            do {
                digits[len++] = char('0' + whole % 10);
                whole /= 10;
            } while (whole > 0);
            while (len > 0) t.bytes[t.size++] = digits[--len];
            if (n % 10 != 0) {
                t.bytes[t.size++] = '.';
                t.bytes[t.size++] = char('0' + n % 10);
            }
            return t;
        }
    }
    const QByteArray s = singleText(v);
    t.size = std::uint8_t(std::min<qsizetype>(s.size(), qsizetype(sizeof t.bytes)));
    std::memcpy(t.bytes, s.constData(), t.size);
    return t;
}

QByteArray OddsGrids::cellText(float v) {
    const Text t = format(v);
    return QByteArray(t.bytes, t.size);
}

void OddsGrids::setTrio(int a, int b, int c, float v) {
    const size_t i = size_t(trioCell(a, b, c));
    // An equal value means the stored text is already right, so formatting is skipped. This pays
    // off because each record sets every entry it carries again.
    if (trio_[i] == v) return;  // same value, same text
    trio_[i] = v;
    trioText_[i] = format(v);
}

void OddsGrids::setPair(int a, int b, float v) {
    const size_t i = size_t(pairCell(a, b));
    if (pair_[i] == v) return;
    pair_[i] = v;
    pairText_[i] = format(v);
}

namespace {
template <size_t N>
QByteArray tableText(const std::array<OddsGrids::Text, N>& texts) {
    // The final byte of kLineEnd is left out of each copy. A first pass totals the sizes so the
    // output is allocated once. An untouched pair grid, for example, is 361 × (1 + kEnd) bytes.
    constexpr qsizetype kEnd = sizeof kLineEnd - 1;
    qsizetype size = 0;
    for (const auto& t : texts) size += t.size + kEnd;
    QByteArray out(size, Qt::Uninitialized);
    char* p = out.data();
    for (const auto& t : texts) {
        std::memcpy(p, t.bytes, t.size);
        p += t.size;
        std::memcpy(p, kLineEnd, kEnd);
        p += kEnd;
    }
    return out;
}
}  // namespace

QByteArray OddsGrids::trioTable() const { return tableText(trioText_); }
QByteArray OddsGrids::pairTable() const { return tableText(pairText_); }

OddsGrids& ProgramOddsGrids() {
    // Created on the first call and kept until exit, so values set by one load of the window
    // remain for the next.
    static OddsGrids grids;
    return grids;
}

// ---- values -----------------------------------------------------------------

float OddsValue(QByteArrayView text) {
    // No odds: all zeros, all "-" (not sold), all "*" (withdrawn), all blanks.
    if (!text.isEmpty()) {
        const char c0 = text[0];
        // A text made of one repeated character from this set is 0: "----" and "0000" both give
        // 0.0f, while "-123" falls through to the readers below.
        if (c0 == '0' || c0 == '-' || c0 == '*' || c0 == ' ') {
            bool same = true;
            for (char c : text)
                if (c != c0) {
                    same = false;
                    break;
                }
            if (same) return 0.0f;
        }
    }
    // Digits only, the usual case: the same number without the general reader.
    if (!text.isEmpty() && text.size() <= 9) {
        std::int64_t n = 0;
        bool digits = true;
        for (char c : text) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            n = n * 10 + (c - '0');
        }
        if (digits) return float(double(n) / 10.0);
    }
    return float(valLenient(text) / 10.0);
}

// ---- the load ---------------------------------------------------------------

namespace {

// A horse number of a combination: the two characters read leniently (a
// blank pair is horse 0); -1 when it lies outside the grids.
int horseNumber(QByteArrayView two) {
    // A pair that TwoDigitHorseNumber reads is accepted up to 18, so "19" gives -1. Otherwise
    // valLenient decides, and the negated range test also rejects NaN.
    if (const std::optional<int> n = TwoDigitHorseNumber(two)) return *n <= kLastHorseIndex ? *n : -1;
    const double v = valLenient(two);
    if (!(v >= 0.0 && v <= kLastHorseIndex)) return -1;
    return int(v);
}

struct Source {
    const char16_t* week;
    const char16_t* flash;
    Kind kind;
    const char16_t* word;
};

// The order here is the order BuildOddsTables indexes into: element 0 is O6 and element 3 is O2.
constexpr Source kSources[] = {
    {kO6WeekFile, kO6FlashFile, Kind::O6, kSanrentanOddsWord},
    {kO5WeekFile, kO5FlashFile, Kind::O5, kSanrenOddsWord},
    {kO4WeekFile, kO4FlashFile, Kind::O4, kUmatanOddsWord},
    {kO2WeekFile, kO2FlashFile, Kind::O2, kUmarenOddsWord},
};

template <Kind K>
void parseOdds(QByteArrayView line, Parsed<K>& rec) {
    if constexpr (K == Kind::O6) ParseO6(line, rec);
    else if constexpr (K == Kind::O5) ParseO5(line, rec);
    else if constexpr (K == Kind::O4) ParseO4(line, rec);
    else ParseO2(line, rec);
}

template <Kind K>
int processFile(OddsGrids& grids, const Source& src, std::int16_t flag, SkipLog& log) {
    const Layout& L = layout(K);
    constexpr bool threeHorses = K == Kind::O6 || K == Kind::O5;
    const QString path = AppFile(flag == 0 ? src.week : src.flash);
    // Odds processing started before the odds were fetched: nothing to build.
    if (!QFile::exists(path)) {
        log.record("オッズのファイルの読み込み",
                   StepFailure((QStringLiteral("missing ") + path).toStdString(),
                               "オッズのファイルがありません（このオッズ表は作りません）", ShownFileName(path)));
        return 0;
    }
    LineReader reader(path);
    if (!log.step("オッズのファイルの読み込み", [&] {
            if (!reader.open()) reader.fail("open");
        }))
        return 0;
    int written = 0;
    QByteArray line;
    Parsed<K> rec;
    const int entries = odds::entryCount(L);
    // The entries follow one another at a fixed stride.
    const Field comb0 = odds::Combination(L, 0), odds0 = odds::Odds(L, 0);
    // For O2 the stride is 4 + 6 + 3 = 13: entry i's combination lies at comb0.pos + 13i and its
    // odds at odds0.pos + 13i.
    const int stride = odds::Combination(L, 1).pos - comb0.pos;
    bool more = true;
    while (more) {
        // A failed read is recorded and ends this file; a clean end of file sets more to false.
        if (!log.step("オッズのファイルの行の読み込み", [&] { more = reader.next(line); })) break;
        if (!more) break;
        parseOdds<K>(line, rec);
        for (int i = 0; i < entries; ++i) {
            const QByteArrayView comb = rec.item(Field{comb0.pos + i * stride, comb0.width, 0, 0});
            const int a = horseNumber(HorseOfCombination(comb, 0));
            const int b = horseNumber(HorseOfCombination(comb, 1));
            int c = 0;
            if constexpr (threeHorses) c = horseNumber(HorseOfCombination(comb, 2));
            // For two-horse kinds c stays 0 and never fails this test. A skipped entry leaves its
            // cell as the last record set it.
            if (a < 0 || b < 0 || c < 0) continue;  // no such cell
            const float v = OddsValue(rec.item(Field{odds0.pos + i * stride, odds0.width, 0, 0}));
            if constexpr (threeHorses) grids.setTrio(a, b, c, v);
            else grids.setPair(a, b, v);
        }
        // Only writes that succeed are counted. A failed write is recorded, and the loop goes on
        // to the next line.
        if (log.step("オッズ表の書き込み", [&] {
                const QByteArray raceId = RaceKey::raceIdOfRecord(rec.bytes);
                ReplaceFile(OddsTableFile(raceId, src.word), threeHorses ? grids.trioTable() : grids.pairTable());
            }))
            ++written;
    }
    return written;
}

}  // namespace

int BuildOddsTables(OddsGrids& grids, std::int16_t flag, SkipLog& log) {
    int written = 0;
    // O6 runs before O5 and O4 before O2. Each pair shares a grid, so the later kind's tables
    // start from the cells the earlier kind left.
    written += processFile<Kind::O6>(grids, kSources[0], flag, log);
    written += processFile<Kind::O5>(grids, kSources[1], flag, log);
    written += processFile<Kind::O4>(grids, kSources[2], flag, log);
    written += processFile<Kind::O2>(grids, kSources[3], flag, log);
    return written;
}

void RunOddsProcessing(UiPort& ui, std::int16_t flag, const std::function<void(SkipLog&)>& showWindow) {
    // Flag 0 selects the week press and its texts, and any other value the flash ones. The lambda
    // stores the flag in OddsSourceFlag.
    const bool week = flag == 0;
    RunWindowPress(
        ui, week ? Press::OddsTables : Press::FlashOddsTables,
        week ? "今週のオッズ処理を開始しました。しばらくお待ちください。。。。。。。。"
             : "速報オッズ処理を開始しました。しばらくお待ちください。。。。。。",
        week ? "今週のオッズ処理終了" : "速報オッズ処理終了", [&] { OddsSourceFlag = flag; }, showWindow);
}

}  // namespace rw::jv
