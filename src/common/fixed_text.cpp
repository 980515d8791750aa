/*
 * Reads and writes members of fixed-width byte records at 1-based positions. Text is cut to its
 * width or padded with blanks, and single-precision numbers are kept as four little-endian bytes
 * whatever the host's byte order. Readers clip to the record and give empty or zero when out of
 * range, while writers assert that the member lies wholly inside the record.
 */
#include "common/fixed_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace rw {

// A longer value is cut to `width`. For example, "AB" at width 4 gives "AB" followed by two
// blanks.
QByteArray fixedBytes(QByteArrayView value, qsizetype width) {
    QByteArray out(width, ' ');
    // An empty view may have no data at all; memcpy must not see it.
    if (const qsizetype n = std::min(width, value.size()); n > 0) std::memcpy(out.data(), value.data(), size_t(n));
    return out;
}

// The first min(width, value size) bytes are copied and the rest of the member is blanked, so none
// of its earlier bytes remain. The bounds are only asserted, so a release build does not check
// them.
void putFixed(QByteArray& record, qsizetype pos, qsizetype width, QByteArrayView value) {
    Q_ASSERT(pos >= 1 && pos - 1 + width <= record.size());
    char* dst = record.data() + (pos - 1);
    const qsizetype n = std::min(width, value.size());
    if (n > 0) std::memcpy(dst, value.data(), size_t(n));
    std::memset(dst + n, ' ', size_t(width - n));
}

// The result is a view into `record`, clipped at its end. In a 10-byte record, pos 9 with width 5
// gives the last 2 bytes. A pos below 1 or past the end, or a width of zero or less, gives an
// empty view.
QByteArrayView member(QByteArrayView record, qsizetype pos, qsizetype width) {
    const qsizetype start = pos - 1;
    if (start < 0 || start >= record.size() || width <= 0) return {};
    return record.sliced(start, std::min(width, record.size() - start));
}

QByteArray zerosAsBlanks(QByteArrayView bytes) {
    QByteArray v = bytes.toByteArray();
    v.replace('\0', ' ');
    return v;
}

QByteArray blankedMember(QByteArrayView record, qsizetype pos, qsizetype width) {
    return zerosAsBlanks(member(record, pos, width));
}

// `pos` advances by the full width even when the member was clipped, so successive calls walk the
// record's layout.
QByteArray CutBytes(QByteArrayView record, qsizetype& pos, qsizetype width) {
    QByteArray out = member(record, pos, width).toByteArray();
    pos += width;
    return out;
}

// Gives 0.0f when the four bytes do not fit inside the record.
float getSingle(QByteArrayView record, qsizetype pos) {
    if (pos < 1 || pos - 1 + 4 > record.size()) return 0.0f;
    const auto* b = reinterpret_cast<const unsigned char*>(record.data()) + (pos - 1);
    const std::uint32_t bits =
        std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    return std::bit_cast<float>(bits);
}

void putSingle(QByteArray& record, qsizetype pos, float value) {
    Q_ASSERT(pos >= 1 && pos - 1 + 4 <= record.size());
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    char* d = record.data() + (pos - 1);
    for (int i = 0; i < 4; ++i) d[i] = char((bits >> (8 * i)) & 0xFF);
}

// Only blanks are trimmed; zero bytes stay.
QByteArray trimmedRight(QByteArrayView value) {
    qsizetype n = value.size();
    while (n > 0 && value[n - 1] == ' ') --n;
    return value.first(n).toByteArray();
}

}  // namespace rw
