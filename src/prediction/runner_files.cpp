/*
 * Builds the runner records of the listed races in two passes over work.runners, whose keys must
 * already be the listed RaceIDs. CreateRunnerRecords takes each listed SE entry's frame, horse
 * number, registration number and name and puts them at the horse-number place in its race's list.
 * FillRunnerRecords copies each horse's latest expanded records into the run slots, writes each
 * race's runner file once (a failed write is kept in work.unwritten) and sets the race's weather
 * and going. Both leave RaceIndex, CurrentSE, CurrentEX and CurrentHorse as their last item sets
 * them.
 */
#include "prediction/runner_files.h"

#include "common/cp932.h"
#include "common/file_ops.h"
#include "common/fixed_text.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/system_text.h"
#include "common/text_file.h"
#include "jvdata/race_key.h"
#include "jvdata/records.h"
#include "jvdata/store_files.h"
#include "model/expanded_record.h"
#include "prediction/runner_record.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace rw::prediction {
namespace {

using jv::RaceKey;
using recordlayout::Field;
namespace ex = model::ex;

// Writes v at f's position and width through putFixed.
void put(QByteArray& rec, Field f, QByteArrayView v) { putFixed(rec, f.pos, f.width, v); }
void copy(QByteArray& runner, Field to, QByteArrayView exRec, Field from) { put(runner, to, member(exRec, from)); }
// Copies count four-byte single-precision values as raw bytes; both records must hold count values
// past those offsets.
void copySingles(QByteArray& runner, Field to, QByteArrayView exRec, Field from, int count) {
    std::memcpy(runner.data() + to.offset(), exRec.data() + from.offset(), size_t(4 * count));
}

// True for an all-zero view, an empty one too; the gap records are padded with zero bytes.
bool neverAssigned(QByteArrayView v) {
    for (char c : v)
        if (c != '\0') return false;
    return true;
}

constexpr int kMaxSlot = kRunSlots - 1;

// The members of one run slot, looked up once: the copy runs for every
// expanded record of the week.
struct SlotFields {
    Field arrival, finish, time, last3f, popularity, odds, runners, distance, track, frame, horseNo, reg, year,
        monthDay, course, meeting, day, raceNo, jockey, trainer, weather, turf, dirt, agari, pace, result;
};
// The fields of run slot r; the weight and result arrays are given by element 0, where copySingles
// starts.
constexpr SlotFields slotFields(int r) {
    return {rr::ArrivalOrder(r),  rr::FinishPosition(r), rr::RaceTime(r),          rr::Last3FTime(r),
            rr::WinPopularity(r), rr::WinOdds(r),        rr::RegisteredRunners(r), rr::Distance(r),
            rr::TrackCode(r),     rr::FrameNo(r),        rr::HorseNo(r),           rr::RegistrationNo(r),
            rr::RaceYear(r),      rr::RaceMonthDay(r),   rr::CourseCode(r),        rr::MeetingNo(r),
            rr::DayNo(r),         rr::RaceNo(r),         rr::JockeyShortName(r),   rr::TrainerShortName(r),
            rr::WeatherCode(r),   rr::TurfGoingCode(r),  rr::DirtGoingCode(r),     rr::AgariW(r, 0),
            rr::PaceW(r, 0),      rr::Result(r, 0)};
}
constexpr std::array<SlotFields, kRunSlots> kSlots = [] {
    std::array<SlotFields, kRunSlots> a{};
    for (int r = 0; r < kRunSlots; ++r) a[size_t(r)] = slotFields(r);
    return a;
}();
constexpr Field kExAgari0 = ex::AgariW(0), kExPace0 = ex::PaceW(0), kExResult0 = ex::Result(0);
// In the order of s0::SampleCounts, so the breeder's count comes from SpeedTexts(7), last.
constexpr std::array<Field, 5> kSampleSources{ex::SpeedTexts(6), ex::SpeedTexts(8), ex::SpeedTexts(9),
                                              ex::SpeedTexts(10), ex::SpeedTexts(7)};

}  // namespace

