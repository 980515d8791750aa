// The tier words and the bet-import ticket codes as the files carry them:
// the code each bet-import writer puts in its lines, and both as the golden
// files, written by hand, spell them.
#include "common/bet_words.h"

#include "common/cp932.h"
#include "prediction/race_files.h"
#include "prediction/runner_record.h"
#include "publish/win_import.h"
#include "support/run_state_fixture.h"
#include "support/source_tree.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace rw;

namespace {

// The ticket codes a bet-import file's lines carry (their fourth value).
std::set<std::string> codesOf(const QByteArray& file) {
    std::set<std::string> codes;
    for (const QByteArray& line : file.split('\n'))
        if (const QList<QByteArray> values = line.trimmed().split(','); values.size() > 3)
            codes.insert(values[3].toStdString());
    return codes;
}

// The win and place files of the fixture's race, as their writers write them.
std::pair<QByteArray, QByteArray> winFiles(prediction::RunState& s) {
    rwtest::AppFolder app;
    for (const char* folder : {"TANSHO", "FUKUSHO"}) QDir(app.path()).mkpath(QString::fromLatin1(folder));
    publish::WriteTanshoCsv(s);
    publish::WriteFukushoCsv(s);
    auto only = [&](const char* folder) {
        const auto files = rwtest::filesUnder(app.path() + QString::fromLatin1(folder));
        return files.size() == 1 ? files.begin()->second : QByteArray();
    };
    return {only("TANSHO"), only("FUKUSHO")};
}

}  // namespace

// Every bet-import writer gives each of its lines its own ticket's code, no
// two tickets share one, and the win file's is the one its golden file
// carries: a writer that took another ticket's code, or a code written
// twice in the table, fails here.
TEST(BetWords, EachBetImportFileCarriesItsOwnTicketsCode) {
    prediction::RunState s = rwtest::FixtureRun(false);
    rwtest::LoadFixtureRace(s, 2);
    const QByteArray id = prediction::RunnerRaceKey(s.CurrentHorse).raceId();
    const auto [tansho, fukusho] = winFiles(s);
    const std::pair<BetImportTicket, QByteArray> files[] = {
        {BetImportTicket::Tansho, tansho},
        {BetImportTicket::Fukusho, fukusho},
        {BetImportTicket::Umaren, prediction::UmarenBetBytes(s, id)},
        {BetImportTicket::Wide, prediction::WideBetBytes(s, id)},
        {BetImportTicket::Umatan, prediction::UmatanBetBytes(s, id)},
        {BetImportTicket::Sanrenpuku, prediction::SanrenpukuBetBytes(s, id)},
        {BetImportTicket::Sanrentan, prediction::SanrentanBetBytes(s, id)},
    };
    std::set<std::string> all;
    for (const auto& [ticket, bytes] : files) {
        EXPECT_EQ(codesOf(bytes), std::set<std::string>{BetImportCode(ticket)}) << BetImportCode(ticket);
        all.insert(BetImportCode(ticket));
    }
    EXPECT_EQ(all.size(), std::size(files));
    EXPECT_EQ(codesOf(QByteArray::fromStdString(rwtest::sourceText("tests/publish/golden/tansho_tokyo11.csv"))),
              std::set<std::string>{BetImportCode(BetImportTicket::Tansho)});
}

// Three words, a tier beyond them read as the last, the short form cutting
// the second one only; and each word heads a hit's label ("本線1点目 的中",
// "準本4 的中") in the golden day files and hit list.
TEST(BetWords, TierWordsAreTheOnesTheGoldenFilesCarry) {
    const std::string main = TierWord(1), second = TierWord(2), outsider = TierWord(3);
    EXPECT_EQ(std::set<std::string>({main, second, outsider}).size(), 3u);
    for (int tier : {0, 4, 99}) EXPECT_EQ(std::string(TierWord(tier)), outsider) << tier;
    const std::string shortSecond = ShortTierWord(2);
    EXPECT_TRUE(second.starts_with(shortSecond) && shortSecond.size() < second.size());
    for (int tier : {0, 1, 3, 4}) EXPECT_EQ(std::string(ShortTierWord(tier)), TierWord(tier)) << tier;

    const QByteArray golden = QByteArray::fromStdString(rwtest::sourceText("tests/reports/golden") +
                                                        rwtest::sourceText("tests/reference/golden"));
    for (const std::string& word : {main, second, outsider, shortSecond}) {
        const QByteArray label = '"' + cp932::encode(QString::fromStdString(word));
        bool found = false;
        for (qsizetype at = golden.indexOf(label); at >= 0 && !found; at = golden.indexOf(label, at + 1)) {
            const qsizetype next = at + label.size();
            found = next < golden.size() && golden[next] >= '0' && golden[next] <= '9';
        }
        EXPECT_TRUE(found) << word;
    }
}
