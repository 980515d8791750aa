// The check that a skip-log text is in the user's words finds what a user
// would not know and lets pass what the log may show.
#include "support/user_words.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    QStringList foreign;
};

}  // namespace

TEST(UserWords, FindsCodeNamesAndEnglishButNotFilesKeysOrTheSystemsNames) {
    const Case cases[] = {
        {"[2024-12-07T10:00:00] ⑥　予想・結果: できなかった処理 2 件（原因 1 種）", {}},
        {"3\t書き込めません（ディスクの空き容量が足りません）\tTEKICHU/20241207060501lupRCM.txt; SOKUDO/HR20241207.csv",
         {}},
        {"1\t出走馬ファイルを書けないため、このレースを飛ばしました\t20241207中京01R（RACE/202412070601.dat）", {}},
        {"1\tJVOpenエラー。RC=-1\tJV-Link の JVRead", {}},
        {"1\t書き込めません\tWriteSokudoDayCsv (race 1)", {"WriteSokudoDayCsv", "race"}},
        {"[2024-12-07T10:00:00] prediction run: できなかった処理 1 件", {"prediction", "run"}},
        {"1\t払戻のレコードがありません\tpayoff record of race 19 (202412070601)", {"payoff", "record", "of", "race"}},
        {"1\t読めません\tscore file of race 1.", {"score", "file", "of", "race"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rwtest::ForeignWords(QByteArray(c.text)), c.foreign);
    }
}
