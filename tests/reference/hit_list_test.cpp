// The hit list's load on a small history: the list byte for byte against a
// hand-written golden file, the grid as a table of cases.
#include "common/kestrav_path.h"
#include "support/recording_ui.h"
#include "common/file_ops.h"
#include "reference/day_file_check.h"
#include "reference/hit_list.h"
#include "reference/history_fixture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace rw::reference;

namespace {

// The path is pasted from the compile-time source folder, so golden files are read from the source
// tree whichever folder the test runs in.
QByteArray golden(const char* name) {
    return rwtest::readFile(QStringLiteral(RACEWEEK_SOURCE_DIR "/tests/reference/golden/") + name);
}

// Cell texts in the table below are UTF-8 literals; this turns them into the QString the grid
// returns.
QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(HitList, LoadMatchesTheGoldenListAndTheGridHoldsTheBigHits) {
    rwtest::AppFolder app;
    reffix::writeHistory(app);
    // Two loads on one folder: the second runs over the list the first one wrote, and must give
    // the same list byte for byte and the same grid.
    for (int round = 0; round < 2; ++round) {
        rw::RecordingUi ui;
        rw::SkipLog log("hit list");
        rw::GridModel grid;
        // The history holds four hits, so rows 1 to 4 carry them under the header row and row 5
        // stays empty.
        EXPECT_EQ(TekichuListLoad(ui, grid, log), 4);
        EXPECT_EQ(app.read("TEKICHU\\ATARILIST.txt"), golden("ATARILIST.txt"));
        // One event turn per scanned date, and the scan covers 1860 dates.
        EXPECT_EQ(ui.eventTurns, 1860);
        EXPECT_EQ(ui.loopEnds, QList<qsizetype>{1860});  // after the last date's text
        EXPECT_TRUE(log.empty());
        ASSERT_EQ(grid.rows(), 5000);
        ASSERT_EQ(grid.cols(), 20);
        const struct {
            int row, col;
            const char* text;
        } cells[] = {
            {0, 0, "年  本数"},
            {0, 7, "レース名"},
            {0, 19, "本数"},
            {1, 0, " 2024年 1"},
            {1, 1, "06月"},
            {1, 2, "29日"},
            {1, 3, "東京"},
            {1, 4, "03回"},
            {1, 5, "08日"},
            {1, 6, "11R"},
            {1, 7, "サラ系３歳未勝利"},
            {1, 8, "３連単"},
            {1, 9, "182340"},
            {1, 10, "準本線5点目 的中"},
            {1, 11, " 03-05-07"},
            {1, 12, "サラ系３歳未勝利"},
            {1, 13, "サラ系３歳未勝利"},
            {1, 14, ""},
            {1, 15, "芝"},
            {1, 16, "2000"},
            {1, 17, "35.2"},
            {1, 18, "晴良"},
            {1, 19, "1"},
            {2, 0, " 2024年 2"},
            {2, 3, "阪神"},
            {2, 8, "３連複"},
            {2, 9, "10001"},
            {3, 3, ""},
            {3, 8, "馬単"},
            {3, 9, "15000"},
            {3, 19, "3"},
            {4, 2, "01日"},
            {4, 9, "20000"},
            {5, 0, ""},
            {5, 9, ""},
        };
        for (const auto& c : cells) EXPECT_EQ(grid.text(c.row, c.col), u(c.text)) << c.row << "," << c.col;
        const struct {
            int col, width;
        } widths[] = {{0, 1700},  {1, 600},   {7, 2200}, {8, -1},  {9, -1},   {10, 1700}, {11, 1700},
                      {12, 1700}, {13, 1700}, {14, 600}, {16, -1}, {18, 600}, {19, -1}};
        for (const auto& w : widths) EXPECT_EQ(grid.colWidth(w.col), w.width) << w.col;
    }
}

TEST(HitList, HitsBeyondTheGridAreListedAndCountedButNotShown) {
    rwtest::AppFolder app;
    app.write("JRACODE\\CodeTable.csv", reffix::codeTable());
    QByteArray day = reffix::rc(1, "1600") + reffix::rr() + reffix::q1();
    // 5001 hits in one day file, hit i paying 10000 + i: row 0 is the header, so the last grid
    // row, 4999, shows hit 4999 with 14999, while hits 5000 and 5001 reach only the list file.
    for (int i = 1; i <= 5001; ++i)
        day += reffix::at(i, "7", "本線1点目 的中", "01-02-03", QByteArray::number(10000 + i).constData());
    app.write("TEKICHU\\20240629050308lupRCM.txt", day);
    rw::RecordingUi ui;
    rw::SkipLog log("hit list");
    rw::GridModel grid;
    EXPECT_EQ(TekichuListLoad(ui, grid, log), 5001);
    EXPECT_EQ(grid.text(4999, 19), "4999");
    EXPECT_EQ(grid.text(4999, 9), "14999");
    EXPECT_EQ(app.read("TEKICHU\\ATARILIST.txt").count("\r\n"), 5001);
    EXPECT_TRUE(log.empty());
}

TEST(HitList, NoFoldersAndBadFiles) {
    QTemporaryDir parent;
    const QString appDir = parent.path() + "/app/";
    QDir().mkpath(appDir);
    rw::SetProgramFolder(appDir);
    rw::RecordingUi ui;
    rw::SkipLog log("hit list");
    rw::GridModel grid;
    // With no TEKICHU folder the load finds no hits and cannot create the list; the check below
    // shows it creates no folder or file anywhere under the parent either.
    EXPECT_EQ(TekichuListLoad(ui, grid, log), 0);
    EXPECT_FALSE(log.empty());  // the list could not be created
    EXPECT_EQ(rwtest::filesUnder(parent.path()).size(), 0u);
    EXPECT_EQ(grid.text(1, 0), "");
    // The program folder is a process-wide setting, so it is cleared before the second part sets
    // up its own folder.
    rw::SetProgramFolder({});

    rwtest::AppFolder app;  // a truncated day file and a folder named like one
    app.write("TEKICHU\\20240629050308lupRCM.txt", reffix::rc(1, "1600") + "\"AT\",\"1\",\"7\",\"x");
    QDir().mkpath(app.file("TEKICHU\\20240629090308lupRCM.txt"));
    rw::SkipLog log2("hit list");
    // The grid and ui from the first part are reused; neither the cut file nor the folder yields a
    // hit, yet a list of one CRLF-ended line is still written.
    EXPECT_EQ(TekichuListLoad(ui, grid, log2), 0);
    EXPECT_EQ(app.read("TEKICHU\\ATARILIST.txt").count("\r\n"), 1);
}

// The list is built whole and put in place at once: killed at any moment of
// the load, it holds the list of the load before or of this one, never an
// emptied or a partial one.
TEST(HitList, TheListIsReplacedWholeAtEveryMomentOfTheLoad) {
    rwtest::AppFolder app;
    reffix::writeHistory(app);
    rw::RecordingUi ui;
    rw::GridModel grid;
    rw::SkipLog first("hit list");
    TekichuListLoad(ui, grid, first);
    const QByteArray before = app.read("TEKICHU\\ATARILIST.txt");
    // Removing a day file makes the second list differ from the first, so the two contents in the
    // set can be told apart.
    QFile::remove(app.file("TEKICHU\\20240615100101lupRCM.txt"));  // a day's hits go
    QSet<QByteArray> seen;
    // After every write of the file layer, the list's content at that moment goes into the set; a
    // partial or emptied list would show up as a third member.
    rw::SetAfterWriteHook([&](const QString&) { seen.insert(app.read("TEKICHU\\ATARILIST.txt")); });
    rw::SkipLog log("hit list");
    TekichuListLoad(ui, grid, log);
    rw::SetAfterWriteHook({});
    const QByteArray after = app.read("TEKICHU\\ATARILIST.txt");
    EXPECT_NE(after, before);
    seen.insert(after);
    EXPECT_EQ(seen, (QSet<QByteArray>{before, after}));
}

// A bad day file is named once per cause; the list goes on with what could
// be read.
TEST(HitList, BadDayFilesAreNamed) {
    rwtest::AppFolder app;
    reffix::writeHistory(app);
    // Three bad day files beside the good history: an empty one, a folder under a day file's name,
    // and one whose AT line ends after its first two values.
    app.write("TEKICHU\\20240622050101lupRCM.txt", "");
    QDir().mkpath(app.file("TEKICHU\\20240622050102lupRCM.txt"));
    app.write("TEKICHU\\20240622050103lupRCM.txt", reffix::rc(1, "1600") + "\"AT\",\"1\",\"7\"\r\n");
    rw::RecordingUi ui;
    rw::GridModel grid;
    rw::SkipLog log("hit list");
    EXPECT_EQ(TekichuListLoad(ui, grid, log), 4);
    const std::vector<std::string>& s = log.skipped();
    // Names are logged with forward slashes although written with backslashes, and in the order
    // 050102, 050101, 050103 rather than by name.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0], std::string("TEKICHU/20240622050102lupRCM.txt: ") + kNotADayFile);
    EXPECT_EQ(s[1], std::string("TEKICHU/20240622050101lupRCM.txt: ") + kEmptyDayFile);
    EXPECT_EQ(s[2], std::string("TEKICHU/20240622050103lupRCM.txt の「AT」: ") + kCutAfterTag);
}
