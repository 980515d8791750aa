/*
 * Tests ApplyCancellations and LoadCancellations against a scripted feed and a temporary app
 * folder. store() lays down the week's race and entry files with NEW equal to NEWd, a quoted horse
 * list and an empty run-file folder. day() scripts one date's 0B12 answer, and run() applies the
 * cancellations and keeps what the skip log recorded. Results are read back through tags(), so
 * "B9" is the record tagged B with data kind 9. The cases expect NEWd to take a cancelled record
 * in place, NEW to drop it, and each horse's run file to be rebuilt from NEW.
 */
#include "jvdata/cancellation.h"

#include "common/fixed_text.h"
#include "common/presses.h"
#include "common/run_journal.h"
#include "common/task_names.h"
#include "common/unfinished_runs.h"
#include "common/kestrav_path.h"
#include "support/recording_ui.h"
#include "common/shell.h"
#include "jvdata/records.h"
#include "jvdata/structure.h"
#include "support/record_builder.h"
#include "support/scripted_jvlink.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

#include <csignal>
#ifdef __linux__
#include <sys/resource.h>
#endif

using namespace rw;
using namespace rw::jv;
using rw::test::ReadStep;
using rwtest::RecordBuilder;

namespace {

// Registration numbers of the test horses, and also the names of their run files, which runs()
// reads.
const QByteArray H1 = "2019100001", H2 = "2019100002", H3 = "2019100003";
// The address the load writes its two texts to; see the load test's expected text log.
const QString kText1 = QStringLiteral("CHUSIRIALTIME.Text1");

struct Race {
    QByteArray date = "20241207";
    QByteArray course = "05";
    QByteArray race = "01";
    // Date, course, the fixed "0401", then race: A gives "20241207" + "05" + "0401" + "01" =
    // "2024120705040101", sixteen characters.
    QByteArray key16() const { return date + course + "0401" + race; }
};

// The tag goes into the race name so that tags() can tell records apart; the make date is fixed
// here.
QByteArray RA(const Race& x, char kind, QByteArray tag) {
    return RecordBuilder(Kind::RA, kind, ' ').set(head::MakeDate, "20241205").raceKey(x.key16()).set(ra::RaceName, tag);
}

// The make date can be varied, which the run-match test uses to give entries of one run different
// ages.
QByteArray SE(const Race& x, char kind, QByteArray horseNo, QByteArray reg, QByteArray tag,
              QByteArray make = "20241205") {
    return RecordBuilder(Kind::SE, kind, ' ')
        .set(head::MakeDate, make)
        .raceKey(x.key16())
        .set(se::HorseNumber, horseNo)
        .set(se::RegistrationNumber, reg)
        .set(se::HorseName, tag);
}

// Cuts a file into images of imageLength(k) bytes each; a trailing piece shorter than one image is
// dropped.
QList<QByteArray> split(const QByteArray& bytes, Kind k) {
    QList<QByteArray> out;
    const int len = imageLength(k);
    for (qsizetype i = 0; i + len <= bytes.size(); i += len) out.append(bytes.mid(i, len));
    return out;
}

// Tag and data kind of every record: "A2", "B9" …
QList<QByteArray> tags(const QByteArray& bytes, Kind k) {
    QList<QByteArray> out;
    const Field f = k == Kind::RA ? ra::RaceName : se::HorseName;
    // The name field trimmed on the right, then byte 2 of the image as the data kind: an SE tagged
    // "a1" of kind '2' gives "a12".
    for (const QByteArray& r : split(bytes, k)) out.append(trimmedRight(member(r, f.pos, f.width)) + r[2]);
    return out;
}

class Cancellation : public ::testing::Test {
protected:
    // The weekly store as structure processing leaves it: NEW equal to NEWd.
    void store(const QList<QByteArray>& races, const QList<QByteArray>& entries, const QList<QByteArray>& horses) {
        // Both race files get the same bytes, as do both entry files, so any difference afterwards
        // comes from the run.
        app.write(QStringLiteral("RATHISWEEKNNEW.dat"), races.join());
        app.write(QStringLiteral("RATHISWEEKNNEWd.dat"), races.join());
        app.write(QStringLiteral("SETHISWEEKNNEW.dat"), entries.join());
        app.write(QStringLiteral("SETHISWEEKNNEWd.dat"), entries.join());
        QByteArray list;
        // One quoted registration number per CRLF-ended line.
        for (const QByteArray& h : horses) list += "\"" + h + "\"\r\n";
        app.write(QStringLiteral("KETTONUMTHISWEEKN.dat"), list);
        QDir(app.path()).mkpath(QStringLiteral("UMAGOTOTHISWEEKN"));
    }
    void day(const QByteArray& date, const QList<QByteArray>& records) {
        std::deque<ReadStep> steps;
        for (const QByteArray& r : records) steps.push_back(ReadStep::rec(r));
        // Every scripted record is read first; the closing -203 ends that day's reads.
        steps.push_back(ReadStep::code(-203));
        // The script is keyed by the 0B12 spec and the date, so it answers only a request for that
        // day.
        jv.addRealtime(QStringLiteral("0B12"), QString::fromLatin1(date), steps);
    }
    bool run() {
        SkipLog log("cancellation");
        const bool ran = ApplyCancellations(ui, jv, log);
        // The skip entries are copied out while the log is still alive.
        skipped = log.skipped();
        return ran;
    }
    QList<QByteArray> file(const char* name, Kind k) { return tags(app.read(QLatin1String(name)), k); }
    QList<QByteArray> runs(const QByteArray& h) {
        return tags(app.read(QStringLiteral("UMAGOTOTHISWEEKN\\") + QLatin1String(h) + QStringLiteral(".dat")),
                    Kind::SE);
    }

