/*
 * Builds each race's output bytes from RunState without changing it. The score file and the four
 * combination sort files can reach thousands of lines, so they go through Lines, a growing byte
 * buffer, and writeSingle, a per-thread cache of Single texts. The rank sort, bet-import and rate
 * files go through TextLines and CsvValue. Combination keys hold two digits per horse.
 * fastestFirst orders a trio's horses by CompositeSpeed, and both TrioFastestFirst and
 * TurnFastestFirst use it.
 */
#include "prediction/race_files.h"

#include "common/bet_words.h"
#include "common/cp932.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "jvdata/combination.h"
#include "jvdata/race_key.h"
#include "prediction/day_head_line.h"
#include "prediction/trifecta_orders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace rw::prediction {
namespace {

// Horse k (0 to 2) of a combination key: its two characters and the number
// they read as (0 where they are not one).
QByteArrayView horseText(QByteArrayView key, int k) { return jv::HorseOfCombination(key, k); }
// An owned copy, so that keys can be joined with "-" by QByteArray addition.
QByteArray horseKey(QByteArrayView key, int k) { return jv::HorseOfCombination(key, k).toByteArray(); }
int horseNumber(QByteArrayView two) {
    // Text that TwoDigitHorseNumber rejects falls back to QByteArray::toInt, which gives 0 when
    // the text is not a number.
    if (const std::optional<int> n = jv::TwoDigitHorseNumber(two)) return *n;
    return two.toByteArray().toInt();
}

// The positions (0 to 2) of a trio key's horses, fastest first.
std::array<int, 3> fastestFirst(const RunState& s, QByteArrayView trio) {
    // `at` keeps the original positions while `speed` is sorted beside it.
    std::array<int, 3> at{0, 1, 2};
    std::array<float, 3> speed;
    for (int k = 0; k < 3; ++k) speed[size_t(k)] = checkedAt(s.CompositeSpeed, horseNumber(horseText(trio, k)));
    auto order = [&](size_t faster, size_t slower) {
        if (speed[faster] < speed[slower]) std::swap(speed[faster], speed[slower]), std::swap(at[faster], at[slower]);
    };
    // Three compare-and-swaps sort the three speeds into descending order. A swap happens only
    // when the first is strictly slower, so equal speeds keep key order. For example, speeds 50,
    // 52, 51: order(1,2) leaves them as they are; order(0,1) gives 52, 50, 51 with at {1,0,2};
    // order(1,2) gives 52, 51, 50 with at {1,2,0}.
    order(1, 2);
    order(0, 1);
    order(1, 2);
    return at;
}

CsvValue txt(QByteArrayView b) { return CsvValue::text(b); }
CsvValue num(double v) { return CsvValue::number(doubleText(v)); }
CsvValue num(std::int64_t v) { return CsvValue::number(numberText(v)); }

// The texts of the Singles printed last, by their bits: a race's scores
// are printed in its score file and again in two sort files each.
class SingleTexts {
public:
    // The float's bit pattern, not its value, is the cache key, so 0 and -0 get separate texts.
    // The text is rebuilt only when the slot is empty or holds another pattern.
    char* write(char* out, float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        // Multiplicative hashing: the product wraps modulo 2^32, and the top kBits (12) bits pick
        // one of 4096 slots. Each slot holds one entry, so a colliding value overwrites the
        // previous text.
        Entry& e = entries_[(bits * 2654435761u) >> (32 - kBits)];
        if (!e.used || e.bits != bits) {
            // writeSingleText returns the end of what it wrote into the entry's 32-byte buffer;
            // the difference is the length.
            e.length = std::uint8_t(writeSingleText(e.text, v) - e.text);
            e.bits = bits;
            e.used = true;
        }
        std::memcpy(out, e.text, e.length);
        return out + e.length;
    }

private:
    static constexpr int kBits = 12;
    struct Entry {
        std::uint32_t bits = 0;
        bool used = false;
        std::uint8_t length = 0;
        char text[32];
    };
    std::array<Entry, size_t(1) << kBits> entries_{};
};

char* writeSingle(char* out, float v) {
    // Each thread has its own cache, allocated on the heap on first use, so no lock is needed and
    // the table of about 4096 entries is created only once per thread.
    thread_local std::unique_ptr<SingleTexts> texts;
    if (!texts) texts = std::make_unique<SingleTexts>();
    return texts->write(out, v);
}

// The bytes of a file of thousands of lines, appended through a buffer of
// their own (a QByteArray's append of a view goes through a general insert).
class Lines {
public:
    // The array is sized, not just reserved, with uninitialized bytes. at_ is the write cursor and
    // end_ the end of the allocation; take() cuts off the unwritten tail.
    explicit Lines(qsizetype expected) : bytes_(std::max<qsizetype>(expected, 256), Qt::Uninitialized) {
        at_ = bytes_.data();
        end_ = at_ + bytes_.size();
    }
    void put(char c) {
        room(1);
        *at_++ = c;
    }
    void put(QByteArrayView v) {
        room(v.size());
        std::memcpy(at_, v.data(), size_t(v.size()));
        at_ += v.size();
    }
    void quoted(QByteArrayView text) {
        put('"');
        put(text);
        put('"');
    }
    void twoDigits(int n) {
        room(2);
        at_ = writeTwoDigitText(at_, n);
    }
    // ",v1,v2…" and the line end.
    void scores(std::initializer_list<float> values) {
        for (float v : values) {
            // One comma plus at most 32 characters, the size of a cached Single text.
            room(33);
            *at_++ = ',';
            at_ = writeSingle(at_, v);
        }
        put(kLineEnd);
    }
    // `"id","word",` before a combination key.
    void comboHead(QByteArrayView id, const char* word) {
        quoted(id);
        put(",\"");
        put(word);
        put("\",");
    }
    // Rvalue-qualified: it moves the bytes out, so the Lines must not be used afterwards.
    QByteArray take() && {
        bytes_.truncate(at_ - bytes_.constData());
        return std::move(bytes_);
    }

private:
    void room(qsizetype n) {
        // Growth doubles the size, or grows to exactly what is needed if that is more. The used
        // length is taken before resize, and both pointers are re-derived because resize may move
        // the data.
        if (end_ - at_ >= n) return;
        const qsizetype used = at_ - bytes_.constData();
        bytes_.resize(std::max(2 * bytes_.size(), used + n));
        at_ = bytes_.data() + used;
        end_ = bytes_.data() + bytes_.size();
    }
    QByteArray bytes_;
    char* at_;
    char* end_;
};

// One line per combination of a combination sort file.
QByteArray sortLines(QByteArrayView id, const char* word, const QList<QByteArray>& keys, const QList<float>& scores,
                     int count) {
    // A starting size only, about the id plus 36 bytes per line; room() grows the buffer if lines
    // run longer.
    Lines out(qsizetype(count) * (id.size() + 36));
    // The ranked lists are indexed from 1; index 0 is not written.
    for (int i = 1; i <= count; ++i) {
        out.comboHead(id, word);
        out.quoted(keys[i]);
        out.scores({scores[i]});
    }
    return std::move(out).take();
}

}  // namespace

