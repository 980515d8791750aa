/*
 * Small helpers the export writers share: text forms of two-digit numbers and start times, strict
 * reading of 16-bit whole numbers, and a check for a rank-1 runner.
 */
#include "publish/export_text.h"

#include "common/cp932.h"
#include "common/fixed_text.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "prediction/runner_record.h"

#include <cmath>

namespace rw::publish {

QByteArray DisplayForm(QByteArrayView t) {
    // For example "07" and " 7" give "7", and "12" gives "12"; a lone "0" gives an empty result.
    if (!t.isEmpty() && (t[0] == '0' || t[0] == ' '))
        return t.sliced(1, qMin<qsizetype>(1, t.size() - 1)).toByteArray();
    return t.first(qMin<qsizetype>(2, t.size())).toByteArray();
}

QByteArray StartTimeText(const QByteArray& hhmm) {
    return hhmm.first(qMin<qsizetype>(2, hhmm.size())) + sj(u8"：") + hhmm.mid(2, 2);
}

int Int16Number(QByteArrayView text, const char* what) {
    const std::optional<double> v = parseStrict(text);
    // "3.0" is accepted as 3; "2.5", "40000" or text that does not parse fails naming `what`.
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 32767)
        fail(std::string(what) + " \"" + printable(text) + "\" is not a whole number",
             "-32767～32767 の整数として読めない値です", std::string(what) + "「" + printable(text) + "」");
    return int(*v);
}

bool HasRankOne(const prediction::RunState& s) {
    for (int h = 1; h <= s.HorseCount; ++h)
        if (Int16Number(checkedAt(s.PredRank, h), "予想順位") == 1) return true;
    return false;
}

}  // namespace rw::publish
