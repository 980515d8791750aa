// docs/architecture.md and docs/naming.md are the map a new maintainer
// trusts. What a search can check of them is checked here (their list
// "Keeping this map true"): every file they name exists, every name of the
// "Said once" table and of the judging list stands in a file of its row,
// the rules said once are not written a second time in src/, files are
// opened by the file layer alone, task headers name their window, and the
// naming page names every namespace. Each checker is a function run over the
// tree and over planted faults it must find.
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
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

// Whether `name` stands in `code` whole: "kCourseTable" is not in
// "kCourseTableNumber".
bool standsIn(const std::string& code, const std::string& name) {
    auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1))
        if ((at == 0 || !isNameChar(code[at - 1])) &&
            (at + name.size() == code.size() || !isNameChar(code[at + name.size()])))
            return true;
    return false;
}

// The names of `rows` that stand in none of their row's files (whole, and
// in their code: a name a comment alone holds is not there), each with the
// files it was looked for in; a row that names no file is not read.
struct MissingName {
    std::string name, files;
};
std::vector<MissingName> missingNames(const std::vector<std::string>& rows) {
    std::vector<MissingName> missing;
    for (const std::string& row : rows) {
        std::string text, files;
        for (const std::string& t : backticked(row))
            if (isPath(t))
                for (const std::string& p : expanded(t)) {
                    text += rwtest::codeOnly(textAt(p), rwtest::Literals::Kept);
                    files += " " + p;
                }
        if (files.empty()) continue;
        for (const std::string& n : namesOf(row))
            if (!standsIn(text, n)) missing.push_back({n, files});
    }
    return missing;
}

std::vector<std::string> namesIn(const std::vector<MissingName>& missing) {
    std::vector<std::string> names;
    for (const MissingName& m : missing) names.push_back(m.name);
    return names;
}

// The files a doc names, in backticks or in its text, below src/, tests/,
// tools/, bench/, fuzz/ or docs/ ("tests/CMakeLists.txt", "fuzz/run");
// "a.{h,cpp}" as its two; a pattern ("tests/*/golden",
// "src/gui/<NAME>.{h,cpp}") is not one.
std::vector<std::string> namedFiles(const std::string& doc) {
    std::vector<std::string> files;
    static const std::regex named(R"re((^|[\s(`])((src|tests|tools|bench|fuzz|docs)/[\w./{},*<>…-]*))re");
    for (auto m = std::sregex_iterator(doc.begin(), doc.end(), named); m != std::sregex_iterator(); ++m) {
        std::string t = (*m)[2].str();
        while (!t.empty() && (t.back() == '.' || t.back() == '/' || t.back() == ',')) t.pop_back();
        if (t.find_first_of("*<") == std::string::npos && t.find("…") == std::string::npos)
            for (const std::string& p : expanded(t)) files.push_back(p);
    }
    return files;
}

// The files a doc names that the tree lacks.
std::vector<std::string> missingFiles(const std::string& doc) {
    std::vector<std::string> missing;
    for (const std::string& p : namedFiles(doc))
        if (!fs::exists(kTop / p)) missing.push_back(p);
    return missing;
}

// Every source file below src/.
std::vector<rwtest::SourceFile> sources() { return rwtest::sourceFiles(); }

// The lines of `text` outside comments where `pattern` matches; only lines
// that hold one of `words` (when given) are tried, which keeps a pass over
// the tree quick.
std::vector<std::string> codeLinesMatching(const std::string& text, const std::regex& pattern,
                                           const std::vector<std::string>& words = {}) {
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text)) {
        const std::string code = line.substr(0, line.find("//"));
        if (!words.empty() &&
            std::none_of(words.begin(), words.end(), [&](const std::string& w) { return code.find(w) != code.npos; }))
            continue;
        if (std::regex_search(code, pattern)) found.push_back(line);
    }
    return found;
}

TEST(ArchitectureMap, EveryFileItNamesExists) {
    std::size_t named = 0;
    for (const char* doc : {"docs/architecture.md", "docs/naming.md", "README.md"}) {
        const std::string text = rwtest::sourceText(doc);
        named += namedFiles(text).size();
        for (const std::string& p : missingFiles(text)) ADD_FAILURE() << doc << " names " << p;
    }
    EXPECT_GT(named, 40u);
}

