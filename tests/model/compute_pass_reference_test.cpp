// The compute pass against its step-by-step reading on small random weeks:
// every file of the application folder byte for byte, and the same horses
// abandoned.
#include "common/paths.h"
#include "common/record_file.h"
#include "support/recording_ui.h"
#include "model/compute_button.h"
#include "model/compute_pass.h"
#include "model/expanded_record.h"
#include "model/item_rules.h"
#include "model/package_files.h"
#include "support/literal_compute_pass.h"
#include "support/random_compute_week.h"
#include "support/random_expanded_week.h"
#include "support/test_support.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <set>

using namespace rw::model;

namespace {

// Loads all three surface models from whatever model files the app folder holds at the call, so it
// must follow restoreApp for a run to see that run's start; the load's result is dropped.
// WeekListCount is set from the list, so the two always agree.
ExpandedState windowWith(const QList<QByteArray>& list) {
    ExpandedState st;
    LoadFactorModel(Surface::Turf, st.TurfModel);
    LoadFactorModel(Surface::Dirt, st.DirtModel);
    LoadFactorModel(Surface::Jump, st.JumpModel);
    st.WeekList = list;
    st.WeekListCount = int(list.size());
    return st;
}

// Keeps only lines that begin with the horse prefix, cut at the first colon (the whole line when
// there is none), so two logs compare by which horses were abandoned and not by the wording of the
// reason.
std::set<std::string> abandonedHorses(const rw::SkipLog& log) {
    std::set<std::string> horses;
    for (const std::string& line : log.skipped())
        if (line.rfind("馬 ", 0) == 0) horses.insert(line.substr(0, line.find(':')));
    return horses;
}

}  // namespace

TEST(ComputePassReference, FilesEqualTheStepByStepReading) {
    int inScope = 0, found = 0, missing = 0, abandoned = 0, seeds = 12;
    // Each seed gets its own app folder and its own seeded generator, so a seed named in a failure
    // builds the same week again.
    for (int seed = 1; seed <= seeds; ++seed) {
        rwtest::AppFolder app;
        QRandomGenerator rng{quint32(seed)};
        const QList<QByteArray> list = rwtest::writeRandomComputeWeek(rng, 9);
        // The week is snapshotted before any pass or model exists and is the base of both later
        // runs.
        const auto week = rwtest::snapshotApp();
        {
            // A first pass without a model gives the codes the model lists.
            ExpandedState st = windowWith(list);
            rw::RecordingUi ui;
            rw::SkipLog log("codes");
            RunExpandedSteps(ui, st, ExpandedSteps::Compute, log);
        }
        rwtest::writeModelFromCodes(rng, list);
        // The start is the week before any pass, plus each file from after writeModelFromCodes
        // whose name holds the part shared by the model files: the horse files go back to their
        // bytes before the first pass, while the new model is kept.
        auto start = week;
        for (const auto& [name, bytes] : rwtest::snapshotApp())
            if (name.contains(QStringLiteral("201401N2018"))) start[name] = bytes;
        // Seeds 4, 8 and 12 run without one model file and seeds 6 and 12 without the other, so
        // seed 12 lacks both.
        if (seed % 4 == 0) start.erase(QStringLiteral("OPTION1N/QA1DirtPaceWeightData201401N2018.dat"));
        if (seed % 6 == 0) start.erase(QStringLiteral("OPTION1N/ShogItemCategory201401N2018.dat"));

        // Both runs restore the same start first, so neither sees what the other wrote.
        rwtest::restoreApp(start);
        ExpandedState reference = windowWith(list);
        rw::SkipLog referenceLog("reference");
        rwtest::literalComputeRunFactors(reference, referenceLog);
        const auto expected = rwtest::snapshotApp();

        rwtest::restoreApp(start);
        ExpandedState st = windowWith(list);
        rw::RecordingUi ui;
        rw::SkipLog log("compute");
        RunExpandedSteps(ui, st, ExpandedSteps::Compute, log);
        const auto actual = rwtest::snapshotApp();

        // Equal counts, with every expected name found in actual, mean both runs left the same set
        // of files.
        ASSERT_EQ(actual.size(), expected.size()) << "seed " << seed;
        for (const auto& [name, bytes] : expected) {
            const auto it = actual.find(name);
            ASSERT_NE(it, actual.end()) << "seed " << seed << ": " << name.toStdString();
            if (it->second == bytes) continue;
            // i stops at the first differing byte, or at the shorter length when one file is a
            // prefix of the other; i = kExRecordLength + 3 is reported as record 2, offset 3.
            qsizetype i = 0;
            while (i < bytes.size() && i < it->second.size() && bytes[i] == it->second[i]) ++i;
            ADD_FAILURE() << "seed " << seed << ": " << name.toStdString() << " differs at byte " << i << " (record "
                          << i / kExRecordLength + 1 << ", offset " << i % kExRecordLength << ")";
        }
        EXPECT_EQ(abandonedHorses(log), abandonedHorses(referenceLog)) << "seed " << seed;
        abandoned += int(abandonedHorses(log).size());

        // The counts come from the compute pass's own files, which are what is on disk now. A
        // blank first index, or one holding NUL bytes, marks a record that was not weighed; "0   "
        // marks an item whose code was not found.
        for (const QByteArray& number : list) {
            if (!rw::isRegistrationNumber(number)) continue;
            for (const QByteArray& r : rw::RecordFile::readAll(ExpandedRecordFile(number), kExRecordLength)) {
                const QByteArray index = get(r, ex::CategoryIndex(1)).toByteArray();
                if (index == "    " || index.contains('\0')) continue;
                ++inScope;
                for (int k = 1; k <= 30; ++k) (get(r, ex::CategoryIndex(k)) == "0   " ? missing : found)++;
            }
        }
    }
    // The weeks reach what they are made for.
    EXPECT_GT(inScope, 100);
    // On average each in-scope record finds more than 20 of its 30 items and misses more than one,
    // and each seed abandons more than one horse.
    EXPECT_GT(found, 20 * inScope);
    EXPECT_GT(missing, inScope);
    EXPECT_GT(abandoned, seeds);
}
