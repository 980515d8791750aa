/*
 * Tests the writers of the tagged day files. It covers the DY and PL head lines, RC race lines in
 * their plain and named forms, HS runner lines and their RR headers for each file kind and mode,
 * AT hit lines, and the block writer that appends a race to a day file and its hit table. The
 * helpers read the written bytes back with rwtest::DayFileLines and compare each value with what
 * the fixture RunState holds. The file tests run in a temporary app folder, and the failure test
 * caps file size so a write fails, then checks what both files hold afterwards.
 */
#include "reports/tagged_day_file.h"

#include "common/errors.h"
#include "common/file_ops.h"
#include "common/fixed_text.h"
#include "common/cp932.h"
#include "common/run_journal.h"
#include "common/skip.h"
#include "prediction/runner_record.h"
#include "support/day_file_lines.h"
#include "support/file_size_limit.h"
#include "support/run_state_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace rw::reports;
using rw::prediction::RunState;
using rwtest::sj;
namespace rr = rw::prediction::rr;

namespace {

// Builds a one-line DayLines from the items and parses it back, returning every value of that
// line; index 0 is the tag, so item positions in the tables below count from 1.
QList<QByteArray> values(const QList<rw::CsvValue>& items) {
    DayLines l;
    l.add(items);
    const auto lines = rwtest::DayFileLines(l.bytes());
    QList<QByteArray> out;
    for (qsizetype i = 0; i < lines[0].size(); ++i) out.append(lines[0].value(i));
    return out;
}

// Gives a fixture state in normal or results mode with fixture race k loaded, so RaceIndex,
// RankedHorse and the per-horse arrays describe that race.
RunState race(int k, bool results) {
    RunState s = rwtest::FixtureRun(results);
    rwtest::LoadFixtureRace(s, k);
    return s;
}

// Passes each UTF-8 literal through sj, so expected Japanese text compares as the same bytes the
// writers put in the lines.
QList<QByteArray> sjList(std::initializer_list<const char*> utf8) {
    QList<QByteArray> out;
    for (const char* u : utf8) out.append(sj(u));
    return out;
}

// What each RC item holds, from the race's row.
QByteArray raceItemOf(const RunState& s, RaceItem item) {
    namespace rt = rw::prediction::rt;
    // The row is the one RaceIndex selects, so the expected values follow whichever race
    // LoadFixtureRace loaded last.
    const rw::prediction::RaceRow& row = s.RaceTable[s.RaceIndex];
    // Race 1 gives "サラ系３歳" + "未勝利" = "サラ系３歳未勝利", the value the named RC form shows for it.
    const QByteArray typeAndCondition = row[rt::RaceTypeName] + row[rt::ConditionName];
    switch (item) {
    case RaceItem::RaceNoText: return row[rt::RaceNoText];
    case RaceItem::StartTime: return row[rt::StartTime];
    case RaceItem::RaceNum: return row[rt::RaceNum];
    case RaceItem::RaceName: return row[rt::RaceName];
    case RaceItem::RaceTypeName: return row[rt::RaceTypeName];
    case RaceItem::ConditionName: return row[rt::ConditionName];
    case RaceItem::BlankName: return "";
    // An empty race name falls back to type and condition: race 1 shows "サラ系３歳未勝利", while race 2
    // shows its name "若竹賞".
    case RaceItem::ShownName: return row[rt::RaceName].isEmpty() ? typeAndCondition : row[rt::RaceName];
    case RaceItem::TypeAndCondition: return typeAndCondition;
    case RaceItem::GradeName: return row[rt::GradeName];
    case RaceItem::TrackName: return row[rt::TrackName];
    case RaceItem::Distance: return row[rt::Distance];
    case RaceItem::SD: return row[rt::SD];
    case RaceItem::WeatherGoing: return row[rt::WeatherGoing];
    }
    // No line value is ever "?", so an item missing from the switch fails the comparison instead
    // of passing silently.
    return "?";
}

// What each HS item holds for the runner at rank r.
QByteArray runnerItemOf(const RunState& s, RunnerItem item, int r, bool results) {
    // RankedHorse is indexed by rank and holds a horse number as text; every other array here is
    // indexed by that horse number.
    const int h = s.RankedHorse[r].toInt();
    switch (item) {
    // The first runner value is the rank itself, not the horse number.
    case RunnerItem::Number: return QByteArray::number(r);
    case RunnerItem::Frame: return s.FrameNo[h];
    // Horse 7 gives " 7" and horse 12 gives "12": always two characters, padded on the left.
    case RunnerItem::Horse: return QByteArray::number(h).rightJustified(2, ' ');
    case RunnerItem::PredRank: return s.PredRank[h];
    case RunnerItem::Popularity: return s.Popularity[h];
    case RunnerItem::Arrival: return s.ArrivalOrder[h];
    case RunnerItem::Sex: return s.SexName[h];
    // The age is trimmed, parsed and padded again, so only its number matters; an all-blank age is
    // the unreadable case tested further down.
    case RunnerItem::Age: return QByteArray::number(s.HorseAge[h].trimmed().toInt()).rightJustified(2, ' ');
    case RunnerItem::Name: return rw::cp932::firstChars(s.HorseName[h], 9);
    case RunnerItem::Weight: return s.CarriedWeight[h];
    case RunnerItem::Jockey: return rw::cp932::firstChars(s.JockeyName[h], 4);
    // The trainer is cut shorter in normal mode, so "藤原英昭" becomes "藤原英" there and stays whole in
    // results mode.
    case RunnerItem::Trainer: return rw::cp932::firstChars(s.TrainerName[h], results ? 4 : 3);
    case RunnerItem::PredTime: return s.PredTimeText[h];
    case RunnerItem::Time: return s.ActualTimeText[h];
    case RunnerItem::PredLast: return s.PredLast3FText[h];
    case RunnerItem::Last: return s.ActualLast3FText[h];
    }
    return "?";
}

}  // namespace

