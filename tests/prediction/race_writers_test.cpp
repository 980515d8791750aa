#include "prediction/race_writers.h"

#include "app/race_writers.h"
#include "common/cp932.h"
#include "common/errors.h"
#include "common/fixed_text.h"
#include "common/paths.h"
#include "common/skip.h"
#include "common/system_text.h"
#include "model/expanded_record.h"
#include "prediction/runner_files.h"
#include "prediction/runner_record.h"
#include "support/run_state_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace rw::prediction;

TEST(RaceWriters, SlotsRunInOrderAndAFailingWriterDoesNotStopTheNext) {
    RaceWriterSlots w;
    std::vector<int> calls;
    for (int i = 0; i < kRaceWriterCount; ++i)
        if (i != 4) w.writer[size_t(i)] = [&calls, i](RunState&) { calls.push_back(i); };
    w[WriterSlot::WriteTanshoCsv] = [&calls](RunState& s) {
        calls.push_back(6);
        s.CurrentHR[0] = 'X';
        rw::fail("cannot open TANSHO file");
    };
    w[WriterSlot::WriteWordPressBlocks] = [&calls](RunState& s) {
        calls.push_back(s.CurrentHR[0] == 'X' ? 70 : 7);  // sees what the failed writer left
    };
    RunState s;
    s.RaceIndex = 3;
    s.RaceIdList = {"", "202412070701", "202412070702", "202412070703"};
    FillCodeTable(s.CodeTable, {"2001", "07", "", "", rw::cp932::encode(QStringLiteral("中京")), "", "", ""});
    rw::SkipLog log("test");
    CallRaceWriters(s, w, log);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3, 5, 6, 70, 8, 9, 10}));
    ASSERT_EQ(log.skipped().size(), 1u);
    // The writer named as the user knows it, with its race.
    EXPECT_EQ(log.skipped()[0].rfind("20241207中京03R の単勝の投票ファイル: ", 0), 0u) << log.skipped()[0];
}

TEST(RaceWriters, EmptySlotsDoNothing) {
    RunState s;
    rw::SkipLog log("test");
    CallRaceWriters(s, RaceWriterSlots{}, log);
    EXPECT_TRUE(log.empty());
}

// A race whose last runner record holds no race key (its horse's expanded
// records were not written: ⑤ killed on its way): every writer fails naming
// the runner file's record and the horse's expanded file, never the key's
// bytes, which would show as "????"; what to do is the cause's remedy, so
// that the log says it first and the box says it.
TEST(RaceWriters, ARaceKeyOfZeroBytesIsNamedByTheRecordThatHoldsIt) {
    rwtest::AppFolder app;
    RunState s = rwtest::FixtureRun(false);
    rwtest::LoadFixtureRace(s, 1);
    const rw::recordlayout::Field key = rr::RunRaceKey(0);
    s.CurrentHorse.replace(key.offset(), key.width, QByteArray(key.width, '\0'));
    const QByteArray reg = "2019100001";
    rw::putFixed(s.CurrentHorse, s0::RegistrationNo.pos, s0::RegistrationNo.width, reg);
    rw::SkipLog log("test");
    log.record("前の処理", rw::StepFailure("bad", rw::kNotANumberCause, "「x」"));  // nothing to do about it
    CallRaceWriters(s, rw::app::InstallRaceWriters(), log);
    const std::string held =
        rw::RecordOfFile(QString::fromStdString(rw::ShownFileName(RunnerFile(s.RaceIdList[1]))), s.HorseCount) + "、" +
        rw::ShownFileName(rw::model::ExpandedRecordFile(reg)) + " の馬";
    const auto causes = log.causes(kRaceWriterCount);
    ASSERT_EQ(causes.size(), 2u);
    EXPECT_EQ(causes[0].count, size_t(kRaceWriterCount));
    EXPECT_EQ(causes[0].cause,
              "出走馬のレコードのレースのキーが数字ではありません（この馬の拡大走行レコードがないか壊れています）");
    EXPECT_EQ(causes[0].remedy, "⑤、⑥ の順にもう一度押して下さい");
    const QString box = rw::SkipSummaryText(causes, log.skipped().size(), QStringLiteral("SKIPLOG.txt"), {});
    EXPECT_TRUE(box.startsWith(QString::fromStdString(causes[0].cause))) << box.toStdString();
    EXPECT_TRUE(box.contains(QString::fromUtf8("⑤、⑥ の順にもう一度押して下さい。"))) << box.toStdString();
    for (const std::string& item : causes[0].items) {
        EXPECT_NE(item.find(held), std::string::npos) << item;
        EXPECT_EQ(item.find('?'), std::string::npos) << item;
    }
    EXPECT_TRUE(rwtest::filesUnder(app.path()).empty());
}

// A runner whose horse's expanded file is empty (⑤ killed on its way) gets
// no age: each writer that reads it fails in the reader's words, naming the
// runner file's record and the horse's expanded file, and says what to do.
TEST(RaceWriters, AnAgeLeftBlankByAnEmptyExpandedFileIsNamedByItsFiles) {
    rwtest::AppFolder app;
    RunState s = rwtest::FixtureRun(false);
    rwtest::LoadFixtureRace(s, 1);
    const int h = int(s.PredRank.indexOf(" 1"));  // every sheet writes the first
    ASSERT_GE(h, 1);
    const QByteArray reg = "2019100001";
    s.RunnerRecord = QList<QByteArray>(s.HorseCount + 1);
    for (int k = 1; k <= s.HorseCount; ++k) s.RunnerRecord[k] = s.CurrentHorse;
    QByteArray& runner = s.RunnerRecord[h];
    runner.fill('\0');
    rw::putFixed(runner, s0::RegistrationNo.pos, s0::RegistrationNo.width, reg);
    FillRunnerRecord(runner, {});
    s.HorseAge[h] = rw::member(runner, rr::Age).toByteArray();
    for (const char* folder :
         {"SHUTSUBAHYO", "TEKICHU", "TANFUKU", "TANFUKU2", "TANSHO", "ravelmont_wp", "ravelmont_yosou", "SOKUDO"})
        QDir(app.path()).mkpath(QString::fromLatin1(folder));
    rw::SkipLog log("test");
    CallRaceWriters(s, rw::app::InstallRaceWriters(), log);
    const std::string held =
        rw::RecordOfFile(QString::fromStdString(rw::ShownFileName(RunnerFile(s.RaceIdList[1]))), h) + "、" +
        rw::ShownFileName(rw::model::ExpandedRecordFile(reg)) + " の馬の馬齢「";
    // Every writer that reads the age; the others write.
    const std::vector<std::string> writers{"出馬表の日ファイル", "アップロード用の日ファイルと的中表",
                                           "PC用の日ファイルと的中表", "ツイッター用の日ファイル",
                                           "単複シート（1位の馬）"};
    size_t items = 0;
    for (const auto& cause : log.causes(kRaceWriterCount)) {
        EXPECT_NE(cause.cause.find(rw::kNotAWholeNumberCause), std::string::npos) << cause.cause;
        EXPECT_EQ(cause.remedy, "⑤、⑥ の順にもう一度押して下さい");
        for (const std::string& item : cause.items) {
            EXPECT_NE(item.find(held), std::string::npos) << item;
            EXPECT_EQ(
                std::count_if(writers.begin(), writers.end(),
                              [&](const std::string& w) { return item.find(" の" + w + "（") != std::string::npos; }),
                1)
                << item;
            ++items;
        }
    }
    EXPECT_EQ(items, writers.size());
}
