// What the code gives the skip log to say, read in its sources: each
// statement's name, task and cause is in the user's words, every failure
// is made with a cause, and every file action a failure can name has its
// Japanese word. Each check is a function run over the sources and over
// planted faults it must find.
#include "common/system_text.h"
#include "support/source_tree.h"
#include "support/user_words.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using rwtest::Literals;
using rwtest::SourceFile;

// How many names deep a text is followed.
constexpr int kDepth = 12;

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A constant's name: "kComputeTask".
bool isConstantName(const std::string& name) {
    return name.size() > 1 && name[0] == 'k' && std::isupper(static_cast<unsigned char>(name[1]));
}

std::size_t lineOf(const std::string& code, std::size_t at) {
    return 1 + std::size_t(std::count(code.begin(), code.begin() + std::ptrdiff_t(at), '\n'));
}

// A parameter's declaration ("std::string_view what", "N&& name",
// "std::string item = {}"), which a declaration or definition gives where
// a call gives an argument.
bool declaresParameter(const std::string& argument) {
    static const std::regex declared(R"re(^\s*(const\s+)?[\w:<>]+(\s*[&*]+\s*|\s+)\w+\s*(=.*)?$)re");
    return std::regex_match(argument, declared);
}

// The sources as code, and what their names stand for, so that a text the
// skip log is given is read where it is spelled: a text parameter at every
// call of its function ("reading" in "readList(log, \"…\")"), a name given
// a value in its file ("const auto named = [&] { … };", "std::string what =
// …;", "const SkipLog::Telling said{…};"), a constant of the tree ("kComputeTask"), what a function called
// returns, of its file or else of the tree ("buildingWhat(reg)").
class Sources {
public:
    explicit Sources(const std::vector<SourceFile>& files);

    struct File {
        std::string path;
        std::string code;     // comments blanked, literals kept
        std::string blanked;  // literals blanked too
    };
    const std::vector<File>& files() const { return files_; }

    // The literals the code from `from` to `to` of file `file` says, with
    // those of the names it holds, as far as they are found; what a failure
    // says in the developer's words (the first argument of fail(),
    // StepFailure(), failFile() and a reader's fail()) is left out, and so
    // is a format's pattern (toString("yyyy/MM/dd")).
    std::set<std::string> literalsOf(std::size_t file, std::size_t from, std::size_t to) const;

private:
    struct Span {
        std::size_t file, from, to;
    };
    struct Function {
        std::string name;
        std::size_t file, paramsOpen, bodyOpen, bodyClose;
    };
    struct Reading {
        std::set<std::string> literals;
        std::set<std::string> seen;
    };
    void index(std::size_t file);
    void read(std::size_t file, std::size_t from, std::size_t to, Reading& r, int depth) const;
    void readName(const std::string& name, bool called, std::size_t file, std::size_t at, Reading& r, int depth) const;
    bool readParameter(const std::string& name, std::size_t file, std::size_t at, Reading& r, int depth) const;
    void readReturns(const Function& d, Reading& r, int depth) const;

    std::vector<File> files_;
    std::map<std::string, std::vector<Span>> values_;         // name → its values ("= …;")
    std::map<std::string, std::vector<Function>> functions_;  // name → its definitions
    std::vector<std::vector<Function>> functionsOfFile_;      // file → its definitions
};

Sources::Sources(const std::vector<SourceFile>& files) {
    for (const SourceFile& f : files) {
        files_.push_back(
            {f.path, rwtest::codeOnly(f.text, Literals::Kept), rwtest::codeOnly(f.text, Literals::Blanked)});
        functionsOfFile_.emplace_back();
        index(files_.size() - 1);
    }
}

// Whether the name at `at` of `c` is declared there: a type's name stands
// before it ("const SkipLog::Telling said{"), not a word that makes a
// class, an enumeration or a namespace of the name ("struct Telling {").
bool declaredBefore(const std::string& c, std::size_t at) {
    static const std::set<std::string> kMakers = {"struct", "class",   "union",     "enum",  "namespace",
                                                  "public", "private", "protected", "return"};
    std::size_t end = at;
    while (end > 0 && std::isspace(static_cast<unsigned char>(c[end - 1]))) --end;
    if (end == 0 || !(isNameChar(c[end - 1]) || c[end - 1] == '>')) return false;
    std::size_t begin = end;
    while (begin > 0 && isNameChar(c[begin - 1])) --begin;
    return !kMakers.count(c.substr(begin, end - begin));
}

