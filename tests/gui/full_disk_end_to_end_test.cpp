// ⑥ on a disk that is really full: the typical Monday week after the road,
// pressed again on a small disk of its own (a tmpfs in a private mount
// namespace), all files sharing the room, so that the disk fills part-way.
// No file is emptied or left with anything but its old or its new content,
// each race whose runner file could not be written is named in one line of
// the log, and a day file and its hit table end alike. The same on the
// week before its first ⑥: no file is left that was not there (an empty
// one least of all), and the log says a file was put back only where it
// was. The week's first ② and first ⑤ on a nearly full disk: every file
// they leave empty or other than a press with room does is said, by name
// or by folder and count, on the line that says what became of it. Each time the box says the cause and what to do,
// and no line names a file twice.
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
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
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

// `presses` (⑥ unless given) pressed by the driver on a copy of `from` on a
// disk of its own with `room` bytes free after the copy; the folder as the
// press left it is copied to `to`. `why()` says so when this machine cannot make such a disk
// (no user namespaces, and not root). Presses on disks of their own run at
// once.
class SmallDiskPress {
public:
    SmallDiskPress(const QString& from, qint64 room, const QString& to,
                   const QStringList& presses = {QStringLiteral("Command8")})
        : from_(from), to_(to), presses_(presses), sizeKb_(folderBytes(from) / 1024), roomKb_(room / 1024) {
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
        // driver's output, then the presses.
        static const QString script = QStringLiteral(
            "set -e\n"
            "mount -t tmpfs -o size=$(($4 * 2 + 65536))k tmpfs \"$3\"\n"
            "cp -a \"$1/.\" \"$3/\"\n"
            "used=$(df -k --output=used \"$3\" | tail -n 1)\n"
            "mount -o remount,size=$((used + $5))k \"$3\"\n"
            "set +e\n"
            "to=$2 mp=$3 press=$6 results=$7\n"
            "shift 7\n"
            "QT_QPA_PLATFORM=offscreen \"$press\" --app-dir \"$mp\" \"$@\" > \"$results/out\" 2> \"$results/err\"\n"
            "echo $? > \"$results/rc\"\n"
            "cp -a \"$mp/.\" \"$to/\"\n");
        process_.start(QStringLiteral("unshare"),
                       ways()[way_] +
                           QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), from_,
                                       to_, mountPoint_.path(), QString::number(sizeKb_), QString::number(roomKb_),
                                       QStringLiteral(RACEWEEK_BIN_DIR "/raceweek-press"), results_.path()} +
                           presses_);
    }

    QString from_, to_;
    QStringList presses_;
    qint64 sizeKb_, roomKb_;
    QTemporaryDir mountPoint_, results_;
    QProcess process_;
    qsizetype way_ = 0;
    QString tried_;
};

bool endsWith(const QString& name, const char* ending) { return name.endsWith(QLatin1String(ending)); }

void expectCausesToActOnFirst(const QString& dir, const QString& remedy);
void expectNoFileTwiceOnALine(const QStringList& lines);
void expectTheBoxSaysWhatToDo(const rwtest::PressResult& press, const QString& cause, const QString& remedy);
QStringList linesSaid(const QString& dir, const rwtest::PressResult& press);

// ⑥ on a full disk: the box says the cause and what to do, the log says
// the causes to act on first, and no line names a file twice.
void expectSixSaysWhatToDo(const QString& afterDir, const rwtest::PressResult& press) {
    const QString remedy = QString::fromUtf8("ディスクに空きを作ってから、⑥ をもう一度押して下さい");
    expectNoFileTwiceOnALine(linesSaid(afterDir, press));
    expectTheBoxSaysWhatToDo(press, ErrorText(ENOSPC), remedy);
    expectCausesToActOnFirst(afterDir, remedy);
}

