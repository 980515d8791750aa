// The folder-listing finder against the loops that open every name, on a
// folder holding every kind of edge name (day_edge_folder.h).
#include "day_edge_folder.h"

#include <gtest/gtest.h>

using namespace rw::reference;
using namespace rwtest::day_folder;

// One run of the loops (3,124,800 names tried) for the listing finder.
TEST(DayFinder, FindsWhatOpeningEveryNameFindsListed) {
    rwtest::AppFolder app;
    writeEdgeFolder(app);
    rw::RecordingUi ui, hitUi;
    const rwtest::LiteralDayScan loops = rwtest::literalDayScan(ui, hitUi);
    const Scan s = scanWithFinder(app);
    EXPECT_FALSE(s.probed);
    expectSame(s, loops, ui, hitUi);
    EXPECT_FALSE(DayFinder(rw::jv::kTekichuFolder, u"tekichu.txt").probed());

    // And what that is: the listed days, newest first, impossible dates in
    // their place, 05 before 09 on one date.
    const QByteArray expected =
        "20280101010101\r\n20270229050101\r\n20260229050101\r\n20250229050101\r\n20241231100712\r\n"
        "20241131050101\r\n20240931050101\r\n20240631050101\r\n20240629050308\r\n20240629090308\r\n"
        "20240616050103\r\n20240431050101\r\n20240231050101\r\n20240230050101\r\n20240101010101\r\n";
    EXPECT_EQ(s.dayList, expected);
    ASSERT_EQ(s.items.size(), 15);
    EXPECT_EQ(s.items[8], QString::fromUtf8("2024年06月29日3回東京8日目") + QString(18, u' ') + "20240629050308");
    EXPECT_EQ(s.items[10], QString::fromUtf8("2024年06月") + QString(18, u' ') + "20240616050103");
    for (int i = 0; i < s.items.size(); ++i)
        EXPECT_EQ(s.items[i].right(14).toLatin1() + "\r\n", s.dayList.mid(i * 16, 16));
}

// A folder that cannot be listed is probed name by name: here over June
// 2024, where most edge names lie (the end-to-end set probes every date,
// day_finder_full_range_test.cpp).
TEST(DayFinder, FindsWhatOpeningEveryNameFindsProbedOverAMonth) {
    rwtest::AppFolder app;
    writeEdgeFolder(app);
    const auto june = [](const QByteArray& date) { return date.startsWith("202406"); };
    rw::RecordingUi ui, hitUi;
    const rwtest::LiteralDayScan loops = rwtest::literalDayScan(ui, hitUi, june);
    Scan s;
    {
        const ProbedFolder probed([&](const ScanDate& d) { return june(d.date); });
        s = scanWithFinder(app);
    }
    EXPECT_TRUE(s.probed);
    expectSame(s, loops, ui, hitUi);
    EXPECT_EQ(s.dayList, "20240631050101\r\n20240629050308\r\n20240629090308\r\n20240616050103\r\n");
    EXPECT_EQ(s.lupKeys.size(), 3);
}

TEST(DayFinder, NoFolderFindsNothing) {
    rwtest::AppFolder app;
    const DayFinder f(rw::jv::kTekichuFolder, u"tekichu.txt");
    int keys = 0;
    ForEachScanDate(f, [&](const ScanDate&, const QList<QByteArray>& k) { keys += int(k.size()); });
    EXPECT_EQ(keys, 0);
}

TEST(DayFinder, CandidateKeysAndDates) {
    const struct {
        const char* key;
        bool candidate;
    } cases[] = {
        {"20240101010101", true},  {"20281231100712", true},  {"20281231101207", false},  {"20250230050101", true},
        {"20231231010101", false}, {"20290101010101", false}, {"20240001010101", false},  {"20241301010101", false},
        {"20240100010101", false}, {"20240132010101", false}, {"20240101000101", false},  {"20240101110101", false},
        {"20240101010001", false}, {"20240101010801", false}, {"20240101010100", false},  {"20240101010113", false},
        {"2024010101010", false},  {"2024010101010a", false}, {"202401010101011", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsCandidateDayKey(c.key), c.candidate) << c.key;
    const QList<ScanDate> dates = ScanDates();
    ASSERT_EQ(dates.size(), 1860);
    EXPECT_EQ(dates.first().date, "20281231");
    EXPECT_EQ(dates.last().date, "20240101");
    EXPECT_EQ(SearchingText(dates.first()), QString::fromUtf8("2028年12月31日検索中"));
}
