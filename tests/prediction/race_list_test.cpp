/*
 * Runs the whole prediction on small weeks written by writeWeek, with no writers, and checks how
 * the run picks its mode and lists the races. It looks at RaceIdList, RaceTable and List1 in the
 * state, and at the list files RACETHISWEEKN.dat, RACETHISWEEKNSYOSAI.dat and SOKUDO\RACEID.txt
 * with the runner files under RACE. Further tests cover a malformed race key and a second run over
 * the same folder. The last ones check how a race file or list that cannot be read or written is
 * named in the failure or in the skip log.
 */
#include "week_fixture.h"

#include "support/recording_ui.h"
#include "common/errors.h"
#include "common/text_file.h"
#include "prediction/prediction_run.h"
#include "prediction/race_list.h"
#include "prediction/runner_record.h"
#include "support/user_words.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace rw::prediction;
using namespace predtest;
using rwtest::sj;

namespace {
// Runs the prediction with an empty set of writer slots, so only the race loop's own files and
// lists appear, and requires success.
RunState run(rwtest::AppFolder&) {
    RunState s;
    rw::RecordingUi ui;
    rw::SkipLog log("test");
    EXPECT_TRUE(RunPrediction(ui, s, RaceWriterSlots{}, log));
    return s;
}
// K(race) keeps the default course and date unless they are given, so most tests build the races
// of a single course-day.
QByteArray K(int race, const char* course = "05", const char* date = "20241207") { return key16(date, course, race); }
}  // namespace

TEST(PredictionMode, TheLastRaceRecordDecides) {
    struct Case {
        char lastKind;
        int mode;
    };
    // The first record is kind '7' every time, and only the kind of the last one decides: '7'
    // gives mode 1, while '6' or '2' give mode 0.
    for (const Case c : {Case{'7', 1}, Case{'6', 0}, Case{'2', 0}}) {
        rwtest::AppFolder app;
        writeWeek(app, {{K(1), {60}, {.kind = '7'}}, {K(2), {60}, {.kind = c.lastKind}}});
        EXPECT_EQ(run(app).ResultsMode, c.mode) << c.lastKind;
    }
}

TEST(PredictionMode, AnEmptyRaceFileListsNoRace) {
    rwtest::AppFolder app;
    writeWeek(app, {});
    const RunState s = run(app);
    EXPECT_EQ(s.ResultsMode, 0);
    EXPECT_EQ(s.RaceCount, 0);
    EXPECT_TRUE(s.List1.isEmpty());
    EXPECT_EQ(app.read("RACETHISWEEKN.dat"), QByteArray());
    EXPECT_EQ(app.read("RACETHISWEEKNSYOSAI.dat"), QByteArray());
    EXPECT_EQ(app.read("SOKUDO\\RACEID.txt"), QByteArray());
}

TEST(RaceList, NormalModeListsKindsTwoToSixAndARaceWithTwoKindsTwice) {
    rwtest::AppFolder app;
    writeWeek(app, {{K(1), {60}, {.kind = '1'}},
                    {K(2), {60}, {.kind = '7'}},
                    {K(3), {60, 61}, {.kind = '2'}},
                    {K(3), {}, {.kind = '5'}},
                    {K(12), {60}, {.kind = '5'}}});
    const RunState s = run(app);
    // Normal mode leaves out kinds '1' and '7', and race 3 counts twice for its two records, so
    // three entries remain.
    ASSERT_EQ(s.RaceCount, 3);
    // RaceIdList starts with an empty entry, so race entries begin at index 1, while List1 starts
    // at 0.
    EXPECT_EQ(s.RaceIdList, (QList<QByteArray>{"", "202412070503", "202412070503", "202412070512"}));
    EXPECT_EQ(app.read("RACETHISWEEKN.dat"), "\"202412070503\"\r\n\"202412070503\"\r\n\"202412070512\"\r\n");
    // Both entries name one runner file, with both runners.
    EXPECT_EQ(app.read("RACE\\202412070503.dat").size(), 2 * kRunnerRecordLength);
    // RaceNoText has no leading zero, so race 03 shows as 3.
    EXPECT_EQ(s.RaceTable[1][rt::RaceNoText], "3");
    EXPECT_EQ(s.RaceTable[3][rt::RaceNoText], "12");
    EXPECT_EQ(s.RaceTable[3][rt::RaceNum], "12");
    EXPECT_EQ(s.List1[0], QStringLiteral("2024年12月07日05東京05回03日03R") + QString(9, u' ') + "202412070503");
    EXPECT_EQ(app.read("SOKUDO\\RACEID.txt"), "2024120705050303\r\n2024120705050303\r\n2024120705050312\r\n");
}

