#include "prediction/race_writers.h"

#include <string>

namespace rw::prediction {

void CallRaceWriters(RunState& state, const RaceWriterSlots& writers, SkipLog& log) {
    const std::string race = RaceWords(state.CodeTable, state.RaceIdList.value(state.RaceIndex)) + " の";
    for (int i = 0; i < kRaceWriterCount; ++i) {
        const RaceWriter& write = writers.writer[size_t(i)];
        if (!write) continue;
        log.step(race + std::string(kRaceWriterNames[size_t(i)]), [&] { write(state); });
    }
}

}  // namespace rw::prediction