TEST(TaggedDayFile, HeadLines) {
    RunState s = race(2, false);
    // Races 1 and 2 share this key, which is why they later write into the same files.
    EXPECT_EQ(DayKey(s), "20260307060205");
    EXPECT_EQ(values(DyLine(DayKey(s))), (QList<QByteArray>{"DY", "1", "20260307"}));
    EXPECT_EQ(values(PlLine(s, DayKey(s))), sjList({"PL", "1", "2", "中山", "5", "11"}));
    // Overwriting the meeting and day fields of CurrentHorse changes the PL values from 2 and 5 to
    // 10 and 12, which shows the line reads those fields rather than fixed race data.
    rw::putFixed(s.CurrentHorse, rr::MeetingNo(0).pos, 2, "10");
    rw::putFixed(s.CurrentHorse, rr::DayNo(0).pos, 2, "12");
    EXPECT_EQ(values(PlLine(s, DayKey(s))), sjList({"PL", "1", "10", "中山", "12", "11"}));
}

TEST(TaggedDayFile, RaceLinesInTheirFormsAndCounts) {
    RunState s = race(1, false);  // no race name
    // Plain form: race name and grade are empty, type and condition are separate values, and there
    // are eleven values after the tag.
    const auto plain = sjList({"RC", "1", "1005", "01", "", "サラ系３歳", "未勝利", "", "ダ", "1200", " 5", "晴良"});
    EXPECT_EQ(values(RaceLine(s, RcForm::Plain, false)), plain);
    // extraEmpty only appends one empty value at the end of the line.
    EXPECT_EQ(values(RaceLine(s, RcForm::Plain, true)), plain + QList<QByteArray>{""});
    const auto named =
        sjList({"RC", "1", "1005", "01", "", "サラ系３歳未勝利", "サラ系３歳未勝利", "", "ダ", "1200", " 5", "晴良"});
    EXPECT_EQ(values(RaceLine(s, RcForm::Named, false)), named);
    EXPECT_EQ(values(RaceLine(s, RcForm::Named, true)).size(), 13);
    // In both forms the ninth value after the tag is the distance, the tenth SD.
    for (const auto form : {RcForm::Plain, RcForm::Named}) {
        EXPECT_EQ(values(RaceLine(s, form, false))[9], "1200");
        EXPECT_EQ(values(RaceLine(s, form, false))[10], " 5");
    }
    RunState t = race(2, false);
    // With a name present, the shown name is the race name and the next value still joins type and
    // condition.
    EXPECT_EQ(values(RaceLine(t, RcForm::Named, false))[5], sj("若竹賞"));
    EXPECT_EQ(values(RaceLine(t, RcForm::Named, false))[6], sj("サラ系３歳１勝クラス"));
}