void CreateRunnerRecords(RunState& s, RunWork& work, SkipLog& log) {
    // Only the entries of listed races are kept, with their place in the
    // file: the week's file holds many more, passed over as they are read.
    QList<std::pair<qsizetype, QByteArray>> entries;
    qsizetype entryCount = 0;
    QByteArray lastEntry;
    // The results leave the step only after the whole file was read: a failed read is logged,
    // leaves no entries and an entryCount of 0, and nothing below changes.
    log.step("今週の出走馬のレコードの読み込み", [&] {
        QList<std::pair<qsizetype, QByteArray>> listed;
        qsizetype n = 0;
        QByteArray last;
        RecordFile::readEach(AppFile(jv::kSeNewFile), jv::kSE.imageLength, RecordFile::PartRecord::Dropped,
                             [&](QByteArrayView se) {
                                 // Kept only when the record's RaceID is already a key of
                                 // work.runners, so the listed races must be entered there before
                                 // this call.
                                 if (work.runners.contains(RaceKey::raceIdOfRecord(se)))
                                     listed.append({n, se.toByteArray()});
                                 // n counts every record, listed or not, so i + 1 is the entry's
                                 // record number in the file, as the log and RaceIndex give it.
                                 ++n;
                                 last.resize(se.size());
                                 std::memcpy(last.data(), se.data(), size_t(se.size()));
                             });
        entries = std::move(listed);
        entryCount = n;
        lastEntry = std::move(last);
    });
    QByteArray& horse = s.CurrentHorse;
    for (const auto& [i, se] : entries) {
        s.RaceIndex = int(i + 1);
        s.CurrentSE = se;
        const QByteArray id = RaceKey::raceIdOfRecord(se);
        const auto it = work.runners.find(id);
        if (it == work.runners.end()) continue;
        const QByteArrayView horseNo = member(se, jv::se::HorseNumber);
        const auto n = parseStrict(horseNo);
        // The number must parse, equal its vbInt value and lie in 1..99: "07" gives 7 and is kept;
        // "00" or "100" is logged with its record number and makes no record.
        if (!n || *n < 1 || *n != vbInt(*n) || *n > 99) {
            log.record(RecordOfFile(jv::kSeNewFile, i + 1),
                       StepFailure("horse number \"" + printable(horseNo) + "\" is not a whole number from 1",
                                   "馬番が1～99の整数ではありません（この出走馬のレコードは作りません）",
                                   "馬番「" + printable(horseNo) + "」"));
            continue;
        }
        // The record is assembled in CurrentHorse; only these members and the record end are set
        // from the entry.
        put(horse, s0::FrameNo, member(se, jv::se::FrameNumber));
        put(horse, s0::HorseNo, horseNo);
        put(horse, s0::RegistrationNo, member(se, jv::se::RegistrationNumber));
        put(horse, rr::HorseName, member(se, jv::se::HorseName));
        put(horse, rr::RecordEnd, kLineEnd);
        QList<QByteArray>& records = *it;
        const qsizetype number = qsizetype(*n);
        // Only a gap in the horse numbers gets a record of zero bytes; the
        // horse's own place takes its record as it is.
        while (records.size() < number - 1) records.append(QByteArray(kRunnerRecordLength, '\0'));
        // Example: with two records and horse number 5, zero records fill places 3 and 4 and the
        // horse is appended fifth; a later horse 3 replaces its zero record, and a repeated horse
        // number replaces the earlier one.
        if (records.size() < number) records.append(horse);
        else records[number - 1] = horse;
    }
    // RaceIndex and CurrentSE end at the file's last record, listed or not, not at the last listed
    // entry.
    if (entryCount > 0) {  // as the last entry of the file leaves them
        s.RaceIndex = int(entryCount);
        s.CurrentSE = lastEntry;
    }
}