// The values given and the functions defined in file `file`.
void Sources::index(std::size_t file) {
    static const std::set<std::string> kKeywords = {"if",    "for",    "while",  "switch",
                                                    "catch", "return", "sizeof", "decltype"};
    const std::string& c = files_[file].blanked;
    auto next = [&](std::size_t from) { return std::min(c.find_first_not_of(" \t\n", from), c.size()); };
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (!isNameChar(c[i]) || (i > 0 && isNameChar(c[i - 1]))) continue;
        std::size_t end = i;
        while (end < c.size() && isNameChar(c[end])) ++end;
        const std::string name = c.substr(i, end - i);
        i = end - 1;
        if (std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        std::size_t after = next(end);
        if (c.compare(after, 2, "[]") == 0) after = next(after + 2);
        const bool added = c.compare(after, 2, "+=") == 0;
        if (after + 1 < c.size() && (added || (c[after] == '=' && c[after + 1] != '='))) {  // a value: up to ";"
            std::size_t to = after + (added ? 2 : 1);
            while (to < c.size() && c[to] != ';' && c[to] != ')' && c[to] != ',' && c[to] != '}') {
                if (c[to] == '(' || c[to] == '[' || c[to] == '{') to = rwtest::closingBracket(c, to);
                ++to;
            }
            if (to < c.size() && c[to] == ';') values_[name].push_back({file, after + (added ? 2 : 1), to});
        } else if (after < c.size() && c[after] == '{' && declaredBefore(c, i)) {  // a value: "name{…};"
            const std::size_t close = rwtest::closingBracket(c, after);
            if (next(close + 1) < c.size() && c[next(close + 1)] == ';')
                values_[name].push_back({file, after + 1, close});
        } else if (after < c.size() && c[after] == '(' && !kKeywords.count(name)) {  // a function defined
            std::size_t body = next(rwtest::closingBracket(c, after) + 1);
            for (const std::string word : {"const", "noexcept", "override"})
                if (c.compare(body, word.size(), word) == 0) body = next(body + word.size());
            if (body >= c.size() || c[body] != '{') continue;
            const Function f{name, file, after, body, rwtest::closingBracket(c, body)};
            functions_[name].push_back(f);
            functionsOfFile_[file].push_back(f);
        }
    }
}

std::set<std::string> Sources::literalsOf(std::size_t file, std::size_t from, std::size_t to) const {
    Reading r;
    read(file, from, to, r, 0);
    return r.literals;
}