TEST(RaceList, DetailRowColumnsFromTheRaceRecordAndTheCodeTable) {
    rwtest::AppFolder app;
    QByteArray blanks12;
    for (int i = 0; i < 12; ++i) blanks12 += "\x81\x40";
    // Race 1's title starts with twelve two-byte characters before its text, and its expected name
    // column comes out empty.
    writeWeek(app, {{K(1), {60}, {.track = "24", .title = blanks12 + sj("後ろ")}},
                    {K(2), {60}, {.track = "52", .title = sj("短い名")}}});
    const RunState s = run(app);
    const QList<QByteArray> lines = rw::readLines(app.file("RACETHISWEEKNSYOSAI.dat"));
    ASSERT_EQ(lines.size(), 2);
    auto q = [](const QByteArray& v) { return "\"" + v + "\""; };
    const QByteArray common = q(sj("サラ系２歳")) + "," + q(sj("新馬")) + "," + q(sj("Ｇ１レー")) + ",";
    // Dirt track "24": the dirt going follows the weather.
    EXPECT_EQ(lines[0], "\"202412070501\",\"1\",\"1025\",\"01\",\"\"," + common + q(sj("ダ")) + ",\"1600\",\"SD\"," +
                            q(sj("晴稍重")));
    // Jump track "52": the turf going; a short title keeps its blanks up to 12 characters.
    EXPECT_EQ(lines[1], "\"202412070502\",\"2\",\"1025\",\"02\"," + q(sj("短い名") + QByteArray(9, ' ')) + "," +
                            common + q(sj("障")) + ",\"1600\",\"SD\"," + q(sj("晴良")));
    // RaceTable holds the rows read back, the weather and going then from the last runner.
    EXPECT_EQ(s.RaceTable[1][rt::RaceName], QByteArray());
    EXPECT_EQ(s.RaceTable[2][rt::TrackName], sj("障"));
    EXPECT_EQ(s.RaceTable[1][rt::WeatherGoing], sj("晴良"));
}

TEST(RaceList, ResultsModeListsOneRacePerPayoffWithOneAlignedDetailRowEach) {
    rwtest::AppFolder app;
    // Races 1 and 2 have a kind "2" and a kind "7" record; the payoffs come
    // in another order, and one payoff has no race record.
    writeWeek(app,
              {{K(1), {60}, {.kind = '2'}},
               {K(1), {}, {.kind = '7', .distance = "2000"}},
               {K(2), {61}, {.kind = '2'}},
               {K(2), {}, {.kind = '7', .distance = "1800"}}},
              true, {K(2), K(9), K(1)});
    const RunState s = run(app);
    ASSERT_EQ(s.ResultsMode, 1);
    // There is one entry per payoff, in payoff order (2, 9, then 1), and the race 9 payoff counts
    // even though it has no race record.
    ASSERT_EQ(s.RaceCount, 3);
    EXPECT_EQ(s.RaceIdList, (QList<QByteArray>{"", "202412070502", "202412070509", "202412070501"}));
    EXPECT_EQ(s.RaceTable[1][rt::RaceId], "202412070502");
    EXPECT_EQ(s.RaceTable[1][rt::Distance], "1800");  // from the last race record
    for (int c = rt::RaceId; c <= rt::Distance; ++c)  // no race record: no detail values
        EXPECT_EQ(s.RaceTable[2][size_t(c)], QByteArray());
    EXPECT_EQ(s.RaceTable[3][rt::RaceId], "202412070501");
    EXPECT_EQ(s.RaceTable[3][rt::Distance], "2000");
    // Only the two races with a race record get a detail row and a RACEID.txt line, yet race 9
    // still gets its runner file.
    EXPECT_EQ(rw::readLines(app.file("RACETHISWEEKNSYOSAI.dat")).size(), 2);
    EXPECT_EQ(app.read("SOKUDO\\RACEID.txt"), "2024120705050302\r\n2024120705050301\r\n");
    EXPECT_TRUE(s.List1[1].endsWith(QString(10, u' ') + "202412070509"));
    EXPECT_TRUE(app.exists("RACE\\202412070509.dat"));
}

