// The log of skipped statements as a user meets it, through the window-less
// driver on the small sample week after the road: ⑤ pressed twenty times
// with one model file that is a folder; many statements of many presses
// failing in one go.
#include "common/skip.h"
#include "common/task_names.h"
#include "common/text_file.h"
#include "common/unfinished_runs.h"
#include "jvdata/odds_tables.h"
#include "jvdata/store_files.h"
#include "model/package_files.h"
#include "reference/hit_list.h"
#include "reference/past_days.h"
#include "reports/tagged_day_file.h"
#include "sample/generator.h"
#include "support/road_week.h"
#include "support/test_support.h"
#include "support/user_words.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>

using namespace rw;

namespace {

// The log's blocks, each its head line and its cause lines.
QList<QList<QByteArray>> blocksOf(const QByteArray& log) {
    QList<QList<QByteArray>> blocks;
    for (const QByteArray& line : log.split('\n')) {
        if (line.isEmpty()) continue;
        if (line.startsWith('[')) blocks.append(QList<QByteArray>());
        if (!blocks.isEmpty()) blocks.last().append(line);
    }
    return blocks;
}

// The task a block's head line names: "[time] TASK: できなかった処理 …".
QString taskOf(const QByteArray& head) {
    const QString line = QString::fromUtf8(head);
    const qsizetype from = line.indexOf(QStringLiteral("] ")) + 2;
    return line.mid(from, line.indexOf(QString::fromUtf8(": できなかった処理")) - from);
}

// A folder where the file `name` (the system's name, relative to the
// folder) stands or would stand: every statement that opens it fails.
void folderInPlace(const rwtest::RoadWeek& w, QStringView name) {
    const QString path = w.file(name.toString().replace(QLatin1Char('\\'), QLatin1Char('/')));
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

}  // namespace

// Every press adds one block to the log, in which the model file met by
// every turf horse is one line: the cause once, in Japanese, with how often
// it was met and its first items, the file named among them. However many
// presses, the log keeps its newest blocks within its bound.
TEST(SkipLogEndToEnd, TwentyComputePressesWithOneModelFileThatIsAFolder) {
    const auto w = rwtest::PressedRoadWeek(sample::Scale::Small, sample::Scenario::Monday);
    const QString modelFile = model::ModelFiles(model::Surface::Turf).totalData;
    const QString modelPath = w->file(QString(modelFile).replace(QLatin1Char('\\'), QLatin1Char('/')));
    ASSERT_TRUE(QFile::remove(modelPath));
    ASSERT_TRUE(QDir().mkpath(modelPath));
    // The log of earlier presses, near its bound: the new blocks push out
    // the oldest.
    const QString logPath = w->file(QString::fromUtf16(kSkipLogFile));
    QByteArray earlier;
    for (int press = 0; earlier.size() < kSkipLogLimit - 2000; ++press)
        earlier += "[2024-12-01T10:00:00] earlier press " + QByteArray::number(press) + ": " +
                   QString::fromUtf8("できなかった処理 1 件（原因 1 種）").toUtf8() + "\n1\t" + QByteArray(200, 'x') +
                   "\titem\n";
    rwtest::writeFile(logPath, earlier);

    QStringList presses{QStringLiteral("Command6")};
    for (int press = 0; press < 20; ++press) presses << QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command1");
    const rwtest::PressResult r = w->press(presses);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    const QByteArray log = rwtest::readFile(logPath);
    EXPECT_LE(log.size(), kSkipLogLimit);
    EXPECT_TRUE(log.startsWith('['));
    EXPECT_FALSE(log.contains("] earlier press 0: "));
    const QByteArray cause = QString::fromUtf8(
                                 "予想因子ウエイトのファイルを読めません: 開けません（通常のファイルではあり"
                                 "ません（フォルダ、リンクまたは特殊なファイルです））")
                                 .toUtf8();
    const QByteArray fileName = modelFile.section(QLatin1Char('\\'), -1).toUtf8();
    int window = 0, computes = 0;
    QByteArray firstCount;
    for (const QList<QByteArray>& block : blocksOf(log)) {
        if (block.front().contains("] earlier press ")) continue;
        const bool compute = block.front().contains(QString::fromUtf8("] ⑤ 計算: ").toUtf8());
        SCOPED_TRACE(block.front().toStdString());
        (compute ? computes : window)++;
        // Read by the user whom the box sends there: all in the user's words.
        EXPECT_TRUE(rwtest::ForeignWords(block.join('\n')).isEmpty())
            << rwtest::ForeignWords(block.join('\n')).join(QLatin1Char(' ')).toStdString();
        int lines = 0;
        for (const QByteArray& line : block.mid(1)) {
            const QList<QByteArray> fields = line.split('\t');
            ASSERT_EQ(fields.size(), 3) << line.toStdString();
            if (fields[1] != cause) continue;
            ++lines;
            // In the user's words: no English and no path in the cause.
            EXPECT_FALSE(QString::fromUtf8(fields[1]).contains(QRegularExpression(QStringLiteral("[A-Za-z/]"))));
            EXPECT_TRUE(fields[2].contains(fileName)) << line.toStdString();
            if (!compute) {
                EXPECT_EQ(fields[0], "1");
                continue;
            }
            // Met by the pass and by every turf horse, each press alike.
            EXPECT_GT(fields[0].toInt(), 1) << line.toStdString();
            if (firstCount.isEmpty()) firstCount = fields[0];
            EXPECT_EQ(fields[0], firstCount);
            EXPECT_TRUE(fields[2].contains(QString::fromUtf8("（ほか ").toUtf8())) << line.toStdString();
        }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(block.size(), 2);  // nothing else was skipped
    }
    EXPECT_EQ(window, 1);
    EXPECT_EQ(computes, 20);
    // stderr says each press in a few lines, the cause as the log says it.
    EXPECT_EQ(r.err.count(QString::fromUtf8(cause)), 21) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("cannot open"))) << r.err.toStdString();
    EXPECT_LE(r.err.count(QLatin1Char('\n')), 21 * 2 + 1);
}