TEST(ArchitectureMap, PlantedFilesThatDoNotExistAreFound) {
    const std::string doc =
        "A line naming `src/nowhere.h` beside `src/jvdata/race_key.{h,cpp}`,\n"
        "`tests/nowhere/x.{h,cpp}`, `tests/*/golden` and `RaceKey`; see tests/NoLists.txt\n"
        "and fuzz/nothing. Then `src/gui/<NAME>.{h,cpp}`, `tests/support/literal_*`.\n";
    EXPECT_EQ(namedFiles(doc).size(), 7u);
    EXPECT_EQ(missingFiles(doc), (std::vector<std::string>{"src/nowhere.h", "tests/nowhere/x.h", "tests/nowhere/x.cpp",
                                                           "tests/NoLists.txt", "fuzz/nothing"}));
    EXPECT_TRUE(missingFiles("`src/jvdata/race_key.h`, `docs/naming.md`, `tools/sample`, `tests/` and\n"
                             "tests/CMakeLists.txt (see fuzz/run).\n")
                    .empty());
}

TEST(ArchitectureMap, EveryNameSaidOnceStandsInAFileOfItsRow) {
    const std::string map = rwtest::sourceText("docs/architecture.md");
    for (const auto& [heading, leastRows] :
         {std::pair{"Said once", 20}, std::pair{"Judging and the prediction run's own files", 8}}) {
        const std::vector<std::string> rows = rowsOf(map, heading);
        EXPECT_GE(int(rows.size()), leastRows) << heading;
        for (const MissingName& m : missingNames(rows))
            ADD_FAILURE() << heading << ": `" << m.name << "` stands in none of" << m.files;
    }
}

// The planted faults that the name check must find: a row naming what its
// file lacks, or holds only in a comment or inside a longer name, in a
// table and in a list item's continuation line; a name in the partner of
// the file a row names, and rows of another section, pass.
TEST(ArchitectureMap, ARowNamingWhatItsFileLacksIsFound) {
    const std::string map =
        "## Said once\n\n| what | where |\n|---|---|\n"
        "| the key | `RaceKey`, `ex::SpeedTexts(i)`, `kInFolder<a, b>` | `src/jvdata/race_key.h` |\n"
        "| its length | `kRaceKey16Length`, `ofRaceId` | `src/jvdata/race_key.cpp` |\n"
        "| in its comments, or a part of a name | `DayKey`, `kRaceKey16Len` | `src/jvdata/race_key.h` |\n"
        "| no file | `NoFileNamed` |\n"
        "- **A list item**: `RaceKey` in `src/jvdata/race_key.h`,\n  and `NoSuchKey`.\n"
        "\n## Another section\n\n| x | `Elsewhere` | `src/jvdata/race_key.h` |\n";
    const std::vector<std::string> rows = rowsOf(map, "Said once");
    EXPECT_EQ(rows.size(), 6u);  // the head row too, which names no file
    EXPECT_EQ(namesIn(missingNames(rows)),
              (std::vector<std::string>{"SpeedTexts", "kInFolder", "DayKey", "kRaceKey16Len", "NoSuchKey"}));
    EXPECT_EQ(missingNames(rows)[0].files, " src/jvdata/race_key.h");
    EXPECT_EQ(namesIn(missingNames(rowsOf(map, "Another section"))), std::vector<std::string>{"Elsewhere"});
}

// The suites of the checks that the map's list "Keeping this map true"
// names by their tests (`ArchitectureMap.EveryFileItNamesExists` gives
// ArchitectureMap; a name alone, `RaceKey`, is no test).
std::set<std::string> checkSuites(const std::string& map) {
    std::set<std::string> suites;
    static const std::regex suite(R"re(^([A-Z][A-Za-z]+)\.[A-Z]\w*$)re");
    for (const std::string& row : rowsOf(map, "Keeping this map true"))
        for (const std::string& t : backticked(row)) {
            std::smatch m;
            if (std::regex_match(t, m, suite)) suites.insert(m[1].str());
        }
    return suites;
}

// The suites of `suites` that a filter of `doc` (ctest -R '…') leaves out,
// each with its filter; none when the doc gives no filter.
std::vector<std::string> suitesFiltersMiss(const std::string& doc, const std::set<std::string>& suites) {
    std::vector<std::string> missed;
    static const std::regex filter(R"re(ctest [^`\n]*-R '([^']*)')re");
    for (auto f = std::sregex_iterator(doc.begin(), doc.end(), filter); f != std::sregex_iterator(); ++f) {
        std::set<std::string> run;
        std::istringstream alternatives((*f)[1].str());
        for (std::string a; std::getline(alternatives, a, '|');) run.insert(a);
        for (const std::string& s : suites)
            if (!run.count(s)) missed.push_back(s + " in " + (*f)[1].str());
    }
    return missed;
}

// The quick set's filter, as the map and the README give it, runs every
// check the map's list names.
TEST(ArchitectureMap, ItsFiltersRunEveryCheckItNames) {
    const std::string map = rwtest::sourceText("docs/architecture.md");
    const std::set<std::string> suites = checkSuites(map);
    EXPECT_EQ(suites, (std::set<std::string>{"ArchitectureMap", "IncludeRank", "KeyCut", "BetWords", "SkipWords"}));
    for (const char* doc : {"docs/architecture.md", "README.md"}) {
        const std::string text = rwtest::sourceText(doc);
        EXPECT_NE(text.find("-R '"), std::string::npos) << doc << " gives the filter";
        for (const std::string& m : suitesFiltersMiss(text, suites)) ADD_FAILURE() << doc << " leaves out " << m;
    }
}

