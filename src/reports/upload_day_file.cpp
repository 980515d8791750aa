/*
 * Writes a race's block of the upload day file and, when the file has a hit table, the race's rows
 * in it. WriteTekichuUpload opens the day file through WriteDayFileBlock and hands its line lists
 * to AddUploadBlock. AddUploadBlock writes the race, runner, order and bet lines, then the judging
 * and payoff lines only under ResultLinesApply. The hit rows come after EvaluateTekichu because
 * they read the TicketHitSummary it sets.
 */
#include "reports/upload_day_file.h"

#include "common/cp932.h"
#include "common/numbers.h"
#include "prediction/code_table.h"
#include "prediction/day_head_line.h"
#include "prediction/runner_record.h"
#include "reports/combination_texts.h"
#include "reports/order_and_bet_lines.h"
#include "reports/tiered_judging.h"

#include <string_view>

namespace rw::reports {

using prediction::RunState;
namespace rr = prediction::rr;

namespace {

// The first `count` entries of a payoff group: the formatted combination,
// then the payout, for each.
void addEntries(const RunState& s, QList<CsvValue>& items, const PayoffKind& kind, int count,
                QByteArray (*format)(QByteArrayView)) {
    // Each entry adds two items, so 5 ワイド entries add ten.
    for (int i = 0; i < count; ++i) {
        items.append(T(format(PayoffField(s, kind.combination(i)))));
        items.append(T(FormatPayout(PayoffField(s, kind.payout(i)))));
    }
}

void addHitRows(const RunState& s, DayLines& out) {
    for (const HitTableRow& row : kHitTableRows) {
        const bool first = &row == &kHitTableRows.front();
        // Only the first row's lead starts with the race number. In each cell, the column picks
        // the TicketHit and the row picks the field read from it.
        QList<CsvValue> line{T(first ? RaceField(s, rr::RaceNo(0)) + sj(row.lead) : sj(row.lead))};
        for (const HitTableColumn& c : kHitTableColumns) line.append(T(s.TicketHitSummary.*c.ticket.*row.value));
        out.add(line);
    }
}

}  // namespace

void AddDayPayoffLines(const RunState& s, DayLines& out) {
    struct PayoffLine {
        const char* tag;
        const char* number;
        const PayoffKind& kind;
        int count;  // entries shown
        QByteArray (*format)(QByteArrayView);
    };
    static const PayoffLine kLines[] = {
        {"KK", "1", payoff::kWin, 2, FormatUmaban},      {"KK", "2", payoff::kPlace, 4, FormatUmaban},
        {"KK", "3", payoff::kBracket, 2, FormatWakuren}, {"KK", "4", payoff::kQuinella, 2, FormatUmaren},
        {"KK", "5", payoff::kWide, 5, FormatUmaren},     {"KS", "1", payoff::kExacta, 6, FormatUmatan},
        {"KS", "2", payoff::kTrio, 3, FormatSanrenpuku}, {"KS", "3", payoff::kTrifecta, 6, FormatSanrentan},
    };
    // The trifecta is the last entry of kLines, so the return below drops only KS "3".
    for (const PayoffLine& l : kLines) {
        // A blank or zero first trifecta: none was sold.
        if (l.format == FormatSanrentan && valLenient(PayoffField(s, l.kind.combination(0))) == 0) return;
        QList<CsvValue> line{TU(l.tag), TU(l.number)};
        addEntries(s, line, l.kind, l.count, l.format);
        out.add(line);
    }
}

void AddHitTableHead(const RunState& s, DayLines& out) {
    out.add(prediction::DayHeadLine(s.CodeTable, DayKey(s)));
    QList<CsvValue> titles{TU(kHitTableLeadTitle)};
    for (const HitTableColumn& c : kHitTableColumns) titles.append(TU(c.title));
    out.add(titles);
}

void AddUploadBlock(RunState& s, DayLines& out, DayLines* hitRows) {
    const bool results = s.ResultsMode != 0;
    out.add(RaceLine(s, RcForm::Named, results));
    out.add(RunnerHeader(s, DayFileKind::Upload, results));
    AddRunnerLines(s, DayFileKind::Upload, results, out);
    WritePredictedOrderLines(s, out);
    WriteKaimeM(s, out);
    WriteKaimeP(s, out);
    // A race without result lines stops here, leaving TicketHitSummary and the hit table
    // untouched.
    if (!ResultLinesApply(s)) return;
    EvaluateTekichu(s, out);
    AddDayPayoffLines(s, out);
    if (hitRows) addHitRows(s, *hitRows);
}

void WriteTekichuUpload(RunState& s) {
    WriteDayFileBlock(s, kUploadDayFile, [&s](TaggedDayFile& file) {
        // The head lines go in only when the file starts anew and carries a hit table.
        if (file.isNew() && file.hasHitTable()) AddHitTableHead(s, file.hitHead);
        AddUploadBlock(s, file.lines, file.hasHitTable() ? &file.hitLines : nullptr);
    });
}

}  // namespace rw::reports