QByteArray ComboKey(std::initializer_list<int> horses) {
    // Two characters are allocated per horse, and the key is then truncated to what
    // writeTwoDigitText actually wrote.
    QByteArray key(qsizetype(horses.size()) * 2, Qt::Uninitialized);
    char* at = key.data();
    for (int h : horses) at = writeTwoDigitText(at, h);
    key.truncate(at - key.constData());
    return key;
}

QByteArray BetImportLine(QByteArrayView raceId, QByteArrayView ticketCode, QByteArrayView combination) {
    // Date, racecourse and race number of the id (shorter or empty where the
    // id ends early).
    const jv::RaceKey key = jv::RaceKey::ofRaceId(raceId);
    // For example, a RaceKey with year "2024", monthDay "0706", course "05" and raceNo "11",
    // ticket code c and combination "03-07" give "20240706,05,11,c,03-07,100". Year and month-day
    // are joined with no separator.
    QByteArray line;
    line.reserve(raceId.size() + ticketCode.size() + combination.size() + 8);
    line += key.year;
    line += key.monthDay;
    line += ',';
    line += key.course;
    line += ',';
    line += key.raceNo;
    line += ',';
    line += ticketCode;
    line += ',';
    line += combination;
    line += ",100";
    return line;
}

ComboSums PairSums(const RunState& s, int i, int j) {
    const auto &P = s.PredSpeed, &R = s.ResidualValue;
    // The score is summed as P[i]+R[i]+P[j]+R[j], rounding to float after each step. It is not
    // predicted+residual, so it can differ from that sum in the last bit.
    return {float(float(float(P[i] + R[i]) + P[j]) + R[j]), float(P[i] + P[j]), float(R[i] + R[j])};
}