TEST(ArchitectureMap, PlantedFiltersThatLeaveOutACheckAreFound) {
    const std::string map =
        "## Keeping this map true\n\n- a rule (`IncludeRank`; planted:\n  `IncludeRank.PlantedUpwardIncludeIsFound`);\n"
        "- another (`SkipWords`; planted: `SkipWords.PlantedWordsOfTheCodeAreFound`), not `src/common/skip.h`\n"
        "  nor `RaceKey`.\n";
    const std::set<std::string> suites = checkSuites(map);
    EXPECT_EQ(suites, (std::set<std::string>{"IncludeRank", "SkipWords"}));
    EXPECT_EQ(suitesFiltersMiss("`ctest --preset default -R 'IncludeRank|KeyCut'`", suites),
              std::vector<std::string>{"SkipWords in IncludeRank|KeyCut"});
    EXPECT_TRUE(suitesFiltersMiss("(`ctest --preset default -R 'SkipWords|IncludeRank'`)", suites).empty());
}

// The file layer's own files, named one by one: they alone open files and
// list folders, so that every opening refuses what is not a regular file and
// gives its reason.
const std::set<std::string> kFileLayer = {
    "src/common/file_ops.h",
    "src/common/file_ops.cpp",
};
// The folder lock's files, where Qt's own lock file (QLockFile) may stand;
// any other opening there is found as anywhere else.
const std::set<std::string> kFolderLock = {
    "src/app/folder_lock.h",
    "src/app/folder_lock.cpp",
};

// The lines of the file at `path` (outside comments) that open a file or
// list a folder themselves: QFile in any form but its include and its
// functions that look a name up ("QFile f(path)", "new QFile(path)",
// "std::make_unique<QFile>(path)", "QFile::copy"; QFile::exists,
// QFile::decodeName and QFile::encodeName pass), QSaveFile,
// QTemporaryFile, QLockFile, the standard streams and their buffer, fopen,
// freopen, fdopen, ::open, openat, creat and the flags of open (by which
// an open(2) not spelled "::open" is found; our own classes' open() pass), a
// folder's listing (QDir::entryList and entryInfoList, QDirIterator,
// QDirListing, opendir, fdopendir, scandir, nftw, std::filesystem's
// iterators); none for a file of the file layer, and none for QLockFile in
// the folder lock's.
std::vector<std::string> openingsOutsideTheFileLayer(const std::string& path, const std::string& text) {
    if (kFileLayer.count(path)) return {};
    static const std::regex opening(
        R"re(\bQFile\b(?!\s*::\s*(exists|decodeName|encodeName)\b|>\s*$)|(^|[^\w:>])::open\s*\(|\bopenat\s*\(|)re"
        R"re(\bcreat\s*\(|\bO_(RDONLY|WRONLY|RDWR|CREAT|PATH)\b|\bf(re|d)?open\s*\(|\bQSaveFile\b|\bQLockFile\b|)re"
        R"re(\bQTemporaryFile\b|std::(basic_)?[io]?fstream|\bfilebuf\b|\bentry(Info)?List\s*\(|\bQDirIterator\b|)re"
        R"re(\bQDirListing\b|\b(fd)?opendir\s*\(|\bscandir\s*\(|\bnftw\s*\(|directory_iterator\b)re");
    static const std::vector<std::string> words = {
        "QFile",          "open",  "O_",     "fstream",     "filebuf", "QSaveFile", "QLockFile",
        "QTemporaryFile", "entry", "QDirIt", "QDirListing", "dir",     "creat",     "nftw"};
    if (!kFolderLock.count(path)) return codeLinesMatching(text, opening, words);
    // The lines as they stand, each tried without its QLockFile.
    static const std::regex lockFile(R"re(\bQLockFile\b)re");
    const std::vector<std::string> lines = linesOf(text);
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (!codeLinesMatching(std::regex_replace(line, lockFile, "QLock"), opening, words).empty())
            found.push_back(line);
    return found;
}

