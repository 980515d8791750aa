#pragma once
// YOSOKEKKATHISWEEKNZ: the head line of the course-day's hit tables
// ("tekichu.txt", "tekichuPC.txt") and rate files ("kaiteki.txt",
// "kaitekiPC.txt"): year 年, month 月, day 日, meeting 回, racecourse name,
// day of meeting 日目, all read from the DayKey.
#include "common/text_file.h"
#include "prediction/code_table.h"

#include <QByteArrayView>
#include <QList>
#include <array>

namespace rw::prediction {

// The items of the head line, in its order: the writers build the line
// from this table and the readers of the past race days (the race-day scan,
// the past-day view) take as many values as it has.
enum class DayHeadItem { Year, Month, DayOfMonth, Meeting, Racecourse, DayOfMeeting };
inline constexpr std::array<DayHeadItem, 6> kDayHeadItems{DayHeadItem::Year,       DayHeadItem::Month,
                                                          DayHeadItem::DayOfMonth, DayHeadItem::Meeting,
                                                          DayHeadItem::Racecourse, DayHeadItem::DayOfMeeting};

// The items of the head line of DayKey `dayKey` (year, month-day,
// racecourse, meeting, day: fourteen digits). Month and day keep their
// leading zero; meeting and day of meeting lose it. A racecourse without a
// row in code table 2001 is nothing between the commas.
QList<CsvValue> DayHeadLine(const CodeTable& codes, QByteArrayView dayKey);

}  // namespace rw::prediction
