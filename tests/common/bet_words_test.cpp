// The tier words and the bet-import ticket codes as the files carry them:
// the code each bet-import writer puts in its lines, and both as the golden
// files, written by hand, spell them. Each check is a function run over the
// files written and over planted faults it must find.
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

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// What is wrong with the ticket codes of bet-import files, each given with
// its ticket's code: a file no line of which carries a code, a line that
// carries another code than its ticket's, a code that two tickets share.
std::vector<std::string> ticketCodeFaults(const std::vector<std::pair<std::string, QByteArray>>& files) {
    std::vector<std::string> faults;
    std::map<std::string, int> tickets;
    for (const auto& [code, bytes] : files) {
        const std::set<std::string> carried = codesOf(bytes);
        if (carried.empty()) faults.push_back(code + ": no line carries a code");
        for (const std::string& c : carried)
            if (c != code) faults.push_back(code + ": a line carries " + c);
        if (++tickets[code] == 2) faults.push_back(code + ": the code of two tickets");
    }
    return faults;
}

// Whether `word` heads a hit's label in `golden` (code page 932): a quoted
// value that starts with the word and goes on with a number ("本線1点目 的中",
// "準本4 的中").
bool headsAHitLabel(const QByteArray& golden, const std::string& word) {
    const QByteArray label = '"' + cp932::encode(QString::fromStdString(word));
    for (qsizetype at = golden.indexOf(label); at >= 0; at = golden.indexOf(label, at + 1)) {
        const qsizetype next = at + label.size();
        if (next < golden.size() && golden[next] >= '0' && golden[next] <= '9') return true;
    }
    return false;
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

using TicketFiles = std::vector<std::pair<BetImportTicket, QByteArray>>;

// Every bet-import file of the fixture's race 2, as its writer writes it.
TicketFiles writtenBetImportFiles() {
    prediction::RunState s = rwtest::FixtureRun(false);
    rwtest::LoadFixtureRace(s, 2);
    const QByteArray id = prediction::RunnerRaceKey(s.CurrentHorse).raceId();
    const auto [tansho, fukusho] = winFiles(s);
    return {
        {BetImportTicket::Tansho, tansho},
        {BetImportTicket::Fukusho, fukusho},
        {BetImportTicket::Umaren, prediction::UmarenBetBytes(s, id)},
        {BetImportTicket::Wide, prediction::WideBetBytes(s, id)},
        {BetImportTicket::Umatan, prediction::UmatanBetBytes(s, id)},
        {BetImportTicket::Sanrenpuku, prediction::SanrenpukuBetBytes(s, id)},
        {BetImportTicket::Sanrentan, prediction::SanrentanBetBytes(s, id)},
    };
}

// Each ticket's golden bet-import file, written by hand.
const std::map<BetImportTicket, std::string> kGoldenBetImportFiles = {
    {BetImportTicket::Tansho, "tests/publish/golden/tansho_tokyo11.csv"},
    {BetImportTicket::Fukusho, "tests/publish/golden/fukusho_tokyo11.csv"},
    {BetImportTicket::Umaren, "tests/prediction/golden/umaren_nakayama11.csv"},
    {BetImportTicket::Wide, "tests/prediction/golden/wide_nakayama11.csv"},
    {BetImportTicket::Umatan, "tests/prediction/golden/umatan_nakayama11.csv"},
    {BetImportTicket::Sanrenpuku, "tests/prediction/golden/sanrenpuku_nakayama11.csv"},
    {BetImportTicket::Sanrentan, "tests/prediction/golden/sanrentan_nakayama11.csv"},
};

// The code a ticket's golden file carries: its one code, or, when its lines
// carry none or several, all of them joined ("" or "04+05"), which no
// written line carries.
std::string goldenCode(BetImportTicket ticket) {
    const auto golden = kGoldenBetImportFiles.find(ticket);
    if (golden == kGoldenBetImportFiles.end()) return {};
    std::string joined;
    for (const std::string& c : codesOf(QByteArray::fromStdString(rwtest::sourceText(golden->second))))
        joined += (joined.empty() ? "" : "+") + c;
    return joined;
}

// The code check over the files written for each ticket, each held to the
// code its ticket's golden file carries, not to the table the writers take
// their codes from.
std::vector<std::string> betImportCodeFaults(const TicketFiles& written) {
    std::vector<std::pair<std::string, QByteArray>> files;
    for (const auto& [ticket, bytes] : written) files.emplace_back(goldenCode(ticket), bytes);
    return ticketCodeFaults(files);
}

// The file's lines with the ticket code `code` in place of theirs.
QByteArray withCode(const QByteArray& file, const std::string& code) {
    QList<QByteArray> lines = file.split('\n');
    for (QByteArray& line : lines)
        if (QList<QByteArray> values = line.split(','); values.size() > 3) {
            values[3] = QByteArray::fromStdString(code);
            line = values.join(',');
        }
    return lines.join('\n');
}

}  // namespace

