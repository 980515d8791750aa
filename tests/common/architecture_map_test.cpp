// docs/architecture.md and docs/naming.md are the map a new maintainer
// trusts. What a search can check of them is checked here (their list
// "Keeping this map true"): every file they name exists, every name of the
// "Said once" table and of the judging list stands in a file of its row,
// and the rules said once are not written a second time in src/.
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTop = RACEWEEK_SOURCE_DIR;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The texts between backticks.
std::vector<std::string> backticked(const std::string& text) {
    std::vector<std::string> found;
    static const std::regex tick("`([^`]+)`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tick); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

bool isPath(const std::string& t) {
    static const std::regex path(R"re(^(src|tests|tools|bench|fuzz|docs)/[^ ]*$)re");
    return std::regex_match(t, path);
}

// "a.{h,cpp}" is a.h and a.cpp.
std::vector<std::string> expanded(const std::string& path) {
    const auto open = path.find('{'), close = path.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return {path};
    std::vector<std::string> all;
    std::istringstream alternatives(path.substr(open + 1, close - open - 1));
    for (std::string a; std::getline(alternatives, a, ',');)
        all.push_back(path.substr(0, open) + a + path.substr(close + 1));
    return all;
}

// A file's text with its partner's (a header's source, a source's header);
// a folder's, every file below it.
std::string textAt(const std::string& path) {
    const fs::path p = kTop / path;
    std::string text = rwtest::sourceText(path);
    if (fs::is_directory(p)) return text;
    for (const char* ending : {".h", ".cpp"}) {
        fs::path partner = p;
        partner.replace_extension(ending);
        if (partner != p && fs::exists(partner))
            text += rwtest::sourceText(fs::relative(partner, kTop).generic_string());
    }
    return text;
}

// The code names of a row (`TierWord`, `ex::SpeedTexts(i)`, `kInFolder<folder, name>`,
// `RUNJOURNAL.txt`), each cut to what a file spells: SpeedTexts, kInFolder.
std::vector<std::string> namesOf(const std::string& row) {
    static const std::regex name(R"re(^(?:[A-Za-z_][A-Za-z0-9_]*::)*([A-Za-z_][A-Za-z0-9_.]*)(?:\(.*\)|<.*>)?$)re");
    std::vector<std::string> names;
    for (const std::string& t : backticked(row)) {
        std::smatch m;
        if (!isPath(t) && std::regex_match(t, m, name)) names.push_back(m[1].str());
    }
    return names;
}

// The rows of the map's section `heading`: table rows, or list items with
// their continuation lines.
std::vector<std::string> rowsOf(const std::string& map, const std::string& heading) {
    std::vector<std::string> rows;
    bool in = false;
    for (const std::string& line : linesOf(map)) {
        if (line.rfind("## ", 0) == 0) {
            in = line == "## " + heading;
            continue;
        }
        if (!in) continue;
        if (line.rfind("| ", 0) == 0 && line.find("---") == std::string::npos) rows.push_back(line);
        else if (line.rfind("- ", 0) == 0) rows.push_back(line);
        else if (line.rfind("  ", 0) == 0 && !rows.empty()) rows.back() += " " + line;
    }
    return rows;
}

// Each name of each row stands in one of the row's files.
void expectNamesInTheirFiles(const std::string& map, const std::string& heading, int leastRows) {
    const std::vector<std::string> rows = rowsOf(map, heading);
    EXPECT_GE(int(rows.size()), leastRows) << heading;
    for (const std::string& row : rows) {
        std::string text, files;
        for (const std::string& t : backticked(row))
            if (isPath(t))
                for (const std::string& p : expanded(t)) {
                    text += textAt(p);
                    files += " " + p;
                }
        if (files.empty()) continue;
        for (const std::string& n : namesOf(row))
            EXPECT_NE(text.find(n), std::string::npos) << "`" << n << "` stands in none of" << files;
    }
}

// Every source file below src/ but those whose path starts with one of `except`.
std::vector<rwtest::SourceFile> sources(const std::set<std::string>& except = {}) {
    std::vector<rwtest::SourceFile> all = rwtest::sourceFiles();
    std::erase_if(all, [&](const rwtest::SourceFile& f) {
        return std::any_of(except.begin(), except.end(), [&](const std::string& x) { return f.path.rfind(x, 0) == 0; });
    });
    return all;
}

// The lines of `text` outside comments where `pattern` matches.
std::vector<std::string> codeLinesMatching(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text)) {
        const std::string code = line.substr(0, line.find("//"));
        if (std::regex_search(code, pattern)) found.push_back(line);
    }
    return found;
}

