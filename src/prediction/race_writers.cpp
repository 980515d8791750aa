#include "prediction/race_writers.h"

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

}  // namespace rw::prediction
