/*
 * Cuts race keys out of JV-Data records and key texts by the race-key field positions of the RA
 * layout, and builds key texts from those parts. Offsets are shifted by the position of RaceKey16,
 * so the same fields read a key text standing alone. The static_asserts tie the header's key
 * lengths to that layout.
 */
#include "jvdata/race_key.h"

#include "common/fixed_text.h"
#include "jvdata/records.h"

#include <algorithm>
#include <cstring>

namespace rw::jv {

namespace {
QByteArray part(QByteArrayView record, Field f) { return member(record, f).toByteArray(); }
}  // namespace

RaceKey RaceKey::ofRecord(QByteArrayView r) {
    using namespace head;
    return {part(r, Year), part(r, MonthDay), part(r, Racecourse), part(r, Meeting), part(r, Day), part(r, RaceNumber)};
}

QByteArray RaceKey::raceIdOfRecord(QByteArrayView r) {
    using namespace head;
    QByteArray id;
    // The reserved size is the RaceID length, so the four appends need no reallocation.
    id.reserve(Year.width + MonthDay.width + Racecourse.width + RaceNumber.width);
    for (const Field f : {Year, MonthDay, Racecourse, RaceNumber}) id += member(r, f);
    return id;
}

RaceKey RaceKey::ofKeyText(QByteArrayView key) {
    // The key text is the records' race key item on its own.
    using namespace head;
    // This is the zero-based offset of the race key in a record. Subtracting it from a field's
    // one-based position gives the field's position in the key text, so the year, at
    // RaceKey16.pos, lands at 1.
    const qsizetype at = RaceKey16.pos - 1;
    auto cut = [&](Field f) { return member(key, f.pos - at, f.width).toByteArray(); };
    return {cut(Year), cut(MonthDay), cut(Racecourse), cut(Meeting), cut(Day), cut(RaceNumber)};
}

RaceKey RaceKey::ofRaceId(QByteArrayView raceId) {
    // The race number follows the racecourse where a RaceKey16 has the
    // meeting and the day.
    using namespace head;
    const qsizetype at = RaceKey16.pos - 1;
    // In a RaceID the race number follows the racecourse directly, so its position moves back by
    // the meeting and day widths.
    auto cut = [&](Field f, qsizetype shift = 0) { return member(raceId, f.pos - at - shift, f.width).toByteArray(); };
    return {cut(Year), cut(MonthDay), cut(Racecourse), {}, {}, cut(RaceNumber, Meeting.width + Day.width)};
}

// right() returns the whole item when length exceeds its size; toLatin1 gives one byte per
// character.
QByteArray keyTextAtEnd(QStringView item, qsizetype length) { return item.right(length).toLatin1(); }

KeyedName cutKeyedName(QByteArrayView name, qsizetype keyLength) {
    // Clamping keeps a short name from being sliced past its end: it becomes all key, with an
    // empty rest.
    const qsizetype cut = std::min(keyLength, name.size());
    return {name.first(cut), name.sliced(cut)};
}

void writeDayKey(char* out, QByteArrayView date, int course, int meeting, int day) {
    // At most 8 bytes are copied; a shorter date leaves the remaining date bytes of out as they
    // were.
    std::memcpy(out, date.data(), size_t(std::min(kRaceDateLength, date.size())));
    char* at = out + kRaceDateLength;
    for (const int n : {course, meeting, day}) {
        *at++ = char('0' + n / 10 % 10);
        *at++ = char('0' + n % 10);
    }
}

// The lengths of the key texts, as the records' race key lays them out.
static_assert(kRaceKey16Length == head::RaceKey16.width);
static_assert(kDayKeyLength == kRaceKey16Length - head::RaceNumber.width);
static_assert(kRaceIdLength == kDayKeyLength - head::Meeting.width - head::Day.width + head::RaceNumber.width);
static_assert(kRaceDateLength == head::Year.width + head::MonthDay.width);

}  // namespace rw::jv
