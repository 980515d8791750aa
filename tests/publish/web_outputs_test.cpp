// The web page, the print page and the WordPress blocks against golden
// files written by hand from their line templates.
#include "race_fixture.h"
#include "support/html_page.h"

#include "app/race_writers.h"
#include "common/cp932.h"
#include "common/errors.h"
#include "prediction/race_writers.h"
#include "publish/print_page.h"
#include "publish/publishing_strings.h"
#include "publish/site_page.h"
#include "publish/wordpress_blocks.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace rw;
using namespace rw::publish;
using namespace rwtest::publish;
using rw::prediction::RunState;
using rwtest::sj;

namespace {

class WebOutputs : public ::testing::Test {
protected:
    // SetUp runs before every test body, so the export folders and the code table already exist
    // when the first writer is called. With that table, course 07 resolves to no name.
    void SetUp() override {
        MakeExportFolders(app);
        FillTestCodeTable(s);
    }
    // The three web writers in the run's order.
    void webWriters(const Race& race, int index = 1) {
        // LoadRace must come first because the writers read the race only from the state. The
        // index also becomes RaceIndex and picks the RaceTable row, so callers pass the race
        // number to keep each race's row apart.
        LoadRace(s, race, index);
        WriteWordPressBlocks(s);
        WriteSitePage(s);
        WritePrintPage(s);
    }
    // The name is a path relative to the app folder, so "ravelmont_wp/..." reads from an export
    // subfolder.
    QByteArray file(const char* name) const { return app.read(QString::fromUtf8(name)); }

