#pragma once
// The project's own files as text, for the tests that check a rule over the
// whole tree (folder ranks, key cuts, the map in docs/).
#include <string>
#include <vector>

namespace rwtest {

struct SourceFile {
    std::string path;  // from the top of the checkout, with "/": "src/jvdata/race_key.h"
    std::string text;
};

// The text of the file or, for a folder, of every file below it, at `path`
// from the top of the checkout; empty when there is none.
std::string sourceText(const std::string& path);

// Every file below the folder `folder` (from the top of the checkout).
std::vector<SourceFile> sourceFiles(const std::string& folder = "src");

}  // namespace rwtest
