// What the code gives the skip log to say, read in its sources: each
// statement's name and task written out as a literal is in the user's
// words, and every file action a failure can name has its Japanese word.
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

// The text of every literal `pattern` captures (its groups joined), with
// where it stands, in every file of `folders` whose path holds none of
// `skipped`.
struct Found {
    std::string where;
    std::string text;
};
std::vector<Found> literalsOf(const std::regex& pattern, const std::vector<std::string>& folders,
                              const std::vector<std::string>& skipped = {}) {
    std::vector<Found> found;
    for (const std::string& folder : folders)
        for (const rwtest::SourceFile& f : rwtest::sourceFiles(folder)) {
            bool skip = false;
            for (const std::string& s : skipped) skip = skip || f.path.find(s) != std::string::npos;
            if (skip) continue;
            for (auto m = std::sregex_iterator(f.text.begin(), f.text.end(), pattern); m != std::sregex_iterator();
                 ++m) {
                std::string text;
                for (size_t i = 1; i < m->size(); ++i) text += (*m)[i].str();
                found.push_back({f.path + ": " + (*m)[0].str(), text});
            }
        }
    return found;
}

}  // namespace

TEST(SkipWords, EveryStatementAndTaskTheCodeNamesIsInTheUsersWords) {
    // A statement's name or a task, written as the call's first literal.
    const std::regex named(
        R"re((?:\.|->)(?:step|record)\(\s*"([^"]*)"|\bSkipLog\s+\w+\s*[({]\s*"([^"]*)"|\bstatement\(\s*"([^"]*)")re");
    const std::vector<Found> found = literalsOf(named, {"src"});
    EXPECT_GT(found.size(), 50u) << "the check reads the calls it means";
    for (const Found& f : found)
        EXPECT_TRUE(rwtest::ForeignWords(QByteArray::fromStdString(f.text)).isEmpty()) << f.where;
}

// A failed file action is said by its word ("書き込めません"); one without
// a word would show the code's English ("できません（open）").
TEST(SkipWords, EveryFileActionOfTheCodeHasItsJapaneseWord) {
    // failFile(action, …), failFileError(action, …), a reader's fail(action)
    // and OpenRegularFile's action argument.
    const std::regex action(
        R"re(\bfailFile(?:Error)?\(\s*"([^"]*)"|\bfail\(\s*"([a-z][a-z ]*)"\s*\)|\bOpenRegularFile\([^;]*?"([a-z][a-z ]*)")re");
    std::set<std::string> actions;
    for (const Found& f : literalsOf(action, {"src"})) actions.insert(f.text);
    EXPECT_TRUE(actions.count("write") && actions.count("open") && actions.count("create folder"))
        << "the check reads the calls it means";
    for (const std::string& a : actions) {
        const QString word = rw::ActionText(a);
        EXPECT_FALSE(word.contains(QString::fromStdString(a))) << a << ": " << word.toStdString();
    }
}
