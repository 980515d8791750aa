// What a press that left something undone tells the user: the box names
// first what the user must act on and what to do, then how much was left
// undone and where the list is; the log says the causes to act on first,
// each with its remedy, and names a file, a race or a folder of many files
// once on a line.
#include "common/errors.h"
#include "common/skip.h"
#include "common/system_text.h"
#include "common/task_names.h"
#include "common/unfinished_runs.h"
#include "support/recording_ui.h"
#include "support/test_support.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using namespace rw;
using rwtest::AppFolder;

namespace {

FileFailure fileFailure(const QString& path, int error, const char* action = "write") {
    return FileFailure("cannot " + std::string(action) + " " + path.toStdString(), action, path.toStdString(), error,
                       "reason");
}

// The block report() adds, as its lines.
QList<QByteArray> reported(const SkipLog& log, const AppFolder& app, QString* box = nullptr) {
    RecordingUi ui;
    testing::internal::CaptureStderr();
    log.report(ui);
    testing::internal::GetCapturedStderr();
    if (box) *box = ui.messages.value(0);
    QList<QByteArray> lines = app.read(QString::fromUtf16(kSkipLogFile)).split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

const std::string kFull = "書き込めません（ディスクの空き容量が足りません）";

}  // namespace

// The remedy names the press as the user knows it: a numbered button by its
// number, another by its caption, start-up by starting again; a full disk
// asks for room, any other cause for the cause to go.
TEST(SkipTelling, TheRemedyNamesThePressToPressAgain) {
    AppFolder app;
    const FileFailure full = fileFailure(app.file("F.dat"), ENOSPC);
    const FileFailure denied = fileFailure(app.file("F.dat"), EACCES);
    const struct {
        const char* task;
        const std::exception& failure;
        const char* remedy;
    } cases[] = {
        {kStructureTask, full, "ディスクに空きを作ってから、② をもう一度押して下さい"},
        {kCancellationTask, full, "ディスクに空きを作ってから、中止処理を選んで ② をもう一度押して下さい"},
        {kFlashOddsTablesTask, denied, "その原因を取り除いてから、Ⅳ をもう一度押して下さい"},
        {kOddsTablesTask, full, "ディスクに空きを作ってから、「オッズ処理」をもう一度押して下さい"},
        {kPastDayTask, denied, "その原因を取り除いてから、「過去予想成績」をもう一度押して下さい"},
        {kExpansionTask, denied, "その原因を取り除いてから、③ をもう一度押して下さい"},
        {kStartupTask, full, "ディスクに空きを作ってから、このプログラムをもう一度起動して下さい"},
    };
    for (const auto& c : cases) EXPECT_EQ(RemedyText(c.task, c.failure), c.remedy) << c.task;
    EXPECT_TRUE(IsFullDisk(full));
    EXPECT_TRUE(IsFullDisk(fileFailure(app.file("F.dat"), EDQUOT)));
    EXPECT_FALSE(IsFullDisk(denied));
    EXPECT_FALSE(IsFullDisk(StepFailure("x", kNotANumberCause)));
}

// The log's block: its head line, then the causes the user must act on,
// each with what to do, then the others, one line per cause; a full disk is
// one to act on whatever statement met it.
TEST(SkipTelling, TheCausesToActOnComeFirstEachWithWhatToDo) {
    AppFolder app;
    SkipLog log(kStructureTask);
    log.record("馬の一覧", StepFailure("bad", kNotANumberCause, "「x」"));
    log.record("出走のレコードの整理", fileFailure(app.file("SETHISWEEKNNEW.dat"), ENOSPC));
    log.record("母馬の一覧", StepFailure("bad", kNotANumberCause, "「y」"));
    log.record("飛ばした", StepFailure("x", "置けません", "F"),
               SkipLog::Telling{"飛ばしたもの: ", "消して下さい", true});
    const QList<QByteArray> lines = reported(log, app);
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith('['));
    EXPECT_TRUE(lines[0].endsWith(": " + QString::fromUtf8("できなかった処理 4 件（原因 3 種）").toUtf8()))
        << lines[0].toStdString();
    EXPECT_EQ(QString::fromUtf8(lines[1]),
              QString::fromStdString("1\t" + kFull + "。ディスクに空きを作ってから、② をもう一度押して下さい\t" +
                                     "出走のレコードの整理（SETHISWEEKNNEW.dat）"));
    EXPECT_EQ(QString::fromUtf8(lines[2]),
              QString::fromUtf8("1\t飛ばしたもの: 置けません。消して下さい\t飛ばした（F）"));
    EXPECT_EQ(QString::fromUtf8(lines[3]), QString::fromStdString("2\t" + std::string(kNotANumberCause) +
                                                                  "\t馬の一覧（「x」）; 母馬の一覧（「y」）"));
}

