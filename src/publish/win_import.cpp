/*
 * Writes a race's bet-import file of win or place tickets for the runners predicted first and
 * second. Each writer keeps its own RunState key field and skips a race equal to the last one it
 * wrote. Each call replaces the whole file.
 */
#include "publish/win_import.h"

#include "common/bet_words.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "prediction/code_table.h"
#include "prediction/race_loop.h"
#include "prediction/run_files.h"
#include "publish/export_text.h"
#include "publish/publish_files.h"

namespace rw::publish {
namespace {

void writeImport(prediction::RunState& s, const char16_t* folder, BetImportTicket ticket, QString& lastKey) {
    const jv::RaceKey key = RaceKeyOf(s);
    const QByteArray id = key.raceId();
    if (keyText(id) == lastKey) return;
    lastKey = keyText(id);
    const QByteArray course = prediction::CourseName(s.CodeTable, key.course, 4);
    WriteWholeBuilt(prediction::BetImportFile(folder, id, course), [&](QByteArray& out) {
        TextLines lines(out);
        // Two passes over all runners: first every runner ranked 1 in horse-number order, then
        // every runner ranked 2. Other ranks give no line, and a rank that is not a number fails
        // in the first pass.
        for (const int rank : {1, 2}) {
            for (s.CurIndex = 1; s.CurIndex <= s.HorseCount; ++s.CurIndex) {
                if (Int16Number(checkedAt(s.PredRank, s.CurIndex), "予想順位") != rank) continue;
                lines.line(prediction::BetImportLine(id, BetImportCode(ticket), twoDigitText(s.CurIndex)));
            }
        }
    });
}

}  // namespace

void WriteTanshoCsv(prediction::RunState& s) {
    writeImport(s, prediction::kTanshoFolder, BetImportTicket::Tansho, s.LastRaceKeyTansho);
}
void WriteFukushoCsv(prediction::RunState& s) {
    writeImport(s, kFukushoFolder, BetImportTicket::Fukusho, s.LastRaceKeyFukusho);
}

}  // namespace rw::publish
