#pragma once
// The key of one race, cut into its parts, and every key text built from
// them: the RaceID (year, month-day, racecourse, race number), the DayKey
// (year, month-day, racecourse, meeting, day), the RaceKey16 (the DayKey and
// the race number) and the race date. Bytes are kept one to one. Key texts
// are cut here and nowhere else (a test looks for cuts elsewhere).
#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

namespace rw::jv {

// The lengths of the key texts.
inline constexpr qsizetype kRaceDateLength = 8;
inline constexpr qsizetype kRaceIdLength = 12;
inline constexpr qsizetype kDayKeyLength = 14;
inline constexpr qsizetype kRaceKey16Length = 16;

struct RaceKey {
    QByteArray year, monthDay, course, meeting, day, raceNo;

    // The month-day's two halves ("07", "06"); shorter, or empty, where it is.
    QByteArray month() const { return monthDay.left(2); }
    QByteArray dayOfMonth() const { return monthDay.mid(2, 2); }

    QByteArray date() const { return year + monthDay; }
    // The date as YYMMDD: the year's last two characters and the month-day.
    QByteArray shortDate() const { return year.right(2) + monthDay; }
    QByteArray raceId() const { return year + monthDay + course + raceNo; }
    QByteArray dayKey() const { return year + monthDay + course + meeting + day; }
    QByteArray raceKey16() const { return dayKey() + raceNo; }

    // The race key of a JV-Data record (RA, SE, HR and the odds); items
    // are shorter, or empty, where the record ends early.
    static RaceKey ofRecord(QByteArrayView record);
    // ofRecord(record).raceId() made at once, for a pass over many records.
    static QByteArray raceIdOfRecord(QByteArrayView record);
    // The items of a key text laid out as a RaceKey16; a DayKey gives no race
    // number, a race date only the year and month-day. Items are shorter, or
    // empty, where the text ends early.
    static RaceKey ofKeyText(QByteArrayView key);
    // The items of a RaceID: year, month-day, racecourse and race number
    // (no meeting or day); shorter, or empty, where the text ends early.
    static RaceKey ofRaceId(QByteArrayView raceId);
};

// The key text a list item ends with (the race list's items end with their
// RaceID, the past race days' with their DayKey): the item's last `length`
// characters, the whole item when it is shorter.
QByteArray keyTextAtEnd(QStringView item, qsizetype length);

// A name that starts with a key text (a day file's name: its DayKey, then
// its ending) cut where the key ends; the key is shorter, and the rest
// empty, where the name is.
struct KeyedName {
    QByteArrayView key, rest;
};
KeyedName cutKeyedName(QByteArrayView name, qsizetype keyLength);

// A DayKey written over the first kDayKeyLength bytes of `out`: the race
// date (its first 8 bytes), then the racecourse, meeting and day as two
// digits each (0 to 99); for a scan that tries every DayKey of a date
// without making a text per name.
void writeDayKey(char* out, QByteArrayView date, int course, int meeting, int day);

}  // namespace rw::jv
