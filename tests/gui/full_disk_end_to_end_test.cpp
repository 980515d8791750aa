// ⑥ on a disk that is really full: the typical Monday week after the road,
// pressed again on a small disk of its own (a tmpfs in a private mount
// namespace), all files sharing the room, so that the disk fills part-way.
// No file is emptied or left with anything but its old or its new content,
// each race whose runner file could not be written is named in one line of
// the log, and a day file and its hit table end alike. The same on the
// week before its first ⑥: no file is left that was not there (an empty
// one least of all), and the log says a file was put back only where it
// was.
#include "common/errors.h"
#include "common/skip.h"
#include "common/system_text.h"
#include "common/text_file.h"
#include "common/unfinished_runs.h"
#include "prediction/code_table.h"
#include "sample/generator.h"
#include "support/driver.h"
#include "support/road_week.h"
#include "support/test_support.h"
#include "support/user_words.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace rw;
using Files = std::map<QString, QByteArray>;

namespace {

// The week's files; the log tells of the presses.
Files weekFiles(const QString& dir) {
    Files files = rwtest::filesUnder(dir);
    files.erase(QString::fromUtf16(kSkipLogFile));
    return files;
}

qint64 folderBytes(const QString& dir) {
    qint64 n = 0;
    for (QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        n += it.nextFileInfo().size();
    return n;
}

// The room a file takes on a tmpfs: whole pages.
qint64 pages(qint64 bytes) { return (bytes + 4095) / 4096 * 4096; }

void copyFolder(const QString& from, const QString& to) {
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), from + QStringLiteral("/."), to});
    ASSERT_TRUE(cp.waitForFinished(600000) && cp.exitCode() == 0) << cp.readAllStandardError().toStdString();
}

// ⑥ pressed by the driver on a copy of `from` on a disk of its own with
// `room` bytes free after the copy; the folder as the press left it is
// copied to `to`. `why()` says so when this machine cannot make such a disk
// (no user namespaces, and not root). Presses on disks of their own run at
// once.
class SmallDiskPress {
public:
    SmallDiskPress(const QString& from, qint64 room, const QString& to)
        : from_(from), to_(to), sizeKb_(folderBytes(from) / 1024), roomKb_(room / 1024) {
        start();
    }

    // Waits for the press: empty when it ran, else why it could not.
    QString finish() {
        for (;;) {
            process_.waitForFinished(600000);
            if (!read(QStringLiteral("rc")).isEmpty()) return {};
            tried_ += QStringLiteral("unshare ") + ways()[way_].join(QLatin1Char(' ')) + QStringLiteral(": ") +
                      QString::fromLocal8Bit(process_.readAllStandardError()).trimmed() + QLatin1Char('\n');
            if (++way_ == ways().size())
                return QStringLiteral("no tmpfs of our own can be mounted here (user namespaces or root needed):\n") +
                       tried_;
            start();
        }
    }
    rwtest::PressResult press() const {
        return {read(QStringLiteral("rc")).trimmed().toInt(), QString::fromUtf8(read(QStringLiteral("out"))),
                QString::fromUtf8(read(QStringLiteral("err")))};
    }

private:
    // A user namespace of our own, where we are root; as root, a mount
    // namespace alone.
    static const QList<QStringList>& ways() {
        static const QList<QStringList> w = {
            {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount")},
            {QStringLiteral("--mount")}};
        return w;
    }
    QByteArray read(const QString& name) const { return rwtest::readFile(results_.path() + QLatin1Char('/') + name); }
    void start() {
        // $1 the folder, $2 its copy, $3 the mount point, $4 the size of
        // the folder in KB, $5 the room in KB, $6 the driver, $7 the
        // driver's output.
        static const QString script = QStringLiteral(
            "set -e\n"
            "mount -t tmpfs -o size=$(($4 * 2 + 65536))k tmpfs \"$3\"\n"
            "cp -a \"$1/.\" \"$3/\"\n"
            "used=$(df -k --output=used \"$3\" | tail -n 1)\n"
            "mount -o remount,size=$((used + $5))k \"$3\"\n"
            "set +e\n"
            "QT_QPA_PLATFORM=offscreen \"$6\" --app-dir \"$3\" Command8 > \"$7/out\" 2> \"$7/err\"\n"
            "echo $? > \"$7/rc\"\n"
            "cp -a \"$3/.\" \"$2/\"\n");
        process_.start(
            QStringLiteral("unshare"),
            ways()[way_] + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), from_,
                                       to_, mountPoint_.path(), QString::number(sizeKb_), QString::number(roomKb_),
                                       QStringLiteral(RACEWEEK_BIN_DIR "/raceweek-press"), results_.path()});
    }

    QString from_, to_;
    qint64 sizeKb_, roomKb_;
    QTemporaryDir mountPoint_, results_;
    QProcess process_;
    qsizetype way_ = 0;
    QString tried_;
};

