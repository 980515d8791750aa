// Folders of src/ are ranked; a folder includes only folders ranked at or
// below its own, so the core never reaches up into the windows and a
// subsystem never depends on one built on top of it.
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int>& ranks() {
    static const std::map<std::string, int> r = {
        {"common", 0},  {"jvdata", 1}, {"model", 2},     {"prediction", 3}, {"reports", 4},
        {"publish", 5}, {"viewer", 6}, {"reference", 7}, {"app", 8},        {"gui", 9},
    };
    return r;
}

// The folder of src/ that an include of the file at `path` reaches, as the
// compiler finds it: a quoted name beside the including file first ("x.h",
// "../app/x.h"), then below src/ ("app/x.h"); a name in angle brackets
// below src/ alone, where its first folder is one of src/ ("<app/x.h>";
// "<sys/stat.h>" is the system's). Empty for the system's; "?" for a name
// that leaves src/ or stands in no folder of it.
std::string folderReached(const std::string& path, const std::string& name, bool quoted) {
    const fs::path src = "src";
    fs::path found;
    if (quoted) {
        const fs::path beside = (fs::path(path).parent_path() / name).lexically_normal();
        const bool relative = name.starts_with("./") || name.starts_with("../");
        found =
            relative || fs::exists(fs::path(RACEWEEK_SOURCE_DIR) / beside) ? beside : (src / name).lexically_normal();
    } else {
        const std::string first = name.substr(0, name.find('/'));
        if (first == name || !ranks().count(first)) return {};
        found = (src / name).lexically_normal();
    }
    const fs::path below = found.lexically_relative(src);
    if (below.empty() || *below.begin() == ".." || std::distance(below.begin(), below.end()) < 2) return "?";
    return below.begin()->string();
}

// The includes of the file at `path` (below src/, with its text) that reach
// a folder ranked above its own, or a folder without a rank.
std::vector<std::string> upwardIncludes(const std::string& path, const std::string& text) {
    std::vector<std::string> bad;
    static const std::regex inc(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
    const std::string own = fs::path(path).lexically_relative("src").begin()->string();
    const int rank = ranks().at(own);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (line.find("include") == std::string::npos || !std::regex_search(line, m, inc)) continue;
        const std::string folder = folderReached(path, m[1].matched ? m[1].str() : m[2].str(), m[1].matched);
        if (folder.empty()) continue;
        const auto it = ranks().find(folder);
        if (it == ranks().end() || it->second > rank) bad.push_back(line);
    }
    return bad;
}

TEST(IncludeRank, PlantedUpwardIncludeIsFound) {
    const std::initializer_list<rwtest::Planted> found = {
        {"src/jvdata/x.cpp", "#include \"app/startup.h\"\n"},
        {"src/common/x.h", "#include \"jvdata/records.h\"\n"},
        {"src/model/x.cpp", "#include \"unranked/x.h\"\n"},
        // Beside the file, in angle brackets, spelled otherwise, out of src/.
        {"src/jvdata/x.cpp", "#include \"../app/folder_lock.h\"\n"},
        {"src/jvdata/x.cpp", "#include \"./../gui/controls.h\"\n"},
        {"src/jvdata/x.cpp", "#include <app/folder_lock.h>\n"},
        {"src/jvdata/x.cpp", "  #  include \"jvdata/../app/startup.h\"\n"},
        {"src/jvdata/x.cpp", "#include \"../../tests/support/source_tree.h\"\n"},
        {"src/common/x.cpp", "#include \"../x.h\"\n"},
    };
    const std::initializer_list<rwtest::Planted> passed = {
        {"src/app/x.cpp", "#include \"jvdata/records.h\"\n#include <QString>\n#include <sys/stat.h>\n"},
        {"src/gui/x.cpp", "#include \"gui/controls.h\"\n#include <gtest/gtest.h>\n"},
        {"src/jvdata/x.cpp", "#include \"race_key.h\"\n#include \"../common/paths.h\"\n#include <common/paths.h>\n"},
        {"src/gui/controls/x.cpp", "#include \"grid_view.h\"\n#include \"../controls.h\"\n"},
        {"src/jvdata/x.cpp", "// #include \"app/startup.h\" would reach up\n"},
    };
    EXPECT_EQ(rwtest::misjudged(upwardIncludes, found, passed), std::vector<std::string>{});
}

TEST(IncludeRank, EveryFolderOfTheTreeIncludesOnlyDownward) {
    int files = 0;
    for (const rwtest::SourceFile& f : rwtest::sourceFiles()) {
        const std::string rel = f.path.substr(4);  // below src/
        const std::size_t slash = rel.find('/');
        if (slash == std::string::npos) continue;  // src/main.cpp
        const std::string folder = rel.substr(0, slash);
        ASSERT_TRUE(ranks().count(folder)) << "folder without a rank: " << folder;
        for (const std::string& line : upwardIncludes(f.path, f.text)) ADD_FAILURE() << f.path << ": " << line;
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
