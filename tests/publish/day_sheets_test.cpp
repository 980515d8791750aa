// The top-runner day sheets against hand-written golden files, and the
// indexed payout look-up against a literal scan of the payoff file.
#include "race_fixture.h"

#include "common/errors.h"
#include "jvdata/records.h"
#include "prediction/run_files.h"
#include "publish/day_sheets.h"
#include "reports/tagged_day_file.h"
#include "support/literal_payoff_scan.h"
#include "support/record_builder.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <functional>

using namespace rw;
using namespace rw::publish;
using namespace rwtest::publish;
using rw::prediction::RunState;

namespace {

// A field of runners "ホースＡ".. with the given ranks and arrival orders.
Race field(int n, const char* start, std::vector<int> ranks, std::vector<const char*> arrivals,
           std::vector<const char*> popularity) {
    // Handles up to five runners. The ranks, arrivals and popularities are read in step with these
    // names and frames, one entry per runner.
    static const char* const names[] = {"ホースＡ", "ホースＢ", "ホースＣ", "ホースＤ", "ホースＥ"};
    static const char* const frames[] = {"1", "2", "3", "4", "5"};
    Race r;
    // Builds race n of the day: field(3, ...) gets the key "2024060106030103".
    r.key16 = QByteArray("20240601060301") + QByteArray::number(n).rightJustified(2, '0');
    r.start = start;
    for (size_t i = 0; i < ranks.size(); ++i)
        r.runners.push_back(
            {frames[i], names[i], "牡", "04", "56.0", "騎手", "調教師", ranks[i], 60.0f, popularity[i], arrivals[i]});
    return r;
}

// Five races. In the fifth, runners 2 and 4 both arrive 1 in a dead heat, and runner 4 is ranked
// first.
std::vector<Race> sheetDay() {
    Race r1 = RaceA();
    Race r2 = OneRunnerRace(2);
    return {r1, r2, field(3, "1200", {2, 4, 1, 3}, {" 3", " 4", " 2", " 1"}, {" 2", " 4", " 1", " 3"}),
            field(4, "1300", {3, 2, 4, 1}, {" 1", " 4", " 2", " 3"}, {" 1", " 2", " 4", " 3"}),
            field(5, "1400", {3, 2, 5, 1, 4}, {" 3", " 1", " 5", " 1", " 4"}, {" 3", " 2", " 5", " 1", " 4"})};
}

// A payoff record: win and place entries as (horse number, payout).
using Entries = std::vector<std::pair<const char*, const char*>>;
// Entry i of each list fills payout entry i of that kind, with the horse number and payout as
// given.
QByteArray payoff(const QByteArray& key16, const Entries& win, const Entries& place) {
    rwtest::RecordBuilder b(jv::Kind::HR, '7');
    b.raceKey(key16);
    for (size_t i = 0; i < win.size(); ++i) {
        b.set(jv::hr::Payout("win payouts", int(i), "horse number"), win[i].first);
        b.set(jv::hr::Payout("win payouts", int(i), "payout"), win[i].second);
    }
    for (size_t i = 0; i < place.size(); ++i) {
        b.set(jv::hr::Payout("place payouts", int(i), "horse number"), place[i].first);
        b.set(jv::hr::Payout("place payouts", int(i), "payout"), place[i].second);
    }
    return b;
}

// Seven records, with race 01 written twice and the last record from another day. A look-up must
// take the later record of race 01 and count all seven.
QByteArray sheetDayPayoffs() {
    const QByteArray day = "20240601060301";
    return payoff(day + "01", {{"02", "000000990"}}, {{"02", "000000990"}})  // replaced by a later record
           + payoff(day + "02", {{"01", "000000100"}}, {{"01", "000000100"}}) +
           payoff(day + "01", {{"02", "000000180"}}, {{"02", "000000110"}, {"01", "000000150"}, {"03", "000000200"}}) +
           payoff(day + "03", {{"04", "000000450"}}, {{"04", "000000160"}, {"03", "000000210"}}) +
           payoff(day + "04", {{"01", "000000300"}}, {{"01", "000000130"}, {"03", "000000150"}, {"04", "000000170"}}) +
           // a dead heat for first: the rank-1 runner (4) stands second among the entries
           payoff(day + "05", {{"02", "000000240"}, {"04", "000000260"}},
                  {{"02", "000000120"}, {"04", "000000130"}, {"01", "000000150"}}) +
           payoff(
               "20240602060302"
               "01",
               {{"01", "000000500"}}, {{"01", "000000500"}});
}

class DaySheets : public ::testing::Test {
protected:
    void SetUp() override {
        MakeExportFolders(app);
        FillTestCodeTable(s);
    }
    // Races are loaded with indexes 1 to 5, and each writes both sheets before the next race is
    // loaded.
    void runDay(int mode) {
        s.ResultsMode = std::int16_t(mode);
        int index = 0;
        for (const Race& r : sheetDay()) {
            LoadRace(s, r, ++index);
            WriteTanfukuCsv(s);
            WriteTanfuku2Csv(s);
        }
    }
    rwtest::AppFolder app;
    RunState s;
};

// Results mode writes the sheets under names ending RCM and RCM2, with each runner's win and place
// payouts.
TEST_F(DaySheets, ResultsModeSheetsCarryPayoutsByHorseNumber) {
    app.write(QStringLiteral("HRTHISWEEKN.dat"), sheetDayPayoffs());
    runDay(1);
    EXPECT_EQ(app.read(QStringLiteral("TANFUKU/20240601060301tnfkRCM.csv")), golden("tnfk_results.csv"));
    EXPECT_EQ(app.read(QStringLiteral("TANFUKU2/20240601060301tnfkRCM2.csv")), golden("tnfk2_results.csv"));
    // As after a scan of the whole file: the file's last record and count.
    EXPECT_EQ(s.CurrentHR, sheetDayPayoffs().right(719));
    // Both payouts come from race 05's record, the last race written: 260 is horse 4's win payout
    // and 120 is horse 2's place payout.
    EXPECT_EQ(s.WriterWork.HrRecordCount, 7);
    EXPECT_EQ(s.WriterWork.WinPay1, "000000260");
    EXPECT_EQ(s.WriterWork.PlacePay2, "000000120");
}

// Mode 0 names the sheets without RCM and leaves the payouts out.
TEST_F(DaySheets, PredictionModeSheetsHaveNoPayoutsAndShorterTrainerNames) {
    runDay(0);
    EXPECT_EQ(app.read(QStringLiteral("TANFUKU/20240601060301tnfk.csv")), golden("tnfk_prediction.csv"));
    EXPECT_EQ(app.read(QStringLiteral("TANFUKU2/20240601060301tnfk2.csv")), golden("tnfk2_prediction.csv"));
}

TEST_F(DaySheets, ANewDayStartingWithASingleRunnerStillGetsTitleAndHeaderInSheetTwo) {
    // The stale file of an earlier run is replaced. A one-runner race leaves sheet two holding
    // only the golden's lines before its first "0950", and no row is counted as written.
    app.write(QStringLiteral("TANFUKU2/20240601060301tnfk2.csv"), "earlier run\r\n");
    LoadRace(s, OneRunnerRace(1));
    WriteTanfukuCsv(s);
    WriteTanfuku2Csv(s);
    const QByteArray sheet2 = app.read(QStringLiteral("TANFUKU2/20240601060301tnfk2.csv"));
    EXPECT_EQ(sheet2, golden("tnfk2_prediction.csv").left(golden("tnfk2_prediction.csv").indexOf("\"0950\"")));
    EXPECT_EQ(s.WriterWork.RowWritten, 0);
    // Sheet one still gets three lines for the race.
    EXPECT_EQ(app.read(QStringLiteral("TANFUKU/20240601060301tnfk.csv")).count("\r\n"), 3);
}

TEST_F(DaySheets, TwoCoursesOnOneDateHaveTheirOwnFiles) {
    LoadRace(s, OneRunnerRace(1));
    WriteTanfukuCsv(s);
    // The same date at course 09 gets a file of its own.
    LoadRace(s, OneRunnerRace(1, "20240601090301"), 2);
    WriteTanfukuCsv(s);
    LoadRace(s, OneRunnerRace(2), 3);  // back at Nakayama: its file starts again
    WriteTanfukuCsv(s);
    // Each file holds three lines. Nakayama's are race 2's, since its file was started again when
    // the day key changed back.
    EXPECT_EQ(app.read(QStringLiteral("TANFUKU/20240601090301tnfk.csv")).count("\r\n"), 3);
    const QByteArray nakayama = app.read(QStringLiteral("TANFUKU/20240601060301tnfk.csv"));
    EXPECT_EQ(nakayama.count("\r\n"), 3);
    EXPECT_TRUE(nakayama.contains(rwtest::sj("第02R")));
}

// A rank that is no number throws part-way. The two lines written before it stay in the file, and
// the day key is already recorded.
TEST_F(DaySheets, ARankThatIsNoNumberKeepsTheLinesBeforeIt) {
    Race r = RaceA();
    LoadRace(s, r);
    s.PredRank[1] = "x1";
    EXPECT_THROW(WriteTanfukuCsv(s), StepFailure);
    EXPECT_EQ(app.read(QStringLiteral("TANFUKU/20240601060301tnfk.csv")).count("\r\n"), 2);
    EXPECT_EQ(s.LastDayKeyTanfuku, QStringLiteral("20240601060301"));
}

// A DayKey that is not digits names no file. The writers read it from the
// race's last runner record and refuse it naming that record; a file named
// by a key text given refuses it in the words every day's file uses.
TEST_F(DaySheets, ADayKeyThatIsNotDigitsNamesNoFile) {
    Race r = RaceA();
    // A key holding a path text; its first fourteen bytes, the day key, are "2024../.060301".
    r.key16 = "2024../.06030101";
    LoadRace(s, r);
    struct Namer {
        std::function<void()> name;
        std::string cause, item, remedy;
    };
    const std::string ofRecord =
        "出走馬のレコードのレースのキーが数字ではありません（この馬の拡大走行レコードがないか壊れています）";
    const std::string again = "⑤、⑥ の順にもう一度押して下さい";
    // The two sheet writers read the key from the runner record and name that record in the
    // failure. TekichuDayFile is given the key text and quotes it, with no remedy.
    const Namer namers[] = {
        {[&] { WriteTanfukuCsv(s); }, ofRecord, "出走馬のレコード", again},
        {[&] { reports::WriteDayFileBlock(s, reports::kUploadDayFile, [](reports::TaggedDayFile&) {}); }, ofRecord,
         "出走馬のレコード", again},
        {[&] { prediction::TekichuDayFile(r.key16.left(14), prediction::kKaitekiSuffix); },
         "開催日キーが14桁の数字ではありません（この値ではファイルを名付けません）",
         "「2024../.060301」",
         {}},
    };
    for (size_t i = 0; i < std::size(namers); ++i) {
        try {
            namers[i].name();
            // Reached only when the writer did not throw.
            ADD_FAILURE() << i;
        } catch (const StepFailure& e) {
            EXPECT_EQ(e.cause(), namers[i].cause) << i;
            EXPECT_EQ(e.item(), namers[i].item) << i;
            EXPECT_EQ(e.remedy(), namers[i].remedy) << i;
        }
    }
    // No file appears in either folder.
    EXPECT_TRUE(rwtest::filesUnder(app.path() + "TANFUKU").empty());
    EXPECT_TRUE(rwtest::filesUnder(app.path() + "TEKICHU").empty());
}

// Small random weeks: several payoff records per race, entries naming
// random horses (dead heats and repeats included), records of races not
// run, sometimes a short last record. Every row's payouts, CurrentHR and
// the record count equal a literal scan of the whole file.
TEST(PayoutIndex, EqualsALiteralScanOfThePayoffFile) {
    // Uses a fixed seed, so the same forty weeks are drawn on each run.
    QRandomGenerator rng(20240601);
    for (int week = 0; week < 40; ++week) {
        rwtest::AppFolder app;
        // Draws one to five races and up to eleven records. A record's race number runs up to
        // races + 1, so some records name a race that is never looked up.
        const int races = 1 + int(rng.bounded(5));
        QByteArray file;
        const int records = int(rng.bounded(12));
        auto randomEntries = [&](int n) {
            Entries e;
            // Horse numbers include 00 and blanks, and payouts include zero and blanks, so the
            // draws hold entries that match no horse and empty payouts.
            static const char* const horses[] = {"01", "02", "03", "04", "05", "06", "00", "  "};
            static const char* const pays[] = {"000000110", "000000250", "000001230", "000000000", "         "};
            for (int i = 0; i < n; ++i) e.push_back({horses[rng.bounded(8)], pays[rng.bounded(5)]});
            return e;
        };
        for (int i = 0; i < records; ++i) {
            const QByteArray key =
                "20240601060301" + QByteArray::number(1 + rng.bounded(races + 1)).rightJustified(2, '0');
            file += payoff(key, randomEntries(1 + int(rng.bounded(3))), randomEntries(1 + int(rng.bounded(5))));
        }
        // One week in three loses up to 599 bytes from its end, leaving a short last record or
        // fewer records.
        if (rng.bounded(3) == 0) file.chop(int(rng.bounded(600)));
        app.write(QStringLiteral("HRTHISWEEKN.dat"), file);
        // Uses two separate states, one per look-up, so each keeps its own CurrentHR, record count
        // and EntryIndex. The states are compared after every call, not only at the end.
        RunState indexed, literal;
        for (int r = 1; r <= races; ++r) {
            const QByteArray race = "202406010601" + QByteArray::number(r).rightJustified(2, '0');
            for (int h = 1; h <= 6; ++h) {
                const RunnerPayouts got = FindRunnerPayouts(indexed, race, h);
                const rwtest::LiteralPayouts want = rwtest::LiteralRunnerPayouts(literal, race, h);
                ASSERT_EQ(got.win, want.win) << "week " << week << " race " << r << " horse " << h;
                ASSERT_EQ(got.place, want.place) << "week " << week << " race " << r << " horse " << h;
                ASSERT_EQ(indexed.CurrentHR, literal.CurrentHR);
                ASSERT_EQ(indexed.WriterWork.HrRecordCount, literal.WriterWork.HrRecordCount);
                ASSERT_EQ(indexed.EntryIndex, literal.EntryIndex);
            }
        }
    }
}

}  // namespace
