// The typical Monday week after the road, hostile to its files: a press
// killed at a random moment and pressed again ends as a clean run; ⑥ on a
// disk that fills skips, whole and named, each race whose runner file it
// cannot write.
#include "common/file_ops.h"
#include "common/run_journal.h"
#include "common/skip.h"
#include "common/task_names.h"
#include "common/unfinished_runs.h"
#include "prediction/runner_record.h"
#include "sample/generator.h"
#include "support/road_week.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

using namespace rw;
using rwtest::RoadWeek;

namespace {

std::unique_ptr<RoadWeek> road() { return rwtest::PressedRoadWeek(sample::Scale::Typical, sample::Scenario::Monday); }

// The week's files; the log of skipped statements tells of the presses, not
// the week.
std::map<QString, QByteArray> weekFiles(const RoadWeek& w) {
    std::map<QString, QByteArray> files = rwtest::filesUnder(w.path());
    files.erase(QString::fromUtf16(kSkipLogFile));
    return files;
}

// The driver started on `dir` and killed (SIGKILL) once `when` holds (it
// is asked every few milliseconds); false when it ended before.
bool pressAndKill(const QString& dir, const QStringList& presses, const std::function<bool()>& when) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RACEWEEK_BIN_DIR "/raceweek-press"),
            QStringList{QStringLiteral("--app-dir"), dir} + presses);
    if (!p.waitForStarted()) return false;
    while (!when())
        if (p.waitForFinished(3)) return false;
    p.kill();
    p.waitForFinished();
    return true;
}

bool pressAndKill(const QString& dir, const QStringList& presses, int ms) {
    QElapsedTimer t;
    t.start();
    return pressAndKill(dir, presses, [&] { return t.elapsed() >= ms; });
}

// A race's bet-import file name: date, racecourse, race number.
QString betImportName(const QByteArray& id) {
    static const QStringList courses = {QStringLiteral("札幌"), QStringLiteral("函館"), QStringLiteral("福島"),
                                        QStringLiteral("新潟"), QStringLiteral("東京"), QStringLiteral("中山"),
                                        QStringLiteral("中京"), QStringLiteral("京都"), QStringLiteral("阪神"),
                                        QStringLiteral("小倉")};
    const QString race = QString::fromLatin1(id);
    return race.mid(2, 6) + courses.value(race.mid(8, 2).toInt() - 1) + race.mid(10, 2) + "R.csv";
}

// The runner, score, sort and bet-import files of a race (a DayKey may
// begin with a RaceID: the folders tell them apart).
bool ofRace(const QString& name, const QByteArray& id) {
    const QString folder = name.section(QLatin1Char('/'), 0, 0), file = name.section(QLatin1Char('/'), 1);
    if (folder == QLatin1String("RACE") || folder == QLatin1String("KAIME"))
        return file.startsWith(QString::fromLatin1(id));
    return file == betImportName(id);
}

void expectSameFiles(const std::map<QString, QByteArray>& got, const std::map<QString, QByteArray>& want) {
    for (const auto& [name, bytes] : want) {
        const auto g = got.find(name);
        if (g == got.end()) {
            ADD_FAILURE() << "missing: " << name.toStdString();
        } else if (g->second != bytes) {
            ADD_FAILURE() << "differs: " << name.toStdString();
        }
    }
    for (const auto& [name, bytes] : got)
        if (!want.count(name)) ADD_FAILURE() << "left over: " << name.toStdString();
}

}  // namespace