    rwtest::AppFolder app;
    RunState s;
};

TEST_F(WebOutputs, PageOfRaceOneWithFramesAgesCutsAndMorningStart) {
    LoadRace(s, RaceA());
    WriteSitePage(s);
    // The expected name is built from the date, the course name in lower case (the table holds
    // "Nakayama"), and "r1" from race number "01" without its zero.
    EXPECT_EQ(file("ravelmont_yosou/20240601_nakayama_r1.txt"), golden("page_a.txt"));
    // Traced through LoadRace: key "2024060106030101" gives left(8) "20240601", mid(8,2) "06" and
    // mid(14,2) "01", so the page key is "202406010601", the race's RaceId.
    EXPECT_EQ(s.LastPageKey, QStringLiteral("202406010601"));
    EXPECT_EQ(s.CurIndex, 6);
}

TEST_F(WebOutputs, PageOfAnUnknownCourseOnAWednesdayWithFourRunnersAndAFrameOutsideOneToEight) {
    LoadRace(s, RaceB());
    WriteSitePage(s);
    // Course 07 has no code table row, so the course part of the name stays empty and two
    // underscores meet.
    EXPECT_EQ(file("ravelmont_yosou/20240515__r11.txt"), golden("page_b.txt"));
}

TEST_F(WebOutputs, PageOfRaceTwelveWithThreeRunnersShowsOnlyItsOwnTrio) {
    LoadRace(s, RaceC());
    WriteSitePage(s);
    // TrioCount is 3*2*1/6 = 1, so the golden page holds "020103" and none of the six copies of
    // "050401" after it.
    EXPECT_EQ(file("ravelmont_yosou/20241203_hanshin_r12.txt"), golden("page_c.txt"));
}

TEST_F(WebOutputs, SecondCallForTheSameRaceWritesNoPageButSetsTheStrings) {
    LoadRace(s, RaceA());
    WriteSitePage(s);
    const QString page = app.file(QStringLiteral("ravelmont_yosou/20240601_nakayama_r1.txt"));
    // The page is removed and the strings cleared so the second call can be seen both to skip the
    // page and to refill the strings.
    ASSERT_TRUE(QFile::remove(page));
    s.PublishingStrings = {};
    WriteSitePage(s);
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_EQ(s.PublishingStrings.PubRaceNo, "1");
    // "2" is the first horse of the first pair, "0201", without its zero.
    EXPECT_EQ(s.PublishingStrings.PubPairHorses[0], "2");
}

TEST_F(WebOutputs, WeekdaysOfTheRaceDate) {
    struct Case {
        int y, m, d;
        const char* weekday;
    };
    // JRA races on a Wednesday or Thursday around New Year show their own day.
    for (const Case& c :
         {Case{2024, 6, 1, "土"}, Case{2024, 6, 2, "日"}, Case{2024, 6, 3, "月"}, Case{2024, 12, 3, "火"},
          Case{2024, 5, 15, "水"}, Case{2025, 1, 2, "木"}, Case{2024, 12, 27, "金"}})
        EXPECT_EQ(WeekdayText(c.y, c.m, c.d), rwtest::sj(c.weekday)) << c.y << "/" << c.m << "/" << c.d;
    // 30 February is no date, and the call is expected to throw rather than return a weekday.
    EXPECT_THROW(WeekdayText(2024, 2, 30), StepFailure);
}

TEST_F(WebOutputs, PublishingStringsOfTheRace) {
    LoadRace(s, RaceB());
    SetPublishingStrings(s);
    const auto& p = s.PublishingStrings;
    EXPECT_EQ(p.PubMonth, "5");
    EXPECT_EQ(p.PubDay, "15");
    EXPECT_EQ(p.PubWeekday, rwtest::sj("水"));
    EXPECT_EQ(p.PubMeetingDay, "8");
    EXPECT_EQ(p.RaceLinkClass[10], "bgnabygreen");
    EXPECT_EQ(p.RaceLinkClass[0], "bgnabyblue");
    // Trios take three places each, so place 9 is the first horse of the fourth trio, "030204".
    EXPECT_EQ(p.PubTrioHorses[9], "3");
    EXPECT_EQ(p.PubTrioHorses[12], "");  // the fifth trio: the race has four
    // A field of three: three pairs; the places of the others are empty.
    LoadRace(s, RaceC());
    SetPublishingStrings(s);
    EXPECT_EQ(p.PubPairHorses[5], "3");
    EXPECT_EQ(p.PubPairHorses[6], "");
    // The pairs "0201", "0203" and "0103" lose their zeros, join with "-" and are separated by the
    // given string.
    EXPECT_EQ(PairCell(s, "|"), "2-1|2-3|1-3");
    // Only one trio is listed because TrioCount is 1, even though SLineTrios entries 2-7 are
    // filled.
    EXPECT_EQ(TrioCell(s, "|"), "2-1-3");
    EXPECT_TRUE(p.PubRaceLabel.isEmpty() && p.CourseNaviText[0].isEmpty() && p.CourseNaviClass[2].isEmpty());
}

TEST_F(WebOutputs, ACourseDayOfTwelveRacesGetsItsHeadOnceAndItsFootAfterRaceTwelve) {
    // An earlier run's files are emptied by the day's first race.
    app.write(QStringLiteral("ravelmont_wp/20240601_nakayama_pdf.txt"), "earlier run\r\n");
    app.write(QStringLiteral("ravelmont_wp/20240601-nakayama.txt"), "earlier run\r\n");
    // Race 1 is the day's first race, so it empties both earlier files before writing its part.
    webWriters(RaceA(), 1);
    for (int n = 2; n <= 12; ++n) {
        // Just before race 12 is written, neither file may hold its foot yet; after the loop, both
        // must match the golden files in full.
        if (n == 12) {
            EXPECT_FALSE(file("ravelmont_wp/20240601-nakayama.txt").contains("Finish"));
            EXPECT_FALSE(file("ravelmont_wp/20240601_nakayama_pdf.txt").contains("</html>"));
        }
        webWriters(OneRunnerRace(n), n);
    }
    EXPECT_EQ(file("ravelmont_wp/20240601_nakayama_pdf.txt"), golden("print_day.txt"));
    EXPECT_EQ(file("ravelmont_wp/20240601-nakayama.txt"), golden("blog_day.txt"));
}

TEST_F(WebOutputs, NormalAndResultsModeGiveTheSameFiles) {
    std::map<QString, QByteArray> files[2];
    for (int mode = 0; mode < 2; ++mode) {
        // Each mode gets a fresh RunState, so the second pass meets none of the last keys left by
        // the first. The same app folder is shared.
        RunState run;
        FillTestCodeTable(run);
        run.ResultsMode = std::int16_t(mode);
        for (int n = 1; n <= 3; ++n) {
            LoadRace(run, n == 1 ? RaceA() : OneRunnerRace(n), n);
            WriteWordPressBlocks(run);
            WriteSitePage(run);
            WritePrintPage(run);
        }
        files[mode] = rwtest::filesUnder(app.path());
    }
    EXPECT_EQ(files[0], files[1]);
    EXPECT_EQ(files[0].size(), 5u);  // three pages, one print page, one block file
}

// Sections of a print page: one per race link bar.
int sections(const QByteArray& page) { return int(page.count("<table class=\"raceList\">")); }

TEST_F(WebOutputs, RaceTwelveAloneHasHeadAndSectionButNoFoot) {
    // Race 12 written as the run's first race must still open the print page with its head.
    webWriters(OneRunnerRace(12), 1);
    const QByteArray print = file("ravelmont_wp/20240601_nakayama_pdf.txt");
    EXPECT_TRUE(print.startsWith("<!DOCTYPE html>\r\n\r\n"));
    // "3回" and "1日" come from the meeting "03" and day "01" in the day key "20240601060301".
    EXPECT_TRUE(rwtest::pageText(print)->contains(QStringLiteral("<h1>無料競馬予想｜中山｜3回中山1日｜12R</h1>")));
    EXPECT_EQ(sections(print), 1);
    EXPECT_FALSE(print.contains("</html>"));
    EXPECT_FALSE(file("ravelmont_wp/20240601-nakayama.txt").contains("Finish"));
}

TEST_F(WebOutputs, RaceTwelveAppendedWithoutRunnersWritesTheFootOnly) {
    webWriters(OneRunnerRace(11), 1);
    Race empty = OneRunnerRace(12);
    empty.runners.clear();
    // A twelfth race with no runners adds no section. Only race 11's section stays, and the foot
    // closes both files.
    webWriters(empty, 2);
    const QByteArray print = file("ravelmont_wp/20240601_nakayama_pdf.txt");
    EXPECT_EQ(sections(print), 1);
    EXPECT_TRUE(print.endsWith("</div><!--// wraptop-->\r\n\r\n</body>\r\n</html>\r\n"));
    EXPECT_TRUE(file("ravelmont_wp/20240601-nakayama.txt").endsWith("<!-- /wp:table -->\r\nFinish\r\n"));
}

TEST_F(WebOutputs, TwoCoursesOnOneDateAndADayKeyComingBack) {
    webWriters(OneRunnerRace(1), 1);
    webWriters(OneRunnerRace(2), 2);
    // Course 09 on the same date gets its own print file, so Nakayama's file keeps both of its
    // sections.
    webWriters(OneRunnerRace(1, "20240601090301"), 3);  // Hanshin the same day
    EXPECT_EQ(sections(file("ravelmont_wp/20240601_hanshin_pdf.txt")), 1);
    EXPECT_EQ(sections(file("ravelmont_wp/20240601_nakayama_pdf.txt")), 2);
    // Nakayama's day key follows Hanshin's, so its files start again with one head and one
    // section.
    webWriters(OneRunnerRace(3), 4);  // back at Nakayama: its files start again
    const QByteArray print = file("ravelmont_wp/20240601_nakayama_pdf.txt");
    EXPECT_EQ(sections(print), 1);
    EXPECT_TRUE(rwtest::pageText(print)->contains(QStringLiteral("｜3R</h1>")));
    EXPECT_EQ(file("ravelmont_wp/20240601-nakayama.txt").count("<!-- wp:heading -->"), 1);
}

TEST_F(WebOutputs, AFrameThatIsNoNumberEndsThePageAtItsRowKeepingTheLinesBefore) {
    Race r = RaceA();
    // Runner 3's frame becomes "X", a value that cannot be read as a number.
    r.runners[2].frame = "X";
    LoadRace(s, r);
    EXPECT_THROW(WriteSitePage(s), StepFailure);
    const QByteArray page = file("ravelmont_yosou/20240601_nakayama_r1.txt");
    const QByteArray want = golden("page_a.txt");
    const qsizetype cut = want.indexOf("<tr>\r\n   <td class=\"bgred\">");
    // The written page must equal the golden page cut before the first row opening with that cell
    // class. The lines before it are kept, and no line of that row is written.
    EXPECT_EQ(page, want.left(cut));  // the row strings come before the row's lines
}

TEST_F(WebOutputs, CourseNamesThatWouldLeaveTheFolderNameNoFile) {
    // Column 6 holds a relative path, so the file names built from the course name would leave the
    // folder.
    QList<QByteArray> v{"2001", "06", "", "", rwtest::sj("中山"), "", "../../outside", ""};
    prediction::FillCodeTable(s.CodeTable, v);
    LoadRace(s, RaceA());
    SkipLog log("test");
    // CallRaceWriters runs the installed writers with a SkipLog. An exception that escaped would
    // fail the test, so each failure must arrive as a log line.
    prediction::CallRaceWriters(s, app::InstallRaceWriters(), log);
    std::vector<std::string> skipped = log.skipped();
    // A writer counts as skipped only if one log line holds both its name from kRaceWriterNames
    // and the file-name message.
    auto skippedWriter = [&](prediction::WriterSlot slot) {
        const std::string name(prediction::kRaceWriterNames[size_t(slot)]);
        for (const std::string& line : skipped)
            if (line.find(name) != std::string::npos && line.find("cannot be part of a file name") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(skippedWriter(prediction::WriterSlot::WriteWordPressBlocks));
    EXPECT_TRUE(skippedWriter(prediction::WriterSlot::WriteSitePage));
    EXPECT_TRUE(skippedWriter(prediction::WriterSlot::WritePrintPage));
    EXPECT_TRUE(rwtest::filesUnder(app.path() + "ravelmont_wp").empty());
    EXPECT_TRUE(rwtest::filesUnder(app.path() + "ravelmont_yosou").empty());
    // Besides the empty export folders, nothing may be written at the path the course name points
    // to.
    EXPECT_FALSE(QFile::exists(app.path() + "../outside_pdf.txt"));
}

}  // namespace
