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

jv::RaceKey WritersRaceKey(const RunState& s) {
    const jv::RaceKey key = RunnerRaceKey(s.CurrentHorse);
    if (isDigits(key.raceKey16(), 16)) return key;
    // The record is the race's last in its runner file; its key was copied
    // from the horse's last expanded record.
    std::string item;
    try {
        item = RecordOfFile(QString::fromStdString(ShownFileName(RunnerFile(s.RaceIdList.value(s.RaceIndex)))),
                            s.HorseCount);
        const QByteArrayView reg = member(s.CurrentHorse, s0::RegistrationNo);
        if (isRegistrationNumber(reg)) item += "、" + ShownFileName(model::ExpandedRecordFile(reg)) + " の馬";
    } catch (const StepFailure&) {
        item = "出走馬のレコード";  // a race listed without a RaceID of digits names no file
    }
    fail("the race key (day key and race number) of the race's last runner record is not 16 digits",
         "出走馬のレコードのレースのキーが数字ではありません（この馬の拡大走行レコードがないか壊れています）", item,
         "⑤、⑥ の順にもう一度押して下さい");
}

}  // namespace rw::prediction