TEST(ArchitectureMap, PlantedOpeningsOutsideTheFileLayerAreFound) {
    const std::initializer_list<rwtest::Planted> found = {
        {"src/common/skip.cpp", "    QFile log(path);\n"},
        {"src/common/skip.cpp", "    if (QFile(path).open(QIODevice::Append)) {}\n"},
        {"src/common/record_file.cpp", "    std::ifstream in(path.toStdString(), std::ios::binary);\n"},
        {"src/common/paths.cpp", "    FILE* f = fopen(name, \"rb\");\n"},
        {"src/common/run_journal.cpp", "    const int fd = ::open(native.constData(), O_RDONLY);\n"},
        {"src/common/file_ops_more.cpp", "    const int fd = open(native.constData(), O_WRONLY | O_CREAT);\n"},
        {"src/jvdata/jvlink_file.cpp", "    names = dir.entryList({QStringLiteral(\"*.jvd\")}, QDir::Files);\n"},
        {"src/common/paths.cpp", "    for (const auto& e : std::filesystem::directory_iterator(p)) {}\n"},
        {"src/reference/day_finder.cpp", "    QDirIterator it(folder_);\n"},
        {"src/app/folder_lock.cpp", "    QFile f(x);\n"},
        {"src/app/folder_lock.cpp", "    QLockFile lock(path);\n    const int fd = ::open(path, O_RDONLY);\n"},
        {"src/app/folder_lock.h", "#include <QSaveFile>\n"},
        {"src/common/skip.cpp", "    QLockFile lock(path + u\".lock\");\n"},
        // QFile made otherwise, a file created, a stream's buffer, listings.
        {"src/common/skip.cpp", "    auto log = std::make_unique<QFile>(path);\n"},
        {"src/common/skip.cpp", "    QFile* log = new QFile(path);\n"},
        {"src/common/skip.cpp", "    std::optional<QFile> log;\n"},
        {"src/common/skip.cpp", "    if (!QFile::copy(from, to)) {}\n"},
        {"src/common/skip.cpp", "    const int fd = creat(native.constData(), 0644);\n"},
        {"src/common/skip.cpp", "    std::filebuf buffer;\n"},
        {"src/common/skip.cpp", "    std::basic_ofstream<char> out(name);\n"},
        {"src/common/skip.cpp", "    for (const auto& e : QDirListing(folder)) {}\n"},
        {"src/common/skip.cpp", "    const int n = scandir(folder, &names, nullptr, alphasort);\n"},
        {"src/common/skip.cpp", "    DIR* d = fdopendir(fd);\n"},
        {"src/common/skip.cpp", "    DIR* d = opendir(name);\n"},
        {"src/common/skip.cpp", "    QTemporaryFile scratch;\n"},
        {"src/common/skip.cpp", "    FILE* f = fdopen(fd, \"r\");\n"},
        {"src/common/skip.cpp", "    const int fd = openat(dir, name, flags);\n"},
        {"src/common/skip.cpp", "    const auto all = QDir(folder).entryInfoList();\n"},
        {"src/common/skip.cpp", "    nftw(folder, visit, 8, 0);\n"},
        {"src/common/skip.cpp", "    const int fd = ::open(name, flags);\n"},
        {"src/common/skip.cpp", "    const int fd = open(name, O_RDWR);\n"},
        {"src/common/skip.cpp", "    const int fd = open(name, O_PATH | O_DIRECTORY);\n"},
        {"src/common/skip.cpp", "    FILE* f = freopen(name, \"r\", stdin);\n"},
    };
    const std::initializer_list<rwtest::Planted> passed = {
        {"src/common/file_ops.cpp", "        fd = ::open(native.constData(), flags, 0666);\n"},
        {"src/common/file_ops.cpp", "    fs::directory_iterator it(fsPath(folder), ec);\n"},
        {"src/app/folder_lock.cpp", "    auto lock = std::make_unique<QLockFile>(lockPath(folder));\n"},
        {"src/app/folder_lock.cpp", "    if (QLockFile(lockPath(folder)).getLockInfo(&pid, &host, &app)) {}\n"},
        {"src/app/folder_lock.h", "#include <QLockFile>\n"},
        {"src/common/skip.cpp", "    // QFile log(path) would follow a link\n"},
        {"src/model/compute_button.cpp", "    if (!QFile::exists(path)) {\n"},
        {"src/gui/KESF1THISWEEKNZ.cpp", "    KESTRAVEXPDTHISWEEKNZ::open();\n"},
        {"src/jvdata/jvlink_file.cpp", "    const QString n = QFile::decodeName(name.toByteArray());\n"},
        {"src/reference/hit_list.cpp", "    if (!file.open()) return;\n"},
        {"src/model/compute_button.cpp", "#include <QFile>\n"},
        {"src/common/record_file.cpp", "    ::stat(QFile::encodeName(path).constData(), &st);\n"},
        {"src/model/factor_model.cpp", "    if (!QFile :: exists(path)) return;  // QFile f(path) would open it\n"},
        {"src/gui/KESF1THISWEEKNZ.cpp", "    const QString dir = folderOf(path);\n"},
        {"src/common/text_file.h", "    TextOut(const QString& path, Mode mode) { open(path, mode); }\n"},
    };
    EXPECT_EQ(rwtest::misjudged(openingsOutsideTheFileLayer, found, passed), std::vector<std::string>{});
}