TEST(CrashAndRerun, AKilledPressPressedAgainEndsAsACleanRun) {
    const struct Step {
        const char* name;
        QStringList presses;
        const char* journalled;  // the task a killed run is said as, if any
    } steps[] = {
        {"②", {QStringLiteral("Command4")}, nullptr},
        {"⑤", {QStringLiteral("Command6"), QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command1")}, nullptr},
        {"⑥", {QStringLiteral("Command8")}, kPredictionTask},
        {"過去予想成績", {QStringLiteral("Command11")}, kPastResultsTask},
        {"万馬券リスト", {QStringLiteral("Command15")}, kHitListTask},
    };
    QRandomGenerator random(QRandomGenerator::global()->generate());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const auto clean = road();
        QElapsedTimer timer;
        timer.start();
        const rwtest::PressResult cleanRun = clean->press(step.presses);
        const int took = int(timer.elapsed());
        ASSERT_EQ(cleanRun.exitCode, 0) << cleanRun.err.toStdString();
        const std::map<QString, QByteArray> want = weekFiles(*clean);
        for (int kill = 0; kill < 3; ++kill) {
            const auto w = road();
            const int ms = 150 + int(random.bounded(std::max(1, took - 150)));
            SCOPED_TRACE("killed after " + std::to_string(ms) + " ms of " + std::to_string(took));
            const bool killed = pressAndKill(w->path(), step.presses, ms);
            const rwtest::PressResult again = w->press(step.presses);
            ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
            expectSameFiles(weekFiles(*w), want);
            if (step.journalled && !killed) {
                EXPECT_FALSE(again.out.contains(QStringLiteral("MsgBox: ") +
                                                UnfinishedRunText(QString::fromUtf8(step.journalled))));
            }
        }
    }
}

// After a ⑥ killed on its way the next start says so, before anything else
// is pressed.
TEST(CrashAndRerun, TheStartAfterAKilledPredictionRunSaysSo) {
    const auto w = road();
    // Killed once the run has noted a hundred files it replaces.
    const QString record = w->file(QString::fromUtf16(kRunJournalFile));
    ASSERT_TRUE(pressAndKill(w->path(), {QStringLiteral("Command8")},
                             [&] { return rwtest::readFile(record).count("\nfile\t") >= 100; }));
    const rwtest::PressResult start = w->press({QStringLiteral("Command11")});
    ASSERT_EQ(start.exitCode, 0) << start.err.toStdString();
    const QString said = QStringLiteral("MsgBox: ") + UnfinishedRunText(QString::fromUtf8(kPredictionTask));
    EXPECT_EQ(start.out.count(said), 2) << start.out.toStdString();  // at the start and at the button
    for (const auto& [name, bytes] : rwtest::filesUnder(w->path()))
        EXPECT_FALSE(name.endsWith(QLatin1String(".before")) || name.endsWith(QLatin1String(".new")))
            << name.toStdString();
    const rwtest::PressResult sixth = w->press({QStringLiteral("Command8")});
    ASSERT_EQ(sixth.exitCode, 0);
    EXPECT_EQ(sixth.out.count(said), 1);  // the start; the run then ends
    const rwtest::PressResult after = w->press({QStringLiteral("Command11")});
    EXPECT_FALSE(after.out.contains(said));
}

// ②, ④ and ⑤ killed at several moments of their run: the next start says
// which press did not finish and to press it again, and so does the next
// press that reads what it writes; pressed again to its end, it is said no
// more.
TEST(CrashAndRerun, AKilledPressIsSaidAtTheStartAndAtTheNextPressThatReadsWhatItWrites) {
    const QString expanded = QStringLiteral("Command6");
    const struct Step {
        const char* task;
        QStringList presses;
        QStringList next;  // a press that reads what it writes
    } steps[] = {
        {kStructureTask, {QStringLiteral("Command4")}, {expanded, QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command1")}},
        {kPreviousDayFixTask,
         {expanded, QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command3")},
         {expanded, QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command1")}},
        {kComputeTask, {expanded, QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command1")}, {QStringLiteral("Command8")}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.task);
        const QString said = QStringLiteral("MsgBox: ") + UnfinishedRunText(QString::fromUtf8(step.task));
        const QByteArray noted = "run\t" + QByteArray(step.task) + '\n';
        // How long the record names the press on a run that is not killed.
        auto notes = [&](const QString& record) { return rwtest::readFile(record).contains(noted); };
        qint64 stands = 0;
        {
            const auto w = road();
            QElapsedTimer seen;
            pressAndKill(w->path(), step.presses, [&] {
                if (notes(w->file(QString::fromUtf16(kRunJournalFile)))) {
                    if (!seen.isValid()) seen.start();
                    stands = seen.elapsed();
                }
                return false;
            });
        }
        int killed = 0;
        // Killed as soon as the record names the press, then a third and
        // two thirds of its run later.
        for (const qint64 after : {qint64(0), stands / 3, stands * 2 / 3}) {
            SCOPED_TRACE("killed " + std::to_string(after) + " ms after it noted itself, of " + std::to_string(stands));
            const auto w = road();
            const QString record = w->file(QString::fromUtf16(kRunJournalFile));
            QElapsedTimer since;
            if (!pressAndKill(w->path(), step.presses, [&] {
                    if (!since.isValid() && notes(record)) since.start();
                    return since.isValid() && since.elapsed() >= after;
                }))
                continue;  // it ended first
            // Killed after the press took itself off the record, on the
            // program's way out: the press had ended.
            if (!notes(record)) continue;
            ++killed;
            const rwtest::PressResult next = w->press(step.next);
            ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
            EXPECT_EQ(next.out.count(said), 2)
                << next.out.toStdString() << next.err.toStdString();  // at the start and at the press
            const rwtest::PressResult again = w->press(step.presses);
            ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
            EXPECT_FALSE(QFile::exists(record));
            EXPECT_FALSE(w->press(step.next).out.contains(said));
        }
        EXPECT_GE(killed, 1);
        std::printf("%s: killed %d of 3 times, noted for %lld ms\n", step.task, killed, static_cast<long long>(stands));
    }
}

// The disk fills in ⑥ so that runner files of more than 12 horses cannot
// be written, and the biggest race has no runner file yet (as on a new
// week): every race whose runner file cannot be written is skipped whole,
// its files keep what they held, no file is emptied or holds anything but
// what it held or what a run with room writes (a day's files, which a
// skipped race shares, hold what they held), and one line of the log names
// the races.
TEST(CrashAndRerun, ARaceWhoseRunnerFileCannotBeWrittenIsSkippedWhole) {
    const auto w = road();
    const qint64 limit = qint64(prediction::kRunnerRecordLength) * 12 + 100;
    QList<QByteArray> big;
    QByteArray biggest;
    qint64 biggestSize = 0;
    for (const QByteArray& id : w->listed()) {
        const qint64 size = QFileInfo(w->file("RACE/" + QString::fromLatin1(id) + ".dat")).size();
        if (size > limit && !big.contains(id)) big.append(id);
        if (size > biggestSize) biggestSize = size, biggest = id;
    }
    ASSERT_GE(big.size(), 2);
    QFile::remove(w->file("RACE/" + QString::fromLatin1(biggest) + ".dat"));
    // Last run's files differ from what this run writes.
    rwtest::MarkSixsFilesAsEarlier(w->path());
    const std::map<QString, QByteArray> before = weekFiles(*w);
    // What a run with room writes.
    QTemporaryDir cleanDir;
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), w->path() + QStringLiteral("/."), cleanDir.path()});
    ASSERT_TRUE(cp.waitForFinished(600000) && cp.exitCode() == 0);
    ASSERT_EQ(rwtest::runPress(cleanDir.path(), {QStringLiteral("Command8")}).exitCode, 0);
    std::map<QString, QByteArray> clean = rwtest::filesUnder(cleanDir.path());

    const rwtest::PressResult r = w->press({QStringLiteral("Command8")}, limit);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const std::map<QString, QByteArray> after = weekFiles(*w);
    for (const auto& [name, bytes] : before) {
        const auto a = after.find(name);
        ASSERT_TRUE(a != after.end()) << "gone: " << name.toStdString();
        if (!bytes.isEmpty()) {
            EXPECT_FALSE(a->second.isEmpty()) << "emptied: " << name.toStdString();
        }
        const auto c = clean.find(name);
        EXPECT_TRUE(a->second == bytes || (c != clean.end() && a->second == c->second))
            << "neither old nor new: " << name.toStdString();
        // A skipped race's own files hold what they held.
        for (const QByteArray& id : big) {
            if (ofRace(name, id)) {
                EXPECT_TRUE(a->second == bytes) << "changed: " << name.toStdString();
            }
        }
    }
    EXPECT_FALSE(after.count("RACE/" + QString::fromLatin1(biggest) + ".dat"));
    const QByteArray log = rwtest::filesUnder(w->path())[QString::fromUtf16(kSkipLogFile)];
    int lines = 0;
    for (const QByteArray& line : log.split('\n'))
        if (line.contains(QString::fromUtf8("出走馬ファイルを書けないため").toUtf8())) {
            ++lines;
            EXPECT_TRUE(line.startsWith(QByteArray::number(big.size()) + '\t')) << line.toStdString();
            EXPECT_TRUE(line.contains(QString::fromUtf8("書き込めません").toUtf8())) << line.toStdString();
        }
    EXPECT_EQ(lines, 1) << log.toStdString();
}