void FillRunnerRecord(QByteArray& runner, const QList<QByteArray>& expanded) {
    const qsizetype m = expanded.size();
    // Only the last kRunSlots records are copied: with m = kRunSlots + 2 the loop starts at i = 2,
    // so the first two are never read; with m = 3, records 0, 1, 2 go to slots 2, 1, 0. An empty
    // list leaves every slot as it was.
    for (qsizetype i = std::max<qsizetype>(0, m - kRunSlots); i < m; ++i) {
        const int slot = int(m - 1 - i);  // the last record goes to slot 0
        const SlotFields& f = kSlots[size_t(slot)];
        const QByteArray& e = expanded[i];
        copy(runner, f.arrival, e, ex::ArrivalOrder);
        copy(runner, f.finish, e, ex::FinishPosition);
        copy(runner, f.time, e, ex::RaceTime);
        copy(runner, f.last3f, e, ex::Last3FTime);
        copy(runner, f.popularity, e, ex::WinPopularity);
        copy(runner, f.odds, e, ex::WinOdds);
        copy(runner, f.runners, e, ex::RegisteredRunners);
        copy(runner, f.distance, e, ex::Distance);
        copy(runner, f.track, e, ex::TrackCode);
        copy(runner, f.frame, e, ex::FrameNo);
        copy(runner, f.horseNo, e, ex::HorseNo);
        copy(runner, f.reg, e, ex::RegistrationNo);
        copy(runner, f.year, e, ex::RaceYear);
        copy(runner, f.monthDay, e, ex::RaceMonthDay);
        copy(runner, f.course, e, ex::CourseCode);
        copy(runner, f.meeting, e, ex::MeetingNo);
        copy(runner, f.day, e, ex::DayNo);
        copy(runner, f.raceNo, e, ex::RaceNo);
        copy(runner, f.jockey, e, ex::JockeyShortName);
        copy(runner, f.trainer, e, ex::TrainerShortName);
        copy(runner, f.weather, e, ex::WeatherCode);
        copy(runner, f.turf, e, ex::TurfGoingCode);
        copy(runner, f.dirt, e, ex::DirtGoingCode);
        // Members outside the slots come only from the list's last record.
        if (slot == 0) {
            put(runner, rr::BreederName, cp932::fitBytes(member(e, ex::BreederName), rr::BreederName.width));
            copy(runner, rr::SireName, e, ex::SireName);
            const auto raceYear = parseStrict(member(e, ex::RaceYear));
            const auto birthYear = parseStrict(member(e, ex::BirthYear));
            // Example: race year 23 and birth year 20 give 23 + 100 - 20 = 103, less 100, so 3.
            if (raceYear && birthYear) {  // otherwise Age keeps its value
                // The age's two-digit text; the years and 100 are summed and
                // truncated first.
                put(runner, rr::Age, twoDigitText(std::int64_t(*raceYear + 100 - *birthYear) - 100));
            }
            copy(runner, rr::SexCode, e, ex::SexCode);
            copy(runner, rr::CarriedWeight, e, ex::CarriedWeight);
            copy(runner, rr::BodyWeight, e, ex::BodyWeight);
            copy(runner, rr::WeightChangeSign, e, ex::WeightChangeSign);
            copy(runner, rr::WeightChange, e, ex::WeightChange);
            copy(runner, rr::AbnormalityCode, e, ex::AbnormalityCode);
            copy(runner, rr::StartTime, e, ex::StartTime);
            // Jockey, trainer, sire, dam-sire, breeder.
            for (size_t g = 0; g < 5; ++g) copy(runner, s0::SampleCounts[g], e, kSampleSources[g]);
        }
        // The weight and result arrays go as raw single-precision bytes for every slot,
        // kWeightsPerSlot or kResultsPerSlot values each.
        copySingles(runner, f.agari, e, kExAgari0, kWeightsPerSlot);
        copySingles(runner, f.pace, e, kExPace0, kWeightsPerSlot);
        copySingles(runner, f.result, e, kExResult0, kResultsPerSlot);
    }
    // Zeroed on every call, also when no expanded record was copied.
    putSingle(runner, rr::Residual.pos, 0.0f);
}

// Weather name (code table 2011) followed by going name (table 2010), both read from the runner
// record; this is the RaceTable WeatherGoing text.
QByteArray RunnerWeatherGoing(const CodeTable& codes, QByteArrayView runner) {
    const QByteArrayView track = member(runner, s0::TrackCode);
    // "00"-"22" and jumps: turf.
    const Field going = textBetween(track, "23", "49") ? s0::DirtGoingCode : s0::TurfGoingCode;
    return CodeName(codes, "2011", member(runner, s0::WeatherCode), 2) +
           CodeName(codes, "2010", member(runner, going), 2);
}