    rwtest::AppFolder app;
    RecordingUi ui;
    rw::test::ScriptedJvLink jv;
    std::vector<std::string> skipped;
};

// A and B are two races of one day at course 05; C is the next day.
const Race A{"20241207", "05", "01"}, B{"20241207", "05", "02"}, C{"20241208", "05", "01"};

}  // namespace

TEST_F(Cancellation, ACancelledRaceAndItsRunsLeaveTheNewFilesAndTheRunFiles) {
    store({RA(A, '2', "A"), RA(B, '2', "B"), RA(C, '2', "C")},
          {SE(A, '2', "01", H1, "a1"), SE(A, '2', "02", H2, "a2"), SE(B, '2', "01", H3, "b1"),
           SE(B, '2', "02", H1, "b2"), SE(C, '2', "01", H2, "c1")},
          {H1, H2, H3});
    // Kind 7 records and a payoff record for C cancel nothing, so C stays in both files.
    day("20241208", {RA(C, '7', "C"), SE(C, '7', "01", H2, "c1"), RecordBuilder(Kind::HR, '1').raceKey(C.key16())});
    day("20241207", {RA(A, '7', "A"), RA(B, '9', "B"), SE(A, '7', "01", H1, "a1"), SE(B, '9', "01", H3, "b1"),
                     SE(B, '9', "02", H1, "b2")});
    EXPECT_TRUE(run());
    EXPECT_TRUE(skipped.empty());
    // The newer day is requested first, although it was scripted first here only by chance of
    // order; each day gets its own JVInit.
    EXPECT_EQ(jv.log.filter(QStringLiteral("JVRTOpen")),
              (QStringList{QStringLiteral("JVRTOpen(0B12,20241208)"), QStringLiteral("JVRTOpen(0B12,20241207)")}));
    EXPECT_EQ(jv.count(QStringLiteral("JVInit(DEDERIDU1/20190729)")), 2);

    EXPECT_EQ(file("RATHISWEEKNNEWd.dat", Kind::RA), (QList<QByteArray>{"A2", "B9", "C2"}));
    EXPECT_EQ(file("RATHISWEEKNNEW.dat", Kind::RA), (QList<QByteArray>{"A2", "C2"}));
    EXPECT_EQ(file("SETHISWEEKNNEWd.dat", Kind::SE), (QList<QByteArray>{"a12", "a22", "b19", "b29", "c12"}));
    // b1 and b2 become kind 9 in NEWd and leave NEW; the untouched entries keep their places.
    EXPECT_EQ(file("SETHISWEEKNNEW.dat", Kind::SE), (QList<QByteArray>{"a12", "a22", "c12"}));
    // H1 loses b2, H2 keeps a2 and c1, and H3's only run, b1, is gone, so its file is empty.
    EXPECT_EQ(runs(H1), QList<QByteArray>{"a12"});
    EXPECT_EQ(runs(H2), (QList<QByteArray>{"a22", "c12"}));
    EXPECT_EQ(runs(H3), QList<QByteArray>{});
    EXPECT_EQ(ui.eventTurns, 3) << "events once per entry of the rebuilt file";
}

