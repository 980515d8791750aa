#include "prediction/race_writers.h"

#include "common/errors.h"
#include "common/fixed_text.h"
#include "common/paths.h"
#include "common/system_text.h"
#include "model/expanded_record.h"
#include "prediction/runner_record.h"

#include <string>

namespace rw::prediction {

void CallRaceWriters(RunState& state, const RaceWriterSlots& writers, SkipLog& log) {
    const QByteArray id = state.RaceIdList.value(state.RaceIndex);  // the race as the writers found it
    for (int i = 0; i < kRaceWriterCount; ++i) {
        const RaceWriter& write = writers.writer[size_t(i)];
        if (!write) continue;
        log.stepNamedOnFailure(
            [&] { return RaceWords(state.CodeTable, id) + " の" + std::string(kRaceWriterNames[size_t(i)]); },
            [&] { write(state); });
    }
}

namespace {

// What the user does about a runner record that got nothing from its horse's
// expanded file.
constexpr char kExpandedAgain[] = "⑤、⑥ の順にもう一度押して下さい";

// Where runner h's record came from, as the user finds the files: its place
// in the race's runner file and, where it names a horse, the horse's
// expanded file ("RACE/<id>.dat の 3 件目、UMAGOTOEXTHISWEEKN/<reg>EX.dat の
// 馬"); empty for a race listed without a RaceID of digits, which names no
// file.
std::string runnerSource(const RunState& s, int h, QByteArrayView record) {
    try {
        std::string item =
            RecordOfFile(QString::fromStdString(ShownFileName(RunnerFile(s.RaceIdList.value(s.RaceIndex)))), h);
        const QByteArrayView reg = member(record, s0::RegistrationNo);
        if (isRegistrationNumber(reg)) item += "、" + ShownFileName(model::ExpandedRecordFile(reg)) + " の馬";
        return item;
    } catch (const StepFailure&) {
        return {};
    }
}

bool hasRaceKey(QByteArrayView record) { return isDigits(RunnerRaceKey(record).raceKey16(), 16); }

}  // namespace

jv::RaceKey WritersRaceKey(const RunState& s) {
    if (hasRaceKey(s.CurrentHorse)) return RunnerRaceKey(s.CurrentHorse);
    // The record is the race's last in its runner file; its key was copied
    // from the horse's last expanded record.
    std::string item = runnerSource(s, s.HorseCount, s.CurrentHorse);
    if (item.empty()) item = "出走馬のレコード";
    fail("the race key (day key and race number) of the race's last runner record is not 16 digits",
         "出走馬のレコードのレースのキーが数字ではありません（この馬の拡大走行レコードがないか壊れています）", item,
         kExpandedAgain);
}

void FailRunnerValue(const RunState& s, int h, const StepFailure& failure) {
    const bool ofValue = !failure.cause().empty() && !dynamic_cast<const FileFailure*>(&failure);
    if (!ofValue || h < 1 || h >= s.RunnerRecord.size() || s.RunnerRecord[h].size() != kRunnerRecordLength) throw;
    const QByteArray& record = s.RunnerRecord[h];
    const std::string source = runnerSource(s, h, record);
    if (source.empty()) throw;
    fail(failure.what(), failure.cause(), source + "の" + failure.item(),
         hasRaceKey(record) ? failure.remedy() : kExpandedAgain);
}

}  // namespace rw::prediction