// Every race whose runner file could not be written (a runner file the
// press left as before where a clean run renews it) is named in one line of
// the log, which says why and what to do in the user's words, as the user
// knows the race, and on stderr; the blocks ⑥ wrote hold no function name
// of the code, no English.
void expectTheLogNamesEverySkippedRace(const Files& before, const Files& after, const Files& clean,
                                       const QString& afterDir, const rwtest::PressResult& press) {
    expectSixSaysWhatToDo(afterDir, press);
    const QString& err = press.err;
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
    EXPECT_TRUE(line.contains(QString::fromUtf8("ディスクに空きを作ってから、⑥ をもう一度押して下さい").toUtf8()))
        << line.toStdString();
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

// The typical Monday week after the road's presses before `press`, in a
// folder of its own.
std::unique_ptr<QTemporaryDir> weekBefore(const QString& press) {
    auto dir = std::make_unique<QTemporaryDir>();
    rw::sample::generate({rw::sample::Scale::Typical, rw::sample::Scenario::Monday, 1}, dir->path());
    const QStringList road = rwtest::RoadPresses();
    EXPECT_GE(road.indexOf(press), 0) << press.toStdString();
    const rwtest::PressResult r = rwtest::runPress(dir->path(), road.mid(0, road.indexOf(press)));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return dir;
}

// What a press said of what it left, line by line: the lines of its block
// of the log, and its stderr (where the log could not be written, all
// there is).
QStringList linesSaid(const QString& dir, const rwtest::PressResult& press) {
    QStringList lines = QString::fromUtf8(rwtest::readFile(dir + QLatin1Char('/') + QString::fromUtf16(kSkipLogFile)))
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines += press.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

// The files a line names ("SETHISWEEKN.dat", "UMAREN/241207中山05R.csv").
QStringList filesNamed(const QString& line) {
    static const QRegularExpression file(QStringLiteral("[A-Za-z0-9_\\-]+(?:/[^\\s;:（）+/]+)?\\.(?:dat|txt|csv)"));
    QStringList found;
    for (auto m = file.globalMatch(line); m.hasNext();) found << m.next().captured(0);
    return found;
}

// No line names a file twice.
void expectNoFileTwiceOnALine(const QStringList& lines) {
    for (const QString& line : lines) {
        const QStringList named = filesNamed(line);
        EXPECT_EQ(QSet<QString>(named.cbegin(), named.cend()).size(), named.size()) << line.toStdString();
    }
}

// Which lines may say a file a press left other: those that hold the words
// of its consequence (any line where none are given) and not the words of
// another.
struct SaidOn {
    QString holds, lacks;
    bool says(const QString& line) const { return line.contains(holds) && (lacks.isEmpty() || !line.contains(lacks)); }
    bool operator<(const SaidOn& o) const { return std::tie(holds, lacks) < std::tie(o.holds, o.lacks); }
};
using SaidOnOf = std::function<SaidOn(const QString& name, const QByteArray& after)>;
SaidOn anyLine(const QString&, const QByteArray&) { return {}; }

// The files a press left empty or other than a press with room leaves them
// (`other` gets them all) that no line of their consequence says: each is
// named on such a line, or its folder counted on one, "FOLDER/ のファイル N
// 件", with N at least the files of the folder such lines do not name.
QStringList unsaidFiles(const Files& after, const Files& clean, const QStringList& lines, const SaidOnOf& saidOn,
                        QStringList* other = nullptr) {
    static const QRegularExpression folder(QString::fromUtf8("([A-Za-z0-9_]+)/ のファイル (\\d+) 件"));
    std::map<std::pair<SaidOn, QString>, QStringList> unnamed;  // by their lines and their folder
    QStringList unsaid;
    for (const auto& [name, bytes] : after) {
        const auto c = clean.find(name);
        if (c == clean.end() || c->second == bytes) continue;
        if (other) *other << name;
        const SaidOn on = saidOn(name, bytes);
        const bool named = std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) {
            return on.says(line) && filesNamed(line).contains(name);
        });
        if (named) continue;
        if (name.contains(QLatin1Char('/'))) unnamed[{on, name.section(QLatin1Char('/'), 0, 0)}] << name;
        else unsaid << name;
    }
    for (const auto& [where, names] : unnamed) {
        qsizetype counted = 0;
        for (const QString& line : lines) {
            if (!where.first.says(line)) continue;
            for (auto m = folder.globalMatch(line); m.hasNext();) {
                const auto match = m.next();
                if (match.captured(1) == where.second) counted = std::max(counted, match.captured(2).toLongLong());
            }
        }
        if (counted < names.size()) unsaid += names;
    }
    return unsaid;
}

// Every file the press left empty or other than a press with room leaves
// it (one it wrote in part, from less than it needs, or not at all) is said
// on a line of its consequence (`saidOn`; any line unless given). Returns the
// files it left other.
QStringList expectEveryFileLeftOtherIsSaid(const Files& after, const Files& clean, const QStringList& lines,
                                           const SaidOnOf& saidOn = anyLine) {
    QStringList other;
    const QStringList unsaid = unsaidFiles(after, clean, lines, saidOn, &other);
    EXPECT_TRUE(unsaid.isEmpty()) << unsaid.size() << " files not said, the first: "
                                  << unsaid.mid(0, 5).join(QStringLiteral(", ")).toStdString();
    return other;
}