// Files of the weekly store, of the model package, of the odds, of a horse,
// of the flash and of the reference lists in the way, then the presses
// that meet them, one after the other: start-up, ⑥ and a click on its
// first race, the week's odds and their processing, ① to ⑤, a model-weight
// viewer, the two reference lists and the flash odds with their
// processing. Every block the log gets, its head line, causes and items,
// is in the user's words: no name of the code, no English.
TEST(SkipLogEndToEnd, ManyFailingStatementsAcrossTheRoadAreAllInTheUsersWords) {
    const auto w = rwtest::PressedRoadWeek(sample::Scale::Small, sample::Scenario::Monday);
    const QByteArray firstRace = w->listed().value(0);
    const QByteArray firstHorse = readValues(w->file(QString::fromUtf16(jv::kHorseListFile))).value(0);
    ASSERT_EQ(firstRace.size(), 12);
    ASSERT_EQ(firstHorse.size(), 10);
    const QString tekichu = QString::fromUtf16(jv::kTekichuFolder) + QLatin1Char('/');
    for (const QString& name : {
             QString::fromUtf16(jv::kUmWeekFile),   // ① and ②
             QString::fromUtf16(jv::kO2WeekFile),   // the week's odds and their processing
             QString::fromUtf16(jv::kO2FlashFile),  // start-up, the flash odds and their processing
             QString::fromUtf16(jv::kKaimeFolder) + QLatin1Char('/') + QString::fromLatin1(firstRace) +
                 QString::fromUtf16(jv::kUmatanOddsWord) + QStringLiteral("ODDS.dat"),  // odds, the viewer
             QString::fromUtf16(jv::kRunFileFolder) + QLatin1Char('/') + QString::fromLatin1(firstHorse) +
                 QStringLiteral(".dat"),                     // ②, ④, ⑤
             model::ModelFiles(model::Surface::Turf).codes,  // ③, ⑤, the turf viewer
             QString::fromUtf16(reference::kDayListFile),    // 過去予想成績
             QString::fromUtf16(reference::kHitListFile),    // 万馬券リスト
             tekichu + QStringLiteral("20240622050101") + QString::fromUtf16(reports::kUploadDayFile.hitTable),
             tekichu + QStringLiteral("20240622050101") + QString::fromUtf16(reports::kUploadDayFile.resultsSuffix),
         })
        folderInPlace(*w, name);

    const rwtest::PressResult r = w->press({
        QStringLiteral("Command8"),
        QStringLiteral("Command3"),
        QStringLiteral("KESFOTHISWEEKNZ.Command2"),
        QStringLiteral("Command7"),
        QStringLiteral("YOSOKEKKATHISWEEKNZ.List1=1"),
        QStringLiteral("Command2"),
        QStringLiteral("Command4"),
        QStringLiteral("Command6"),
        QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command3"),
        QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command1"),
        QStringLiteral("Command5"),
        QStringLiteral("Command11"),
        QStringLiteral("Command15"),
        QStringLiteral("Command12"),
        QStringLiteral("KESP2RIALTIME.Command1"),
        QStringLiteral("--close"),
        QStringLiteral("KESTRAVODDSN"),
        QStringLiteral("Command13"),
    });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    const QByteArray log = rwtest::readFile(w->file(QString::fromUtf16(kSkipLogFile)));
    std::set<QString> tasks;
    for (const QList<QByteArray>& block : blocksOf(log)) {
        const QByteArray text = block.join('\n');
        SCOPED_TRACE(text.toStdString());
        tasks.insert(taskOf(block.front()));
        EXPECT_TRUE(rwtest::ForeignWords(text).isEmpty())
            << rwtest::ForeignWords(text).join(QLatin1Char(' ')).toStdString();
    }
    // Each press met what was put in its way, and said so in its block.
    for (const std::string& task :
         {std::string(kStartupTask), std::string(kOddsDownloadTask), std::string(kOddsTablesTask),
          std::string(kRaceViewerTask), std::string(kWeekDownloadTask), std::string(kStructureTask),
          std::string(kExpansionTask), std::string(kPreviousDayFixTask), std::string(kComputeTask),
          model::SurfaceName(model::Surface::Turf).toStdString() + kFactorViewerTaskEnding,
          std::string(kPastResultsTask), std::string(kHitListTask), std::string(kFlashOddsTask),
          std::string(kFlashOddsTablesTask)})
        EXPECT_TRUE(tasks.count(QString::fromStdString(task))) << task << "\n" << log.toStdString();
}
