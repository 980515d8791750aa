// What the code gives the skip log to say, read in its sources: each
// statement's name and task written out as a literal is in the user's
// words, and every file action a failure can name has its Japanese word.
// Each check is a function run over the sources and over planted faults it
// must find.
#include "common/system_text.h"
#include "support/source_tree.h"
#include "support/user_words.h"

#include <QString>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// The text of every literal `pattern` captures in `text` (its groups
// joined), with where it stands.
struct Found {
    std::string where;
    std::string text;
};
std::vector<Found> literalsIn(const std::regex& pattern, const std::string& path, const std::string& text) {
    std::vector<Found> found;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), pattern); m != std::sregex_iterator(); ++m) {
        std::string joined;
        for (size_t i = 1; i < m->size(); ++i) joined += (*m)[i].str();
        found.push_back({path + ": " + (*m)[0].str(), joined});
    }
    return found;
}

// The same in every file of `folders` whose path holds none of `skipped`.
std::vector<Found> literalsOf(const std::regex& pattern, const std::vector<std::string>& folders,
                              const std::vector<std::string>& skipped = {}) {
    std::vector<Found> found;
    for (const std::string& folder : folders)
        for (const rwtest::SourceFile& f : rwtest::sourceFiles(folder)) {
            bool skip = false;
            for (const std::string& s : skipped) skip = skip || f.path.find(s) != std::string::npos;
            if (skip) continue;
            const std::vector<Found> inFile = literalsIn(pattern, f.path, f.text);
            found.insert(found.end(), inFile.begin(), inFile.end());
        }
    return found;
}

// A statement's name or a task, written as the call's first literal.
const std::regex& statementNames() {
    static const std::regex named(
        R"re((?:\.|->)(?:step|record)\(\s*"([^"]*)"|\bSkipLog\s+\w+\s*[({]\s*"([^"]*)"|\bstatement\(\s*"([^"]*)")re");
    return named;
}

// The statement names and tasks of `found` that are not in the user's words.
std::vector<std::string> foreignNames(const std::vector<Found>& found) {
    std::vector<std::string> foreign;
    for (const Found& f : found)
        if (!rwtest::ForeignWords(QByteArray::fromStdString(f.text)).isEmpty()) foreign.push_back(f.where);
    return foreign;
}

// failFile(action, …), failFileError(action, …), a reader's fail(action)
// and OpenRegularFile's action argument.
const std::regex& fileActions() {
    static const std::regex action(
        R"re(\bfailFile(?:Error)?\(\s*"([^"]*)"|\bfail\(\s*"([a-z][a-z ]*)"\s*\)|\bOpenRegularFile\([^;]*?"([a-z][a-z ]*)")re");
    return action;
}

// The actions of `found` that have no Japanese word: the skip log would
// show the code's English ("できません（open）").
std::vector<std::string> actionsWithoutWord(const std::vector<Found>& found) {
    std::set<std::string> lacking;
    for (const Found& f : found)
        if (rw::ActionText(f.text).contains(QString::fromStdString(f.text))) lacking.insert(f.text);
    return {lacking.begin(), lacking.end()};
}

}  // namespace

TEST(SkipWords, EveryStatementAndTaskTheCodeNamesIsInTheUsersWords) {
    const std::vector<Found> found = literalsOf(statementNames(), {"src"});
    EXPECT_GT(found.size(), 50u) << "the check reads the calls it means";
    for (const std::string& where : foreignNames(found)) ADD_FAILURE() << where;
}

// A failed file action is said by its word ("書き込めません"); one without
// a word would show the code's English ("できません（open）").
TEST(SkipWords, EveryFileActionOfTheCodeHasItsJapaneseWord) {
    const std::vector<Found> found = literalsOf(fileActions(), {"src"});
    std::set<std::string> actions;
    for (const Found& f : found) actions.insert(f.text);
    EXPECT_TRUE(actions.count("write") && actions.count("open") && actions.count("create folder"))
        << "the check reads the calls it means";
    for (const std::string& a : actionsWithoutWord(found))
        ADD_FAILURE() << a << ": " << rw::ActionText(a).toStdString();
}

// The planted faults the two checks must find, beside calls they pass.
TEST(SkipWords, PlantedWordsOfTheCodeAreFound) {
    const std::string code =
        "    log.step(\"WritePrintPage\", [&] { WritePrintPage(s); });\n"
        "    SkipLog log{\"prediction run\"};\n"
        "    skip->record(\"score file of race 1\", cause);\n"
        "    log.step(\"出走馬ファイルの書き込み\", [&] {});\n"
        "    const auto r = statement(\"レース一覧の読み込み\");\n";
    const std::vector<Found> names = literalsIn(statementNames(), "src/x.cpp", code);
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(foreignNames(names), (std::vector<std::string>{"src/x.cpp: .step(\"WritePrintPage\"",
                                                             "src/x.cpp: SkipLog log{\"prediction run\"",
                                                             "src/x.cpp: ->record(\"score file of race 1\""}));
    const std::string actions =
        "    failFile(\"write\", path);\n"
        "    failFileError(\"rename\", path, errno);\n"
        "    OpenRegularFile(path, OpenMode::Read, \"read\");\n"
        "    fail(\"truncate\");\n";
    const std::vector<Found> found = literalsIn(fileActions(), "src/x.cpp", actions);
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(actionsWithoutWord(found), (std::vector<std::string>{"rename", "truncate"}));
}