TEST(ArchitectureMap, FilesAreOpenedInTheFileLayerAlone) {
    int files = 0;
    for (const auto& [path, text] : sources()) {
        for (const std::string& line : openingsOutsideTheFileLayer(path, text)) ADD_FAILURE() << path << ": " << line;
        ++files;
    }
    EXPECT_GT(files, 100);
}

// The file that says the line end of the system's text files (kLineEnd), and
// TextLines, which ends its lines with it.
const std::set<std::string> kLineEndFiles = {"src/common/text_file.h", "src/common/text_file.cpp"};

// The lines of the file at `path` (outside comments) that write a line end
// of their own rather than kLineEnd: a string or character literal that
// holds a carriage return, however escaped ("\r\n", "\"\r\n", u"\r\n",
// '\r', "\x0d", '\015'), anywhere but where a line end is looked for (an
// argument of endsWith, startsWith, contains, indexOf, lastIndexOf, split,
// count, find or memchr, the first of replace and remove: what is
// replaced, not what it is replaced by) or compared (==, !=); none in
// text_file's own files.
std::vector<std::string> lineEndsWritten(const std::string& path, const std::string& text) {
    if (kLineEndFiles.count(path)) return {};
    static const std::regex carriageReturn(
        R"re("(?:[^"\\]|\\.)*\\(?:r|x0*[dD](?![0-9a-fA-F])|0?15(?![0-7]))(?:[^"\\]|\\.)*"|)re"
        R"re('\\(?:r|x0*[dD]|0?15)')re");
    static const std::regex lookedFor(
        R"re((\b(endsWith|startsWith|contains|indexOf|lastIndexOf|split|count|find|memchr)\s*\([^()]*|)re"
        R"re(\b(replace|remove)\s*\(\s*|[=!]=\s*)(\w+\s*\(\s*)?(u8|u)?$)re");
    static const std::regex compared(R"re(^\s*\)?\s*[=!]=)re");
    std::vector<std::string> found;
    const std::vector<std::string> lines = linesOf(rwtest::codeOnly(text, rwtest::Literals::Kept));
    const std::vector<std::string> asWritten = linesOf(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.find('\\') == std::string::npos) continue;
        for (auto m = std::sregex_iterator(line.begin(), line.end(), carriageReturn); m != std::sregex_iterator();
             ++m) {
            const std::string before = line.substr(0, std::size_t(m->position(0)));
            const std::string after = line.substr(std::size_t(m->position(0) + m->length(0)));
            if (std::regex_search(before, lookedFor) || std::regex_search(after, compared)) continue;
            found.push_back(asWritten[n]);
            break;
        }
    }
    return found;
}

TEST(ArchitectureMap, PlantedLineEndsAreFound) {
    const std::initializer_list<rwtest::Planted> found = {
        {"src/prediction/race_files.cpp", "const QByteArray kCrLf(\"\\r\\n\");\n"},
        {"src/publish/win_import.cpp", "                out += \"\\r\\n\";\n"},
        {"src/jvdata/structure.cpp", "    list += \"\\\"\\r\\n\";\n"},
        {"src/reference/hit_list.cpp", "    return csvLine(line) + u\"\\r\\n\";\n"},
        {"src/prediction/runner_files.cpp", "        put(horse, rr::RecordEnd, \"\\r\\n\");\n"},
        {"src/jvdata/odds_tables.cpp", "        *p++ = '\\r';\n        *p++ = '\\n';\n"},
        {"src/jvdata/odds_tables.cpp", "        out.append(QLatin1Char('\\r'));\n"},
        {"src/common/text_file.hpp", "    buffer() += \"\\r\\n\";\n"},
        // A line end put by what a replace puts, or escaped otherwise.
        {"src/publish/win_import.cpp", "    text.replace(\"\\n\", \"\\r\\n\");\n"},
        {"src/publish/win_import.cpp", "    text.replace('\\n', QByteArray(\"\\r\\n\"));\n"},
        {"src/prediction/race_files.cpp", "    out += \"\\x0d\\n\";\n"},
        {"src/jvdata/odds_tables.cpp", "        *p++ = '\\x0D';\n"},
        {"src/prediction/race_files.cpp", "const char kEnd[] = \"\\015\\n\";\n"},
    };
    const std::initializer_list<rwtest::Planted> passed = {
        {"src/common/text_file.h", "        buffer() += \"\\r\\n\";\n"},
        {"src/jvdata/jvlink_file.cpp",
         "    if (!QByteArrayView(data_).sliced(offset, length).endsWith(\"\\r\\n\")) {}\n"},
        {"src/jvdata/jvlink_file.cpp", "    while (line.endsWith('\\n') || line.endsWith('\\r')) line.chop(1);\n"},
        {"src/jvdata/jvlink_file.cpp", "    const void* cr = std::memchr(p + from, '\\r', size_t(n - from));\n"},
        {"src/common/skip.cpp", "        if (c == '\\n' || c == '\\r' || c == '\\t') c = ' ';\n"},
        {"src/gui/controls/control_print.cpp", "    checked.replace(QLatin1Char('\\r'), QLatin1Char(' '));\n"},
        {"src/prediction/race_files.cpp", "        put(kLineEnd);  // not \"\\r\\n\" written again\n"},
        {"src/reference/day_file_check.cpp", "    if ('\\r' == last) {}\n"},
        {"src/jvdata/jvlink_file.cpp", "    line.replace(\"\\r\\n\", \"\\n\").remove('\\x0d');\n"},
        {"src/jvdata/jvlink_file.cpp", "    const QByteArray x = \"\\\\x0d\\\\r\";  // the escapes as text\n"},
    };
    EXPECT_EQ(rwtest::misjudged(lineEndsWritten, found, passed), std::vector<std::string>{});
}