TEST(RaceList, ARaceIdThatIsNotTwelveDigitsIsNotListed) {
    rwtest::AppFolder app;
    // The first key holds an X, so its race is skipped and logged under its twelve-character cut,
    // 2024120X0501.
    writeWeek(app, {{"2024120X05050301", {60}}, {K(2), {60}}});
    RunState s;
    rw::RecordingUi ui;
    rw::SkipLog log("test");
    RunPrediction(ui, s, RaceWriterSlots{}, log);
    EXPECT_EQ(s.RaceIdList, (QList<QByteArray>{"", "202412070502"}));
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.skipped()[0].find("2024120X0501"), std::string::npos);
}

TEST(RaceList, ASecondRunProducesTheSameFiles) {
    rwtest::AppFolder app;
    writeWeek(app, {{K(1), {60, 62, -1, 58}}, {K(2), {61, 61}}, {K(3), {}}});
    // A second run over the files of the first must rewrite every file byte for byte.
    run(app);
    const auto first = rwtest::filesUnder(app.path());
    run(app);
    EXPECT_TRUE(first == rwtest::filesUnder(app.path()));
}

TEST(PredictionMode, ARaceFileThatCannotBeReadIsNamed) {
    rwtest::AppFolder app;
    writeWeek(app, {{K(1), {60}, {.kind = '7'}}});
    const QString path = app.file(QStringLiteral("RATHISWEEKNNEW.dat"));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));  // a folder where the race file belongs
    RunState s;
    // ResultsMode starts at 1, which shows that the failing step still resets it to 0.
    s.ResultsMode = 1;
    try {
        DecideResultsMode(s);
        ADD_FAILURE() << "a folder read as the race file";
    } catch (const rw::StepFailure& e) {
        EXPECT_NE(std::string(e.what()).find("RATHISWEEKNNEW.dat"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.ResultsMode, 0);
}

// A week list that cannot be emptied or written is named by what it holds,
// its file once, as the failure's item: not "SOKUDO\RACEID.txt の書き込み
// （SOKUDO/RACEID.txt）".
TEST(RaceList, AListThatCannotBeWrittenIsNamedByWhatItHoldsItsFileOnce) {
    const struct {
        const char* file;
        const char* shown;
        const char* list;
    } cases[] = {
        {"SOKUDO\\RACEID.txt", "SOKUDO/RACEID.txt", "レースキーの一覧"},
        {"RACETHISWEEKN.dat", "RACETHISWEEKN.dat", "レースの一覧"},
        {"RACETHISWEEKNSYOSAI.dat", "RACETHISWEEKNSYOSAI.dat", "レースの詳細の一覧"},
    };
    // For each list, a folder at its path makes both emptying and writing fail. Each logged item
    // must then be the list description, the action, and the shown path with forward slashes in
    // full-width parentheses.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        rwtest::AppFolder app;
        writeWeek(app, {{K(1), {60}}});
        ASSERT_TRUE(QDir().mkpath(app.file(QString::fromUtf8(c.file))));  // a folder where the list belongs
        RunState s;
        rw::RecordingUi ui;
        rw::SkipLog log("test");
        RunPrediction(ui, s, RaceWriterSlots{}, log);
        std::vector<std::string> items;
        for (const rw::SkipLog::Cause& cause : log.causes(100))
            items.insert(items.end(), cause.items.begin(), cause.items.end());
        const std::string shown = std::string("（") + c.shown + "）";
        for (const char* doing : {"を空にする", "の書き込み"})
            EXPECT_NE(std::find(items.begin(), items.end(), c.list + std::string(doing) + shown), items.end())
                << c.list << doing;
        // Takes the file name alone, such as RACEID.txt for SOKUDO/RACEID.txt, which no item may
        // contain twice.
        const std::string name = QString::fromUtf8(c.shown).section(QLatin1Char('/'), -1).toStdString();
        for (const std::string& item : items) {
            const size_t first = item.find(name);
            EXPECT_TRUE(first == std::string::npos || item.find(name, first + 1) == std::string::npos) << item;
            EXPECT_EQ(rwtest::ForeignWords(QByteArray::fromStdString(item)), QStringList()) << item;
        }
    }
}
