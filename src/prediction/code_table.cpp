/*
 * Loads the code table as rows of eight values and looks up names by table number and code. A hash
 * maps each pair to the last row holding it. The other functions build on CodeLookup, and RaceText
 * and RaceWords use it to spell out a race from its RaceID.
 */
#include "prediction/code_table.h"

#include "common/cp932.h"
#include "common/errors.h"
#include "common/kestrav_path.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "jvdata/race_key.h"

#include <string>

namespace rw::prediction {
namespace {
// The table number's length first, so that no two pairs share a key.
QByteArray indexKey(QByteArrayView tableNo, QByteArrayView code) {
    // With the length first, ("12", "3") gives "2:123" and ("1", "23") gives "1:123", so the two
    // keys differ.
    QByteArray k = QByteArray::number(tableNo.size());
    k.reserve(k.size() + tableNo.size() + code.size() + 1);
    k.append(':').append(tableNo).append(code);
    return k;
}
}  // namespace

void FillCodeTable(CodeTable& table, const QList<QByteArray>& values) {
    table.rows.clear();
    table.lastRow.clear();
    const qsizetype n = values.size();
    // The reservation rounds up, so 17 values give 3 rows, the last holding one value.
    table.rows.reserve((n + kCodeColumns - 1) / kCodeColumns);
    for (qsizetype start = 0; start < n; start += kCodeColumns) {
        CodeRow row;
        for (int c = 0; c < kCodeColumns && start + c < n; ++c) row[size_t(c)] = values[start + c];
        // insert replaces an earlier entry, so the last row with a pair wins.
        table.lastRow.insert(indexKey(row[0], row[1]), table.rows.size());
        table.rows.append(std::move(row));
    }
}

void LoadCodeTable(CodeTable& table) { FillCodeTable(table, readValues(AppFile(kCodeTableFile))); }

std::optional<QByteArray> CodeLookup(const CodeTable& table, QByteArrayView tableNo, QByteArrayView code, int column) {
    // The column is checked before the lookup, so a bad column fails even when the pair is
    // missing.
    if (column < 0 || column >= kCodeColumns)
        fail("code table column " + std::to_string(column) + " outside 0..7", kOutOfRangeCause,
             "コード表の列 " + std::to_string(column) + "（0～7）");
    const auto it = table.lastRow.constFind(indexKey(tableNo, code));
    if (it == table.lastRow.cend()) return std::nullopt;
    return table.rows[*it][size_t(column)];
}

QByteArray CodeName(const CodeTable& table, QByteArrayView tableNo, QByteArrayView code, int column) {
    return CodeLookup(table, tableNo, code, column).value_or(QByteArray());
}

CsvValue CodeNameItem(const CodeTable& table, QByteArrayView tableNo, QByteArrayView code, int column) {
    const std::optional<QByteArray> name = CodeLookup(table, tableNo, code, column);
    // A row with an empty name still gives a text, which differs from the none given when no row
    // matches.
    return name ? CsvValue::text(*name) : CsvValue::none();
}

QByteArray CourseName(const CodeTable& table, QByteArrayView course, int column) {
    return CodeName(table, kCourseTable, course, column);
}

QString RaceText(const CodeTable& table, QByteArrayView raceId) {
    const jv::RaceKey key = jv::RaceKey::ofRaceId(raceId);
    // The racecourse name comes from column 4 and is joined to the date and race number before the
    // bytes are decoded from code page 932.
    return cp932::decode(key.date() + CourseName(table, key.course, 4) + key.raceNo) + u'R';
}

std::string RaceWords(const CodeTable& table, QByteArrayView raceId) {
    // An empty name, whether from no row or an empty column, gives the RaceID form.
    if (CourseName(table, jv::RaceKey::ofRaceId(raceId).course, 4).isEmpty()) return "レース " + printable(raceId);
    return RaceText(table, raceId).toStdString();
}

}  // namespace rw::prediction