void FillRunnerRecords(RunState& s, RunWork& work, SkipLog& log) {
    QHash<QByteArray, bool> filled;
    // A horse's expanded records are read once, however many listed races
    // (results mode lists past races too) it runs in, and kept only until
    // its last runner is filled: the week's runners are counted first.
    QHash<QByteArray, QList<QByteArray>> expandedOf;
    QHash<QByteArray, int> runnersLeft;
    // First pass: one count per runner with a 10-digit registration, per distinct listed race,
    // matching the fills below.
    for (int k = 1; k <= s.RaceCount; ++k) {
        const QByteArray& id = s.RaceIdList[k];
        const auto it = work.runners.constFind(id);
        if (it == work.runners.cend() || filled.contains(id)) continue;
        filled.insert(id, true);
        for (const QByteArray& runner : *it)
            if (const QByteArrayView reg = member(runner, s0::RegistrationNo); isRegistrationNumber(reg))
                ++runnersLeft[reg.toByteArray()];
    }
    filled.clear();
    for (int k = 1; k <= s.RaceCount; ++k) {
        s.RaceIndex = k;
        const QByteArray& id = s.RaceIdList[k];
        auto it = work.runners.find(id);
        if (it == work.runners.end()) continue;
        QList<QByteArray>& records = *it;
        s.HorseCount = std::int32_t(records.size());
        if (!filled.contains(id)) {  // a race listed twice is one file, filled once
            filled.insert(id, true);
            for (qsizetype n = 0; n < records.size(); ++n) {
                QByteArray& runner = records[n];
                s.CurIndex = int(n + 1);
                const QByteArrayView reg = member(runner, s0::RegistrationNo);
                QList<QByteArray> expanded;
                if (isRegistrationNumber(reg)) {
                    const QByteArray key = reg.toByteArray();
                    // Example: a horse in two listed races counts 2; the first race reads and
                    // caches its file (count 1), the second takes the cache (count 0) and drops
                    // it.
                    const bool last = --runnersLeft[key] <= 0;
                    if (const auto cached = expandedOf.find(key); cached != expandedOf.end()) {
                        expanded = *cached;
                        if (last) expandedOf.erase(cached);
                    } else {
                        const auto reading = [&] { return model::HorseWhat(reg, "拡大走行レコード"); };
                        // A failed read is logged and leaves expanded empty; if the horse runs
                        // again, that empty list is cached, so later races copy nothing without
                        // another read or log line.
                        log.stepNamedOnFailure(reading, [&] {
                            expanded = RecordFile::readAll(model::ExpandedRecordFile(reg), model::kExRecordLength);
                        });
                        if (!last) expandedOf.insert(key, expanded);
                    }
                } else if (!neverAssigned(reg)) {
                    log.record(RaceWords(s.CodeTable, id) + " の馬番 " + std::to_string(n + 1),
                               StepFailure("registration number \"" + printable(reg) +
                                               "\" is not 10 digits; no expanded records are copied",
                                           "血統登録番号が10桁の数字ではありません（拡大走行レコードを写しません）",
                                           "血統登録番号「" + printable(reg) + "」"));
                }
                s.ExRecordCount = std::int32_t(expanded.size());
                if (!expanded.isEmpty()) s.CurrentEX = expanded.last();
                FillRunnerRecord(runner, expanded);
            }
            // A failure is told once, with the race it skips (RunRaceLoop).
            try {
                // The records are joined and written in one ReplaceFile call, so the file holds
                // the race's final records.
                QByteArray bytes;
                bytes.reserve(records.size() * kRunnerRecordLength);
                for (const QByteArray& r : records) bytes += r;
                ReplaceFile(RunnerFile(id), bytes);
            } catch (const std::exception&) {
                work.unwritten.insert(id, std::current_exception());
            }
        }
        // Runs for every listing, a repeated one too: CurrentHorse becomes the race's last runner
        // record; a failed code lookup or checkedAt on row k is logged and leaves the column
        // unchanged.
        if (!records.isEmpty()) {
            s.CurrentHorse = records.last();
            const auto weather = [&] { return RaceWords(s.CodeTable, id) + " の天候・馬場"; };
            log.stepNamedOnFailure(weather, [&] {
                checkedAt(s.RaceTable, k)[rt::WeatherGoing] = RunnerWeatherGoing(s.CodeTable, records.last());
            });
        }
    }
}

}  // namespace rw::prediction
