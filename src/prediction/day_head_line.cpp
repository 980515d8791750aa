/*
 * Builds the head line of a course day from its DayKey, with one value per entry of kDayHeadItems
 * in their order. Only the racecourse name comes from the code table.
 */
#include "prediction/day_head_line.h"

#include "common/cp932.h"
#include "common/numbers.h"
#include "jvdata/race_key.h"

#include <cstdint>

namespace rw::prediction {

QList<CsvValue> DayHeadLine(const CodeTable& codes, QByteArrayView dayKey) {
    const jv::RaceKey key = jv::RaceKey::ofKeyText(dayKey);
    // Reading the text as a number drops leading zeros: "05" becomes "5" before 回 or 日目 is added.
    auto number = [](const QByteArray& item) { return numberText(std::int64_t(valLenient(item))); };
    QList<CsvValue> line;
    for (const DayHeadItem item : kDayHeadItems) {
        switch (item) {
        case DayHeadItem::Year: line.append(CsvValue::text(key.year + sj("年"))); break;
        case DayHeadItem::Month: line.append(CsvValue::text(key.month() + sj("月"))); break;
        case DayHeadItem::DayOfMonth: line.append(CsvValue::text(key.dayOfMonth() + sj("日"))); break;
        case DayHeadItem::Meeting: line.append(CsvValue::text(number(key.meeting) + sj("回"))); break;
        // A missing racecourse row yields CsvValue::none, so the line keeps its six values.
        case DayHeadItem::Racecourse: line.append(CodeNameItem(codes, kCourseTable, key.course, 4)); break;
        case DayHeadItem::DayOfMeeting: line.append(CsvValue::text(number(key.day) + sj("日目"))); break;
        }
    }
    return line;
}

}  // namespace rw::prediction
