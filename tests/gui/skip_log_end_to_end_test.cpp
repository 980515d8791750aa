// The log of skipped statements as a user meets it, through the window-less
// driver on the small sample week after the road: ⑤ pressed twenty times
// with one model file that is a folder.
#include "common/skip.h"
#include "model/package_files.h"
#include "sample/generator.h"
#include "support/road_week.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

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
                   QString::fromUtf8("飛ばした命令 1 件（原因 1 種）").toUtf8() + "\n1\t" + QByteArray(200, 'x') +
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