// The RC, HS and AT lines are built from their item tables: every item
// read back at its table position holds what its name says, and a line
// holds its table's items and nothing more. The day files' readers take
// their items through the same tables.
TEST(TaggedDayFile, EveryItemReadsBackAtItsPlaceInItsTable) {
    // Both modes, both races, both RC forms with and without the extra empty value, then runner
    // lines for all three file kinds.
    for (const bool results : {false, true}) {
        for (const int k : {1, 2}) {  // without and with a race name
            SCOPED_TRACE("race " + std::to_string(k) + (results ? " results" : ""));
            RunState s = race(k, results);
            for (const auto form : {RcForm::Plain, RcForm::Named}) {
                const auto& table = form == RcForm::Plain ? kPlainRaceItems : kNamedRaceItems;
                for (const bool extraEmpty : {false, true}) {
                    const QList<QByteArray> line = values(RaceLine(s, form, extraEmpty));
                    // Tag, then exactly the table's items, then the optional trailing empty value;
                    // nothing else may appear.
                    ASSERT_EQ(line.size(), 1 + table.size() + (extraEmpty ? 1 : 0));
                    EXPECT_EQ(line[0], "RC");
                    // table.at gives each item's position counting the tag as 0, so this indexes
                    // the parsed line directly.
                    for (const RaceItem i : table.items()) EXPECT_EQ(line[table.at(i)], raceItemOf(s, i)) << int(i);
                }
            }
            for (const auto kind : {DayFileKind::Upload, DayFileKind::Labelled, DayFileKind::Selection}) {
                // The item list for this kind and mode drives both the expected values and the
                // expected widths.
                const std::span<const RunnerItem> items = RunnerItemsOf(kind, results);
                DayLines out;
                AddRunnerLines(s, kind, results, out);
                const auto lines = rwtest::DayFileLines(out.bytes());
                // One HS line per horse, and no header among them.
                ASSERT_EQ(lines.size(), s.HorseCount);
                EXPECT_EQ(values(RunnerHeader(s, kind, results)).size(), 1 + qsizetype(items.size()));
                for (int r = 1; r <= s.HorseCount; ++r) {
                    // value(p + 1) skips the tag at value 0.
                    ASSERT_EQ(lines[r - 1].size(), 1 + qsizetype(items.size()));
                    for (std::size_t p = 0; p < items.size(); ++p)
                        EXPECT_EQ(lines[r - 1].value(qsizetype(p) + 1), runnerItemOf(s, items[p], r, results))
                            << "kind " << int(kind) << " rank " << r << " item " << int(items[p]);
                }
            }
        }
    }
    // The tables by file kind and mode; the readers of "lupRCM.txt" take the
    // upload day file's in results mode.
    EXPECT_EQ(RunnerItemsOf(DayFileKind::Upload, true).data(), kRunnerResultItems.items().data());
    // The pointer checks show that each kind and mode gets one shared table, and that the labelled
    // file in results mode reuses the upload results table.
    EXPECT_EQ(RunnerItemsOf(DayFileKind::Labelled, true).data(), kRunnerResultItems.items().data());
    EXPECT_EQ(RunnerItemsOf(DayFileKind::Upload, false).data(), kRunnerItems.items().data());
    EXPECT_EQ(RunnerItemsOf(DayFileKind::Selection, false).data(), kSelectionRunnerItems.items().data());
    EXPECT_EQ(RunnerItemsOf(DayFileKind::Selection, true).data(), kSelectionRunnerResultItems.items().data());
    // Checked at compile time: predicted time sits at position 13 in the results table, where the
    // results header shows "推定タイム".
    static_assert(kRunnerResultItems.at(RunnerItem::PredTime) == 13);

    // HitLine takes hit number, ticket, label, combination and payout, and each value is found at
    // its kHitItems position.
    const QList<QByteArray> hit = values(HitLine(12, "5", sj("本線2正順 的中"), sj(" 3→12"), "1530"));
    ASSERT_EQ(hit.size(), 1 + kHitItems.size());
    EXPECT_EQ(hit[0], "AT");
    EXPECT_EQ(hit[kHitItems.at(HitItem::HitNumber)], "12");
    EXPECT_EQ(hit[kHitItems.at(HitItem::Ticket)], "5");
    EXPECT_EQ(hit[kHitItems.at(HitItem::Label)], sj("本線2正順 的中"));
    EXPECT_EQ(hit[kHitItems.at(HitItem::Combination)], sj(" 3→12"));
    EXPECT_EQ(hit[kHitItems.at(HitItem::Payout)], "1530");
}

