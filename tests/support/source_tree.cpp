#include "support/source_tree.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rwtest {

namespace fs = std::filesystem;

namespace {
const fs::path kTop = RACEWEEK_SOURCE_DIR;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

std::string sourceText(const std::string& path) {
    const fs::path p = kTop / path;
    if (!fs::is_directory(p)) return readText(p);
    std::string text;
    for (const auto& e : fs::recursive_directory_iterator(p))
        if (e.is_regular_file()) text += readText(e.path());
    return text;
}

std::vector<SourceFile> sourceFiles(const std::string& folder) {
    std::vector<SourceFile> files;
    for (const auto& e : fs::recursive_directory_iterator(kTop / folder))
        if (e.is_regular_file()) files.push_back({fs::relative(e.path(), kTop).generic_string(), readText(e.path())});
    return files;
}

}  // namespace rwtest