bool endsWith(const QString& name, const char* ending) { return name.endsWith(QLatin1String(ending)); }

// Every race whose runner file could not be written (a runner file the
// press left as before where a clean run renews it) is named in one line of
// the log, which says why and what to do in the user's words, as the user
// knows the race, and on stderr; the blocks ⑥ wrote hold no function name
// of the code, no English.
void expectTheLogNamesEverySkippedRace(const Files& before, const Files& after, const Files& clean,
                                       const QString& afterDir, const QString& err) {
    // A runner file the run with room renews, left by this press as it was
    // (absent where it was absent).
    QList<QByteArray> skipped;
    for (const auto& [name, bytes] : clean) {
        const auto b = before.find(name), a = after.find(name);
        const bool renewed = b == before.end() || b->second != bytes;
        const bool asBefore = b == before.end() ? a == after.end() : a != after.end() && a->second == b->second;
        if (name.startsWith(QLatin1String("RACE/")) && renewed && asBefore) skipped.append(name.mid(5, 12).toLatin1());
    }
    const QByteArray log = rwtest::readFile(afterDir + QLatin1Char('/') + QString::fromUtf16(kSkipLogFile));
    EXPECT_TRUE(log.contains(QString::fromUtf8("ディスクの空き容量が足りません").toUtf8())) << log.toStdString();
    QByteArray sixs;
    bool inSix = false;
    for (const QByteArray& l : log.split('\n')) {
        if (l.startsWith('[')) inSix = l.contains("] " + QByteArray(kPredictionTask) + ": ");
        if (inSix) sixs += l + '\n';
    }
    EXPECT_FALSE(sixs.isEmpty()) << log.toStdString();
    EXPECT_EQ(rwtest::ForeignWords(sixs), QStringList()) << log.toStdString();
    QList<QByteArray> raceLines;
    for (const QByteArray& line : log.split('\n'))
        if (line.contains(QString::fromUtf8("出走馬ファイルを書けないため").toUtf8())) raceLines.append(line);
    if (skipped.isEmpty()) {
        EXPECT_TRUE(raceLines.isEmpty()) << log.toStdString();
        return;
    }
    ASSERT_EQ(raceLines.size(), 1) << log.toStdString();
    const QByteArray& line = raceLines.front();
    EXPECT_TRUE(line.startsWith(QByteArray::number(skipped.size()) + '\t')) << line.toStdString();
    prediction::CodeTable codes;
    prediction::FillCodeTable(codes, readValues(afterDir + QStringLiteral("/JRACODE/CodeTable.csv")));
    for (const QByteArray& id : skipped) {
        const QString item =
            prediction::RaceText(codes, id) + QStringLiteral("（RACE/") + QLatin1String(id) + QStringLiteral(".dat）");
        EXPECT_TRUE(QString::fromUtf8(line).contains(item)) << item.toStdString() << "\n" << line.toStdString();
        EXPECT_TRUE(err.contains(item)) << item.toStdString() << "\n" << err.toStdString();
    }
    const QRegularExpression named(QStringLiteral("（RACE/(\\d{12})\\.dat）"));
    qsizetype shown = 0;
    for (auto m = named.globalMatch(QString::fromUtf8(line)); m.hasNext(); ++shown)
        EXPECT_TRUE(skipped.contains(m.next().captured(1).toLatin1())) << line.toStdString();
    EXPECT_EQ(shown, skipped.size()) << line.toStdString();
    EXPECT_FALSE(line.contains(QString::fromUtf8("（ほか").toUtf8())) << line.toStdString();
    EXPECT_TRUE(line.contains(QString::fromUtf8("ディスクに空きを作ってから、⑥ をもう一度押してください").toUtf8()))
        << line.toStdString();
}

// The typical Monday week after ① to ⑤ (the road without its ⑥), in a
// folder of its own.
std::unique_ptr<QTemporaryDir> weekBeforeItsFirstSix() {
    auto dir = std::make_unique<QTemporaryDir>();
    rw::sample::generate({rw::sample::Scale::Typical, rw::sample::Scenario::Monday, 1}, dir->path());
    QStringList presses = rwtest::RoadPresses();
    EXPECT_EQ(presses.takeLast(), QStringLiteral("Command8"));
    const rwtest::PressResult road = rwtest::runPress(dir->path(), presses);
    EXPECT_EQ(road.exitCode, 0) << road.err.toStdString();
    return dir;
}

// Whether a line of the log names the file (a path relative to the
// folder) as a whole name.
bool names(const QString& line, const QString& name) {
    const auto nameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'/' || c == u'.'; };
    for (qsizetype at = line.indexOf(name); at >= 0; at = line.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !nameChar(line[at - 1])) && (end == line.size() || !nameChar(line[end]))) return true;
    }
    return false;
}

}  // namespace