// Every line of the system's text files ends with the one kLineEnd.
TEST(ArchitectureMap, LineEndsAreWrittenOnce) {
    for (const auto& [path, text] : sources())
        for (const std::string& line : lineEndsWritten(path, text)) ADD_FAILURE() << path << ": " << line;
}

// The names said once: the tier words (src/common/bet_words.h) and every
// folder and file name of the store (src/jvdata/store_files.h), each with
// the file that says it.
const std::map<std::string, std::string>& namesSaidOnce() {
    static const std::map<std::string, std::string> names = [] {
        std::map<std::string, std::string> n;
        for (const char* word : {"本線", "準本線", "準本", "伏兵"}) n[word] = "src/common/bet_words.h";
        const std::string store = rwtest::sourceText("src/jvdata/store_files.h");
        static const std::regex name(R"re((k\w*\[\]\s*=\s*|kInFolder<\w+,\s*)u"([^"]+)")re");
        for (auto it = std::sregex_iterator(store.begin(), store.end(), name); it != std::sregex_iterator(); ++it)
            n[(*it)[2].str()] = "src/jvdata/store_files.h";
        return n;
    }();
    return names;
}

// The statements of `text` outside comments that make a bet-import line
// (they name BetImportLine or BetImportCode) with a ticket code of their
// own ("01" … "08"), and, in a file that makes such lines, a code given to
// a name or a table (`code = "06"`, `{"04", …}`): the codes are
// kBetImportCodes'.
std::vector<std::string> betImportCodes(const std::string& text) {
    if (text.find("BetImport") == std::string::npos) return {};
    std::string code;
    for (const std::string& line : linesOf(text)) code += line.substr(0, line.find("//")) + "\n";
    static const std::regex maker(R"re(\bBetImport(Line|Code)\b)re"), ticket(R"re("0[1-8]")re"),
        given(R"re(([^=!<>]=|\{|\breturn)\s*"0[1-8]")re");
    if (!std::regex_search(code, maker)) return {};
    std::vector<std::string> found;
    std::string statement;
    for (const char c : code) {
        statement += c;
        if (c != ';' && c != '{' && c != '}') continue;
        if ((std::regex_search(statement, maker) && std::regex_search(statement, ticket)) ||
            std::regex_search(statement, given))
            found.push_back(std::regex_replace(statement, std::regex(R"re(^\s+|\s+$|(\s)\s+)re"), "$1"));
        statement.clear();
    }
    return found;
}

// What the file at `path` writes again of a rule said once: a name said
// once spelled as a literal of its own or as a part of a path ("KAIME",
// u"KAIME", "KAIME\\…", "…\\RACEID.txt") outside its home, the
// metres-per-minute factor outside src/common/numbers.h, and the
// bet-import codes outside src/common/bet_words.h.
std::vector<std::string> secondWritings(const std::string& path, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text)) {
        const std::string code = line.substr(0, line.find("//"));
        if (code.find("16.666") != code.npos && path != "src/common/numbers.h") found.push_back(line);
        if (code.find('"') == code.npos) continue;
        for (const std::string& literal : rwtest::stringLiterals(code)) {
            std::size_t from = 0;
            for (std::size_t to; from <= literal.size(); from = to + 2) {
                to = std::min(literal.find("\\\\", from), literal.size());
                const auto said = namesSaidOnce().find(literal.substr(from, to - from));
                if (said != namesSaidOnce().end() && said->second != path) found.push_back(line);
            }
        }
    }
    if (path != "src/common/bet_words.h")
        for (const std::string& statement : betImportCodes(text)) found.push_back(statement);
    return found;
}

