/*
 * Writes speed-index CSV lines; each line holds the race's 16-digit key, then every runner's
 * scaled composite speed and predicted rank. WriteSokudoDayCsv adds the race's line to a file
 * keyed by date, so one file gathers the day's races. WriteSokudoRaceCsv replaces a per-race file
 * at scale 100 and skips a race equal to the last one written.
 */
#include "publish/speed_index.h"

#include "common/file_ops.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "publish/export_text.h"
#include "publish/publish_files.h"

#include <cmath>

namespace rw::publish {
namespace {

// s.CurIndex serves as the loop counter, so it is left at HorseCount + 1 afterwards.
QList<SpeedIndexEntry> runnersOf(prediction::RunState& s) {
    QList<SpeedIndexEntry> runners;
    for (s.CurIndex = 1; s.CurIndex <= s.HorseCount; ++s.CurIndex)
        runners.append(
            {checkedAt(s.CompositeSpeed, s.CurIndex), Int16Number(checkedAt(s.PredRank, s.CurIndex), "予想順位")});
    return runners;
}

}  // namespace

QByteArray SpeedIndexLine(QByteArrayView raceKey16, const QList<SpeedIndexEntry>& runners, int scale) {
    // With no runners, nothing is added, not even the key.
    if (runners.isEmpty()) return {};
    QByteArray line = raceKey16.toByteArray();
    line += ',';
    for (qsizetype i = 0; i < runners.size(); ++i) {
        if (i) line += ',';
        // The product is rounded to float before floor: speed 1.5 at scale 100 gives 150, and a
        // product of -150.5 floors to -151.
        const float scaled = runners[i].compositeSpeed * float(scale);  // the product in single precision
        line += numberText(std::int64_t(std::floor(double(scaled))));
        line += ',';
        line += twoDigitText(runners[i].rank);
    }
    line += kLineEnd;
    return line;
}

void WriteSokudoDayCsv(prediction::RunState& s) {
    const RaceKey k = RaceKeyOf(s);
    const QString path = SpeedIndexDayFile(k.date());
    WriteKeyedBuilt(s.LastDateKeySokudo, keyText(k.date()), path,
                    [&](QByteArray& out, bool) { out += SpeedIndexLine(k.raceKey16(), runnersOf(s)); });
}

void WriteSokudoRaceCsv(prediction::RunState& s) {
    const QByteArray key = RaceKeyOf(s).raceKey16();
    if (keyText(key) == s.LastRaceKeySokudo) return;
    s.LastRaceKeySokudo = keyText(key);
    const QString path = SpeedIndexRaceFile(key);
    ReplaceFile(path, SpeedIndexLine(key, runnersOf(s), 100));
}

}  // namespace rw::publish
