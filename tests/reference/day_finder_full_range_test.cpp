// The probing finder over every date of the windows' range against the
// loops that open every name (1,562,400 names a finder, millions of look-ups
// in all: the quick set probes one month, day_finder_test.cpp).
#include "day_edge_folder.h"

#include <gtest/gtest.h>

using namespace rw::reference;
using namespace rwtest::day_folder;

TEST(DayFinderFullRange, FindsWhatOpeningEveryNameFindsProbed) {
    rwtest::AppFolder app;
    writeEdgeFolder(app);
    rw::RecordingUi ui, hitUi;
    const rwtest::LiteralDayScan loops = rwtest::literalDayScan(ui, hitUi);
    Scan s;
    {
        const ProbedFolder probed;
        s = scanWithFinder(app);
    }
    EXPECT_TRUE(s.probed);
    expectSame(s, loops, ui, hitUi);
    EXPECT_EQ(s.items.size(), 15);
}