TEST(ArchitectureMap, PlantedSecondWritingsAreFound) {
    EXPECT_GE(namesSaidOnce().size(), 50u);
    const std::initializer_list<rwtest::Planted> found = {
        {"src/reports/race_card.cpp", "    QByteArray label = sj(\"準本\");\n"},
        {"src/reports/combination_texts.cpp", "    return v * 16.6666;\n"},
        {"src/prediction/race_files.cpp",
         "        out += BetImportLine(id, \"06\", first + \"-\" + second) + kCrLf;\n"},
        {"src/publish/win_import.cpp",
         "    const char* code = \"02\";\n    out += prediction::BetImportLine(id, code, horse);\n"},
        {"src/app/startup.cpp", "    MakeFolder(AppFile(QStringLiteral(\"KAIME\")));\n"},
        {"src/viewer/bet_grids.cpp", "    const QString f = AppFile(u\"KAIME\\\\\" + id + u\".dat\");\n"},
        {"src/jvdata/jvlink_file.cpp", "    return withSlash(appFolder) + QStringLiteral(\"JVLINK.cfg\");\n"},
        {"src/model/previous_day_fix.cpp", "    const QString f = AppFile(u\"RATHISWEEKNNEW.dat\");\n"},
        {"src/reference/past_days.cpp", "    const QString list = AppFile(u\"SOKUDO\\\\RACEID.txt\");\n"},
    };
    const std::initializer_list<rwtest::Planted> passed = {
        {"src/common/bet_words.h", "inline constexpr char kSecondTierShortWord[] = \"準本\";\n"},
        {"src/jvdata/store_files.h", "inline constexpr char16_t kKaimeFolder[] = u\"KAIME\";\n"},
        {"src/viewer/runner_tables.cpp",
         "    static const char* const kCodes[5] = {\"01\", \"02\", \"03\", \"04\", \"05\"};\n"},
        {"src/prediction/race_files.cpp", "    // BetImportLine(id, \"06\", combo) is what the system wrote\n"},
        {"src/model/speeds.h", "// the stored speed in \"RATHISWEEKNNEW.dat\"\n"},
        {"src/prediction/race_list.cpp", "    const QByteArray days = \"RATHISWEEKNNEW.datx\";\n"},
    };
    EXPECT_EQ(rwtest::misjudged(secondWritings, found, passed), std::vector<std::string>{});
}

// A rule said once is written nowhere else in src/.
TEST(ArchitectureMap, RulesSaidOnceAreWrittenOnce) {
    for (const auto& [path, text] : sources())
        for (const std::string& line : secondWritings(path, text)) ADD_FAILURE() << path << " writes again: " << line;
}

// The windows: the files of src/gui named as the system names its windows
// (an upper-case letter in the name; our own files are lower_snake_case).
std::vector<std::string> windowNames() {
    std::vector<std::string> names;
    for (const rwtest::SourceFile& f : rwtest::sourceFiles("src/gui")) {
        const fs::path p(f.path);
        const std::string stem = p.stem().string();
        if (p.parent_path() == "src/gui" && p.extension() == ".h" &&
            std::any_of(stem.begin(), stem.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); }))
            names.push_back(stem);
    }
    return names;
}

// The core headers that hold what many windows share rather than a window's
// work, and need not name one: every convention of src/common, and these.
const std::set<std::string> kSharedHeaders = {
    "src/app/folder_lock.h",           // the program's start, before any window
    "src/jvdata/jvlink.h",             // JV-Link, which every downloading window owns
    "src/jvdata/jvlink_file.h",        // our stand-in for it
    "src/jvdata/layouts.h",            // the JV-Data records
    "src/jvdata/records.h",            //
    "src/jvdata/race_key.h",           // the key texts
    "src/jvdata/quicksort.h",          // the system's shared sorts
    "src/jvdata/software_id.h",        // JVInit's identifiers, by window
    "src/jvdata/store_files.h",        // the weekly store's names
    "src/model/expanded_record.h",     // the expanded run record
    "src/model/package_files.h",       // the model package's names
    "src/prediction/runner_record.h",  // the runner record
};

// Whether the header at `path` (a core header: below src/, outside src/gui)
// holds a window's work and its first comment line names none of `windows`.
bool namesNoWindow(const std::string& path, const std::string& text, const std::vector<std::string>& windows) {
    if (path.rfind("src/", 0) != 0 || path.rfind("src/gui/", 0) == 0 || fs::path(path).extension() != ".h" ||
        path.rfind("src/common/", 0) == 0 || kSharedHeaders.count(path))
        return false;
    for (const std::string& line : linesOf(text))
        if (line.rfind("//", 0) == 0)
            return std::none_of(windows.begin(), windows.end(),
                                [&](const std::string& w) { return line.find(w) != std::string::npos; });
    return true;
}

