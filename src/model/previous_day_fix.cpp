/*
 * Runs the previous-day fix press. It rewrites the last run record of each horse on the horse
 * list. When the race file holds results, it also marks the paid races and writes their ids to the
 * race list. RunPreviousDayFix holds the press and runs the entries step before the races step. It
 * turns any exception into the window's text, a line on stderr and the skip log. Both steps leave
 * what they found in ExpandedState: the horse list, the results-mode flag, the payoff count and
 * the paid race ids.
 */
#include "model/previous_day_fix.h"

#include "common/control_names.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/fixed_text.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/presses.h"
#include "common/record_file.h"
#include "common/system_text.h"
#include "common/task_names.h"
#include "common/text_file.h"
#include "jvdata/race_key.h"
#include "jvdata/records.h"
#include "jvdata/store_files.h"
#include "jvdata/structure.h"
#include "model/expanded_record.h"

#include <QFile>
#include <QSet>
#include <cstdio>

namespace rw::model {

namespace {

namespace se = jv::se;
namespace ra = jv::ra;

constexpr int kSeLength = jv::kSE.imageLength;
constexpr int kRaLength = jv::kRA.imageLength;
constexpr int kHrLength = jv::kHR.imageLength;

// The fix as the skip log names what it was doing.
constexpr char kFixing[] = "前日固定";

// A "before" value counts as given only when it reads as a number other than 0.
bool notZero(QByteArrayView v) { return valIgnoringBlanks(v) != 0.0; }

void applyJockeyAndWeightRules(QByteArray& rec) {
    // Jockey code and short name are copied together, so the pair always comes from one source;
    // the weight carried has its own test.
    if (notZero(member(rec, se::JockeyCodeBefore))) {
        putFixed(rec, se::JockeyCode.pos, se::JockeyCode.width, member(rec, se::JockeyCodeBefore).toByteArray());
        putFixed(rec, se::JockeyShortName.pos, se::JockeyShortName.width,
                 member(rec, se::JockeyShortNameBefore).toByteArray());
    }
    if (notZero(member(rec, se::WeightCarriedBefore)))
        putFixed(rec, se::WeightCarried.pos, se::WeightCarried.width,
                 member(rec, se::WeightCarriedBefore).toByteArray());
}

// The records of a file read whole; a missing file is created empty, as
// opening it for records does.
QList<QByteArray> readRecords(const QString& path, qsizetype length) {
    return RecordFile::readAll(path, length, RecordFile::PartRecord::Dropped, RecordFile::Missing::Created);
}

}  // namespace

void FixPreviousDayEntries(ExpandedState& s, SkipLog& log) {
    const QString listPath = AppFile(jv::kHorseListFile);
    // Without the horse list the fix stops before touching any run file.
    if (!QFile::exists(listPath)) failFileError("open", listPath, ENOENT);
    s.FixHorseList = readValues(listPath);
    for (const QByteArray& reg : std::as_const(s.FixHorseList)) {
        // A registration that names no run files is skipped, with this step's name given to the
        // skip log.
        if (!NamesHorseFiles(log, kFixing, reg)) continue;
        RecordFile runs(jv::HorseRunFile(reg), kSeLength);
        const qint64 c = runs.count();
        // A horse with no runs has nothing to fix.
        if (c == 0) continue;
        QByteArray bodyWeight = "440";
        // The body weight comes from the run before the last; with one run only, 440 is written.
        if (c >= 2) bodyWeight = member(runs.read(c - 1), se::BodyWeight).toByteArray();
        QByteArray rec = runs.read(c);
        applyJockeyAndWeightRules(rec);
        putFixed(rec, se::TimeDifference.pos, se::TimeDifference.width, "0000");
        putFixed(rec, se::BodyWeight.pos, se::BodyWeight.width, bodyWeight);
        runs.write(c, rec);
    }
}

void FixPreviousDayRaces(UiPort& ui, ExpandedState& s) {
    const QString raPath = AppFile(jv::kRaNewFile);
    QList<QByteArray> races = readRecords(raPath, kRaLength);
    const qint64 m = races.size();
    // Only the last race record decides the mode; an empty file gives 0 and skips the whole
    // results branch.
    s.ResultsModeFlag = m > 0 && jv::isResultsMode(races.last()) ? 1 : 0;

    if (s.ResultsModeFlag) {
        const QList<QByteArray> payoffs = readRecords(AppFile(jv::kHrWeekFile), kHrLength);
        s.PayoffCount = int(payoffs.size());
        s.FixRaceIds.clear();
        TextLines list;
        for (const QByteArray& payoff : payoffs) {
            const QByteArray id = jv::RaceKey::raceIdOfRecord(payoff);
            s.FixRaceIds.append(id);
            list.add({CsvValue::text(id)});
        }
        // The list is rewritten even when there are no payoffs, leaving it empty.
        ReplaceFile(AppFile(jv::kRaceListFile), list.bytes());

        const QSet<QByteArray> paid(s.FixRaceIds.cbegin(), s.FixRaceIds.cend());
        bool changed = false;
        for (QByteArray& race : races) {
            if (!paid.contains(jv::RaceKey::raceIdOfRecord(race))) continue;
            // Weather, turf going and dirt going become '1' in each race that has a payoff record.
            for (const Field& f : {ra::WeatherCode, ra::TurfGoingCode, ra::DirtGoingCode}) race[f.offset()] = '1';
            changed = true;
        }
        // The race file is rewritten from record 1 only when some race was marked.
        if (changed) {
            RecordFile out(raPath, kRaLength);
            out.writeRecords(1, races.join());
        }
    }
    // Nothing is repainted while the fix runs: the bar's last value shows.
    if (m > 0) ui.setProgress(ctl::ExpandedProgressBar1, 100, 100);
}

bool RunPreviousDayFix(UiPort& ui, ExpandedState& s) {
    SkipLog skipped(kPreviousDayFixTask);
    PressGuard press(ui, Press::PreviousDayFix, &skipped);
    // A press that could not be taken runs nothing and returns false.
    if (!press.acquired()) return false;
    try {
        ui.setProgress(ctl::ExpandedProgressBar1, 0, 100);
        FixPreviousDayEntries(s, skipped);
        FixPreviousDayRaces(ui, s);
    } catch (const std::exception& e) {
        // Shown as the window shows every failure: its box says that the fix
        // stopped (and, before ②, what to do), the report names the reason.
        const FailureWords words = SayFailure(e);
        std::string why = words.cause;
        if (!words.item.empty()) why += "（" + words.item + "）";
        std::fprintf(stderr, "%s: 前日固定を中止しました: %s\n", kPreviousDayFixTask, why.c_str());
        QString said = QString::fromUtf8("前日固定を中止しました。");
        // Before ② there is nothing the fix could have begun to change.
        if (!QFile::exists(AppFile(jv::kHorseListFile)))
            said += QString::fromUtf8("先に②　構造・中止処理を行って下さい。");
        else press.stoppedEarly();
        ui.setText(ctl::ExpandedText1, said);
        // The same failure also goes to the skip log, which is shown before returning.
        skipped.record(kFixing, e, "前日固定を中止しました: ");
        skipped.report(ui);
        return false;
    }
    skipped.report(ui);
    press.sayEnded(ui, QString::fromUtf8("前日固定終了"));
    return true;
}

}  // namespace rw::model