void Sources::read(std::size_t file, std::size_t from, std::size_t to, Reading& r, int depth) const {
    static const std::regex developers(
        R"re((^|[^\w.>])(fail|StepFailure|failFile|failFileError)\s*\(|(\.|->)(fail|toString)\s*\()re");
    const File& f = files_[file];
    std::string code = f.code.substr(from, to - from), blanked = f.blanked.substr(from, to - from);
    for (auto m = std::sregex_iterator(blanked.begin(), blanked.end(), developers); m != std::sregex_iterator(); ++m) {
        const std::vector<rwtest::Argument> args =
            rwtest::callArguments(blanked, std::size_t(m->position(0) + m->length(0)) - 1);
        if (args.empty()) continue;
        for (std::size_t i = args[0].at; i < args[0].at + args[0].text.size(); ++i)
            if (code[i] != '\n') code[i] = blanked[i] = ' ';
    }
    // The names read: each once, the arguments of a function of the tree
    // blanked, as they are read where it says its parameters.
    std::vector<std::pair<std::string, std::size_t>> names;
    for (std::size_t i = 0; i < blanked.size(); ++i) {
        if (!isNameChar(blanked[i]) || (i > 0 && isNameChar(blanked[i - 1]))) continue;
        std::size_t end = i;
        while (end < blanked.size() && isNameChar(blanked[end])) ++end;
        // Not a member, nor a library's name ("std::to_string",
        // "QString::fromUtf8"), nor a name a member of which is taken
        // ("path.toStdString()").
        const bool member = (i >= 1 && blanked[i - 1] == '.') || (i >= 2 && blanked.compare(i - 2, 2, "->") == 0);
        std::size_t q = i;
        while (q >= 3 && blanked.compare(q - 2, 2, "::") == 0 && isNameChar(blanked[q - 3]))
            for (q -= 2; q > 0 && isNameChar(blanked[q - 1]);) --q;
        const bool library = q < i && (blanked[q] == 'Q' || blanked.compare(q, 3, "std") == 0);
        const std::size_t after = std::min(blanked.find_first_not_of(" \t\n", end), blanked.size());
        const bool called = after < blanked.size() && blanked[after] == '(';
        const bool taken = !called && (blanked.compare(after, 1, ".") == 0 || blanked.compare(after, 2, "->") == 0);
        const std::string name = blanked.substr(i, end - i);
        i = end - 1;
        if (member || library || taken || std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        names.emplace_back(name, from + i + 1 - name.size());
        if (!called || !functions_.count(name)) continue;
        const std::size_t close = std::min(rwtest::closingBracket(blanked, after), blanked.size());
        for (std::size_t k = after + 1; k < close; ++k)
            if (code[k] != '\n') code[k] = blanked[k] = ' ';
    }
    for (const std::string& literal : rwtest::stringLiterals(code)) r.literals.insert(literal);
    if (depth >= kDepth) return;
    for (const auto& [name, at] : names) {
        const std::size_t after = files_[file].blanked.find_first_not_of(" \t\n", at + name.size());
        readName(name, after < to && files_[file].blanked[after] == '(', file, at, r, depth + 1);
    }
}

void Sources::readName(const std::string& name, bool called, std::size_t file, std::size_t at, Reading& r,
                       int depth) const {
    if (!r.seen.insert(name + "@" + std::to_string(file) + (called ? "()" : "")).second) return;
    if (readParameter(name, file, at, r, depth)) return;
    bool found = false;
    if (const auto v = values_.find(name); v != values_.end())
        for (const Span& s : v->second)
            if (s.file == file || isConstantName(name)) {
                read(s.file, s.from, s.to, r, depth);
                found = true;
            }
    const auto fn = functions_.find(name);
    if (found || !called || fn == functions_.end()) return;
    const bool inFile =
        std::any_of(fn->second.begin(), fn->second.end(), [&](const Function& d) { return d.file == file; });
    for (const Function& d : fn->second)
        if (!inFile || d.file == file) readReturns(d, r, depth);
}

// What the function `d` gives: the expressions of its return statements.
void Sources::readReturns(const Function& d, Reading& r, int depth) const {
    const std::string& c = files_[d.file].blanked;
    for (std::size_t at = c.find("return", d.bodyOpen); at < d.bodyClose; at = c.find("return", at + 6)) {
        if (isNameChar(c[at - 1]) || isNameChar(c[at + 6])) continue;
        std::size_t to = at + 6;
        while (to < d.bodyClose && c[to] != ';') {
            if (c[to] == '(' || c[to] == '[' || c[to] == '{') to = rwtest::closingBracket(c, to);
            ++to;
        }
        read(d.file, at + 6, to, r, depth);
    }
}

// Whether `name` is a parameter of a function whose body holds `at`; a
// text parameter (std::string, std::string_view, char*) is read
// in what every call of the function gives it.
bool Sources::readParameter(const std::string& name, std::size_t file, std::size_t at, Reading& r, int depth) const {
    static const std::regex text(R"re(^\s*(const\s+)?(std::string|std::string_view|char\s*\*|char)\b)re");
    for (const Function& d : functionsOfFile_[file]) {
        if (at < d.bodyOpen || at > d.bodyClose) continue;
        const std::vector<rwtest::Argument> params = rwtest::callArguments(files_[file].blanked, d.paramsOpen);
        for (std::size_t k = 0; k < params.size(); ++k) {
            std::smatch declared;
            static const std::regex parameter(R"re((\w+)\s*(=.*)?$)re");
            const std::string& p = params[k].text;
            if (!std::regex_search(p, declared, parameter) || declared[1].str() != name || !declaresParameter(p))
                continue;
            if (!std::regex_search(p, text)) return true;
            const std::regex call("(^|[^\\w])" + d.name + "\\s*\\(");
            for (std::size_t g = 0; g < files_.size(); ++g) {
                const std::string& c = files_[g].blanked;
                if (c.find(d.name) == std::string::npos) continue;
                for (auto m = std::sregex_iterator(c.begin(), c.end(), call); m != std::sregex_iterator(); ++m) {
                    const std::vector<rwtest::Argument> args =
                        rwtest::callArguments(c, std::size_t(m->position(0) + m->length(0)) - 1);
                    if (k < args.size() && !declaresParameter(args[k].text))
                        read(g, args[k].at, args[k].at + args[k].text.size(), r, depth);
                }
            }
            return true;
        }
    }
    return false;
}

// A text the skip log is given, with the call that gives it.
struct Found {
    std::string where;
    std::string text;
};

// The calls that give the skip log its texts: a statement's name (the
// first argument of step(), of a RaceSteps' step("…") and of
// stepNamedOnFailure()), a task (a SkipLog's making), what record() is
// given (its every argument), a file said and a race's scope (the cause and
// telling of recordFile(), the name and consequence of a SkipLog::Scope),
// and the cause and item of a failure (all but the first argument of fail()
// and StepFailure()).
struct Giving {
    std::regex call;
    std::size_t firstArgument;  // the arguments read from this one on
    std::size_t lastArgument;
};
const std::vector<Giving>& givings() {
    static const std::vector<Giving> g = {
        {std::regex(R"re(\b(step|stepNamedOnFailure)\s*\()re"), 0, 0},
        {std::regex(R"re((^|[^\w\s]|return)\s*SkipLog\s*(\w+\s*)?[({])re"), 0, 0},
        {std::regex(R"re(\brecord\s*\()re"), 0, 9},
        {std::regex(R"re(\brecordFile\s*\()re"), 1, 2},
        {std::regex(R"re(\bSkipLog::Scope\s+\w+\s*[({])re"), 1, 2},
        {std::regex(R"re((^|[^\w.>])(fail|StepFailure)\s*\()re"), 1, 9},
    };
    return g;
}

// The SkipLog members made in a constructor's initializers (": built_(task),
// computed_(task)"), as the file that declares them ("SkipLog built_,
// computed_;") or its partner (.h / .cpp) makes them: the task of each.
std::vector<Giving> memberMakings(const std::vector<Sources::File>& files, const std::string& path) {
    static const std::regex declared(R"re(\bSkipLog\s+(\w+(\s*,\s*\w+)*)\s*;)re");
    static const std::regex name(R"re(\w+)re");
    const std::string stem = path.substr(0, path.rfind('.'));
    std::vector<Giving> made;
    for (const Sources::File& f : files) {
        if (f.path.substr(0, f.path.rfind('.')) != stem) continue;
        for (auto d = std::sregex_iterator(f.blanked.begin(), f.blanked.end(), declared); d != std::sregex_iterator();
             ++d) {
            const std::string names = (*d)[1].str();
            for (auto n = std::sregex_iterator(names.begin(), names.end(), name); n != std::sregex_iterator(); ++n)
                made.push_back({std::regex("[:,]\\s*" + n->str() + "\\s*[({]"), 0, 0});
        }
    }
    return made;
}

// Every text the sources give the skip log, literal by literal, where its
// calls spell it or a name they hold is given it.
std::vector<Found> skipLogTexts(const Sources& sources) {
    std::vector<Found> found;
    for (std::size_t f = 0; f < sources.files().size(); ++f) {
        const Sources::File& file = sources.files()[f];
        std::vector<Giving> calls = givings();
        for (Giving& g : memberMakings(sources.files(), file.path)) calls.push_back(std::move(g));
        for (const Giving& g : calls)
            for (auto m = std::sregex_iterator(file.blanked.begin(), file.blanked.end(), g.call);
                 m != std::sregex_iterator(); ++m) {
                const std::size_t open = std::size_t(m->position(0) + m->length(0)) - 1;
                const std::vector<rwtest::Argument> args = rwtest::callArguments(file.blanked, open);
                if (g.lastArgument > 0 && args.size() < 2) continue;  // a record file's record(n)
                std::set<std::string> literals;
                for (std::size_t k = g.firstArgument; k <= g.lastArgument && k < args.size(); ++k)
                    if (!declaresParameter(args[k].text)) {
                        const std::set<std::string> said =
                            sources.literalsOf(f, args[k].at, args[k].at + args[k].text.size());
                        literals.insert(said.begin(), said.end());
                    }
                const std::string where = file.path + ":" + std::to_string(lineOf(file.code, open)) + ": " +
                                          file.code.substr(std::size_t(m->position(0)),
                                                           std::min<std::size_t>(60, file.code.find('\n', open) -
                                                                                         std::size_t(m->position(0))));
                for (const std::string& l : literals) found.push_back({where, l});
            }
    }
    return found;
}

// The failures of the sources made without a cause (fail() or
// StepFailure() given the developer's words alone), which the skip log
// would show in English; a reader's fail("read"), a file action, the base
// of FileFailure (said by its action) and fail()'s own definition
// (src/common/errors.h) aside.
std::vector<std::string> failuresWithoutCause(const Sources& sources) {
    static const std::regex made(R"re((^|[^\w.>])(fail|StepFailure)\s*\()re");
    static const std::regex action(R"re(^\s*"([a-z][a-z ]*)"\s*$)re");
    std::vector<std::string> found;
    for (const Sources::File& file : sources.files()) {
        if (file.path == "src/common/errors.h") continue;  // where fail() is defined
        for (auto m = std::sregex_iterator(file.blanked.begin(), file.blanked.end(), made); m != std::sregex_iterator();
             ++m) {
            const std::size_t open = std::size_t(m->position(0) + m->length(0)) - 1;
            const std::vector<rwtest::Argument> args = rwtest::callArguments(file.code, open);
            const std::size_t before = file.blanked.find_last_not_of(" \t\n", std::size_t(m->position(2)) - 1);
            const bool base = before != std::string::npos && file.blanked[before] == ':' &&
                              (before == 0 || file.blanked[before - 1] != ':');
            std::smatch word;
            const bool fileAction = std::regex_match(args[0].text, word, action) &&
                                    !rw::ActionText(word[1].str()).contains(QString::fromStdString(word[1].str()));
            if (args.size() != 1 || declaresParameter(args[0].text) || fileAction || base) continue;
            found.push_back(file.path + ":" + std::to_string(lineOf(file.code, open)));
        }
    }
    return found;
}

// The texts of `found` that are not in the user's words.
std::vector<std::string> foreignTexts(const std::vector<Found>& found) {
    std::vector<std::string> foreign;
    for (const Found& f : found)
        if (!rwtest::ForeignWords(QByteArray::fromStdString(f.text)).isEmpty())
            foreign.push_back(f.where + " says \"" + f.text + "\"");
    return foreign;
}

// The calls that name a file action, each with the place of its action:
// failFile(action, …), failFileError(action, …), a reader's fail(action)
// (its one argument, in lower case), OpenRegularFile(path, access, size,
// action), FileLength(file, path, action) and a FileFailure's making
// (what, action, …).
struct ActionCall {
    std::regex call;
    std::size_t argument;
    bool reader = false;
};
const std::vector<ActionCall>& actionCalls() {
    static const std::vector<ActionCall> calls = {
        {std::regex(R"re(\bfailFile(Error)?\s*\()re"), 0},       {std::regex(R"re(\bfail\s*\()re"), 0, true},
        {std::regex(R"re(\bOpenRegularFile\s*\()re"), 3},        {std::regex(R"re(\bFileLength\s*\()re"), 2},
        {std::regex(R"re(\bFileFailure\s*(\w+\s*)?[({])re"), 1},
    };
    return calls;
}

// The file actions the calls of `text` name, in their order: an action
// spelled as the argument, or as its default ("std::string_view action =
// \"open\"").
std::vector<std::string> actionsIn(const std::string& text) {
    static const std::regex spelled(R"re(^\s*(?:[^"=]*=\s*)?"([^"]*)"\s*$)re");
    static const std::regex lowerCase(R"re(^[a-z][a-z ]*$)re");
    const std::string code = rwtest::codeOnly(text, Literals::Kept);
    std::map<std::size_t, std::string> found;
    for (const ActionCall& c : actionCalls())
        for (auto m = std::sregex_iterator(code.begin(), code.end(), c.call); m != std::sregex_iterator(); ++m) {
            const auto args = rwtest::callArguments(code, std::size_t(m->position(0) + m->length(0)) - 1);
            std::smatch word;
            if (c.argument >= args.size() || !std::regex_match(args[c.argument].text, word, spelled)) continue;
            if (c.reader && (args.size() != 1 || !std::regex_match(word[1].str(), lowerCase))) continue;
            found[args[c.argument].at] = word[1].str();
        }
    std::vector<std::string> actions;
    for (const auto& [at, action] : found) actions.push_back(action);
    return actions;
}