// A file many statements met, said by what became of it (put back, kept as
// found), is one item; a full disk met in a scope the user knows (a race)
// names the scope, each once; a cause's files in one folder are counted by
// folder where they are many, or always where asked, and named where few.
TEST(SkipTelling, EachFileRaceOrFolderIsNamedOnceOnALine) {
    AppFolder app;
    SkipLog log(kPredictionTask);
    const QString day = app.file("SOKUDO/HR20241208.csv");
    for (int race = 1; race <= 24; ++race) {
        const SkipLog::Scope scope(log, "20241208中山" + std::to_string(race) + "R", "途中のレース: ");
        log.record("20241208中山" + std::to_string(race) + "R の外部指数ファイル",
                   fileFailure(day, kRefusedAfterFailure));
        if (race <= 2)
            for (const char* file : {"KAIME/A.dat", "KAIME/B.dat"})
                log.record("書き込み", fileFailure(app.file(QString::fromUtf8(file)), ENOSPC));
    }
    for (int horse = 0; horse < 1368; ++horse)
        log.recordFile(app.file(QStringLiteral("UMAGOTOTHISWEEKN/%1.dat").arg(2016100000 + horse)), "原因",
                       {"空で書いた走行ファイル: ", "もう一度", false});
    for (const char* file : {"TANSHO/1.csv", "TANSHO/2.csv"})
        log.recordFile(app.file(QString::fromUtf8(file)), "原因", {"残したファイル: ", "もう一度", false});
    log.recordFile(app.file(QStringLiteral("WIDE/1.csv")), {}, {"前のままのファイル", {}, false}, /*byFolder=*/true);
    const std::vector<SkipLog::Cause> causes = log.causes();
    ASSERT_EQ(causes.size(), 5u);
    EXPECT_EQ(causes[0].said, "途中のレース: " + kFull);
    EXPECT_EQ(causes[0].count, 4u);
    EXPECT_EQ(causes[0].items, (std::vector<std::string>{"20241208中山1R", "20241208中山2R"}));
    EXPECT_EQ(causes[1].items, std::vector<std::string>{"UMAGOTOTHISWEEKN/ のファイル 1368 件"});
    EXPECT_EQ(causes[1].things, 1368u);
    EXPECT_EQ(causes[2].items, (std::vector<std::string>{"TANSHO/1.csv", "TANSHO/2.csv"}));
    EXPECT_EQ(causes[3].count, 24u);
    EXPECT_EQ(causes[3].items, std::vector<std::string>{"SOKUDO/HR20241208.csv"});
    EXPECT_TRUE(causes[3].remedy.empty());
    EXPECT_EQ(causes[4].items, std::vector<std::string>{"WIDE/ のファイル 1 件"});
}