TEST_F(Cancellation, ACancellationOfARaceNotInTheStoreChangesNothing) {
    store({RA(A, '2', "A")}, {SE(A, '2', "01", H1, "a1")}, {H1});
    const Race other{"20241207", "06", "01"};
    // The second entry names race A but a horse number A does not have, so it matches no stored
    // entry either.
    day("20241207", {RA(other, '9', "X"), SE(other, '9', "01", H1, "x1"), SE(A, '9', "02", H1, "a2")});
    const auto before = rwtest::filesUnder(app.path());
    run();
    auto after = rwtest::filesUnder(app.path());
    // Each term is 1 when its flash file now exists; both must have been written.
    EXPECT_EQ(after.erase(QStringLiteral("RARIALTIME.dat")) + after.erase(QStringLiteral("SERIALTIME.dat")), 2u);
    // store() left the run folder empty, so H1's run file is new after the rebuild, with the same
    // single run as before.
    after.erase(QStringLiteral("UMAGOTOTHISWEEKN/2019100001.dat"));
    EXPECT_EQ(after, before);
    EXPECT_EQ(runs(H1), QList<QByteArray>{"a12"});
}

TEST_F(Cancellation, OnlyTheFirstRecordOfARaceIsReplaced) {
    // A race with kinds "2" and "7": the cancellation takes the place of the
    // first; the second stays in both files. Two cancellations of the same
    // race replace the same record.
    store({RA(A, '2', "A"), RA(A, '7', "A"), RA(B, '2', "B")}, {}, {});
    day("20241207", {RA(A, '9', "X"), RA(A, '9', "Y")});
    run();
    // Both cancellations land on A's first record, so the later one, Y, is what remains there.
    EXPECT_EQ(file("RATHISWEEKNNEWd.dat", Kind::RA), (QList<QByteArray>{"Y9", "A7", "B2"}));
    EXPECT_EQ(file("RATHISWEEKNNEW.dat", Kind::RA), (QList<QByteArray>{"A7", "B2"}));
}

// No day is scripted, so the feed yields no records; NEW is still rebuilt from NEWd, dropping
// kinds 1 and 9 and the stale run.
TEST_F(Cancellation, NoKindOneOrNineInEitherNewFileAndWithoutFlashDataTheyAreRebuiltFromNewd) {
    app.write(QStringLiteral("UMAGOTOTHISWEEKN\\2019100001.dat"), SE(C, '2', "09", H1, "stale"));
    store({RA(A, '1', "A"), RA(B, '2', "B"), RA(C, '9', "C")},
          {SE(A, '1', "01", H1, "a1"), SE(B, '2', "01", H1, "b1"), SE(C, '9', "01", H1, "c1")}, {H1});
    // NEW's earlier content differs from NEWd on purpose, to show it is replaced rather than
    // patched.
    app.write(QStringLiteral("RATHISWEEKNNEW.dat"), RA(B, '2', "old") + RA(C, '2', "old"));
    app.write(QStringLiteral("SETHISWEEKNNEW.dat"), "");
    EXPECT_TRUE(run());
    // One read per race day found in NEWd: A and B share 20241207 and C is on 20241208.
    EXPECT_EQ(jv.count(QStringLiteral("JVRead")), 2) << "the feed has nothing for either day";
    EXPECT_EQ(file("RATHISWEEKNNEW.dat", Kind::RA), QList<QByteArray>{"B2"});
    EXPECT_EQ(file("SETHISWEEKNNEW.dat", Kind::SE), QList<QByteArray>{"b12"});
    EXPECT_EQ(file("RATHISWEEKNNEWd.dat", Kind::RA), (QList<QByteArray>{"A1", "B2", "C9"}));
    EXPECT_EQ(runs(H1), QList<QByteArray>{"b12"});
}