// The actions of `found` that have no Japanese word: the skip log would
// show the code's English ("できません（open）").
std::vector<std::string> actionsWithoutWord(const std::vector<std::string>& found) {
    std::set<std::string> lacking;
    for (const std::string& a : found)
        if (rw::ActionText(a).contains(QString::fromStdString(a))) lacking.insert(a);
    return {lacking.begin(), lacking.end()};
}

const Sources& tree() {
    static const Sources sources(rwtest::sourceFiles("src"));
    return sources;
}

}  // namespace

TEST(SkipWords, EveryStatementTaskAndCauseTheCodeNamesIsInTheUsersWords) {
    const std::vector<Found> found = skipLogTexts(tree());
    EXPECT_GT(found.size(), 300u) << "the check reads the calls it means";
    for (const std::string& where : foreignTexts(found)) ADD_FAILURE() << where;
}

TEST(SkipWords, EveryFailureOfTheCodeIsMadeWithItsCause) {
    for (const std::string& where : failuresWithoutCause(tree())) ADD_FAILURE() << where;
}

// A failed file action is said by its word ("書き込めません"); one without
// a word would show the code's English ("できません（open）").
TEST(SkipWords, EveryFileActionOfTheCodeHasItsJapaneseWord) {
    std::vector<std::string> found;
    for (const SourceFile& f : rwtest::sourceFiles("src")) {
        const std::vector<std::string> inFile = actionsIn(f.text);
        found.insert(found.end(), inFile.begin(), inFile.end());
    }
    const std::set<std::string> actions(found.begin(), found.end());
    EXPECT_TRUE(actions.count("write") && actions.count("open") && actions.count("create folder"))
        << "the check reads the calls it means";
    for (const std::string& a : actionsWithoutWord(found))
        ADD_FAILURE() << a << ": " << rw::ActionText(a).toStdString();
}

