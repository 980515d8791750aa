/*
 * Drives RunPreviousDayFix against a scratch application folder. Tests write a horse list,
 * per-horse run files, race records and payoff records built by RecordBuilder. They press the fix
 * through a RecordingUi, then read back the files, window texts, progress and captured stderr.
 * Each press reuses the fixture's one ExpandedState and RecordingUi. A failure is expected as a
 * false return, with its reason on stderr and in the skip log, and the window shows a stop text
 * and one message.
 */
#include "common/control_names.h"
#include "common/presses.h"
#include "common/run_journal.h"
#include "common/task_names.h"
#include "common/unfinished_runs.h"
#include "common/fixed_text.h"
#include "support/recording_ui.h"
#include "jvdata/store_files.h"
#include "jvdata/structure.h"
#include "model/previous_day_fix.h"
#include "support/record_builder.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace rw;
using namespace rw::model;
using rw::jv::Kind;
using rwtest::RecordBuilder;
namespace se = rw::jv::se;
namespace ra = rw::jv::ra;

namespace {

// The end message expected in the first text box after a fix that runs to its end.
const QString kDone = QString::fromUtf8("前日固定終了");

// Builds one run record whose before-change jockey and weight default to all zeros, which never
// replace the current ones. The time difference 0123 lets a test see it cleared to 0000.
QByteArray entry(const QByteArray& reg, const QByteArray& body, const QByteArray& jockeyBefore = "00000",
                 const QByteArray& weightBefore = "000") {
    return RecordBuilder(Kind::SE)
        .set(se::RegistrationNumber, reg)
        .set(se::BodyWeight, body)
        .set(se::JockeyCode, "01111")
        .set(se::JockeyShortName, rwtest::sj("騎手甲"))
        .set(se::JockeyCodeBefore, jockeyBefore)
        .set(se::JockeyShortNameBefore, rwtest::sj("騎手乙"))
        .set(se::WeightCarried, "560")
        .set(se::WeightCarriedBefore, weightBefore)
        .set(se::TimeDifference, "0123");
}
// Builds a race record whose second argument is its data kind. Weather and going codes 3, 4 and 2
// make a rewrite to 111 visible.
QByteArray race(const QByteArray& key16, char kind) {
    return RecordBuilder(Kind::RA, kind, '3')
        .raceKey(key16)
        .set(ra::WeatherCode, "3")
        .set(ra::TurfGoingCode, "4")
        .set(ra::DirtGoingCode, "2");
}
// A payoff record carries only the race key; a race with no payoff record is left as it was in
// results mode.
QByteArray payoff(const QByteArray& key16) { return RecordBuilder(Kind::HR).raceKey(key16); }

class PreviousDayFix : public ::testing::Test {
protected:
    // The per-horse run folder must exist before runs() writes into it.
    void SetUp() override { QDir().mkpath(app.file(QStringLiteral("UMAGOTOTHISWEEKN"))); }
    void list(const QByteArray& values) { app.write(QString::fromUtf16(jv::kHorseListFile), values); }
    void runs(const QByteArray& reg, const QByteArray& images) {
        app.write(QStringLiteral("UMAGOTOTHISWEEKN\\") + QString::fromLatin1(reg) + QStringLiteral(".dat"), images);
    }
    QByteArray runFile(const QByteArray& reg) {
        return app.read(QStringLiteral("UMAGOTOTHISWEEKN\\") + QString::fromLatin1(reg) + QStringLiteral(".dat"));
    }
    static QByteArray item(const QByteArray& rec, Field f) { return rec.mid(f.offset(), f.width); }
    bool press() { return RunPreviousDayFix(ui, state); }

    rwtest::AppFolder app;
    RecordingUi ui;
    ExpandedState state;
};

// A horse with one run counts as a first start, a horse with several has only its last record
// changed, and an empty run file stays empty.
TEST_F(PreviousDayFix, AFirstStartGets440AndTheLatestRunOfOthersThePreviousWeightAsStored) {
    list("\"2019100001\",\"2019100002\",\"2019100003\"\r\n");
    runs("2019100001", entry("2019100001", "512"));
    runs("2019100002", entry("2019100002", " 48") + entry("2019100002", "999") + entry("2019100002", "502"));
    runs("2019100003", "");
    ASSERT_TRUE(press());
    const QByteArray first = runFile("2019100001");
    EXPECT_EQ(item(first, se::BodyWeight), "440");
    EXPECT_EQ(item(first, se::TimeDifference), "0000");
    const QByteArray three = runFile("2019100002");
    // Records are 555 bytes; the third takes 999 from the second exactly as stored, not the
    // earlier " 48".
    EXPECT_EQ(item(three.mid(2 * 555), se::BodyWeight), "999");
    EXPECT_EQ(item(three.mid(2 * 555), se::TimeDifference), "0000");
    EXPECT_EQ(three.left(2 * 555), entry("2019100002", " 48") + entry("2019100002", "999"));
    EXPECT_EQ(runFile("2019100003").size(), 0);
    EXPECT_EQ(ui.text(ctl::ExpandedText1), kDone);
}

TEST_F(PreviousDayFix, JockeyAndWeightBeforeAChangeReplaceOnlyWhenNotZero) {
    struct Case {
        QByteArray jockeyBefore, weightBefore, jockey, shortName, weight;
    } cases[] = {
        {"00000", "000", "01111", rwtest::sj("騎手甲"), "560"}, {"     ", "   ", "01111", rwtest::sj("騎手甲"), "560"},
        {"0 0 0", " 0 ", "01111", rwtest::sj("騎手甲"), "560"}, {"01234", "540", "01234", rwtest::sj("騎手乙"), "540"},
        {"0 1  ", " 5 ", "0 1  ", rwtest::sj("騎手乙"), " 5 "},  // blanks ignored: 1 and 5
    };
    // The list has no line end; one horse is enough, and each case rewrites its run file before
    // pressing again.
    list("\"2019100001\"");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jockeyBefore.constData());
        runs("2019100001", entry("2019100001", "480", c.jockeyBefore, c.weightBefore));
        ASSERT_TRUE(press());
        const QByteArray rec = runFile("2019100001");
        EXPECT_EQ(item(rec, se::JockeyCode), c.jockey);
        // The short-name field is 8 bytes, so the expected name is padded with blanks to that
        // width.
        EXPECT_EQ(item(rec, se::JockeyShortName), c.shortName.leftJustified(8, ' '));
        EXPECT_EQ(item(rec, se::WeightCarried), c.weight);
    }
}