// The box names the cause and what to do, then how much was left undone
// and where the list is, in the user's words.
void expectTheBoxSaysWhatToDo(const rwtest::PressResult& press, const QString& cause, const QString& remedy) {
    const QString box = press.line(QStringLiteral("MsgBox"));
    EXPECT_FALSE(box.startsWith(QString::fromUtf8(kUndoneWords))) << box.toStdString();
    EXPECT_TRUE(box.contains(remedy)) << box.toStdString();
    EXPECT_TRUE(box.left(box.indexOf(remedy)).contains(cause)) << box.toStdString();
    EXPECT_LT(box.indexOf(remedy), box.indexOf(QString::fromUtf8(kUndoneWords))) << box.toStdString();
    EXPECT_TRUE(box.contains(QString::fromUtf16(kSkipLogFile))) << box.toStdString();
    EXPECT_FALSE(box.contains(QString::fromUtf8("命令"))) << box.toStdString();
    EXPECT_EQ(rwtest::ForeignWords(box.toUtf8()), QStringList()) << box.toStdString();
}

// The last block of the log: the causes the user must act on (those that
// say `remedy`) first, and a full disk always one of them; a race a full
// disk left incomplete named once.
void expectCausesToActOnFirst(const QString& dir, const QString& remedy) {
    QStringList block;
    for (const QString& line :
         QString::fromUtf8(rwtest::readFile(dir + QLatin1Char('/') + QString::fromUtf16(kSkipLogFile)))
             .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('['))) block.clear();
        block << line;
    }
    ASSERT_FALSE(block.isEmpty());
    bool others = false;
    for (const QString& line : block.mid(1)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        ASSERT_GE(fields.size(), 2) << line.toStdString();
        const bool act = fields[1].contains(remedy);
        EXPECT_FALSE(act && others) << "after a cause that asks nothing: " << line.toStdString();
        others = others || !act;
        if (fields[1].contains(ErrorText(ENOSPC))) {
            EXPECT_TRUE(act) << line.toStdString();
        }
        if (!fields[1].startsWith(QString::fromUtf8("ファイルの一部を書けなかったレース"))) continue;
        const QStringList races = fields.value(2).split(QStringLiteral("; "));
        EXPECT_EQ(QSet<QString>(races.cbegin(), races.cend()).size(), races.size()) << line.toStdString();
        for (const QString& race : races)
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}\\S+\\d{2}R$")).match(race).hasMatch())
                << race.toStdString();
    }
}

// A first press of the road (`presses`, the last of them the one on a full
// disk) on a copy of `week` with each room of `rooms` free, and on one with
// room enough; `check` sees each press beside the clean one, with its room.
using FullPressCheck = std::function<void(const rwtest::PressResult&, const Files& after, const Files& clean,
                                          const QStringList& lines, const QString& dir, qint64 room)>;