// The planted faults the checks must find, beside calls they pass: every
// way the code gives the skip log a text, in English, and in Japanese.
TEST(SkipWords, PlantedWordsOfTheCodeAreFound) {
    const std::vector<SourceFile> files = {
        {"src/a.cpp",
         "void run(SkipLog& log, RaceSteps& step, Reader& reader) {\n"
         "    log.step(\"WritePrintPage\", [&] { WritePrintPage(s); });\n"
         "    SkipLog other{\"prediction run\"};\n"
         "    SkipLog task(kTaskInEnglish);\n"
         "    skip->record(\"score file of race 1\", cause);\n"
         "    step(\"read runners\", [&] {});\n"
         "    step.record(\"払戻のレコード\", StepFailure(\"no payoff\", \"no payoff record\"));\n"
         "    log.stepNamedOnFailure([&] { return \"horse \" + std::to_string(k); }, f);\n"
         "    const auto named = [&] { return itemWhat(k); };\n"
         "    log.stepNamedOnFailure(named, f);\n"
         "    readList(log, \"reading the list\");\n"
         "    if (x) fail(\"x is bad\", kCauseInEnglish, \"item \" + printable(x));\n"
         "    log.record(\"出走馬\", failure, SkipLog::Telling{\"skipped whole\", \"press again\"});\n"
         "    fail(\"a failure without its cause\");\n"
         "    throw StepFailure(\"neither\");\n"
         "    log.recordFile(file, \"cannot sort\", {\"kept as before\", {}, false});\n"
         "    const SkipLog::Telling said{\"computed without statistics\", remedy};\n"
         "    log.recordFile(file, {}, said);\n"
         "    const SkipLog::Telling told{\"told apart\", {}};\n"
         "    log.record(\"出走馬\", failure, told);\n"
         "    const SkipLog::Scope race(log, \"race 1\", kLeftInEnglish);\n"
         // Passed: Japanese, the developer's words, a file's name, a record
         // file's record(n), a reader's file action, comments, a format.
         "    log.step(\"出走馬ファイルの書き込み\", [&] { fail(\"the developer's words\", \"原因\", \"「\" + v + \"」\"); });\n"
         "    log.step(RecordOfFile(u\"SETHISWEEKNNEW.dat\", 12), [&] {});\n"
         "    const QByteArray r = image.record(n);\n"
         "    reader.fail(\"open\");\n"
         "    // log.step(\"CommentedOut\", f);\n"
         "    fail(\"bad date\", \"日付を読めません\", date.toString(u\"yyyy/MM/dd H:mm:ss\").toStdString());\n"
         "}\n"},
        {"src/b.cpp",
         "inline constexpr char kTaskInEnglish[] = \"odds tables\";\n"
         "inline constexpr char kCauseInEnglish[] = \"not a number\";\n"
         "inline constexpr char kLeftInEnglish[] = \"left incomplete\";\n"
         "struct Run {\n"
         "    explicit Run(const std::string& task) : count_(0), built_(\"expanded build\"), computed_(task) {}\n"
         "    int count_;\n"
         "    SkipLog built_, computed_;\n"
         "};\n"
         "std::string itemWhat(int k) { return \"table of item \" + std::to_string(k); }\n"
         "void readList(SkipLog& log, const char* reading) { log.step(reading, [&] {}); }\n"
         "std::string RecordOfFile(QStringView file, qint64 n) { return file + \" の \" + n + \" 件目\"; }\n"
         // Passed: the declarations and definitions of the calls.
         "    bool step(std::string_view what, F&& f) { return stepNamedOnFailure([what] { return what; }, f); }\n"
         "    void record(std::string_view what, std::string_view why);\n"
         "    explicit SkipLog(std::string task) : task_(std::move(task)) {}\n"
         "[[noreturn]] inline void fail(const std::string& what, std::string cause, std::string item = {});\n"
         "    FileFailure(const std::string& what) : StepFailure(what) {}\n"
         "    void fail(std::string_view action) const;\n"
         "bool Reader::next() { if (bad) fail(\"read\"); }\n"
         // Passed: a member of a value taken, whose other members are no
         // words of the log.
         "    Absent absent_ = {\"missing\", \"ファイルがありません\"};\n"
         "void report(SkipLog& log) { log.record(\"名前\", StepFailure(absent_.text, absent_.cause)); }\n"},
    };
    const Sources sources(files);
    std::set<std::string> foreign;
    for (const Found& f : skipLogTexts(sources))
        if (!rwtest::ForeignWords(QByteArray::fromStdString(f.text)).isEmpty()) foreign.insert(f.text);
    EXPECT_EQ(foreign, (std::set<std::string>{
                           "WritePrintPage",   "prediction run",   "odds tables",     "score file of race 1",
                           "read runners",     "no payoff record", "horse ",          "table of item ",
                           "reading the list", "not a number",     "item ",           "skipped whole",
                           "press again",      "cannot sort",      "kept as before",  "computed without statistics",
                           "told apart",       "race 1",           "left incomplete", "expanded build"}));
    EXPECT_EQ(failuresWithoutCause(sources), (std::vector<std::string>{"src/a.cpp:14", "src/a.cpp:15"}));
}