TEST(TaggedDayFile, RunnerHeadersByFileModeAndTrack) {
    struct Case {
        DayFileKind kind;
        bool results;
        const char* track;
        QList<QByteArray> items;
    };
    // In these cases track codes "00", "24" and "49" give the "上3F" headings, while "51" and blank
    // give "平1F"; selection files carry no trainer and no last-section columns.
    const Case cases[] = {
        {DayFileKind::Upload, false, "49",
         sjList({"RR", "n", "w", "馬", "予", "性", "齢", "馬名　　　　　　　", "負担", "騎手名　", "調教師名",
                 "推定タイム", "推定上3F"})},
        {DayFileKind::Upload, true, "00",
         sjList({"RR", "n", "w", "馬", "予", "人", "入", "性", "齢", "馬名　　　　　　　", "負担", "騎手名　",
                 "調教師名", "推定タイム", "実タイム", "推定上3F", "実上3F"})},
        {DayFileKind::Upload, true, "51",
         sjList({"RR", "n", "w", "馬", "予", "人", "入", "性", "齢", "馬名　　　　　　　", "負担", "騎手名　",
                 "調教師名", "推定タイム", "実タイム", "推定平1F", "実平1F"})},
        {DayFileKind::Labelled, false, "  ",
         sjList({"RR", "連番", "枠番", "馬番", "予順", "性", "齢", "馬名　　　　　　　", "負担", "騎手名　", "調教師名",
                 "推定タイム", "推定平1F"})},
        {DayFileKind::Labelled, true, "24",
         sjList({"RR", "連番", "枠番", "馬番", "予順", "人気", "入線", "性", "齢", "馬名　　　　　　　", "負担",
                 "騎手名　", "調教師名", "推定タイム", "実タイム", "推定上3F", "実上3F"})},
        {DayFileKind::Selection, false, "11",
         sjList({"RR", "n", "w", "馬", "予", "性", "齢", "馬名　　　　　　　", "負担", "騎手名　", "推定タイム"})},
        {DayFileKind::Selection, true, "11",
         sjList({"RR", "n", "w", "馬", "予", "人", "入", "性", "齢", "馬名　　　　　　　", "負担", "騎手名　",
                 "推定タイム", "実タイム"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("track \"") + c.track + "\" items " + std::to_string(c.items.size()));
        RunState s = race(2, c.results);
        // The track code is written into CurrentHorse, so the header reads it from there.
        rw::putFixed(s.CurrentHorse, rr::TrackCode(0).pos, 2, c.track);
        EXPECT_EQ(values(RunnerHeader(s, c.kind, c.results)), c.items);
    }
}

TEST(TaggedDayFile, RunnerLinesInPredictedOrderWithTheirFilesColumns) {
    for (const auto kind : {DayFileKind::Upload, DayFileKind::Labelled, DayFileKind::Selection}) {
        for (const bool results : {false, true}) {
            RunState s = race(2, results);
            DayLines out;
            AddRunnerLines(s, kind, results, out);
            const auto lines = rwtest::DayFileLines(out.bytes());
            // Every HS line must be as wide as its own header.
            const qsizetype width = values(RunnerHeader(s, kind, results)).size();
            ASSERT_EQ(lines.size(), 12);
            for (int r = 1; r <= 12; ++r) {
                const auto& l = lines[r - 1];
                EXPECT_EQ(l.size(), width);
                EXPECT_EQ(l.tag(), "HS");
                EXPECT_EQ(l.value(1), QByteArray::number(r));
                // Value 4 is the predicted rank of the horse at this rank, which shows the lines
                // come out in predicted order.
                EXPECT_EQ(l.value(4), s.PredRank[s.RankedHorse[r].toInt()]);
            }
            // After the call both cursors stand at 13, one past the twelve horses.
            EXPECT_EQ(s.CurIndex, 13);
            EXPECT_EQ(s.CurSubIndex, 13);
            // Rank 1 is horse 7, rank 2 horse 12 (藤原英昭 trains horse 2, rank 3).
            const auto first = lines[0], third = lines[2];
            EXPECT_EQ(first.value(3), " 7");
            EXPECT_EQ(lines[1].value(3), "12");
            // Results mode adds popularity and arrival columns before the trainer, shifting it
            // from 10 to 12.
            const int trainer = results ? 12 : 10;
            if (kind != DayFileKind::Selection) {
                EXPECT_EQ(third.value(trainer), sj(results ? "藤原英昭" : "藤原英"));
                // The predicted last-section value is the last column in normal mode and comes
                // second to last in results mode, before the actual one; here it belongs to horse
                // 2, rank 3.
                EXPECT_EQ(third.value(width - (results ? 2 : 1)), s.PredLast3FText[2]);
            }
            EXPECT_EQ(third.value(results ? 9 : 7), sj("リバティアイランド"));
            // The expected jockey value keeps its trailing blanks.
            EXPECT_EQ(third.value(results ? 11 : 9), sj("武豊  "));
            if (results) {
                EXPECT_EQ(first.value(5), " 1");  // popularity
                EXPECT_EQ(first.value(6), " 3");  // arrival order
            }
        }
    }
}

TEST(TaggedDayFile, RunnerLinesFailOnAnAgeOrIndexTheyCannotRead) {
    RunState s = race(1, false);
    // A blank age cannot be read as a number, so building the line fails with StepFailure.
    s.HorseAge[2] = "  ";
    DayLines out;
    EXPECT_THROW(AddRunnerLines(s, DayFileKind::Upload, false, out), rw::StepFailure);
    RunState t = race(1, false);
    t.HorseCount = 19;  // more horses than the fixed arrays hold
    EXPECT_THROW(AddRunnerLines(t, DayFileKind::Upload, false, out), rw::StepFailure);
}

TEST(TaggedDayFile, TheHitTableStartsAndEndsWithItsDayFileAndKeepsWhatWasMadeBeforeAFailure) {
    rwtest::AppFolder app;
    QDir().mkpath(app.path() + "TEKICHU");
    RunState s = race(1, true);
    // The head is added only when the block finds a new file; the optional failure comes after one
    // day line and one hit row have been added.
    auto block = [&](bool failAfterOneLine) {
        WriteDayFileBlock(s, kUploadDayFile, [&](TaggedDayFile& f) {
            if (f.isNew()) f.hitHead.add({T("head")});
            f.lines.add({T("first")});
            f.hitLines.add({T("row")});
            if (failAfterOneLine) rw::fail("formatter failed");
            f.lines.add({T("second")});
        });
    };
    block(false);
    // A single DY line shows the head lines were written only once.
    EXPECT_EQ(app.read("TEKICHU\\20260307060205lupRCM.txt").count("\"DY\""), 1);
    // The hit table gets its head and the row, each value quoted and each line ended with CRLF.
    EXPECT_EQ(app.read("TEKICHU\\20260307060205tekichu.txt"), "\"head\"\r\n\"row\"\r\n");
    // Race 2 shares race 1's day key, so the second block appends to the same two files.
    rwtest::LoadFixtureRace(s, 2);
    EXPECT_THROW(block(true), rw::StepFailure);
    const auto tags = TagsOf(rwtest::DayFileLines(app.read("TEKICHU\\20260307060205lupRCM.txt")));
    // The failed block keeps the "first" line it added before failing and adds nothing after that;
    // the head lines are not repeated.
    EXPECT_EQ(tags, (QList<QByteArray>{"DY", "PL", "first", "second", "first"}));
    EXPECT_EQ(app.read("TEKICHU\\20260307060205tekichu.txt"), "\"head\"\r\n\"row\"\r\n\"row\"\r\n");
    // Only the upload member records its day key; the other members' keys stay empty.
    EXPECT_EQ(s.LastDayKeyLup, QStringLiteral("20260307060205"));
    EXPECT_TRUE(s.LastDayKeyMmk.isEmpty() && s.LastDayKeyPc.isEmpty() && s.LastDayKeyTwi.isEmpty());

    // Normal mode keeps no hit table.
    RunState n = race(3, false);
    // In normal mode the file name drops "RCM" and no hit table is written.
    WriteDayFileBlock(n, kUploadDayFile, [](TaggedDayFile& f) { EXPECT_FALSE(f.hasHitTable()); });
    EXPECT_TRUE(app.exists("TEKICHU\\20260307090105lup.txt"));
    EXPECT_FALSE(app.exists("TEKICHU\\20260307090105tekichu.txt"));
}

TEST(TaggedDayFile, FileNamesOfTheFourMembers) {
    rwtest::AppFolder app;
    RunState s = race(3, true);
    struct Case {
        const DayFileMember* m;
        const char* day;
        const char* hit;
    } cases[] = {{&kRaceCardFile, "SHUTSUBAHYO/20260307090105mmkRCM.txt", ""},
                 {&kUploadDayFile, "TEKICHU/20260307090105lupRCM.txt", "TEKICHU/20260307090105tekichu.txt"},
                 {&kSelectionDayFile, "TEKICHU/20260307090105lupRCMPC.txt", "TEKICHU/20260307090105tekichuPC.txt"},
                 {&kLabelledDayFile, "TEKICHU/20260307090105twiRCM.txt", ""}};
    for (const Case& c : cases) {
        TaggedDayFile f(s, *c.m);
        EXPECT_EQ(f.dayFilePath(), app.path() + c.day);
        // An empty hit entry means the member has no hit table, and its path is then an empty
        // QString.
        EXPECT_EQ(f.hitTablePath(), *c.hit ? app.path() + c.hit : QString());
    }
    // Leaving results mode drops the "RCM" suffix from the selection and labelled file names.
    s.ResultsMode = 0;
    EXPECT_EQ(TaggedDayFile(s, kSelectionDayFile).dayFilePath(), app.path() + "TEKICHU/20260307090105lupPC.txt");
    EXPECT_EQ(TaggedDayFile(s, kLabelledDayFile).dayFilePath(), app.path() + "TEKICHU/20260307090105twi.txt");
}

TEST(TaggedDayFile, CountsComparedAsText) {
    EXPECT_TRUE(rw::textBetween("00", "00", "05"));
    EXPECT_TRUE(rw::textBetween("05", "00", "05"));
    EXPECT_FALSE(rw::textBetween("06", "00", "05"));
    // The comparison is on text: a blank sorts below "0", so " 5" lies outside "00" to "05".
    EXPECT_FALSE(rw::textBetween(" 5", "00", "05"));  // a blank lies below "0"
    EXPECT_FALSE(rw::textBetween("  ", "00", "49"));
    EXPECT_TRUE(rw::textBetween("49", "00", "49"));
    // One character against two: '5' is above '4' in the first place, so "5" comes after "49".
    EXPECT_FALSE(rw::textBetween("5", "00", "49"));
}

// A day file and its hit table hold the same races: when either cannot be
// written in a run (the disk is full), both get back what they held before
// the run, take no more races of it, and the failure names both.
TEST(TaggedDayFile, ADayFileAndItsHitTableStayAPairWhenAWriteFails) {
    for (const bool hitTableFails : {false, true}) {
        SCOPED_TRACE(hitTableFails ? "the hit table fails" : "the day file fails");
        rwtest::AppFolder app;
        QDir().mkpath(app.path() + "TEKICHU");
        const QString day = QStringLiteral("TEKICHU\\20260307060205lupRCM.txt");
        const QString table = QStringLiteral("TEKICHU\\20260307060205tekichu.txt");
        // Both files start with a previous run's content, which is what they must hold again after
        // the failure.
        app.write(day, "last run's day file\r\n");
        app.write(table, "last run's hit table\r\n");
        RunState s = race(1, true);
        rw::SkipLog log("prediction run");
        // Each race writes the given number of line pairs; the failing side gets 100-byte lines
        // and the other side short "row" lines.
        auto block = [&](int lines) {
            log.step("upload day file", [&] {
                WriteDayFileBlock(s, kUploadDayFile, [&](TaggedDayFile& f) {
                    if (f.isNew()) f.hitHead.add({T("head")});
                    for (int i = 0; i < lines; ++i) {
                        (hitTableFails ? f.hitLines : f.lines).add({T(QByteArray(100, 'x'))});
                        (hitTableFails ? f.lines : f.hitLines).add({T("row")});
                    }
                });
            });
        };
        {
            // The journal spans the whole run; the two files are restored to their state from
            // before it began.
            rw::RunJournal run;
            // Fits without a limit, so the restore below also undoes this successful first race.
            block(1);  // the first race of the day fits
            rwtest::LoadFixtureRace(s, 2);
            {
                // The limit is 60 bytes above the day file's current size, less than one 100-byte
                // line.
                rwtest::FileSizeLimit full(app.read(day).size() + 60);
                block(3);  // the second does not
            }
            // Both files are back to the previous run's content, even though only one side's write
            // failed.
            EXPECT_EQ(app.read(day), "last run's day file\r\n");
            EXPECT_EQ(app.read(table), "last run's hit table\r\n");
            // With the limit gone, later races still add nothing to either file during this run.
            block(1);  // the rest of the day leaves them so
            EXPECT_EQ(app.read(day), "last run's day file\r\n");
            EXPECT_EQ(app.read(table), "last run's hit table\r\n");
        }
        // log.step catches the StepFailure and records the step as skipped instead of letting it
        // escape.
        ASSERT_GE(log.skipped().size(), 1u);
        const std::string item = log.causes().front().items.front();
        // The recorded cause names both paths, written with forward slashes.
        EXPECT_NE(item.find("TEKICHU/20260307060205lupRCM.txt"), std::string::npos) << item;
        EXPECT_NE(item.find("TEKICHU/20260307060205tekichu.txt"), std::string::npos) << item;
    }
}
