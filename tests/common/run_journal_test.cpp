// The run journal's record: a run killed at any moment is known afterwards,
// its files hold their old bytes or their new ones, and its leftovers go at
// the next start; a file system without hard links is said once.
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/keyed_output.h"
#include "common/skip.h"
#include "common/text_file.h"
#include "common/unfinished_runs.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

using namespace rw;
using rwtest::AppFolder;

namespace {

const QString kTask = QStringLiteral("⑥ 予想・結果");

// The run of the tests below: a file that stood before is replaced, a new
// one is made and appended to, the first is replaced again.
void run(const AppFolder& app, SkipLog* log = nullptr) {
    RunJournal journal(RunRecordPath(), kTask, log);
    ReplaceFile(app.file("KAIME\\A.dat"), "new A\r\n");
    QString key;
    WriteKeyed(key, QStringLiteral("D"), app.file("TEKICHU\\B.txt"), "head\r\n", "race 1\r\n");
    WriteKeyed(key, QStringLiteral("D"), app.file("TEKICHU\\B.txt"), {}, "race 2\r\n");
    ReplaceFile(app.file("KAIME\\A.dat"), "newer A\r\n");
}

void prepare(const AppFolder& app) {
    QDir().mkpath(app.file("KAIME"));
    QDir().mkpath(app.file("TEKICHU"));
    app.write("KAIME\\A.dat", "old A\r\n");
}

// Counts the file layer's writes of the run.
int writesOfTheRun() {
    AppFolder app;
    prepare(app);
    int writes = 0;
    SetAfterWriteHook([&](const QString&) { ++writes; });
    run(app);
    SetAfterWriteHook({});
    return writes;
}

}  // namespace

// The run killed after each of its writes (a child process ended at once,
// as a kill ends it): every file holds its old bytes or its new ones, the
// record names the run, and the start that follows clears the links and
// scratch files it left; a run that ends removes the record.
TEST(RunJournal, ARunKilledAtAnyMomentIsKnownAndItsLeftoversGo) {
    const int writes = writesOfTheRun();
    ASSERT_GT(writes, 4);
    for (int killedAfter = 1; killedAfter <= writes; ++killedAfter) {
        SCOPED_TRACE("killed after write " + std::to_string(killedAfter));
        AppFolder app;
        prepare(app);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int n = 0;
            SetAfterWriteHook([&](const QString&) {
                if (++n == killedAfter) _exit(9);
            });
            run(app);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const QByteArray a = app.read("KAIME\\A.dat");
        EXPECT_TRUE(a == "old A\r\n" || a == "new A\r\n" || a == "newer A\r\n") << a.toStdString();
        if (app.exists("TEKICHU\\B.txt")) {
            const QByteArray b = app.read("TEKICHU\\B.txt");
            EXPECT_TRUE(b == "head\r\nrace 1\r\n" || b == "head\r\nrace 1\r\nrace 2\r\n") << b.toStdString();
        }
        // Only the last write (the record going) ends the run.
        const bool ended = killedAfter == writes;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        EXPECT_EQ(UnfinishedRuns(RunRecordPath()), ended ? QStringList() : QStringList{kTask});

        // The next start: the leftovers go, the record keeps the run's name.
        EXPECT_EQ(ClearUnfinishedRuns(RunRecordPath()), ended ? QStringList() : QStringList{kTask});
        for (const auto& [name, bytes] : rwtest::filesUnder(app.path()))
            EXPECT_FALSE(name.endsWith(QLatin1String(".before")) || name.endsWith(QLatin1String(".new")))
                << name.toStdString();
        EXPECT_EQ(UnfinishedRuns(RunRecordPath()), ended ? QStringList() : QStringList{kTask});

        // Pressed again, the run ends as a clean one.
        run(app);
        EXPECT_EQ(rwtest::filesUnder(app.path()),
                  (std::map<QString, QByteArray>{{QStringLiteral("KAIME/A.dat"), "newer A\r\n"},
                                                 {QStringLiteral("TEKICHU/B.txt"), "head\r\nrace 1\r\nrace 2\r\n"}}));
    }
}

// Another run's record is kept until that run ends: a killed ⑥ is still
// known after a past-performance load that ended.
TEST(RunJournal, TheRecordKeepsOtherUnfinishedRuns) {
    AppFolder app;
    prepare(app);
    app.write(QString::fromUtf16(kRunJournalFile), ("run\t" + kTask + "\nfile\tKAIME/A.dat\n").toUtf8());
    app.write("KAIME\\A.dat.before", "old A\r\n");
    {
        RunJournal other(RunRecordPath(), QString::fromUtf8(kPastResultsTask), nullptr);
        EXPECT_FALSE(app.exists("KAIME\\A.dat.before"));
        EXPECT_EQ(UnfinishedRuns(RunRecordPath()), QStringList{kTask});  // the running one left out
        EXPECT_EQ(RunJournal::currentTask(), QString::fromUtf8(kPastResultsTask));
    }
    EXPECT_EQ(UnfinishedRuns(RunRecordPath()), QStringList{kTask});
    run(app);
    EXPECT_FALSE(app.exists(QString::fromUtf16(kRunJournalFile)));
}