// Every bet-import writer gives each of its lines the code its ticket's
// golden file carries, and no two tickets share one: a writer that took
// another ticket's code, a code written twice in the table or two codes
// swapped in it fail here.
TEST(BetWords, EachBetImportFileCarriesItsOwnTicketsCode) {
    EXPECT_EQ(betImportCodeFaults(writtenBetImportFiles()), std::vector<std::string>{});
}

// Two codes swapped in kBetImportCodes: each of the two writers gives its
// lines the other's code. Held to the table, swapped alike, the files pass;
// held to the golden files, both are found.
TEST(BetWords, PlantedSwappedTicketCodesAreFound) {
    const TicketFiles written = writtenBetImportFiles();
    const std::pair<BetImportTicket, BetImportTicket> swaps[] = {
        {BetImportTicket::Tansho, BetImportTicket::Fukusho},
        {BetImportTicket::Umaren, BetImportTicket::Wide},
        {BetImportTicket::Sanrenpuku, BetImportTicket::Sanrentan},
    };
    for (const auto& [x, y] : swaps) {
        std::map<BetImportTicket, std::string> table;
        for (const auto& [ticket, bytes] : written) table[ticket] = BetImportCode(ticket);
        std::swap(table[x], table[y]);
        TicketFiles swapped;
        std::vector<std::pair<std::string, QByteArray>> heldToTheTable;
        for (const auto& [ticket, bytes] : written) {
            swapped.emplace_back(ticket, withCode(bytes, table[ticket]));
            heldToTheTable.emplace_back(table[ticket], swapped.back().second);
        }
        EXPECT_EQ(ticketCodeFaults(heldToTheTable), std::vector<std::string>{});
        const std::string codeX = BetImportCode(x), codeY = BetImportCode(y);
        EXPECT_EQ(betImportCodeFaults(swapped),
                  (std::vector<std::string>{codeX + ": a line carries " + codeY, codeY + ": a line carries " + codeX}));
    }
}

// The planted faults the code check must find, and a right file it passes.
TEST(BetWords, PlantedTicketCodeFaultsAreFound) {
    const QByteArray umaren = "20240602,05,11,04,0709,100\r\n20240602,05,11,04,0712,100\r\n";
    EXPECT_TRUE(ticketCodeFaults({{"04", umaren}, {"01", "20240602,05,11,01,07,100\r\n"}}).empty());
    EXPECT_EQ(ticketCodeFaults({{"05", umaren}}), std::vector<std::string>{"05: a line carries 04"});
    EXPECT_EQ(ticketCodeFaults({{"04", umaren + "20240602,05,11,06,0907,100\r\n"}}),
              std::vector<std::string>{"04: a line carries 06"});
    EXPECT_EQ(ticketCodeFaults({{"04", umaren}, {"04", umaren}}),
              std::vector<std::string>{"04: the code of two tickets"});
    EXPECT_EQ(ticketCodeFaults({{"07", ""}}), std::vector<std::string>{"07: no line carries a code"});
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
    for (const std::string& word : {main, second, outsider, shortSecond})
        EXPECT_TRUE(headsAHitLabel(golden, word)) << word;
}

// The planted faults the label check must find: a word no label carries, a
// word that stands only inside a longer one or a label's later text.
TEST(BetWords, PlantedTierWordsTheGoldenFilesLackAreFound) {
    const QByteArray golden = cp932::encode(QStringLiteral("\"準本線1点目 的中\",\"3連単 本線2\",\"伏兵\"\r\n"));
    EXPECT_TRUE(headsAHitLabel(golden, "準本線"));
    for (const char* lacking : {"本線", "準本", "伏兵", "大穴"})
        EXPECT_FALSE(headsAHitLabel(golden, lacking)) << lacking;
}
