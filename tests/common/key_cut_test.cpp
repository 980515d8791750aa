// Key texts (RaceID, DayKey, RaceKey16, race date) are cut into their items
// by the race-key type alone (src/jvdata/race_key.h), so that the layout of
// a key is written once. A cut at a fixed offset of a text named as a key
// anywhere else in src/ is found here.
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines of `text` that cut a key text at a fixed place: a cut (mid,
// left, right, first, last, sliced, chopped, substr) whose first argument is
// a number, of a text named as keys are (id, key, date, monthDay, a name
// ending in Id, Key, Key16, Date or MonthDay, the race list's List1Text);
// or a cut of any text by the length of a race date, RaceID or DayKey alone
// (left(14), sliced(8) …).
std::vector<std::string> keyCuts(const std::string& text) {
    static const std::regex cut(
        R"re(\b([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(mid|left|right|first|last|sliced|chopped|substr)\s*\(\s*[0-9]+\s*[,)])re");
    static const std::regex keyName(
        R"re(^(id|key|key16|date|monthDay|List1Text)$|[a-z0-9](Id|Key|Key16|Date|MonthDay)$|_(id|key|date)$)re");
    static const std::regex keyLength(R"re(\.\s*(left|right|first|last|sliced|chopped)\s*\(\s*(8|12|14)\s*\))re");
    std::vector<std::string> found;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::string code = line.substr(0, line.find("//"));
        bool bad = std::regex_search(code, keyLength);
        for (auto it = std::sregex_iterator(code.begin(), code.end(), cut); !bad && it != std::sregex_iterator(); ++it)
            bad = std::regex_search((*it)[1].str(), keyName);
        if (bad) found.push_back(line);
    }
    return found;
}

TEST(KeyCut, PlantedCutsAreFound) {
    EXPECT_EQ(keyCuts("    const QByteArray c = id.mid(8, 2);\n").size(), 1u);
    EXPECT_EQ(keyCuts("T(dayKey.left(8))\n").size(), 1u);
    EXPECT_EQ(keyCuts("x = raceId.sliced(10, 2);\n").size(), 1u);
    EXPECT_EQ(keyCuts("k.monthDay.mid(2, 2)\n").size(), 1u);
    EXPECT_EQ(keyCuts("viewer.List1Text.right(12).toLatin1()\n").size(), 1u);
    EXPECT_EQ(keyCuts("const QByteArray key = name.first(14).toByteArray();\n").size(), 1u);
    EXPECT_EQ(keyCuts("item.right(14).toLatin1()\n").size(), 1u);
    // Cuts of other texts, cuts at a computed offset, and comments pass.
    EXPECT_TRUE(keyCuts("pair.mid(2, 2) + pair.left(2)\n").empty());
    EXPECT_TRUE(keyCuts("trioKey.sliced(2 * at, 2)\n").empty());
    EXPECT_TRUE(keyCuts("name.left(jv::kDayKeyLength)\n").empty());
    EXPECT_TRUE(keyCuts("// id.mid(8, 2) is the racecourse\n").empty());
    EXPECT_TRUE(keyCuts("paid.mid(2, 2)\n").empty());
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
