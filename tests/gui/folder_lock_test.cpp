// One program per application folder, between real processes: a second
// program says so and touches nothing; the lock of a killed program is
// taken over.
#include "app/folder_lock.h"
#include "support/driver.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// What the folder holds: its files and its folders.
struct Folder {
    std::map<QString, QByteArray> files;
    QStringList folders;
    bool operator==(const Folder&) const = default;
};
Folder snapshot(const QString& dir) {
    return {rwtest::filesUnder(dir), QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)};
}

// This test program again, holding the folder's lock until it is killed.
class Holder {
public:
    explicit Holder(const QString& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RACEWEEK_HOLD_FOLDER_LOCK"), folder);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=-*")});
    }
    bool locked() {
        while (!process.readAllStandardOutput().contains("locked"))
            if (!process.waitForReadyRead(30000)) return false;
        return true;
    }
    void kill() {
        process.kill();  // SIGKILL: nothing of it runs any more
        process.waitForFinished();
    }
    ~Holder() {
        if (process.state() != QProcess::NotRunning) kill();
    }
    QProcess process;
};

}  // namespace

TEST(FolderLock, ASecondProgramSaysSoAndTouchesNothingAndAKilledOnesLockIsTakenOver) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    rwtest::writeFile(folder + QStringLiteral("O1RIALTIME.dat"), "flash odds of the running program\r\n");
    Holder holder(folder);
    ASSERT_TRUE(holder.locked());
    const Folder before = snapshot(dir.path());
    ASSERT_TRUE(before.files.count(QString::fromUtf16(rw::app::kFolderLockFile)));

    // The driver on the same folder: no start-up, no press.
    const rwtest::PressResult second = rwtest::runPress(dir.path(), {QStringLiteral("Command14")});
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_TRUE(second.err.contains(QString::fromUtf8("別の DEDERIDU1 が動いています"))) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains(QString::number(holder.process.processId()))) << second.err.toStdString();
    EXPECT_TRUE(second.out.isEmpty()) << second.out.toStdString();
    EXPECT_TRUE(snapshot(dir.path()) == before);

    // The holder is killed: its lock is left behind and taken over.
    holder.kill();
    EXPECT_TRUE(snapshot(dir.path()) == before);
    const rwtest::PressResult next = rwtest::runPress(dir.path(), {QStringLiteral("Command14")});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_TRUE(next.out.contains(QStringLiteral("Browser: "))) << next.out.toStdString();
    const Folder after = snapshot(dir.path());
    EXPECT_EQ(after.folders.size(), 19);
    EXPECT_FALSE(after.files.count(QStringLiteral("O1RIALTIME.dat")));              // the start-up ran
    EXPECT_FALSE(after.files.count(QString::fromUtf16(rw::app::kFolderLockFile)));  // and let the lock go
}

// In one process the lock is taken once; a folder without a lock can be
// taken, and is free again once let go.
TEST(FolderLock, TakenAndLetGo) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(rw::app::TakeFolderLock(folder));
    EXPECT_TRUE(QFile::exists(folder + QString::fromUtf16(rw::app::kFolderLockFile)));
    const rwtest::PressResult refused = rwtest::runPress(dir.path(), {});
    EXPECT_EQ(refused.exitCode, 3);
    rw::app::ReleaseFolderLock();
    EXPECT_FALSE(QFile::exists(folder + QString::fromUtf16(rw::app::kFolderLockFile)));
    EXPECT_EQ(rwtest::runPress(dir.path(), {}).exitCode, 0);
}

// The window program started on a folder another program holds says so on
// stderr and in its message box, which waits for OK, and touches no file,
// neither while the box waits nor when it is ended there.
TEST(FolderLock, TheWindowProgramOnAHeldFolderSaysSoAndTouchesNothing) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // The window program works in its own folder: a link to it there (a
    // copy on another disk).
    const QString program = folder + QStringLiteral("raceweek");
    const QString built = QStringLiteral(RACEWEEK_BIN_DIR "/raceweek");
    ASSERT_TRUE(::link(QFile::encodeName(built).constData(), QFile::encodeName(program).constData()) == 0 ||
                QFile::copy(built, program));
    rwtest::writeFile(folder + QStringLiteral("O1RIALTIME.dat"), "flash odds of the running program\r\n");
    Holder holder(folder);
    ASSERT_TRUE(holder.locked());
    const Folder before = snapshot(dir.path());

    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    window.setProcessEnvironment(env);
    window.setReadChannel(QProcess::StandardError);
    window.start(program, {});
    const QByteArray inUse = rw::app::FolderInUseText(folder).toUtf8();
    QByteArray err;
    while (!err.contains(inUse + '\n') && window.waitForReadyRead(30000)) err += window.readAllStandardError();
    const QString said = QString::fromUtf8(err);
    EXPECT_TRUE(said.contains(rw::app::FolderInUseText(folder))) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::number(holder.process.processId()))) << said.toStdString();
    // Its message box waits for OK: the program runs on, its start-up not
    // begun.
    EXPECT_EQ(window.state(), QProcess::Running);
    EXPECT_TRUE(snapshot(dir.path()) == before);
    window.kill();
    window.waitForFinished();
    EXPECT_TRUE(snapshot(dir.path()) == before);
}