TEST_F(PreviousDayFix, OnlyDataKind7LastSwitchesToResultsMode) {
    const QByteArray a = "2024120705040101", b = "2024120705040102", c = "2024120806050101";
    list("");
    app.write(QString::fromUtf16(jv::kHrWeekFile), payoff(b) + payoff(a) + payoff(b));
    app.write(QString::fromUtf16(jv::kRaceListFile), "\"old\"\r\n");
    // Data kinds 2, 2, 7, 2: the last is 2, so the 7 before it switches nothing, and neither the
    // race file nor the race list changes.
    const QByteArray before = race(a, '2') + race(b, '2') + race(c, '7') + race(b, '2');
    app.write(QString::fromUtf16(jv::kRaNewFile), before);
    ASSERT_TRUE(press());
    EXPECT_EQ(app.read(QString::fromUtf16(jv::kRaNewFile)), before);  // last kind "2": normal mode
    EXPECT_EQ(app.read(QString::fromUtf16(jv::kRaceListFile)), "\"old\"\r\n");
    EXPECT_EQ(ui.progress.value(ctl::ExpandedProgressBar1).first, 100);

    // Now the last record is kind 7. Each race record whose key has a payoff, whatever its own
    // kind, gets weather and going codes 111. Race records are 1272 bytes.
    app.write(QString::fromUtf16(jv::kRaNewFile), race(a, '2') + race(b, '2') + race(c, '7') + race(b, '7'));
    ASSERT_TRUE(press());
    const QByteArray after = app.read(QString::fromUtf16(jv::kRaNewFile));
    for (int i : {0, 1, 3}) {  // races a and b, both data kinds of b
        const QByteArray r = after.mid(i * 1272, 1272);
        EXPECT_EQ(item(r, ra::WeatherCode) + item(r, ra::TurfGoingCode) + item(r, ra::DirtGoingCode), "111") << i;
    }
    EXPECT_EQ(after.mid(2 * 1272, 1272), race(c, '7'));  // no payoff: as it was
    // The race list follows the payoff file's order, b, a, b, with one line per payoff record and
    // the duplicate kept.
    EXPECT_EQ(app.read(QString::fromUtf16(jv::kRaceListFile)),
              "\"202412070502\"\r\n\"202412070501\"\r\n\"202412070502\"\r\n");
    // A second press leaves everything as the first did.
    const auto once = rwtest::filesUnder(app.path());
    ASSERT_TRUE(press());
    EXPECT_EQ(rwtest::filesUnder(app.path()), once);
}

TEST_F(PreviousDayFix, AnEmptyRaceFileIsNormalMode) {
    list("");
    ASSERT_TRUE(press());
    // With no race records the fix stays in normal mode and writes no race list.
    EXPECT_FALSE(app.exists(QString::fromUtf16(jv::kRaceListFile)));
    EXPECT_EQ(app.read(QString::fromUtf16(jv::kRaNewFile)), "");  // a missing race file is created empty
    EXPECT_EQ(ui.text(ctl::ExpandedText1), kDone);
}

TEST_F(PreviousDayFix, ARaceOrPayoffFileThatCannotBeReadStopsTheFixNamingIt) {
    for (const char16_t* name : {jv::kRaNewFile, jv::kHrWeekFile}) {
        const QString file = QString::fromUtf16(name);
        SCOPED_TRACE(file.toStdString());
        list("");
        if (file != QString::fromUtf16(jv::kRaNewFile))
            app.write(QString::fromUtf16(jv::kRaNewFile), race("2024120705040101", '7'));  // results mode
        ASSERT_TRUE(QDir().mkpath(app.file(file)));  // a folder where the file should be
        testing::internal::CaptureStderr();
        EXPECT_FALSE(press());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(file.toStdString()), std::string::npos) << err;
        EXPECT_NE(err.find("通常のファイルではありません"), std::string::npos) << err;
        // Removing the folder lets the next iteration start without it.
        QDir(app.file(file)).removeRecursively();
    }
}

