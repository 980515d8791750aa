/*
 * Reads files under the configured source root and gives tests rough lexical tools for checking
 * them. The tools strip comments, and optionally literal contents, while keeping offsets; they
 * also match brackets, split call arguments and collect string literals. All scanning goes through
 * literalEnd and isDigitSeparator, so brackets, commas and comment marks inside a literal are
 * passed over. Every offset returned indexes the string that was passed in.
 */
#include "support/source_tree.h"

#include <algorithm>
#include <cctype>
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

// Where the literal that opens at `at` ends (the place of its closing
// quote), a line end closing it at worst. A quote between two digits is a
// digit separator (1'000), not a literal.
std::size_t literalEnd(const std::string& code, std::size_t at) {
    // A backslash skips the next character, so an escaped quote does not end the literal.
    const char quote = code[at];
    std::size_t i = at + 1;
    for (; i < code.size() && code[i] != quote && code[i] != '\n'; ++i)
        if (code[i] == '\\') ++i;
    // Clamps to the last index when the text ends before any quote or line end.
    return std::min(i, code.size() - 1);
}

bool isDigitSeparator(const std::string& code, std::size_t at) {
    return code[at] == '\'' && at > 0 && std::isxdigit(static_cast<unsigned char>(code[at - 1])) &&
           at + 1 < code.size() && std::isxdigit(static_cast<unsigned char>(code[at + 1]));
}
}  // namespace

std::string sourceText(const std::string& path) {
    const fs::path p = kTop / path;
    // A directory reads as all its regular files joined together, in the iterator's order, which
    // is unspecified.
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

std::string codeOnly(const std::string& text, Literals literals) {
    // Works on a copy and blanks rather than removes, so every offset and line number stays as in
    // text. Newlines inside block comments are kept.
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out.compare(i, 2, "//") == 0) {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            // For an unterminated block comment, npos is clamped to size-2, and +2 then blanks to
            // the end of the text.
            const std::size_t end = std::min(out.find("*/", i + 2), out.size() - 2) + 2;
            for (; i < end; ++i)
                if (out[i] != '\n') out[i] = ' ';
            // Steps back so the loop's ++i does not skip the character right after the comment's
            // end.
            --i;
        } else if ((out[i] == '"' || out[i] == '\'') && !isDigitSeparator(out, i)) {
            const std::size_t end = literalEnd(out, i);
            if (literals == Literals::Blanked)
                for (std::size_t j = i + 1; j < end; ++j) out[j] = ' ';
            // The quotes themselves stay, so with Literals::Blanked the literal "ab" becomes a
            // quoted pair of spaces.
            i = end;
        }
    }
    return out;
}

std::size_t closingBracket(const std::string& code, std::size_t open) {
    // All three bracket kinds share one depth counter without checking that kinds match. Returns
    // code.size() when the bracket is never closed.
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        const char c = code[i];
        if ((c == '"' || c == '\'') && !isDigitSeparator(code, i)) i = literalEnd(code, i);
        else if (c == '(' || c == '[' || c == '{') ++depth;
        else if ((c == ')' || c == ']' || c == '}') && --depth == 0) return i;
    }
    return code.size();
}

std::vector<Argument> callArguments(const std::string& code, std::size_t open) {
    std::vector<Argument> arguments;
    const std::size_t close = closingBracket(code, open);
    std::size_t from = open + 1;
    for (std::size_t i = from; i <= close && i < code.size(); ++i) {
        const char c = code[i];
        if ((c == '"' || c == '\'') && !isDigitSeparator(code, i)) i = literalEnd(code, i);
        else if (c == '(' || c == '[' || c == '{') i = closingBracket(code, i);
        else if (c == ',' || i == close) {
            const std::string text = code.substr(from, i - from);
            // A comma always ends an argument. At the closing bracket, a blank remainder is
            // dropped, so f() and f(a, ) give no trailing empty argument. An argument's position
            // includes its leading spaces.
            if (c == ',' || text.find_first_not_of(" \t\n") != std::string::npos) arguments.push_back({text, from});
            from = i + 1;
        }
    }
    return arguments;
}

// Collects the raw contents of double-quoted literals with escapes left as written, and skips
// character literals.
std::vector<std::string> stringLiterals(const std::string& code) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < code.size(); ++i)
        if (code[i] == '"') {
            const std::size_t end = literalEnd(code, i);
            found.push_back(code.substr(i + 1, end - i - 1));
            i = end;
        } else if (code[i] == '\'' && !isDigitSeparator(code, i)) {
            i = literalEnd(code, i);
        }
    return found;
}

}  // namespace rwtest