ComboSums TrioSums(const RunState& s, int i, int j, int e) {
    const auto &P = s.PredSpeed, &R = s.ResidualValue;
    ComboSums c;
    c.predicted = float(float(P[i] + P[j]) + P[e]);
    c.residual = float(float(R[i] + R[j]) + R[e]);
    // Unlike PairSums, the trio score is the rounded sum of the two partial sums just computed.
    c.score = float(c.predicted + c.residual);
    return c;
}

std::array<QByteArray, 3> TrioFastestFirst(const RunState& s, const QByteArray& trio) {
    const std::array<int, 3> at = fastestFirst(s, trio);
    return {horseText(trio, at[0]).toByteArray(), horseText(trio, at[1]).toByteArray(),
            horseText(trio, at[2]).toByteArray()};
}

void TurnFastestFirst(const RunState& s, QByteArray& trio) {
    const std::array<int, 3> at = fastestFirst(s, trio);
    // A trio already fastest first is left untouched.
    if (at == std::array<int, 3>{0, 1, 2}) return;
    // A key that is not six characters is rebuilt from the horses' texts. A six-character key is
    // permuted in place from a copy, because its output positions overlap the positions being
    // read.
    if (trio.size() != 6) {
        const auto [a, b, c] = TrioFastestFirst(s, trio);
        trio = a + b + c;
        return;
    }
    char was[6];
    std::memcpy(was, trio.constData(), sizeof was);
    char* out = trio.data();
    for (int k = 0; k < 3; ++k) {
        out[2 * k] = was[2 * at[size_t(k)]];
        out[2 * k + 1] = was[2 * at[size_t(k)] + 1];
    }
}

QByteArray ScoreFileBytes(const RunState& s, QByteArrayView id) {
    const int N = s.HorseCount;
    // Estimated lines: N³/6 trios, plus N² to cover the pairs, plus N horses. For example, N = 18
    // gives 972 + 324 + 18 = 1314 lines of about id + 48 bytes.
    Lines out((qsizetype(N) * N * N / 6 + N * N + N) * (id.size() + 48));
    for (int k = 1; k <= N; ++k) {
        out.quoted(id);
        out.put(',');
        // The horse number here is unpadded ("7"), while combination keys are padded ("0712").
        out.put(QByteArray::number(k));
        out.scores({s.CompositeSpeed[k], s.PredSpeed[k], s.ResidualValue[k]});
    }
    // Pairs and trios are enumerated afresh in horse order (i < j < e), each with its sums
    // recomputed, not taken from the ranked lists.
    for (int i = 1; i <= N; ++i)
        for (int j = i + 1; j <= N; ++j) {
            const ComboSums c = PairSums(s, i, j);
            out.comboHead(id, "Umaren");
            out.put('"');
            out.twoDigits(i), out.twoDigits(j);
            out.put('"');
            out.scores({c.score, c.predicted, c.residual});
        }
    for (int i = 1; i <= N; ++i)
        for (int j = i + 1; j <= N; ++j)
            for (int e = j + 1; e <= N; ++e) {
                const ComboSums c = TrioSums(s, i, j, e);
                out.comboHead(id, "Sanrenpuku");
                out.put('"');
                out.twoDigits(i), out.twoDigits(j), out.twoDigits(e);
                out.put('"');
                out.scores({c.score, c.predicted, c.residual});
            }
    return std::move(out).take();
}

namespace {

struct RankTexts {
    QByteArray number, age, name9, jockey4;
};
RankTexts rankTexts(const RunState& s, int h) {
    const auto age = parseStrict(s.HorseAge[h]);
    // The age is floored and padded when it parses strictly as a number; otherwise it becomes two
    // blanks. The horse name is cut to 9 cp932 characters and the jockey name to 4.
    return {PaddedNumber(h), age ? paddedText(doubleText(std::floor(*age))) : QByteArray("  "),
            cp932::firstChars(s.HorseName[h], 9), cp932::firstChars(s.JockeyName[h], 4)};
}

}  // namespace