TEST(ArchitectureMap, EveryFileItNamesExists) {
    int named = 0;
    for (const char* doc : {"docs/architecture.md", "docs/naming.md", "README.md"})
        for (const std::string& t : backticked(rwtest::sourceText(doc))) {
            if (!isPath(t) || t.find_first_of("*…<") != std::string::npos) continue;
            for (const std::string& p : expanded(t)) {
                EXPECT_TRUE(fs::exists(kTop / p)) << doc << " names " << p;
                ++named;
            }
        }
    EXPECT_GT(named, 40);
}

TEST(ArchitectureMap, EveryNameSaidOnceStandsInAFileOfItsRow) {
    const std::string map = rwtest::sourceText("docs/architecture.md");
    expectNamesInTheirFiles(map, "Said once", 20);
    expectNamesInTheirFiles(map, "Judging and the prediction run's own files", 8);
}

// The planted faults that the name check must find.
TEST(ArchitectureMap, ARowNamingWhatItsFileLacksIsFound) {
    const std::string row = "| x | `RaceKey`, `ex::SpeedTexts(i)`, `kInFolder<a, b>` | `src/jvdata/race_key.h` |";
    EXPECT_EQ(namesOf(row), (std::vector<std::string>{"RaceKey", "SpeedTexts", "kInFolder"}));
    EXPECT_EQ(expanded("src/a.{h,cpp}"), (std::vector<std::string>{"src/a.h", "src/a.cpp"}));
    const std::string text = textAt("src/jvdata/race_key.h");
    EXPECT_NE(text.find("RaceKey"), std::string::npos);
    EXPECT_EQ(text.find("SpeedTexts"), std::string::npos);
}

// Files are opened by the file layer of src/common alone, so that every
// opening refuses what is not a regular file and gives its reason; the
// folder lock, Qt's own lock file, aside.
TEST(ArchitectureMap, FilesAreOpenedInTheFileLayerAlone) {
    const std::regex opening(
        R"re(\bQFile\s+[A-Za-z_]\w*\s*[({;]|\bQFile\s*\(|(^|[^\w:>])::open\s*\(|\bfopen\s*\(|\bQSaveFile\b|\bQLockFile\b|std::[io]?fstream)re");
    for (const auto& [path, text] : sources({"src/common/", "src/app/folder_lock."}))
        for (const std::string& line : codeLinesMatching(text, opening)) ADD_FAILURE() << path << ": " << line;
}

// A rule said once is written nowhere else in src/: its words, its codes,
// its factor, the names of the store's folders.
TEST(ArchitectureMap, RulesSaidOnceAreWrittenOnce) {
    struct Rule {
        const char* home;
        std::regex pattern;
    };
    std::vector<Rule> rules = {
        {"src/common/bet_words.h", std::regex(R"re("(本線|準本線|準本|伏兵)")re")},
        {"src/common/bet_words.h", std::regex(R"re("02"\s*,\s*"04")re")},
        {"src/common/numbers.h", std::regex(R"re(16\.666)re")},
    };
    // Each folder of the store, spelled as a literal of its own ("KAIME",
    // u"KAIME") or at the head of a path ("KAIME\\…").
    const std::string store = rwtest::sourceText("src/jvdata/store_files.h");
    static const std::regex folder(R"re(k\w*Folder\[\]\s*=\s*u"([^"]+)")re");
    int folders = 0;
    for (auto it = std::sregex_iterator(store.begin(), store.end(), folder); it != std::sregex_iterator(); ++it) {
        rules.push_back({"src/jvdata/store_files.h", std::regex("\"" + (*it)[1].str() + "(\"|\\\\\\\\)")});
        ++folders;
    }
    EXPECT_GE(folders, 20);
    for (const Rule& rule : rules)
        for (const auto& [path, text] : sources())
            if (path != rule.home)
                for (const std::string& line : codeLinesMatching(text, rule.pattern))
                    ADD_FAILURE() << path << " writes again what " << rule.home << " says: " << line;
}

}  // namespace