TEST(ArchitectureMap, PlantedHeadersThatNameNoWindowAreFound) {
    const std::vector<std::string> windows = {"KESTRAVEXPDTHISWEEKNZ", "YOSOKEKKATHISWEEKNZ", "KakoSeisekiZ"};
    const std::string first =
        "#pragma once\n// Whole record files of ⑤ read and written with as few calls to the system\n";
    const std::string named = "#pragma once\n// KESTRAVEXPDTHISWEEKNZ: whole record files of ⑤ read and written\n";
    const std::string second = "#pragma once\n// Whole record files of ⑤, for the window\n// KESTRAVEXPDTHISWEEKNZ.\n";
    EXPECT_TRUE(namesNoWindow("src/model/record_image.h", first, windows));
    EXPECT_TRUE(namesNoWindow("src/model/record_image.h", second, windows));
    EXPECT_TRUE(namesNoWindow("src/prediction/trifecta_orders.h", "#pragma once\n#include <array>\n", windows));
    EXPECT_FALSE(namesNoWindow("src/model/record_image.h", named, windows));
    EXPECT_FALSE(namesNoWindow("src/model/record_image.cpp", first, windows));
    EXPECT_FALSE(namesNoWindow("src/common/skip.h", first, windows));
    EXPECT_FALSE(namesNoWindow("src/jvdata/race_key.h", first, windows));
    EXPECT_FALSE(namesNoWindow("src/gui/controls.h", first, windows));
}

TEST(ArchitectureMap, TaskHeadersNameTheirWindowFirst) {
    const std::vector<std::string> windows = windowNames();
    EXPECT_GE(windows.size(), 16u);
    int headers = 0;
    for (const auto& [path, text] : sources()) {
        if (namesNoWindow(path, text, windows)) ADD_FAILURE() << path << ": its first comment line names no window";
        headers += path.ends_with(".h") && !path.starts_with("src/gui/") && !path.starts_with("src/common/");
    }
    EXPECT_GT(headers, 70);
}

// The names of the namespaces `text` declares ("namespace rw::jv {" gives rw
// and jv) that are not among `named`; an alias ("namespace ex = …;") or an
// unnamed namespace declares none.
std::vector<std::string> namespacesNotNamed(const std::string& text, const std::set<std::string>& named) {
    static const std::regex declared(R"re(^\s*(?:inline\s+)?namespace\s+([A-Za-z_][\w:]*)\s*\{)re");
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text)) {
        std::smatch m;
        if (line.find("namespace") == std::string::npos || !std::regex_search(line, m, declared)) continue;
        std::istringstream parts(std::regex_replace(m[1].str(), std::regex("::"), " "));
        for (std::string part; parts >> part;)
            if (!named.count(part)) found.push_back(part);
    }
    return found;
}

// The names docs/naming.md gives in backticks on its row `what`, cut at "::".
std::set<std::string> namedOnRow(const std::string& what) {
    std::set<std::string> named;
    for (const std::string& line : linesOf(rwtest::sourceText("docs/naming.md")))
        if (line.rfind("| " + what + " |", 0) == 0)
            for (const std::string& t : backticked(line)) {
                std::istringstream parts(std::regex_replace(t, std::regex("::"), " "));
                for (std::string part; parts >> part;) named.insert(part);
            }
    return named;
}

TEST(ArchitectureMap, PlantedNamespacesNamingMissesAreFound) {
    const std::set<std::string> named = {"rw", "jv", "detail"};
    EXPECT_EQ(namespacesNotNamed("namespace rw::jv {\nnamespace rw::model {\n", named),
              std::vector<std::string>{"model"});
    EXPECT_EQ(namespacesNotNamed("namespace factormodel {\n", named), std::vector<std::string>{"factormodel"});
    EXPECT_TRUE(
        namespacesNotNamed("namespace {\nnamespace ex = model::ex;\n// namespace x {\nnamespace detail {\n", named)
            .empty());
}

// docs/naming.md names every namespace of src/ and of the tests.
TEST(ArchitectureMap, EveryNamespaceIsNamed) {
    const std::set<std::string> core = namedOnRow("namespaces"), tests = namedOnRow("tests");
    EXPECT_GE(core.size(), 20u);
    for (const auto& [path, text] : sources())
        for (const std::string& n : namespacesNotNamed(text, core)) ADD_FAILURE() << path << ": namespace " << n;
    std::set<std::string> testNames = tests;
    testNames.insert(core.begin(), core.end());
    for (const rwtest::SourceFile& f : rwtest::sourceFiles("tests"))
        for (const std::string& n : namespacesNotNamed(f.text, testNames))
            ADD_FAILURE() << f.path << ": namespace " << n;
}

}  // namespace
