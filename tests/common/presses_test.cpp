// The presses' table and its guard: a press that shares files with a running
// one is refused in its own box and on stderr, any other runs; a running
// press is in the run record until it ends, never said unfinished meanwhile,
// not even when a journalled run starts and ends inside it; a press killed
// on its way is said at the presses that read what it writes.
#include "common/control_names.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/presses.h"
#include "common/run_journal.h"
#include "common/skip.h"
#include "common/task_names.h"
#include "common/unfinished_runs.h"
#include "jvdata/odds_tables.h"
#include "prediction/flash_results.h"
#include "reference/reference_buttons.h"
#include "support/recording_ui.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace rw;
using rwtest::AppFolder;

namespace {

QString task(Press p) { return QString::fromUtf8(EntryOf(p).task); }

QString refusal(const char* button) {
    return QString::fromUtf8(button) +
           QString::fromUtf8("は他の処理の実行中のため受け付けませんでした。終わってから押し直して下さい。");
}

QString record(const AppFolder& app) { return QString::fromUtf8(app.read(QString::fromUtf16(kRunJournalFile))); }

}  // namespace

TEST(Presses, APressThatSharesFilesWithARunningOneIsRefusedAndAnyOtherRuns) {
    const struct Case {
        Press running, pressed;
        bool refused;
        const char* box;
        const char* line;
    } cases[] = {
        // ① would empty the week files ② reads.
        {Press::Structure, Press::WeekDownload, true, "KESF1THISWEEKNZ.Text1", "①"},
        {Press::Structure, Press::Structure, true, "KESF1THISWEEKNZ.Text4", "②"},
        // ⑥ reads what ⑤ writes; 万馬券リスト and ⑤ share nothing.
        {Press::Compute, Press::Prediction, true, "KESF1THISWEEKNZ.Text5", "⑥"},
        {Press::Compute, Press::HitList, false, "KESF1THISWEEKNZ.Text6", nullptr},
        {Press::HitList, Press::Compute, false, "KESTRAVEXPDTHISWEEKNZ.Text3", nullptr},
        // The odds tables read the week's odds.
        {Press::WeekOdds, Press::OddsTables, true, "KESF1THISWEEKNZ.Text2", "「オッズ処理」"},
        {Press::Prediction, Press::OddsTables, false, "KESF1THISWEEKNZ.Text2", nullptr},
        {Press::Prediction, Press::PastResults, true, "KESF1THISWEEKNZ.Text6", "「過去予想成績」"},
        {Press::FlashResults, Press::Cancellation, true, "KESF1THISWEEKNZ.Text4", "②"},
        // Ⅲ fetches and reads only the win odds of O1RIALTIME.dat; Ⅱ writes
        // the other flash odds, which Ⅳ reads.
        {Press::FlashOddsTables, Press::FlashResults, false, "KESP2RIALTIME.Text1", nullptr},
        {Press::FlashResults, Press::FlashOdds, false, "KESP2RIALTIME.Text1", nullptr},
        {Press::FlashOdds, Press::FlashOddsTables, true, "KESF1THISWEEKNZ.Text3", "Ⅳ"},
        // The two week's odds downloads share the odds window's JV-Link.
        {Press::WeekOdds, Press::WeekTrifectaOdds, true, "KESFOTHISWEEKNZ.Text1", "「今週の3連単」"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(task(c.running).toStdString() + " / " + task(c.pressed).toStdString());
        AppFolder app;
        RecordingUi ui;
        PressGuard running(ui, c.running);
        ASSERT_TRUE(running.acquired());
        EXPECT_EQ(SharesFiles(c.running, c.pressed), c.refused);
        EXPECT_EQ(SharesFiles(c.pressed, c.running), c.refused);
        RecordingUi pressedUi;
        testing::internal::CaptureStderr();
        {
            PressGuard pressed(pressedUi, c.pressed);
            EXPECT_EQ(pressed.acquired(), !c.refused);
            EXPECT_EQ(PressRunning(c.pressed), !c.refused || c.pressed == c.running);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.refused) {
            EXPECT_EQ(pressedUi.textLog, QStringList{QLatin1String(c.box) + QStringLiteral(": ") + refusal(c.line)});
            EXPECT_EQ(QString::fromStdString(err), task(c.pressed) + QStringLiteral(": ") + refusal(c.line) + '\n');
            EXPECT_TRUE(RefusePress(pressedUi, c.pressed));
        } else {
            EXPECT_TRUE(pressedUi.textLog.isEmpty());
            EXPECT_EQ(err, "");
            EXPECT_FALSE(RefusePress(pressedUi, c.pressed));
        }
        EXPECT_TRUE(PressRunning(c.running));
    }
    EXPECT_FALSE(AnyPressRunning());
}

TEST(Presses, EveryPressSharesFilesWithItselfAndTheTableIsInItsOrder) {
    int n = 0;
    for (const PressEntry* e = PressesBegin(); e != PressesEnd(); ++e, ++n) {
        EXPECT_EQ(int(e->press), n);
        EXPECT_NE(e->writes, 0u) << e->task;
        EXPECT_TRUE(SharesFiles(e->press, e->press)) << e->task;
        EXPECT_EQ(EntryOfTask(QString::fromUtf8(e->task)), e);
        EXPECT_NE(e->box, nullptr);
    }
    EXPECT_EQ(n, 14);
    EXPECT_EQ(EntryOfTask(u"予想・結果（レースの表示）"), nullptr);  // a viewer stays free
}

// The refusal goes on into the running press's end message when it was
// said in the same box.
TEST(Presses, TheRunningPressesEndMessageNamesWhatWasRefusedInItsBox) {
    AppFolder app;
    RecordingUi ui;
    {
        PressGuard hits(ui, Press::HitList);
        PressGuard past(ui, Press::PastResults);  // shares nothing: it runs
        ASSERT_TRUE(past.acquired());
        PressGuard again(ui, Press::HitList);
        EXPECT_FALSE(again.acquired());
        past.sayEnded(ui, QStringLiteral("過去の予想成績終了"));
        hits.sayEnded(ui, QStringLiteral("過去の的中リスト終了"));
    }
    EXPECT_EQ(ui.text(ctl::MenuText6),
              QString::fromUtf8("過去の的中リスト終了（実行中に押された「万馬券リスト」は受け付けませんでした）"));
    EXPECT_TRUE(ui.textLog.contains(
        QStringLiteral("KESF1THISWEEKNZ.Text6: ") +
        QString::fromUtf8("過去の予想成績終了（実行中に押された「万馬券リスト」は受け付けませんでした）")))
        << ui.textLog.join(QLatin1Char('\n')).toStdString();
}

// A press notes itself in the record while it runs; a journalled run that
// starts and ends inside it (万馬券リスト during ⑤), and a press inside that
// run, neither report it unfinished nor take its note away, and the journal
// goes on noting its files.
TEST(Presses, ARunningPressStaysInTheRecordThroughAJournalledRunAndIsNeverSaidUnfinished) {
    AppFolder app;
    QDir().mkpath(app.file("TEKICHU"));
    app.write("TEKICHU\\ATARILIST.txt", "old\r\n");
    RecordingUi ui;
    {
        PressGuard compute(ui, Press::Compute);
        EXPECT_EQ(record(app), QStringLiteral("run\t") + task(Press::Compute) + '\n');
        EXPECT_TRUE(UnfinishedRuns(RunRecordPath()).isEmpty());
        {
            PressGuard hits(ui, Press::HitList);
            RunJournal journal(RunRecordPath(), task(Press::HitList), nullptr);
            EXPECT_TRUE(UnfinishedRuns(RunRecordPath()).isEmpty());
            ReplaceFile(app.file("TEKICHU\\ATARILIST.txt"), "new\r\n");
            {
                PressGuard odds(ui, Press::WeekOdds);  // inside the journal's event turns
                ASSERT_TRUE(odds.acquired());
                EXPECT_EQ(record(app), QStringLiteral("run\t") + task(Press::Compute) + QStringLiteral("\nrun\t") +
                                           task(Press::HitList) + QStringLiteral("\nrun\t") + task(Press::WeekOdds) +
                                           QStringLiteral("\nfile\tTEKICHU/ATARILIST.txt\n"));
            }
            // Still noting into the record, which the press above replaced.
            app.write("TEKICHU\\HIT.txt", "old\r\n");
            ReplaceFile(app.file("TEKICHU\\HIT.txt"), "new\r\n");
            EXPECT_TRUE(record(app).endsWith(QStringLiteral("file\tTEKICHU/ATARILIST.txt\nfile\tTEKICHU/HIT.txt\n")))
                << record(app).toStdString();
            EXPECT_TRUE(UnfinishedRuns(RunRecordPath()).isEmpty());
            EXPECT_TRUE(ClearUnfinishedRuns(RunRecordPath()).isEmpty());
        }
        EXPECT_EQ(record(app), QStringLiteral("run\t") + task(Press::Compute) + '\n');
        EXPECT_TRUE(UnfinishedRuns(RunRecordPath()).isEmpty());
        EXPECT_FALSE(app.exists("TEKICHU\\ATARILIST.txt.before"));
    }
    EXPECT_FALSE(app.exists(QString::fromUtf16(kRunJournalFile)));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A press inside a journalled run's event turn is no part of that run: its
// writes are neither backed up nor noted nor given back by the run's
// journal, and a journalled press inside keeps a journal of its own that
// leaves the outer run's backups and notes alone.
TEST(Presses, APressInsideAJournalledRunKeepsItsFilesOutOfThatRun) {
    AppFolder app;
    QDir().mkpath(app.file("TEKICHU"));
    QDir().mkpath(app.file("SOKUDO"));
    for (const char* f : {"TEKICHU\\RACEIDYMDLKN.txt", "TEKICHU\\ATARILIST.txt", "O2THISWEEKN.dat"})
        app.write(f, "old");
    RecordingUi ui;
    {
        PressGuard past(ui, Press::PastResults);
        RunJournal journal(RunRecordPath(), task(Press::PastResults), nullptr);
        ReplaceFile(app.file("TEKICHU\\RACEIDYMDLKN.txt"), "new");
        {
            PressGuard odds(ui, Press::WeekOdds);
            EXPECT_FALSE(RunJournal::active());
            ReplaceFile(app.file("O2THISWEEKN.dat"), "new");
            EXPECT_FALSE(GiveBackRunStart(app.file("O2THISWEEKN.dat")));
        }
        {
            PressGuard hits(ui, Press::HitList);
            RunJournal own(RunRecordPath(), task(Press::HitList), nullptr);
            ReplaceFile(app.file("TEKICHU\\ATARILIST.txt"), "new");
            EXPECT_TRUE(GiveBackRunStart(app.file("TEKICHU\\ATARILIST.txt")));
            EXPECT_TRUE(record(app).contains(QStringLiteral("file\tTEKICHU/RACEIDYMDLKN.txt\n")));
        }
        EXPECT_TRUE(RunJournal::active());
        EXPECT_FALSE(app.exists("O2THISWEEKN.dat.before"));
        EXPECT_FALSE(app.exists("TEKICHU\\ATARILIST.txt.before"));
        EXPECT_EQ(record(app), QStringLiteral("run\t") + task(Press::PastResults) +
                                   QStringLiteral("\nfile\tTEKICHU/RACEIDYMDLKN.txt\n"));
        // A failure of the outer run gives back its own file, not theirs.
        EXPECT_TRUE(GiveBackRunStart(app.file("TEKICHU\\RACEIDYMDLKN.txt")));
        ReplaceFile(app.file("SOKUDO\\RACEID.txt"), "new");  // noted again after them
        EXPECT_TRUE(record(app).endsWith(QStringLiteral("file\tSOKUDO/RACEID.txt\n"))) << record(app).toStdString();
    }
    EXPECT_EQ(app.read("TEKICHU\\RACEIDYMDLKN.txt"), "old");
    EXPECT_EQ(app.read("O2THISWEEKN.dat"), "new");
    EXPECT_EQ(app.read("TEKICHU\\ATARILIST.txt"), "old");  // given back by its own journal
    EXPECT_FALSE(app.exists(QString::fromUtf16(kRunJournalFile)));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A press whose start fails (a box of an unfinished run that throws) is
// neither left running nor noted: a later press runs.
TEST(Presses, APressWhoseStartFailsIsNotLeftRunning) {
    AppFolder app;
    const QByteArray killed = ("run\t" + task(Press::Structure) + "\n").toUtf8();
    app.write(QString::fromUtf16(kRunJournalFile), killed);
    RecordingUi ui;
    ui.onMessage = [](const QString&) { throw std::runtime_error("the box failed"); };
    EXPECT_THROW(PressGuard(ui, Press::Compute), std::runtime_error);
    EXPECT_FALSE(AnyPressRunning());
    EXPECT_EQ(app.read(QString::fromUtf16(kRunJournalFile)), killed);
    RecordingUi later;
    PressGuard again(later, Press::Compute);
    EXPECT_TRUE(again.acquired());
    EXPECT_EQ(later.messages, QStringList{UnfinishedRunText(task(Press::Structure))});
}

// A press stopped by a failure before its work was done stays in the record
// and is said at the next press that reads what it writes, a journalled
// one too (its journal took it off on the way out); a press that went to
// its end leaves it.
TEST(Presses, APressStoppedByAFailureIsSaidUnfinished) {
    AppFolder app;
    RecordingUi ui;
    {
        PressGuard fix(ui, Press::PreviousDayFix);
        fix.stoppedEarly();
    }
    for (const Press p : {Press::Structure, Press::Prediction}) {
        try {
            PressGuard pressed(ui, p);
            RunJournal journal(RunRecordPath(), task(p), nullptr);
            throw std::runtime_error("stopped");
        } catch (const std::runtime_error&) {}
    }
    EXPECT_FALSE(AnyPressRunning());
    const QStringList unfinished{task(Press::PreviousDayFix), task(Press::Structure), task(Press::Prediction)};
    EXPECT_EQ(UnfinishedRuns(RunRecordPath()), unfinished);
    RecordingUi compute;
    { PressGuard pressed(compute, Press::Compute); }
    EXPECT_EQ(compute.messages, (QStringList{UnfinishedRunText(unfinished[0]), UnfinishedRunText(unfinished[1])}));
    { PressGuard fix(ui, Press::PreviousDayFix); }
    EXPECT_EQ(UnfinishedRuns(RunRecordPath()), unfinished.mid(1));
}

// The presses whose window's load does the work give their guard the log
// of that load: a run record that cannot be written is said in the press's
// report, in a box and in SKIPLOG.txt, as the other presses say it.
TEST(Presses, APressWhoseWindowDoesTheWorkSaysARecordNotKept) {
    using Show = std::function<void(SkipLog&)>;
    const struct {
        const char* name;
        std::function<void(UiPort&, const Show&)> press;
    } cases[] = {
        {"オッズ処理", [](UiPort& ui, const Show& show) { jv::RunOddsProcessing(ui, 0, show); }},
        {"Ⅳ", [](UiPort& ui, const Show& show) { jv::RunOddsProcessing(ui, 1, show); }},
        {"Ⅲ", &prediction::RunFlashResults},
        {"過去予想成績", &reference::PastResultsButton},
        {"万馬券リスト", &reference::HitListButton},
    };
    const QString notKept = QString::fromUtf8(kRunRecordNotKept).left(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolder app;
        QDir().mkpath(app.file(QString::fromUtf16(kRunJournalFile)));  // cannot be replaced
        RecordingUi ui;
        bool loaded = false;
        testing::internal::CaptureStderr();
        c.press(ui, [&](SkipLog&) { loaded = true; });
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(loaded);
        EXPECT_FALSE(ui.messages.filter(notKept).isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QString::fromUtf8(app.read(QString::fromUtf16(kSkipLogFile))).contains(notKept));
    }
}

// ② killed on its way: ⑤ and ⑥, which read what it writes, say so; 万馬券リスト
// does not; ② itself runs again and, ended, takes its record off.
TEST(Presses, AnUnfinishedPressIsSaidAtThePressesThatReadWhatItWrites) {
    AppFolder app;
    app.write(QString::fromUtf16(kRunJournalFile), ("run\t" + task(Press::Structure) + "\n").toUtf8());
    const QString said = UnfinishedRunText(task(Press::Structure));
    for (const Press p : {Press::Compute, Press::Prediction, Press::PreviousDayFix, Press::FlashOdds, Press::HitList,
                          Press::WeekDownload, Press::Structure}) {
        SCOPED_TRACE(task(p).toStdString());
        RecordingUi ui;
        { PressGuard pressed(ui, p); }
        const bool reads = p != Press::HitList && p != Press::WeekDownload && p != Press::Structure;
        EXPECT_EQ(ui.messages, reads ? QStringList{said} : QStringList());
    }
    EXPECT_FALSE(app.exists(QString::fromUtf16(kRunJournalFile)));
    RecordingUi after;
    { PressGuard sixth(after, Press::Prediction); }
    EXPECT_TRUE(after.messages.isEmpty());
}

// A failure's remedy and an unfinished run's box tell the same press to be
// pressed again, from the table, by its button as the user knows it.
TEST(Presses, TheRemedyAndTheUnfinishedRunSayTheSamePressAgain) {
    const struct {
        Press press;
        const char* again;
    } cases[] = {
        {Press::Structure, "② をもう一度押して下さい"},
        {Press::Cancellation, "中止処理を選んで ② をもう一度押して下さい"},
        {Press::OddsTables, "「オッズ処理」をもう一度押して下さい"},
        {Press::Prediction, "⑥ をもう一度押して下さい"},
    };
    for (const auto& c : cases) EXPECT_EQ(PressAgainText(EntryOf(c.press)), QString::fromUtf8(c.again));
    const StepFailure failure("failed", "読めません");
    for (const PressEntry* e = PressesBegin(); e != PressesEnd(); ++e) {
        const QString again = PressAgainText(*e);
        const QString remedy = QString::fromStdString(RemedyText(e->task, failure));
        EXPECT_EQ(remedy, QString::fromUtf8("その原因を取り除いてから、") + again);
        const QString unfinished = UnfinishedRunText(QString::fromUtf8(e->task));
        EXPECT_TRUE(unfinished.endsWith(again + QString::fromUtf8("。"))) << unfinished.toStdString();
        EXPECT_FALSE(unfinished.contains(QString::fromUtf8("ください")));
    }
}

// ⑥'s button hands its guard to the window's run, once: a second run in the
// run's event turns is refused.
TEST(Presses, SixsButtonHandsItsGuardToTheRunOnce) {
    AppFolder app;
    RecordingUi ui;
    PressGuard button(ui, Press::Prediction);
    button.handOver();
    {
        PressGuard run(ui, Press::Prediction, nullptr, PressGuard::TakeOver::Yes);
        EXPECT_TRUE(run.acquired());
        PressGuard second(ui, Press::Prediction, nullptr, PressGuard::TakeOver::Yes);
        EXPECT_FALSE(second.acquired());
    }
    EXPECT_TRUE(PressRunning(Press::Prediction));  // the button's press goes on
    EXPECT_EQ(record(app), QStringLiteral("run\t") + task(Press::Prediction) + '\n');
}
