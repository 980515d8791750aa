#include "prediction/day_head_line.h"

#include "common/cp932.h"
#include "common/numbers.h"
#include "jvdata/race_key.h"

#include <cstdint>

namespace rw::prediction {

QList<CsvValue> DayHeadLine(const CodeTable& codes, QByteArrayView dayKey) {
    const jv::RaceKey key = jv::RaceKey::ofKeyText(dayKey);
    auto number = [](const QByteArray& item) { return numberText(std::int64_t(valLenient(item))); };
    return {CsvValue::text(key.year + sj("年")),
            CsvValue::text(key.month() + sj("月")),
            CsvValue::text(key.dayOfMonth() + sj("日")),
            CsvValue::text(number(key.meeting) + sj("回")),
            CodeNameItem(codes, kCourseTable, key.course, 4),
            CsvValue::text(number(key.day) + sj("日目"))};
}

}  // namespace rw::prediction
