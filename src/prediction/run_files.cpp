/*
 * Spells the per-race and per-day file paths under AppPath; each RaceID, DayKey or course name is
 * checked first, so a bad one throws StepFailure instead of becoming part of a name.
 */
#include "prediction/run_files.h"

#include "common/cp932.h"
#include "common/errors.h"
#include "common/kestrav_path.h"
#include "common/paths.h"
#include "jvdata/race_key.h"

namespace rw::prediction {

QString KaimeFile(QByteArrayView raceId, const char16_t* suffix) {
    return AppFile(inFolder(jv::kKaimeFolder, checkedRaceId(raceId) + QString::fromUtf16(suffix)));
}

QString BetImportFile(const char16_t* folder, QByteArrayView raceId, QByteArrayView courseName) {
    // Called for its check alone, before ofRaceId reads the date and race number.
    checkedRaceId(raceId);
    const jv::RaceKey k = jv::RaceKey::ofRaceId(raceId);
    const QString course = checkedNamePart(courseName, "競馬場名");
    return AppFile(inFolder(
        folder, QString::fromLatin1(k.shortDate()) + course + QString::fromLatin1(k.raceNo) + QStringLiteral("R.csv")));
}

QString TekichuDayFile(QByteArrayView dayKey, const char16_t* suffix) {
    return DayKeyFile(jv::kTekichuFolder, dayKey, suffix);
}

}  // namespace rw::prediction