TEST_F(Cancellation, RunTwiceTheSameStore) {
    store({RA(A, '2', "A"), RA(B, '2', "B")}, {SE(A, '2', "01", H1, "a1"), SE(B, '2', "01", H2, "b1")}, {H1, H2});
    day("20241207", {RA(B, '9', "B"), SE(B, '9', "01", H2, "b1"), SE(A, '7', "01", H1, "a1")});
    run();
    const auto once = rwtest::filesUnder(app.path());
    run();
    auto twice = rwtest::filesUnder(app.path());
    // The flash files grow by the same bytes on each run, while the store and run files come out
    // identical; at() makes each file's presence after the first run a requirement.
    EXPECT_EQ(twice[QStringLiteral("RARIALTIME.dat")], once.at(QStringLiteral("RARIALTIME.dat")).repeated(2));
    EXPECT_EQ(twice[QStringLiteral("SERIALTIME.dat")], once.at(QStringLiteral("SERIALTIME.dat")).repeated(2));
    for (const char* f : {"RATHISWEEKNNEW.dat", "RATHISWEEKNNEWd.dat", "SETHISWEEKNNEW.dat", "SETHISWEEKNNEWd.dat",
                          "UMAGOTOTHISWEEKN/2019100001.dat", "UMAGOTOTHISWEEKN/2019100002.dat"})
        EXPECT_EQ(twice[QLatin1String(f)], once.at(QLatin1String(f))) << f;
}

// With RunMatch::First the cancellation pass leaves C7 and B7; FillHorseRunFiles with
// RunMatch::Last over the same store leaves A2 and C7.
TEST_F(Cancellation, RunFilesKeepTheFirstMatchWhereStructureProcessingKeepsTheLast) {
    // The same run at two courses (the course is no part of a run): a newer
    // delivery, an older one, and one as new as the first.
    const Race a{"20241207", "05", "11"}, b{"20241207", "06", "11"};
    const QList<QByteArray> entries = {SE(a, '2', "04", H1, "A", "20241207"), SE(a, '7', "04", H1, "B", "20241204"),
                                       SE(b, '7', "04", H1, "C", "20241207")};
    store({RA(a, '2', "a")}, entries, {H1});
    run();
    EXPECT_EQ(runs(H1), (QList<QByteArray>{"C7", "B7"}));
    SkipLog log("structure");
    FillHorseRunFiles(ui, log, RunMatch::Last);
    EXPECT_EQ(runs(H1), (QList<QByteArray>{"A2", "C7"}));
}

TEST_F(Cancellation, NothingIsDoneWhileTheStoreIsBeingRewritten) {
    store({RA(A, '2', "A")}, {SE(A, '2', "01", H1, "a1")}, {H1});
    day("20241207", {RA(A, '9', "A")});
    const auto before = rwtest::filesUnder(app.path());
    {
        RecordingUi structureUi;
        // While the guard for the structure press lives, the run returns false and the window is
        // told not to close.
        PressGuard structureRunning(structureUi, Press::Structure);
        EXPECT_FALSE(run());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(CancellationWindowMayClose());
        EXPECT_EQ(
            testing::internal::GetCapturedStderr(),
            "② 構造・中止処理（中止処理）: 他の処理が今週のファイルを書き換えているため、ウィンドウを閉じませんでした\n");
    }
    // Nothing reached the feed and no file changed; once the guard is gone both calls succeed.
    EXPECT_TRUE(jv.log.isEmpty());
    EXPECT_EQ(rwtest::filesUnder(app.path()), before);
    EXPECT_TRUE(CancellationWindowMayClose());
    EXPECT_TRUE(run());
}