void pressOnSmallDisks(const QString& week, const QStringList& presses, const std::vector<qint64>& rooms,
                       const FullPressCheck& check) {
    QTemporaryDir cleanDir;
    ASSERT_NO_FATAL_FAILURE(copyFolder(week, cleanDir.path()));
    const rwtest::PressResult cleanRun = rwtest::runPress(cleanDir.path(), presses);
    ASSERT_EQ(cleanRun.exitCode, 0) << cleanRun.err.toStdString();
    ASSERT_TRUE(cleanRun.line(QStringLiteral("MsgBox")).isNull()) << cleanRun.out.toStdString();
    const Files clean = weekFiles(cleanDir.path());
    std::vector<std::unique_ptr<QTemporaryDir>> afterDirs;
    std::vector<std::unique_ptr<SmallDiskPress>> small;
    for (const qint64 room : rooms) {
        afterDirs.push_back(std::make_unique<QTemporaryDir>());
        small.push_back(std::make_unique<SmallDiskPress>(week, room, afterDirs.back()->path(), presses));
    }
    for (size_t k = 0; k < rooms.size(); ++k) {
        SCOPED_TRACE(std::to_string(rooms[k] / 1024) + " KB free");
        if (const QString why = small[k]->finish(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        const rwtest::PressResult press = small[k]->press();
        ASSERT_EQ(press.exitCode, 0) << press.err.toStdString();
        const QStringList lines = linesSaid(afterDirs[k]->path(), press);
        expectNoFileTwiceOnALine(lines);
        check(press, weekFiles(afterDirs[k]->path()), clean, lines, afterDirs[k]->path(), rooms[k]);
    }
}

}  // namespace

// The week's first ② on a nearly full disk: what it could not sort is
// said, the run files it wrote empty for want of the sorted entries are
// said by folder and count on the line that says so, with why and what to
// do, and the box says the cause and the remedy. Where the sorted entries
// were written and only their copy could not be (9 MB free), the run files
// take them and no line says otherwise.
TEST(FullDisk, TheWeeksFirstStructureProcessingSaysEveryFileItLeftEmpty) {
    const auto week = weekBefore(QStringLiteral("Command4"));
    ASSERT_FALSE(HasFailure());
    const QString full = ErrorText(ENOSPC);
    const QString remedy = QString::fromUtf8("ディスクに空きを作ってから、② をもう一度押して下さい");
    pressOnSmallDisks(
        week->path(), {QStringLiteral("Command4")}, {9 << 20, 6 << 20, 1 << 20, 64 << 10},
        [&](const rwtest::PressResult& press, const Files& after, const Files& clean, const QStringList& lines,
            const QString& dir, qint64 room) {
            EXPECT_EQ(press.line(QStringLiteral("Text4")).left(7), QString::fromUtf8("構造体処理終了"));
            // A run file written empty is said on the line of the run files
            // written without the sorted entries.
            const QStringList other =
                expectEveryFileLeftOtherIsSaid(after, clean, lines, [](const QString& name, const QByteArray& bytes) {
                    return name.startsWith(QLatin1String("UMAGOTOTHISWEEKN/")) && bytes.isEmpty()
                               ? SaidOn{QString::fromUtf8("で書いた走行ファイル"), {}}
                               : SaidOn{};
                });
            qsizetype emptyRunFiles = 0;
            for (const QString& name : other)
                if (name.startsWith(QLatin1String("UMAGOTOTHISWEEKN/")) && after.at(name).isEmpty()) ++emptyRunFiles;
            const QString sorted = QStringLiteral("SETHISWEEKNNEW.dat"), copy = QStringLiteral("SETHISWEEKNNEWd.dat");
            const bool sortWritten = after.at(sorted) == clean.at(sorted);
            if (room == 9 << 20) {
                EXPECT_TRUE(sortWritten && !(after.count(copy) && after.at(copy) == clean.at(copy)));
            }
            const QStringList said = lines.filter(QString::fromUtf8("UMAGOTOTHISWEEKN/ のファイル")).filter(remedy);
            ASSERT_FALSE(said.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
            if (sortWritten) {
                EXPECT_EQ(emptyRunFiles, 0);
                EXPECT_TRUE(lines.filter(QString::fromUtf8("整理できなかったため")).isEmpty())
                    << lines.join(QLatin1Char('\n')).toStdString();
                EXPECT_FALSE(lines.filter(copy).filter(remedy).isEmpty())
                    << lines.join(QLatin1Char('\n')).toStdString();
            } else {
                EXPECT_GT(emptyRunFiles, 1000);
                EXPECT_TRUE(said[0].contains(QString::fromUtf8("空で書いた走行ファイル"))) << said[0].toStdString();
            }
            EXPECT_TRUE(said[0].contains(full)) << said[0].toStdString();
            expectTheBoxSaysWhatToDo(press, full, remedy);
            expectCausesToActOnFirst(dir, remedy);
        });
}

namespace {

// ⑤'s horse files computed without the week's statistics (or with an
// earlier press's) are said on the line that says so; the horse files it
// could not write on a line that does not.
const QString kComputedFrom = QString::fromUtf8("計算した馬のファイル");
SaidOn horseFileSaidOn(const QString& name, const QByteArray& bytes) {
    if (!name.startsWith(QLatin1String("UMAGOTOEXTHISWEEKN/"))) return {};
    return bytes.isEmpty() ? SaidOn{{}, kComputedFrom} : SaidOn{kComputedFrom, {}};
}

}  // namespace

// A file is said only on the line of its consequence: a horse file written
// in full with other bytes is not said by a count of the horse files that
// could not be written, nor those by a count of the files computed without
// the week's statistics; files named or counted on their own line are said.
TEST(FullDisk, AFileLeftOtherIsSaidOnlyOnTheLineOfItsConsequence) {
    Files clean, after;
    for (int h = 1; h <= 5; ++h) clean[QStringLiteral("UMAGOTOEXTHISWEEKN/%1EX.dat").arg(h)] = "computed";
    after = clean;
    after[QStringLiteral("UMAGOTOEXTHISWEEKN/1EX.dat")] = "computed without the statistics";
    for (int h = 2; h <= 5; ++h) after[QStringLiteral("UMAGOTOEXTHISWEEKN/%1EX.dat").arg(h)] = {};
    const QString full = QString::fromUtf8("4\t書き込めません（ディスクの空き容量が足りません）\t");
    const QString without = QString::fromUtf8("1\t今週の成績を使わずに計算した馬のファイル: 書き込めません\t");
    const QString five = QString::fromUtf8("UMAGOTOEXTHISWEEKN/ のファイル 5 件");
    const QString four = QString::fromUtf8("UMAGOTOEXTHISWEEKN/ のファイル 4 件");
    const QString three = QString::fromUtf8("UMAGOTOEXTHISWEEKN/ のファイル 3 件");
    const QString one = QStringLiteral("UMAGOTOEXTHISWEEKN/1EX.dat");
    const QStringList empty = {
        QStringLiteral("UMAGOTOEXTHISWEEKN/2EX.dat"), QStringLiteral("UMAGOTOEXTHISWEEKN/3EX.dat"),
        QStringLiteral("UMAGOTOEXTHISWEEKN/4EX.dat"), QStringLiteral("UMAGOTOEXTHISWEEKN/5EX.dat")};
    const struct {
        const char* name;
        QStringList lines;
        QStringList unsaid;
    } cases[] = {
        {"written with other bytes, no line says why", {full + five}, {one}},
        {"named on its line", {full + four, without + one}, {}},
        {"counted on its line", {full + four, without + QString::fromUtf8("UMAGOTOEXTHISWEEKN/ のファイル 1 件")}, {}},
        {"the empty ones counted on the other line", {full + three, without + five}, empty},
        {"named on the other line", {full + four + QStringLiteral("; ") + one}, {one}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList other;
        EXPECT_EQ(unsaidFiles(after, clean, c.lines, horseFileSaidOn, &other), c.unsaid);
        EXPECT_EQ(other.size(), 5);
    }
}

// The week's first ⑤ on a nearly full disk, and with its two extracts too
// large to write: the horse files it could not write are said by folder
// and count; where the extracts could not be written, every horse file
// written in full without the week's statistics is named or counted as
// such on the line that says so, named one by one where they are few (at
// 64 KB free, the three written in full); the box says the cause and the
// remedy.
TEST(FullDisk, TheWeeksFirstComputeSaysEveryHorseFileItLeftOther) {
    const auto week = weekBefore(QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command1"));
    ASSERT_FALSE(HasFailure());
    const QStringList presses = {QStringLiteral("Command6"), QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command1")};
    const QString withoutStats = QString::fromUtf8("今週の成績を使わずに計算した馬のファイル");
    // The horse files written in full, with other bytes than a press with
    // room writes; where they are few, each is named on the line that says
    // why.
    auto writtenInFull = [&](const Files& after, const QStringList& other, const QStringList& lines) {
        QStringList full;
        for (const QString& name : other)
            if (name.startsWith(QLatin1String("UMAGOTOEXTHISWEEKN/")) && !after.at(name).isEmpty()) full << name;
        if (full.size() <= qsizetype(SkipLog::kItemsShown)) {
            for (const QString& name : full)
                EXPECT_FALSE(lines.filter(withoutStats).filter(name).isEmpty()) << name.toStdString();
        }
        return full;
    };
    const QString full = ErrorText(ENOSPC);
    const QString remedy = QString::fromUtf8("ディスクに空きを作ってから、⑤ をもう一度押して下さい");
    pressOnSmallDisks(
        week->path(), presses, {6 << 20, 1 << 20, 64 << 10},
        [&](const rwtest::PressResult& press, const Files& after, const Files& clean, const QStringList& lines,
            const QString& dir, qint64 room) {
            EXPECT_EQ(press.line(QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Text3")), QString::fromUtf8("計算終了"));
            const QStringList other = expectEveryFileLeftOtherIsSaid(after, clean, lines, horseFileSaidOn);
            EXPECT_GT(other.size(), 0);
            const bool extractsLeft = after.at(QStringLiteral("OPTION1N/KYOSOBATHISWEEK.dat")).isEmpty();
            const QStringList fullFiles = writtenInFull(after, other, lines);
            EXPECT_EQ(extractsLeft, !lines.filter(withoutStats).isEmpty());
            if (extractsLeft) {
                EXPECT_GT(fullFiles.size(), 0);
            }
            if (room == 64 << 10) {
                EXPECT_TRUE(extractsLeft);
                EXPECT_EQ(fullFiles.size(), 3) << fullFiles.join(QStringLiteral(", ")).toStdString();
            }
            expectTheBoxSaysWhatToDo(press, full, remedy);
            if (QFileInfo::exists(dir + QLatin1Char('/') + QString::fromUtf16(kSkipLogFile)))
                expectCausesToActOnFirst(dir, remedy);
        });

    // The extracts alone cannot be written (larger than a file may grow):
    // every horse is computed without them, and each file is said.
    QTemporaryDir cleanDir, limited;
    ASSERT_NO_FATAL_FAILURE(copyFolder(week->path(), cleanDir.path()));
    ASSERT_NO_FATAL_FAILURE(copyFolder(week->path(), limited.path()));
    ASSERT_EQ(rwtest::runPress(cleanDir.path(), presses).exitCode, 0);
    const rwtest::PressResult press = rwtest::runPress(limited.path(), presses, 200 << 10);
    ASSERT_EQ(press.exitCode, 0) << press.err.toStdString();
    const Files after = weekFiles(limited.path());
    const QStringList lines = linesSaid(limited.path(), press);
    expectNoFileTwiceOnALine(lines);
    const QStringList other = expectEveryFileLeftOtherIsSaid(after, weekFiles(cleanDir.path()), lines, horseFileSaidOn);
    EXPECT_GT(writtenInFull(after, other, lines).size(), 1000);
    const QStringList said = lines.filter(withoutStats);
    ASSERT_FALSE(said.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said[0].contains(QString::fromUtf8("その原因を取り除いてから、⑤ をもう一度押して下さい")))
        << said[0].toStdString();
    expectTheBoxSaysWhatToDo(press, ErrorText(EFBIG),
                             QString::fromUtf8("その原因を取り除いてから、⑤ をもう一度押して下さい"));
}

namespace {

// Each file holds what it held, or what a run with room writes, and the
// disk filled part-way: some files old, some new.
void expectEachFileOldOrNew(const Files& before, const Files& after, const Files& clean) {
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
    EXPECT_GT(old, 0);
    EXPECT_GT(renewed, 0);
}

// A day file and its hit table (and the two rate files of a day) end
// alike: both old or both new.
void expectDayFilesEndAlike(const Files& before, const Files& after) {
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
}

// Each file a line of the log says was put back or kept holds what it held
// before the run (absent where it was absent).
void expectPutBackOnlyWhereItIs(const QString& afterDir, const Files& before, const Files& after, const Files& clean) {
    const QString putBack = ErrorText(kRefusedAfterFailure), keptAsFound = ErrorText(kKeptForSkippedRace);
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
                const bool asBefore = b == before.end() ? a == after.end() : a != after.end() && a->second == b->second;
                EXPECT_TRUE(asBefore) << "said put back, is not: " << name.toStdString() << "\n" << line.toStdString();
            }
        EXPECT_GT(claims, 0) << line.toStdString();
    }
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

        ASSERT_NO_FATAL_FAILURE(expectEachFileOldOrNew(before, after, clean));
        ASSERT_NO_FATAL_FAILURE(expectDayFilesEndAlike(before, after));
        expectTheLogNamesEverySkippedRace(before, after, clean, afterDir, press);
    }
}

// The week's first ⑥ on a full disk, the disk filling at several moments
// of the run: every file ⑥ would make and could not is absent, none left
// empty; every other file holds what it held or what a run with room
// writes; and where the log says a file was put back as before the run, or
// kept as the run found it, it was.
TEST(FullDisk, TheWeeksFirstPredictionRunLeavesNoFileItCouldNotWriteAndSaysPutBackOnlyWhereItIs) {
    const std::unique_ptr<QTemporaryDir> week = weekBefore(QStringLiteral("Command8"));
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

        expectPutBackOnlyWhereItIs(afterDir, before, after, clean);
        expectTheLogNamesEverySkippedRace(before, after, clean, afterDir, press);
    }
}