QByteArray RankSortBytes(const RunState& s) {
    TextLines out;
    for (int h = 1; h <= s.HorseCount; ++h) {
        const RankTexts t = rankTexts(s, h);
        const auto& g = s.Grades[h];
        out.add({num(std::int64_t(h)), txt(s.FrameNo[h]), txt(t.number), txt(s.PredRank[h]), txt(s.SexName[h]),
                 txt(t.age), txt(t.name9), txt(s.CarriedWeight[h]), txt(g[0]), txt(g[1]), txt(g[2]), txt(g[3]),
                 txt(t.jockey4), txt(s.PredTimeText[h]),
                 txt(paddedText(doubleText(std::floor(double(s.CompositeSpeed[h]) * kMetresPerMinutePerKmh)), 4))});
    }
    return out.bytes();
}

QByteArray LupSortBytes(const RunState& s) {
    TextLines out;
    for (int h = 1; h <= s.HorseCount; ++h) {
        const RankTexts t = rankTexts(s, h);
        out.add({num(std::int64_t(h)), txt(s.FrameNo[h]), txt(t.number), txt(s.PredRank[h]), txt(s.SexName[h]),
                 txt(t.age), txt(t.name9), txt(s.CarriedWeight[h]), txt(t.jockey4),
                 txt(cp932::firstChars(s.TrainerName[h], 4)), txt(s.PredTimeText[h]), txt(s.PredLast3FText[h])});
    }
    return out.bytes();
}

QByteArray UmarenSortBytes(const RunState& s, QByteArrayView id) {
    // 馬連 and 3連複 take the ascending-key lists and 馬単 and 3連単 the turned ones; all four share one
    // ranked score list per kind.
    return sortLines(id, "Umaren", s.PairBetsAsc, s.PairScore, s.PairCount);
}
QByteArray UmatanSortBytes(const RunState& s, QByteArrayView id) {
    return sortLines(id, "Umatan", s.PairBets, s.PairScore, s.PairCount);
}
QByteArray SanrenSortBytes(const RunState& s, QByteArrayView id) {
    return sortLines(id, "Sanrenpuke", s.TrioBetsAsc, s.TrioScore, s.TrioCount);
}
QByteArray SanrentanSortBytes(const RunState& s, QByteArrayView id) {
    return sortLines(id, "sanrentan", s.TrioBets, s.TrioScore, s.TrioCount);
}

namespace {
// The best `count` pairs, smaller horse first, as ticket `ticket`.
QByteArray pairBets(const RunState& s, QByteArrayView id, BetImportTicket ticket, int count) {
    const char* code = BetImportCode(ticket);
    TextLines out;
    // Capped by PairCount, so a race with fewer pairs gives fewer lines; a pair key "0307" becomes
    // "03-07".
    for (int i = 1; i <= count && i <= s.PairCount; ++i) {
        const QByteArray& pair = s.PairBetsAsc[i];
        out.line(BetImportLine(id, code, horseKey(pair, 0) + "-" + horseKey(pair, 1)));
    }
    return out.bytes();
}
}  // namespace

QByteArray UmarenBetBytes(const RunState& s, QByteArrayView id) { return pairBets(s, id, BetImportTicket::Umaren, 7); }
QByteArray WideBetBytes(const RunState& s, QByteArrayView id) { return pairBets(s, id, BetImportTicket::Wide, 3); }

QByteArray UmatanBetBytes(const RunState& s, QByteArrayView id) {
    TextLines out;
    for (int i = 1; i <= 7 && i <= s.PairCount; ++i) {
        QByteArray first = horseKey(s.PairBets[i], 0), second = horseKey(s.PairBets[i], 1);
        // The faster horse by CompositeSpeed goes first, swapped only when the second is strictly
        // faster. Both orders are written, so seven pairs give fourteen lines.
        if (s.CompositeSpeed[second.toInt()] > s.CompositeSpeed[first.toInt()]) std::swap(first, second);
        out.line(BetImportLine(id, BetImportCode(BetImportTicket::Umatan), first + "-" + second));
        out.line(BetImportLine(id, BetImportCode(BetImportTicket::Umatan), second + "-" + first));
    }
    return out.bytes();
}