TEST_F(PreviousDayFix, AValueThatIsNotTenDigitsIsSkippedAndTheOthersFixed) {
    // A list value that is not ten digits is reported on stderr and passed over; the valid horse
    // after it is still fixed to 440.
    list("\"../../etc\",\"2019100001\"");
    runs("2019100001", entry("2019100001", "512"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(press());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("../../etc"), std::string::npos);
    EXPECT_EQ(item(runFile("2019100001"), se::BodyWeight), "440");
    EXPECT_EQ(ui.text(ctl::ExpandedText1), kDone);
}

TEST_F(PreviousDayFix, AFailureEndsTheFixBeforeItsMessage) {
    list("\"2019100001\",\"2019100002\"");
    // The first listed horse's run file is a folder, so the fix stops there: the second horse
    // keeps 512 instead of getting 440.
    QDir().mkpath(app.file(QStringLiteral("UMAGOTOTHISWEEKN\\2019100001.dat")));  // not a readable file
    runs("2019100002", entry("2019100002", "512"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(press());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("④ 前日固定: 前日固定を中止しました: "), std::string::npos);
    EXPECT_EQ(item(runFile("2019100002"), se::BodyWeight), "512");
    // Not its end message: the box says the fix stopped, the report why.
    EXPECT_EQ(ui.text(ctl::ExpandedText1), QStringLiteral("前日固定を中止しました。"));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains(QStringLiteral("前日固定を中止しました: "))) << ui.messages[0].toStdString();
    EXPECT_TRUE(ui.messages[0].contains(QStringLiteral("できなかった処理が 1 件あります")))
        << ui.messages[0].toStdString();
    // The skip log keeps a line tagged with the fix's name.
    EXPECT_NE(app.read(QStringLiteral("SKIPLOG.txt")).indexOf(QString::fromUtf8("] ④ 前日固定: ").toUtf8()), -1);
    // Stopped with the rest of the fix not done: said as unfinished.
    EXPECT_EQ(UnfinishedRuns(RunRecordPath()), QStringList{QString::fromUtf8(kPreviousDayFixTask)});
}

// ④ before ②: no horse list yet. The window says so, as it says every
// failure, and tells what comes first.
TEST_F(PreviousDayFix, AMissingHorseListEndsTheFixAndTheBoxSaysWhatComesFirst) {
    testing::internal::CaptureStderr();
    // Without the horse list the fix fails at once. The missing file's name goes to stderr and the
    // skip log, and the box tells which step must run first.
    EXPECT_FALSE(press());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("KETTONUMTHISWEEKN.dat"), std::string::npos);
    EXPECT_EQ(ui.text(ctl::ExpandedText1),
              QStringLiteral("前日固定を中止しました。先に②　構造・中止処理を行って下さい。"));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_NE(app.read(QStringLiteral("SKIPLOG.txt")).indexOf("KETTONUMTHISWEEKN.dat"), -1);
    // Nothing of the week was changed: no unfinished run to say.
    EXPECT_FALSE(app.exists(QString::fromUtf16(kRunJournalFile)));
}

TEST_F(PreviousDayFix, APressWhileTheStoreIsRewrittenDoesNothing) {
    list("\"2019100001\"");
    runs("2019100001", entry("2019100001", "512"));
    RecordingUi structureUi;
    PressGuard running(structureUi, Press::Structure);  // ② in its event turns
    testing::internal::CaptureStderr();
    // While the guard lives, the press returns false before touching any file, so the run record
    // keeps 512.
    EXPECT_FALSE(press());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("④ 前日固定: ④は他の処理の実行中のため受け付けませんでした"),
              std::string::npos);
    EXPECT_EQ(ui.texts.value(QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Text1")),
              QStringLiteral("④は他の処理の実行中のため受け付けませんでした。終わってから押し直して下さい。"));
    EXPECT_EQ(item(runFile("2019100001"), se::BodyWeight), "512");
}

TEST_F(PreviousDayFix, PayoffsBeyondTheSystemsTableAreListedWhole) {
    list("");
    QByteArray hr;
    // Writes 20001 copies of one payoff; each one, duplicates included, must give a race id in the
    // state and a line in the race list.
    for (int i = 0; i < 20001; ++i) hr += payoff("2024120705040101");
    app.write(QString::fromUtf16(jv::kHrWeekFile), hr);
    // A kind-7 race record puts the fix in results mode, so the payoffs are listed.
    app.write(QString::fromUtf16(jv::kRaNewFile), race("2024120705040101", '7'));
    ASSERT_TRUE(press());
    EXPECT_EQ(state.FixRaceIds.size(), 20001);
    EXPECT_EQ(app.read(QString::fromUtf16(jv::kRaceListFile)).count('\n'), 20001);
}

}  // namespace
