#pragma once
// The project's own files as text, for the tests that check a rule over the
// whole tree (folder ranks, key cuts, the skip log's words, the map in
// docs/), and the few ways those tests read C++ code.
#include <cstddef>
#include <initializer_list>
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

// What of a literal codeOnly keeps.
enum class Literals { Kept, Blanked };
// `text` with its comments blanked, line ends kept, so that every place
// stays where it was; with Literals::Blanked the insides of its string and
// character literals too, so that a rule is looked for in code alone.
std::string codeOnly(const std::string& text, Literals literals);

// The arguments of the call whose "(" stands at `open` in `code` (with
// comments blanked): split at the commas outside brackets and literals, up
// to its ")", each with its place in `code`.
struct Argument {
    std::string text;
    std::size_t at = 0;
};
std::vector<Argument> callArguments(const std::string& code, std::size_t open);

// Where the bracket that `code[open]` opens ("(", "[", "{") is closed,
// literals skipped; code.size() when it is not.
std::size_t closingBracket(const std::string& code, std::size_t open);

// The texts of the string literals of `code` (u"…", u8"…" and "…" alike,
// escapes as written).
std::vector<std::string> stringLiterals(const std::string& code);

// A file planted for a check of the tree: its path and text.
struct Planted {
    const char* path;
    const char* text;
};

// What a check of the tree (a file's path and text to the lines it finds
// there) judges wrongly among planted files: each of `found` must be found
// once, none of `passed` at all. Each misjudged file is given as
// "path: text"; none when the check judges all.
template <class Check>
std::vector<std::string> misjudged(Check&& check, std::initializer_list<Planted> found,
                                   std::initializer_list<Planted> passed) {
    std::vector<std::string> wrong;
    for (const Planted& f : found)
        if (check(f.path, f.text).size() != 1) wrong.push_back(std::string(f.path) + ": " + f.text);
    for (const Planted& f : passed)
        if (!check(f.path, f.text).empty()) wrong.push_back(std::string(f.path) + ": " + f.text);
    return wrong;
}

}  // namespace rwtest