QByteArray SanrenpukuBetBytes(const RunState& s, QByteArrayView id) {
    TextLines out;
    // The top ten trios of TrioBetsAsc, as "03-04-05"; fewer when TrioCount is smaller.
    for (int i = 1; i <= 10 && i <= s.TrioCount; ++i) {
        const QByteArray& trio = s.TrioBetsAsc[i];
        out.line(BetImportLine(id, BetImportCode(BetImportTicket::Sanrenpuku),
                               horseKey(trio, 0) + "-" + horseKey(trio, 1) + "-" + horseKey(trio, 2)));
    }
    return out.bytes();
}

QByteArray SanrentanBetBytes(const RunState& s, QByteArrayView id) {
    TextLines out;
    for (int i = 1; i <= 10 && i <= s.TrioCount; ++i) {
        // Each trio is put fastest first, then written once per order of kTrifectaOrders, whose
        // entries index into `horses`.
        const std::array<QByteArray, 3> horses = TrioFastestFirst(s, s.TrioBets[i]);
        for (const auto& o : kTrifectaOrders) {
            const QByteArray combo = horses[size_t(o[0])] + "-" + horses[size_t(o[1])] + "-" + horses[size_t(o[2])];
            out.line(BetImportLine(id, BetImportCode(BetImportTicket::Sanrentan), combo));
        }
    }
    return out.bytes();
}

// ---- Rate files ----------------------------------------------------------------

namespace {
// One of our own texts as an item (sj: encoded once).
CsvValue own(const char* literal) { return txt(sj(literal)); }
}  // namespace

QByteArray KaitekiBytes(const RunState& s, QByteArrayView dayKey) {
    TextLines out;
    // Layout: the day head line, then the title line from kKaitekiTitle (one item more than the
    // columns), then "券種" followed by each column's tier word.
    out.add(DayHeadLine(s.CodeTable, dayKey));
    QList<CsvValue> title, tiers{own("券種")};
    for (const char* t : kKaitekiTitle) title.append(own(t));
    for (const KaitekiColumn& c : kKaitekiColumns) tiers.append(own(TierWord(c.tier)));
    out.add(title);
    out.add(tiers);
    for (const KaitekiLine& l : kKaitekiLines) {
        // The pointer to member picks this line's kind out of KaitekiRates.
        const KaitekiKind& k = s.KaitekiRates.*l.kind;
        QList<CsvValue> line{own(l.name)};
        for (const KaitekiColumn& c : kKaitekiColumns)
            line.append(num(c.hitRate ? k.TierHitRate[c.tier] : k.TierReturnRate[c.tier]));
        out.add(line);
    }
    return out.bytes();
}

namespace {
// The value of rate `rate` for the selection kind of column `c`.
CsvValue pcRate(PcRate rate, const PcTicketColumn& c, const PcTicketKind& x, std::int64_t races) {
    switch (rate) {
    case PcRate::Races: return num(races);
    case PcRate::HitRaces: return num(std::int64_t(x.HitCount));
    case PcRate::HitRate: return num(x.HitRate);
    // Exotic columns count their summed tickets; the others count one ticket per race, so they
    // show `races`.
    case PcRate::Tickets: return num(c.exotic ? std::int64_t(x.TicketSum) : races);
    case PcRate::Paid: return num(std::int64_t(x.PaySum));
    case PcRate::ReturnRate: return num(x.ReturnRate);
    }
    // Only reached for a value outside the enum, which gives an empty item.
    return CsvValue::none();
}
}  // namespace

QByteArray KaitekiPcBytes(const RunState& s, QByteArrayView dayKey, std::int64_t races) {
    TextLines out;
    out.add(DayHeadLine(s.CodeTable, dayKey));
    QList<CsvValue> head{own("券種")};
    for (const PcTicketColumn& c : kPcTicketColumns) head.append(own(c.label));
    out.add(head);
    for (const PcRateLine& l : kPcRateLines) {
        QList<CsvValue> line{own(l.name)};
        for (const PcTicketColumn& c : kPcTicketColumns) line.append(pcRate(l.rate, c, s.PcTicketStats.*c.kind, races));
        out.add(line);
    }
    return out.bytes();
}

}  // namespace rw::prediction
