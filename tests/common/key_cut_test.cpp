// Key texts (RaceID, DayKey, RaceKey16, race date) are cut into their items
// by the race-key type alone (src/jvdata/race_key.h), so that the layout of
// a key is written once. A cut of an expression whose names say it holds a
// key text, or of any text by a key's length, anywhere else in src/, is
// found here.
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <vector>

namespace {

// What a name holds of key texts: one, when its last word says so (id, ID,
// key, KEY, key16, date, monthDay: raceId, RaceID, dayKey_, shortDate), it
// is a race's or a day's text (raceText, dayText, keyText) or the race
// list's item (List1Text); many, when that word is plural or a list of them
// (keys, raceIds, RaceIdList, dayKeyList). The key of a pair or trio of
// horses (pairKey, trioKey, comboKey, TrioOrderKey, pairKeyList) is no key
// text.
enum class KeyTexts { None, One, Many };
KeyTexts keyTextsOf(const std::string& name) {
    static const std::regex lower(R"re((^|_)(id|key|key16|date|monthDay)(s|List)?_?$)re");
    static const std::regex upper(R"re((^|[a-z0-9_])(Id|ID|Key|KEY|Key16|Date|MonthDay)(s|List)?_?$)re");
    static const std::regex text(R"re(^(race|day|key|id|raceKey|raceId|dayKey)Text_?$|^List1Text$)re");
    static const std::regex combination(R"re((pair|Pair|trio|Trio|combo|Combo|Order)(Keys?|KeyList)_?$)re");
    if (std::regex_search(name, combination)) return KeyTexts::None;
    if (std::regex_search(name, text)) return KeyTexts::One;
    std::smatch m;
    if (std::regex_search(name, m, lower) || std::regex_search(name, m, upper))
        return m[3].length() ? KeyTexts::Many : KeyTexts::One;
    return KeyTexts::None;
}

// Whether an expression holds a key text, as its names say: a name of it
// holds one; or holds many and is indexed ("keys[i]", "RaceIdList.value(i)",
// ".at(i)", ".first()", ".last()"); or is a call that returns one, by the
// name of its function ("raceIdOf(se)", "dayKeyOf(r)"; "checkedRaceId(id)"
// and "raceId()" end in Id).
bool holdsKeyText(const std::string& expression) {
    static const std::regex name(
        R"re(([A-Za-z_]\w*)(\s*\[|\s*\.\s*(?:value|at)\s*\(|\s*\.\s*(?:first|last)\s*\(\s*\)|\s*\()?)re");
    static const std::regex returnsOne(R"re((Id|ID|Key|KEY)Of$)re");
    for (auto n = std::sregex_iterator(expression.begin(), expression.end(), name); n != std::sregex_iterator(); ++n) {
        const std::string word = (*n)[1].str(), after = (*n)[2].str();
        const KeyTexts k = keyTextsOf(word);
        const bool called = !after.empty() && after.back() == '(' && after.find_first_of(".[") == std::string::npos;
        if (k == KeyTexts::One || (k == KeyTexts::Many && !after.empty() && !called) ||
            (called && std::regex_search(word, returnsOne)))
            return true;
    }
    return false;
}

// The expression a member call at `dot` (the place of its ".") is made on:
// names joined by ".", "->" and "::", with their calls, casts and
// brackets, read backwards from the dot ("QByteArray(id)",
// "s.race.raceId()", "QString::fromLatin1(key)").
std::string receiverOf(const std::string& code, std::size_t dot) {
    std::size_t at = dot;
    auto skipBlanks = [&] {
        while (at > 0 && std::isspace(static_cast<unsigned char>(code[at - 1]))) --at;
    };
    auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (;;) {
        skipBlanks();
        if (at == 0) break;
        const char c = code[at - 1];
        if (c == ')' || c == ']' || c == '}' || c == '>') {
            const char open = c == ')' ? '(' : c == ']' ? '[' : c == '}' ? '{' : '<';
            int depth = 0;
            while (at > 0) {
                const char d = code[--at];
                if (d == c) ++depth;
                else if (d == open && --depth == 0) break;
            }
            continue;  // a call's or a cast's name may stand before it
        }
        if (!isNameChar(c)) break;
        while (at > 0 && isNameChar(code[at - 1])) --at;
        skipBlanks();
        if (at >= 1 && code[at - 1] == '.') --at;
        else if (at >= 2 && (code.compare(at - 2, 2, "->") == 0 || code.compare(at - 2, 2, "::") == 0)) at -= 2;
        else break;
    }
    return code.substr(at, dot - at);
}

// Whether the expression that starts at `at` is declared there ("char
// key[12]": a type's name before it, not "return").
bool isDeclared(const std::string& code, std::size_t at) {
    while (at > 0 && std::isspace(static_cast<unsigned char>(code[at - 1]))) --at;
    std::size_t begin = at;
    while (begin > 0 && (std::isalnum(static_cast<unsigned char>(code[begin - 1])) || code[begin - 1] == '_')) --begin;
    return begin < at && code.compare(begin, at - begin, "return") != 0;
}

// Whether the call whose name starts at `at` is a member's (".mid(",
// "->left(") rather than a free function's ("mid(id, 9, 2)").
bool isMemberCall(const std::string& code, std::size_t at) {
    while (at > 0 && std::isspace(static_cast<unsigned char>(code[at - 1]))) --at;
    return (at >= 1 && code[at - 1] == '.') || (at >= 2 && code.compare(at - 2, 2, "->") == 0);
}

// Whether `expression` names the length of a key text: kRaceDateLength,
// kRaceIdLength, kDayKeyLength or kRaceKey16Length, qualified or not.
bool isKeyLength(const std::string& expression) {
    static const std::regex length(R"re(^\s*(\w+::)*k(RaceDate|RaceId|DayKey|RaceKey16)Length\s*$)re");
    return std::regex_match(expression, length);
}

// Whether `expression` (in the code `code`) is a fixed place: a number, a
// named constant, a layout's position ("head::Racecourse.pos - 1"), or a
// constant of the code that holds one of these ("const int courseAt = 8;").
bool isFixedPlace(const std::string& expression, const std::string& code) {
    static const std::regex fixed(R"re(^\s*([0-9]+|(\w+::)*k[A-Z]\w*|(\w+::)*\w+\.pos\b[^,()]*)\s*$)re");
    static const std::regex name(R"re(^\s*([A-Za-z_]\w*)\s*$)re");
    if (std::regex_match(expression, fixed)) return true;
    std::smatch m;
    if (!std::regex_match(expression, m, name)) return false;
    const std::regex given(R"re(\b(const|constexpr)\s+[\w:]+\s+)re" + m[1].str() + R"re(\s*=\s*([^;=]+);)re");
    for (auto g = std::sregex_iterator(code.begin(), code.end(), given); g != std::sregex_iterator(); ++g)
        if (std::regex_match((*g)[2].str(), fixed)) return true;
    return false;
}

// Whether `expression` is the counter of a loop of the code `code`, which
// runs over every character of a text rather than cutting it.
bool isLoopCounter(const std::string& expression, const std::string& code) {
    static const std::regex name(R"re(^\s*([A-Za-z_]\w*)\s*$)re");
    std::smatch m;
    if (!std::regex_match(expression, m, name)) return false;
    return std::regex_search(code, std::regex(R"re(\bfor\s*\(\s*[\w:]+\s+)re" + m[1].str() + R"re(\s*=)re"));
}

// The lines of `text` that cut a key text outside the race key:
// - a member cut (mid, left, right, first, last, sliced, chopped, substr,
//   at) at any place but a loop's counter, of an expression that holds a key
//   text as its names say (see holdsKeyText; wrapped or not:
//   "QByteArray(id).sliced(8, 2)", "raceText.mid(8, 2)",
//   "r.raceId().left(8)", "s.RaceIdList[k].mid(8, 2)",
//   "raceIdOf(se).mid(8, 2)", "id.mid(courseAt, 2)");
// - an index or a pointer at a fixed place (see isFixedPlace) into an
//   expression that holds one, read as a member cut's ("id[8]",
//   "raceIdOf(se)[8]", "s.RaceIdList[k][8]", "key.constData() + 8"), a
//   declaration aside ("char key[12]");
// - a free cut (member, blankedMember, CutBytes, and the system's Mid, Left
//   and Right as free functions: "mid(id, 9, 2)") whose first argument
//   holds one;
// - a cut of any text by the length of a key text: named (any cut, free or
//   member, or a pointer: "name.first(jv::kDayKeyLength)",
//   "name.data() + jv::kRaceDateLength"), or the number of a race date,
//   RaceID or DayKey as a member cut's only argument ("left(14)",
//   "sliced(8)").
std::vector<std::string> keyCuts(const std::string& text) {
    static const std::regex cut(R"re(\.\s*(mid|left|right|first|last|sliced|chopped|substr|at)\s*\()re");
    static const std::regex pointer(R"re(\.\s*(data|constData)\s*\(\s*\)\s*\+\s*([\w:. ]+))re");
    static const char* const kFreeCutWords[] = {"ember", "CutBytes", "mid", "Mid", "eft", "ight"};
    static const std::regex freeCut(R"re(\b(member|blankedMember|CutBytes|mid|Mid|left|Left|right|Right)\s*\()re");
    static const std::regex keyNumber(R"re(^\s*(8|12|14)\s*$)re");
    const std::string code = rwtest::codeOnly(text, rwtest::Literals::Blanked);
    std::vector<std::size_t> cutLines;
    auto anyKeyLength = [](const std::vector<rwtest::Argument>& args) {
        return std::any_of(args.begin(), args.end(), [](const rwtest::Argument& a) { return isKeyLength(a.text); });
    };
    // Line by line, each pattern tried only where its words stand; a cut's
    // expression and arguments are read over the whole text.
    std::size_t line = 0;
    for (std::size_t from = 0; from < code.size(); ++line) {
        const std::size_t to = std::min(code.find('\n', from), code.size());
        const std::string l = code.substr(from, to - from);
        auto each = [&](const std::regex& pattern, auto&& bad) {
            for (auto it = std::sregex_iterator(l.begin(), l.end(), pattern); it != std::sregex_iterator(); ++it)
                if (bad(*it)) cutLines.push_back(line);
        };
        if (l.find('.') != l.npos && l.find('(') != l.npos) {
            each(cut, [&](const std::smatch& m) {
                const std::size_t at = from + std::size_t(m.position(0));
                const auto args = rwtest::callArguments(code, at + std::size_t(m.length(0)) - 1);
                if (args.empty()) return false;
                const std::string how = m[1].str();
                const bool byKeyNumber = args.size() == 1 && how != "mid" && how != "at" && how != "substr" &&
                                         std::regex_match(args[0].text, keyNumber);
                return anyKeyLength(args) || byKeyNumber ||
                       (holdsKeyText(receiverOf(code, at)) && !isLoopCounter(args[0].text, code));
            });
            each(pointer, [&](const std::smatch& m) {
                const std::size_t at = from + std::size_t(m.position(0));
                return isKeyLength(m[2].str()) ||
                       (holdsKeyText(receiverOf(code, at)) && isFixedPlace(m[2].str(), code));
            });
        }
        if (std::any_of(std::begin(kFreeCutWords), std::end(kFreeCutWords),
                        [&](const char* w) { return l.find(w) != l.npos; }))
            each(freeCut, [&](const std::smatch& m) {
                const std::size_t at = from + std::size_t(m.position(0));
                const bool system = m[1].str().find("ember") == std::string::npos && m[1].str() != "CutBytes";
                if (system && isMemberCall(code, at)) return false;
                const auto args = rwtest::callArguments(code, at + std::size_t(m.length(0)) - 1);
                return anyKeyLength(args) || (!args.empty() && holdsKeyText(args[0].text));
            });
        for (std::size_t at = l.find('['); at != l.npos; at = l.find('[', at + 1)) {
            const std::size_t open = from + at;
            const std::string receiver = receiverOf(code, open);
            const std::size_t close = rwtest::closingBracket(code, open);
            if (close < code.size() && !receiver.empty() && !isDeclared(code, open - receiver.size()) &&
                holdsKeyText(receiver) && isFixedPlace(code.substr(open + 1, close - open - 1), code))
                cutLines.push_back(line);
        }
        from = to + 1;
    }
    std::sort(cutLines.begin(), cutLines.end());
    cutLines.erase(std::unique(cutLines.begin(), cutLines.end()), cutLines.end());
    std::vector<std::string> lines{""};
    for (const char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    std::vector<std::string> found;
    for (const std::size_t l : cutLines) found.push_back(lines[l]);
    return found;
}

// Each planted line is found once.
void expectFound(std::initializer_list<const char*> lines) {
    for (const char* line : lines) EXPECT_EQ(keyCuts(line).size(), 1u) << line;
}

// A member cut of a text whose names say it holds a key text, however it
// is named, wrapped, called or listed, at a number, a local that holds one
// or a layout's position.
TEST(KeyCut, PlantedMemberCutsAreFound) {
    expectFound({
        "    const QByteArray c = id.mid(8, 2);\n",
        "T(dayKey.left(8))\n",
        "x = raceId.sliced(10, 2);\n",
        "k.monthDay.mid(2, 2)\n",
        "viewer.List1Text.right(12).toLatin1()\n",
        // Wrapped, called, or named otherwise.
        "    const auto course = QByteArray(id).sliced(8, 2);\n",
        "    const QString course = raceText.mid(8, 2);\n",
        "    const QByteArray d = RaceID.left(8);\n",
        "    return s.race.raceId().mid(8, 2);\n",
        "    const QString c = QString::fromLatin1(key).mid(8, 2);\n",
        "    c = QByteArrayView{dayKey_}.sliced(12, 2);\n",
        "    const QByteArray no = keys[i].mid(14, 2);\n",
        "    m = member(ra, jv::head::RaceKey16).toByteArray().mid(10, 2);\n",
        "    if (key16.at(14) == '0') {}\n",
        "    const QByteArray n = checkedRaceId(raceId)\n        .mid(10, 2);\n",
        "    const QByteArray course = id.mid(jv::head::Racecourse.pos - 1, 2);\n",
        // An item of a list of key texts and a function's key text.
        "    const QByteArray course = s.RaceIdList.value(i).mid(8, 2);\n",
        "    if (s.RaceIdList[k].mid(8, 2) == course) {}\n",
        "    const QByteArray course = raceIdOf(se).mid(8, 2);\n",
        // At a place a local holds, and the other names of a key text.
        "    const QByteArray c = id.mid(courseAt, 2);\n",
        "    const QByteArray m = date.mid(4, 2);\n",
        "    const QByteArray c = dayText.mid(8, 2);\n",
    });
}

// An index or a pointer into a key text at a fixed place, a local's
// included; the text named, called, listed or wrapped, as a member cut's.
TEST(KeyCut, PlantedIndexesAndPointersAreFound) {
    expectFound({
        "    const char first = raceId[8];\n",
        "    return id[10] == '0';\n",
        "    std::memcpy(out, key.constData() + 8, 2);\n",
        "    const int courseAt = 8;\n    const char c = id[courseAt];\n",
        // An index of a key text a call gives, an item of a list, wrapped.
        "    const char course = raceIdOf(se)[8];\n",
        "    if (s.RaceIdList[k][8] == '0') {}\n",
        "    const char c = QByteArray(id)[8];\n",
    });
}

// A free cut of a key text: the file layout's, the system's and the race
// loop's 1-based one.
TEST(KeyCut, PlantedFreeCutsAreFound) {
    expectFound({
        "    const QByteArrayView course = member(raceId, 9, 2);\n",
        "    const QByteArray course = mid(id, 9, 2);\n",
        "    const QByteArray c = CutBytes(raceId, pos, 2);\n",
        "    const QByteArray d = Left(id, 8);\n",
        "    const QByteArray n = right(key, 2);\n",
    });
}

// Any text cut by a key's length: named, in any cut or a pointer, or the
// number of a race date, RaceID or DayKey as a member cut's only argument.
TEST(KeyCut, PlantedCutsByAKeysLengthAreFound) {
    expectFound({
        "const QByteArray key = name.first(14).toByteArray();\n",
        "item.right(14).toLatin1()\n",
        "    const QByteArray date = raceKey16.left(jv::kRaceDateLength);\n",
        "    const QByteArray key = name.first(jv::kDayKeyLength).toByteArray();\n",
        "    const QByteArrayView tail = name.sliced(jv::kDayKeyLength);\n",
        "    if (there) add(name.left(kDayKeyLength));\n",
        "    x = text.mid(at, jv::kRaceIdLength);\n",
        "    char* k = name.data() + jv::kRaceDateLength;\n",
        "    const QByteArrayView d = member(text, 1, jv::kRaceDateLength);\n",
        "    const auto tail = name.sliced(14);\n",
        "    const QByteArray date = text.left(jv::kRaceKey16Length);\n",
    });
}

// Cuts of other texts, a pair's or trio's key, and comments and strings
// pass.
TEST(KeyCut, PlantedLookAlikesPass) {
    const char* const passed[] = {
        "pair.mid(2, 2) + pair.left(2)\n",
        "trioKey.sliced(2 * at, 2)\n",
        "// id.mid(8, 2) is the racecourse\n",
        "/* raceId.mid(8, 2) */ x.mid(1, 1)\n",
        "log.step(\"id.mid(8, 2)\", f);\n",
        "paid.mid(2, 2)\n",
        "const QByteArray a = pairKey.mid(0, 2), b = pairKey.mid(2, 2);\n",
        "number(cur + 999).right(3)\n",
        "field(st, ex::RaceSymbolCode).first(2)\n",
        "k.meeting.mid(1, 1)\n",
        "course[0] == '0'\n",
        "        char key[12];\n",
        "    char keys[4][14];\n",
        "    const QByteArray& k = s.RaceIdList[8];\n",
        "kRaceItems.at(RaceItem::RaceNum)\n",
        "const QList<QByteArray> later = raceIds.mid(1, 3);\n",
        "const QByteArray& first = keys[0];\n",
        "member(s.CurrentHR, jv::head::RaceNumber.pos, 2) == \"01\"\n",
        "std::memcpy(out, record.constData() + 8, 2);\n",
        // A part of a list of key texts, an item of a pair's, the free cut
        // of other texts and its own definition.
        "const QList<QByteArray> rest = s.RaceIdList.mid(1, 2);\n",
        "const QByteArray first = pairKeyList.value(i).mid(0, 2);\n",
        "const QByteArray first = mid(pair, 1, 2), second = mid(pair, 3, 2);\n",
        "s.PredLast3FText[k] = mid(s.PredLast3FText[k], 1, 2) + \".\";\n",
        "QByteArray mid(const QByteArray& s, qsizetype start, qsizetype n) { return s.mid(start - 1, n); }\n",
        "p.drawLine(rect.topRight(), rect.bottomRight());\n",
        // A loop over every character, an index of a list by a parameter, a
        // text made as long as a key, the race key's own cut.
        "for (int i = 0; i < width_; ++i) h = (h ^ std::uint8_t(key[i])) * 1099511628211ull;\n",
        "for (qsizetype i = 0; i < id.size(); ++i) ok = ok && id.at(i) >= '0';\n",
        "makeDate_[e] = makeDateValue(rec);\n",
        "std::memcpy(&w, id.data() + i, 8);\n",
        "QByteArray name(jv::kDayKeyLength, '0');\n",
        "const qsizetype length = jv::kDayKeyLength + suffix.size();\n",
        "c.raceId = jv::keyTextAtEnd(viewer.List1Text, jv::kRaceIdLength);\n",
    };
    for (const char* line : passed) EXPECT_TRUE(keyCuts(line).empty()) << line;
}

TEST(KeyCut, OnlyTheRaceKeyCutsKeyTexts) {
    int files = 0;
    for (const rwtest::SourceFile& f : rwtest::sourceFiles()) {
        if (f.path.rfind("src/jvdata/race_key.", 0) == 0) continue;
        for (const std::string& line : keyCuts(f.text)) ADD_FAILURE() << f.path << ": " << line;
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