TEST_F(Cancellation, TheLoadWritesItsTextsAroundTheProcessing) {
    store({}, {}, {});
    SkipLog log("cancellation");
    // An empty store has no race record, so the load makes no request and only writes its texts.
    LoadCancellations(ui, jv, log);
    EXPECT_EQ(
        ui.textLog,
        (QStringList{
            kText1 + QString::fromUtf8(": 中止処理中。。"),
            kText1 + QString::fromUtf8(
                         ": 中止処理終了コマンドボタンはソフトを完全に終了する時まではクリックしないで下さい。")}));
    EXPECT_TRUE(jv.log.isEmpty()) << "no race record, no request";
    // The run journal is gone afterwards, as it is for a run that ended.
    EXPECT_FALSE(app.exists(QString::fromUtf16(kRunJournalFile))) << "it ended";
}

TEST_F(Cancellation, AFailedRebuildLeavesTheOldFileAndEndsTheProcessing) {
#ifndef __linux__
    GTEST_SKIP() << "needs a file size limit";
#else
    QList<QByteArray> races, entries;
    // Six race records are 6 × 1272 = 7632 bytes, beyond the limit set below.
    for (const char* r : {"01", "02", "03", "04", "05", "06"}) races.append(RA(Race{"20241207", "05", r}, '2', r));
    entries = {SE(A, '2', "01", H1, "a1"), SE(B, '2', "01", H1, "b1")};
    store(races, entries, {H1});
    app.write(QStringLiteral("UMAGOTOTHISWEEKN\\2019100001.dat"), SE(A, '2', "01", H1, "before"));
    day("20241207", {RA(B, '9', "B"), SE(B, '9', "01", H1, "b1")});
    // The disk fills up: no file may grow beyond four race records, so the
    // flash records and the mark fit, the rebuilt race file does not.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process; both the limit and the handler are restored straight after the load.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 4 × 1272 = 5088 bytes: the flash RA record (1272) and SE record (555) fit, the 7632-byte
    // rebuilt race file does not.
    small.rlim_cur = 4 * 1272;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SkipLog log("cancellation");
    LoadCancellations(ui, jv, log);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(app.read(QStringLiteral("RATHISWEEKNNEW.dat")), races.join()) << "the old file, whole";
    // NEWd, already longer than the limit, still shows the cancellation in second place.
    EXPECT_EQ(file("RATHISWEEKNNEWd.dat", Kind::RA)[1], "B9");
    // The filter matches by substring, so NEW and NEWd alone give 2: no partly written file is
    // left beside them.
    EXPECT_EQ(QDir(app.path()).entryList(QDir::Files).filter(QStringLiteral("RATHISWEEKNNEW")).size(), 2)
        << "nothing left beside it";
    // The processing ended there: the entries and run files are untouched.
    EXPECT_EQ(app.read(QStringLiteral("SETHISWEEKNNEWd.dat")), entries.join());
    EXPECT_EQ(runs(H1), QList<QByteArray>{"before2"});
    ASSERT_EQ(log.skipped().size(), 1u);
    // rfind with position 0 returning 0 means the entry starts with that text.
    EXPECT_EQ(log.skipped()[0].rfind("今週のレースのレコードの作り直し", 0), 0u) << log.skipped()[0];
    // Ended with the rest not done: said as unfinished, at the next start
    // and at the next press that reads what it writes.
    EXPECT_EQ(UnfinishedRuns(RunRecordPath()), QStringList{QString::fromUtf8(kCancellationTask)});
    EXPECT_EQ(ui.textLog.last(),
              kText1 + QString::fromUtf8(
                           ": 中止処理終了コマンドボタンはソフトを完全に終了する時まではクリックしないで下さい。"));
#endif
}