// A stale link of a file that did not exist when the run started goes with
// the run; so does one the record never knew of.
TEST(RunJournal, AStaleBackupOfAFileNotThereAtTheStartGoes) {
    AppFolder app;
    prepare(app);
    app.write("TEKICHU\\B.txt.before", "from a run long gone\r\n");
    run(app);
    EXPECT_FALSE(app.exists("TEKICHU\\B.txt.before"));
}

// Without hard links the journal cannot keep a file's old bytes: the run
// goes on, writes its files, and says so in one line.
TEST(RunJournal, WithoutHardLinksItSaysSoOnce) {
    AppFolder app;
    prepare(app);
    app.write("TEKICHU\\B.txt", "old B\r\n");
    SetBackupLinkHook([](const QByteArray&, const QByteArray&) { return EPERM; });
    SkipLog log("prediction run");
    run(app, &log);
    SetBackupLinkHook({});
    ASSERT_EQ(log.skipped().size(), 1u);
    EXPECT_NE(log.causes().front().text.find("処理の前の内容を残せません"), std::string::npos);
    EXPECT_EQ(app.read("KAIME\\A.dat"), "newer A\r\n");
    EXPECT_EQ(rwtest::filesUnder(app.path()).size(), 2u);
}

// A file given back in a run holds what it held before the run and takes
// no more writes; one the run has not touched keeps what it holds.
TEST(RunJournal, AFileGivenBackKeepsWhatItHeldBeforeTheRun) {
    AppFolder app;
    prepare(app);
    app.write("TEKICHU\\B.txt", "old B\r\n");
    {
        RunJournal journal;
        ReplaceFile(app.file("KAIME\\A.dat"), "new A\r\n");
        EXPECT_TRUE(GiveBackRunStart(app.file("KAIME\\A.dat")));
        EXPECT_TRUE(GiveBackRunStart(app.file("TEKICHU\\B.txt")));
        EXPECT_EQ(app.read("KAIME\\A.dat"), "old A\r\n");
        EXPECT_THROW(ReplaceFile(app.file("KAIME\\A.dat"), "x"), FileFailure);
        EXPECT_THROW(appendLine(app.file("TEKICHU\\B.txt"), "x"), FileFailure);
    }
    EXPECT_EQ(app.read("TEKICHU\\B.txt"), "old B\r\n");
    EXPECT_FALSE(GiveBackRunStart(app.file("KAIME\\A.dat")));  // no run: nothing to give back
}

// A key kept (a race of its day skipped whole) writes no block: its file
// gets back what it held before the run, takes no more writes in the run,
// and the failure names it in the user's words; a file under another key is
// written as ever.
TEST(RunJournal, AKeptKeysFileIsGivenBackAndTakesNoMoreWrites) {
    AppFolder app;
    prepare(app);
    app.write("TEKICHU\\D1.txt", "old day 1\r\n");
    SkipLog log("press");
    {
        RunJournal journal(RunRecordPath(), kTask, &log);
        QString day1, day2;
        WriteKeyed(day1, QStringLiteral("D1"), app.file("TEKICHU\\D1.txt"), "head\r\n", "race 1\r\n");
        const KeptKeys keep({QStringLiteral("D1")});
        for (int race = 2; race <= 3; ++race)
            log.step("race " + std::to_string(race),
                     [&] { WriteKeyed(day1, QStringLiteral("D1"), app.file("TEKICHU\\D1.txt"), {}, "race\r\n"); });
        WriteKeyed(day2, QStringLiteral("D2"), app.file("TEKICHU\\D2.txt"), "head\r\n", "race 4\r\n");
        EXPECT_FALSE(IsKeptKey(QStringLiteral("D2")));
    }
    EXPECT_FALSE(IsKeptKey(QStringLiteral("D1")));
    EXPECT_EQ(app.read("TEKICHU\\D1.txt"), "old day 1\r\n");
    EXPECT_EQ(app.read("TEKICHU\\D2.txt"), "head\r\nrace 4\r\n");
    const std::vector<SkipLog::Cause> causes = log.causes();
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0].count, 2u);
    EXPECT_EQ(
        QString::fromStdString(causes[0].text),
        QString::fromUtf8("書き込めません（同じ日のレースの一つが出走馬ファイルを書けずに飛ばされたため、処理の前の"
                          "内容のままにしてあります）"));
    EXPECT_EQ(causes[0].items.front(), "race 2（TEKICHU/D1.txt）");
}