// The box: first each cause to act on, in the user's words with what it
// left counted, and what to do, each remedy once; then how much was left
// undone and where the list is. Without a cause to act on, the cause met
// most often; a list that could not be written is said.
TEST(SkipTelling, TheBoxSaysWhatToDoThenHowMuchAndWhere) {
    AppFolder app;
    const QString logPath = app.file(QString::fromUtf16(kSkipLogFile));
    SkipLog structure(kStructureTask);
    for (int i = 0; i < 4; ++i)
        structure.record("整理", fileFailure(app.file(QStringLiteral("R%1.dat").arg(i)), ENOSPC));
    const std::string remedy = RemedyText(kStructureTask, fileFailure(logPath, ENOSPC));
    for (int horse = 0; horse < 1368; ++horse)
        structure.recordFile(app.file(QStringLiteral("UMAGOTOTHISWEEKN/%1.dat").arg(horse)), kFull,
                             {"空で書いた走行ファイル（中は空です）: ", remedy, false});
    structure.record("一覧", StepFailure("bad", kNotANumberCause, "「x」"));

    SkipLog quiet(kOddsTablesTask);
    for (int i = 0; i < 3; ++i) quiet.record("表 " + std::to_string(i), StepFailure("bad", kNotANumberCause, "「x」"));
    quiet.record("表", StepFailure("bad", kOutOfRangeCause, "9"));

    SkipLog many(kPredictionTask);
    for (int i = 0; i < 5; ++i)
        many.record("レース", StepFailure("x", "原因 " + std::to_string(i)), {"飛ばしたレース: ", "直す", true});

    const struct {
        const char* name;
        const SkipLog& log;
        QString failure;
        QString box;
    } cases[] = {
        {"a full disk",
         structure,
         {},
         QString::fromStdString(kFull + "（空で書いた走行ファイル 1368 件、ほか 4 件）。" + remedy +
                                "。できなかった処理が 5 件あります（原因 2 種）。一覧: ") +
             logPath},
        {"nothing to act on",
         quiet,
         {},
         QString::fromStdString("主な原因: " + std::string(kNotANumberCause) +
                                "（3 件）。できなかった処理が 4 件あります（原因 2 種）。一覧: ") +
             logPath},
        {"many to act on, the list unwritten", many, QString::fromUtf8("だめ"),
         QString::fromUtf8("原因 0（飛ばしたレース 1 件）。原因 1（飛ばしたレース 1 件）。原因 2（飛ばしたレース 1 "
                           "件）。直す。ほかにも対処の要る原因が 2 種あります。できなかった処理が 5 件あります（原因 5 "
                           "種）。一覧を ") +
             logPath + QString::fromUtf8(" に書けませんでした（だめ）。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString box = SkipSummaryText(c.log.causes(), c.log.skipped().size(), logPath, c.failure);
        EXPECT_EQ(box, c.box);
        EXPECT_FALSE(box.contains(QString::fromUtf8("命令"))) << box.toStdString();
        EXPECT_FALSE(box.contains(u'\n')) << box.toStdString();
    }
    // report() shows that box.
    QString box;
    reported(structure, app, &box);
    EXPECT_EQ(box, cases[0].box);
}

// The files a press said it left other (written empty, computed without
// what they need, kept as they were) are no statements left undone: the
// head line, the box and stderr count the statements and their causes;
// the files stay said on their line, and by count in the box.
TEST(SkipTelling, FilesSaidAreNotCountedAsUndone) {
    AppFolder app;
    SkipLog log(kStructureTask);
    const FileFailure full = fileFailure(app.file("SETHISWEEKNNEW.dat"), ENOSPC);
    log.record("出走のレコードの整理", full);
    log.record("馬の一覧", StepFailure("bad", kNotANumberCause, "「x」"));
    const std::string remedy = RemedyText(kStructureTask, full);
    for (int horse = 0; horse < 1368; ++horse)
        log.recordFile(app.file(QStringLiteral("UMAGOTOTHISWEEKN/%1.dat").arg(2016100000 + horse)), kFull,
                       {"空で書いた走行ファイル: ", remedy, false});
    EXPECT_EQ(log.skipped().size(), 2u);
    EXPECT_FALSE(log.empty());
    RecordingUi ui;
    testing::internal::CaptureStderr();
    EXPECT_EQ(log.report(ui), 2u);
    const std::string err = testing::internal::GetCapturedStderr();
    const QString box = ui.messages.value(0);
    QList<QByteArray> lines = app.read(QString::fromUtf16(kSkipLogFile)).split('\n');
    lines.removeAll(QByteArray());
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(": " + QString::fromUtf8("できなかった処理 2 件（原因 2 種）").toUtf8()))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[2].startsWith("1368\t")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith("\tUMAGOTOTHISWEEKN/ のファイル 1368 件")) << lines[2].toStdString();
    EXPECT_TRUE(box.contains(QString::fromUtf8("（空で書いた走行ファイル 1368 件、ほか 1 件）"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QString::fromUtf8("できなかった処理が 2 件あります（原因 2 種）"))) << box.toStdString();
    EXPECT_NE(err.find("できなかった処理 2 件（原因 2 種）"), std::string::npos) << err;

    // A log of files alone has no statement left undone, yet has them to say.
    SkipLog files(kStructureTask);
    files.recordFile(app.file(QStringLiteral("UMAGOTOTHISWEEKN/1.dat")), kFull,
                     {"空で書いた走行ファイル: ", remedy, false});
    EXPECT_TRUE(files.skipped().empty());
    EXPECT_FALSE(files.empty());
}