// Each call that names a file action, the action read at its place; the
// developer's words of a failure are no action.
TEST(SkipWords, PlantedFileActionsWithoutAWordAreFound) {
    const std::string actions =
        "    failFile(\"write\", path);\n"
        "    failFileError(\"rename\", path, errno);\n"
        "    OpenRegularFile(path, FileAccess::Read, &size, \"read\");\n"
        "    fail(\"truncate\");\n"
        "    const qint64 size = FileLength(file_, path_, \"stat\");\n"
        "    FileFailure failure(fileError(\"write\", path, reason), \"rewind\", path.toStdString(), 0, reason);\n"
        "    throw FileFailure(what, \"create\", path, error, {});\n"
        "FileDescriptor OpenRegularFile(const QString& path, FileAccess a, qint64* s, std::string_view action = \"seek\");\n"
        "    fail(\"the developer's words\", \"原因\");\n"
        "    // failFile(\"unlink\", path);\n";
    EXPECT_EQ(actionsIn(actions),
              (std::vector<std::string>{"write", "rename", "read", "truncate", "stat", "rewind", "create", "seek"}));
    EXPECT_EQ(actionsWithoutWord(actionsIn(actions)),
              (std::vector<std::string>{"rename", "rewind", "seek", "stat", "truncate"}));
}