TEST(FullDisk, APredictionRunThatFillsTheDiskLeavesEachFileOldOrNewAndNamesEverySkippedRace) {
    const auto w = rwtest::PressedRoadWeek(sample::Scale::Typical, sample::Scenario::Monday);
    // Last run's files differ from this run's, as they would after a new
    // download: each file ⑥ writes starts with a line of its own.
    rwtest::MarkSixsFilesAsEarlier(w->path());
    const Files before = weekFiles(w->path());

    // The run on a disk with room enough: what each file holds after it.
    QTemporaryDir cleanDir;
    ASSERT_NO_FATAL_FAILURE(copyFolder(w->path(), cleanDir.path()));
    const rwtest::PressResult cleanRun = rwtest::runPress(cleanDir.path(), {QStringLiteral("Command8")});
    ASSERT_EQ(cleanRun.exitCode, 0) << cleanRun.err.toStdString();
    const Files clean = weekFiles(cleanDir.path());
    qint64 runnerRoom = 0, otherRoom = 0;
    for (const auto& [name, bytes] : clean) {
        const auto b = before.find(name);
        if (b != before.end() && b->second == bytes) continue;
        (name.startsWith(QLatin1String("RACE/")) ? runnerRoom : otherRoom) += pages(bytes.size());
    }
    ASSERT_GT(runnerRoom, 0);
    ASSERT_GT(otherRoom, 0);

    // The disk fills while the runner files are written (races skipped
    // whole, a few small runner files still written after a big one could
    // not be), or while the races' own files are written; at several
    // moments of each, as what fills it last differs.
    struct Case {
        std::string name;
        qint64 room;
    };
    std::vector<Case> cases;
    for (const int permille : {250, 500})
        cases.push_back({"runner files, " + std::to_string(permille) + " ‰", runnerRoom * permille / 1000});
    for (const int permille : {200, 400, 600})
        cases.push_back({"races' files, " + std::to_string(permille) + " ‰", runnerRoom + otherRoom * permille / 1000});
    std::vector<std::unique_ptr<QTemporaryDir>> afterDirs;
    std::vector<std::unique_ptr<SmallDiskPress>> presses;
    for (const Case& c : cases) {
        afterDirs.push_back(std::make_unique<QTemporaryDir>());
        presses.push_back(std::make_unique<SmallDiskPress>(w->path(), c.room, afterDirs.back()->path()));
    }
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        if (const QString why = presses[k]->finish(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        const rwtest::PressResult press = presses[k]->press();
        ASSERT_EQ(press.exitCode, 0) << press.err.toStdString();
        const QString afterDir = afterDirs[k]->path();
        const Files after = weekFiles(afterDir);

        // Each file holds what it held, or what a run with room writes.
        int old = 0, renewed = 0;
        for (const auto& [name, bytes] : before) {
            const auto a = after.find(name);
            ASSERT_TRUE(a != after.end()) << "gone: " << name.toStdString();
            if (!bytes.isEmpty()) {
                EXPECT_FALSE(a->second.isEmpty()) << "emptied: " << name.toStdString();
            }
            const auto n = clean.find(name);
            const bool asBefore = a->second == bytes, asNew = n != clean.end() && a->second == n->second;
            EXPECT_TRUE(asBefore || asNew) << "neither old nor new: " << name.toStdString();
            if (n != clean.end() && n->second != bytes) (asBefore ? old : renewed)++;
        }
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(before.count(name) || clean.count(name)) << "left over: " << name.toStdString();
        // The disk filled part-way.
        EXPECT_GT(old, 0);
        EXPECT_GT(renewed, 0);

        // A day file and its hit table (and the two rate files of a day)
        // end alike: both old or both new.
        for (const auto& [name, bytes] : before) {
            if (!name.startsWith(QLatin1String("TEKICHU/"))) continue;
            for (const auto& [first, second] :
                 {std::pair{"lupRCM.txt", "tekichu.txt"}, std::pair{"lupRCMPC.txt", "tekichuPC.txt"},
                  std::pair{"kaiteki.txt", "kaitekiPC.txt"}}) {
                if (!endsWith(name, first) ||
                    (QLatin1String(first) == QLatin1String("lupRCM.txt") && endsWith(name, "lupRCMPC.txt")))
                    continue;
                const QString partner = name.chopped(int(qstrlen(first))) + QLatin1String(second);
                ASSERT_TRUE(before.count(partner)) << partner.toStdString();
                EXPECT_EQ(after.at(name) == bytes, after.at(partner) == before.at(partner))
                    << name.toStdString() << " and " << partner.toStdString();
            }
        }

        expectTheLogNamesEverySkippedRace(before, after, clean, afterDir, press.err);
    }
}

// The week's first ⑥ on a full disk, the disk filling at several moments
// of the run: every file ⑥ would make and could not is absent, none left
// empty; every other file holds what it held or what a run with room
// writes; and where the log says a file was put back as before the run, or
// kept as the run found it, it was.
TEST(FullDisk, TheWeeksFirstPredictionRunLeavesNoFileItCouldNotWriteAndSaysPutBackOnlyWhereItIs) {
    const std::unique_ptr<QTemporaryDir> week = weekBeforeItsFirstSix();
    ASSERT_FALSE(HasFailure());
    const Files before = weekFiles(week->path());

    QTemporaryDir cleanDir;
    ASSERT_NO_FATAL_FAILURE(copyFolder(week->path(), cleanDir.path()));
    const rwtest::PressResult cleanRun = rwtest::runPress(cleanDir.path(), {QStringLiteral("Command8")});
    ASSERT_EQ(cleanRun.exitCode, 0) << cleanRun.err.toStdString();
    const Files clean = weekFiles(cleanDir.path());
    qint64 written = 0;
    for (const auto& [name, bytes] : clean) {
        const auto b = before.find(name);
        if (b == before.end() || b->second != bytes) written += pages(bytes.size());
    }
    ASSERT_GT(written, 0);

    // The room of each press, as a share of what the clean run writes.
    const std::vector<int> permilles = {100, 250, 400, 550, 700, 850};
    std::vector<std::unique_ptr<QTemporaryDir>> afterDirs;
    std::vector<std::unique_ptr<SmallDiskPress>> presses;
    for (const int permille : permilles) {
        afterDirs.push_back(std::make_unique<QTemporaryDir>());
        presses.push_back(
            std::make_unique<SmallDiskPress>(week->path(), written * permille / 1000, afterDirs.back()->path()));
    }
    const QString putBack = ErrorText(kRefusedAfterFailure), keptAsFound = ErrorText(kKeptForSkippedRace);
    for (size_t k = 0; k < permilles.size(); ++k) {
        SCOPED_TRACE(std::to_string(permilles[k]) + " ‰ of what the run writes");
        if (const QString why = presses[k]->finish(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        const rwtest::PressResult press = presses[k]->press();
        ASSERT_EQ(press.exitCode, 0) << press.err.toStdString();
        const QString afterDir = afterDirs[k]->path();
        const Files after = weekFiles(afterDir);

        // Absent where it was absent, or as the clean run writes it.
        QStringList leftEmpty;
        int absent = 0, made = 0;
        for (const auto& [name, bytes] : after) {
            const auto b = before.find(name), c = clean.find(name);
            if (b != before.end()) {
                EXPECT_TRUE(bytes == b->second || (c != clean.end() && bytes == c->second))
                    << "neither old nor new: " << name.toStdString();
                continue;
            }
            if (bytes.isEmpty() && (c == clean.end() || !c->second.isEmpty())) leftEmpty << name;
            EXPECT_TRUE(c != clean.end() && bytes == c->second)
                << "not there before, not as new: " << name.toStdString();
        }
        EXPECT_TRUE(leftEmpty.isEmpty()) << "left empty, not there before: "
                                         << leftEmpty.join(QStringLiteral(", ")).toStdString();
        for (const auto& [name, bytes] : before) EXPECT_TRUE(after.count(name)) << "gone: " << name.toStdString();
        for (const auto& [name, bytes] : clean)
            if (!before.count(name)) (after.count(name) ? made : absent)++;
        // The disk filled part-way.
        EXPECT_GT(absent, 0);
        EXPECT_GT(made, 0);

        // Each file a line says was put back or kept holds what it held
        // before the run (absent where it was absent).
        const QString log =
            QString::fromUtf8(rwtest::readFile(afterDir + QLatin1Char('/') + QString::fromUtf16(kSkipLogFile)));
        EXPECT_TRUE(log.contains(ErrorText(ENOSPC))) << log.toStdString();
        for (const QString& line : log.split(QLatin1Char('\n'))) {
            if (!line.contains(putBack) && !line.contains(keptAsFound)) continue;
            int claims = 0;
            for (const Files* files : {&before, &clean})
                for (const auto& [name, bytes] : *files) {
                    if (!names(line, name) || (files == &clean && before.count(name))) continue;
                    ++claims;
                    const auto b = before.find(name), a = after.find(name);
                    const bool asBefore =
                        b == before.end() ? a == after.end() : a != after.end() && a->second == b->second;
                    EXPECT_TRUE(asBefore) << "said put back, is not: " << name.toStdString() << "\n"
                                          << line.toStdString();
                }
            EXPECT_GT(claims, 0) << line.toStdString();
        }
        expectTheLogNamesEverySkippedRace(before, after, clean, afterDir, press.err);
    }
}
