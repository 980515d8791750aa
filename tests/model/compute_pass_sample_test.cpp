// The compute pass on the typical sample week after ①, ②, ④ and ⑤'s build:
// every horse completed without a failure, every item's code one its rule
// can give, composite speeds near the package's item-1 constant, and the
// same files again from a second pass over a fresh copy of the build.
#include "common/kestrav_path.h"
#include "common/record_file.h"
#include "support/recording_ui.h"
#include "jvdata/jvlink.h"
#include "jvdata/structure.h"
#include "jvdata/week_download.h"
#include "model/compute_button.h"
#include "model/compute_pass.h"
#include "model/expanded_build.h"
#include "model/item_rules.h"
#include "model/previous_day_fix.h"
#include "sample/generator.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <functional>
#include <map>

using namespace rw;
using namespace rw::model;

namespace {

// Codes an item's rule can give, on the trimmed field (a code never ends in
// a blank but item 21's ungraded one, checked on the whole field).
bool whole(const QByteArray& c, int lo, int hi) {
    // Accepts only a plain decimal that prints back the same, so leading zeros, a plus sign or
    // blanks fail: whole("05", 1, 66) is false, while whole("-5", -99, -1) is true since
    // number(-5) is "-5".
    bool ok = false;
    const int v = c.toInt(&ok);
    return ok && v >= lo && v <= hi && QByteArray::number(v) == c;
}
bool matches(const QByteArray& c, const char* pattern) {
    // Compiled patterns are cached by the pattern's pointer, which every caller passes as a string
    // literal; the pattern is anchored, so the whole code must match.
    static std::map<const char*, QRegularExpression> compiled;
    auto it = compiled.find(pattern);
    if (it == compiled.end())
        it =
            compiled.emplace(pattern, QRegularExpression(QStringLiteral("^(?:%1)$").arg(QLatin1String(pattern)))).first;
    return it->second.match(QLatin1String(c)).hasMatch();
}

// One predicate per item except 21, which has no entry and is checked on the whole field in the
// test; at() would throw if asked for it.
const std::map<int, std::function<bool(const QByteArray&)>> kRules = {
    {1, [](const QByteArray& c) { return matches(c, "20[12]\\d"); }},
    {2, [](const QByteArray& c) { return matches(c, "[1-9AB][12](\\d\\d10|[1-8]1[1278]|[1-8])|[1-9AB]5\\d[12]"); }},
    {3, [](const QByteArray& c) { return matches(c, "\\d{3}0[12]|[ A-Z][123AB][D12]"); }},
    {4, [](const QByteArray& c) { return matches(c, "[3-6]\\d\\d"); }},
    {5, [](const QByteArray& c) { return c == "00" || whole(c, 1, 66); }},
    {6, [](const QByteArray& c) { return matches(c, "[0-9A-Z]\\d"); }},
    {7, [](const QByteArray& c) { return whole(c, 10, 19); }},
    {8, [](const QByteArray& c) { return whole(c, 0, 249); }},
    {9, [](const QByteArray& c) { return matches(c, "0[0-5]\\d|060") && c != "000"; }},
    {10,
     [](const QByteArray& c) {
         // toInt reads "098" as 98, so a three-character code with a leading zero passes: even
         // values 96 to 114, and 296 to 314 but not 300.
         const int r = c.toInt();
         return c.size() == 3 && r % 2 == 0 && ((r >= 96 && r <= 114) || (r >= 296 && r <= 314 && r != 300));
     }},
    {11, [](const QByteArray& c) { return c == "50" || whole(c, 52, 70); }},
    {12,
     [](const QByteArray& c) {
         // m is the number after the first digit: "233" passes, "333" fails because a leading 3
         // needs m above 33, and "260" fails because m is above 59.
         const int m = c.mid(1).toInt();
         return matches(c, "[123]\\d\\d") && m >= 27 && m <= 59 && !(c[0] == '3' && m <= 33 && c != "334");
     }},
    {13, [](const QByteArray& c) { return c == "00" || whole(c, 1, 99); }},
    {14,
     [](const QByteArray& c) {
         static const QSet<int> e = [] {
             QSet<int> s{52, 78};
             for (int i = 1; i <= 39; ++i) s << i;
             return s;
         }();
         // The digits after the first give (value − 1000) / 10 as the entry to look up: "21150"
         // gives 15 and "11520" gives 52, both in the set of 1 to 39, 52 and 78.
         return matches(c, "[12]1\\d\\d0") && (c.mid(1) == "1020" || e.contains((c.mid(1).toInt() - 1000) / 10));
     }},
    {15, [](const QByteArray& c) { return whole(c, 10, 39); }},
    {16, [](const QByteArray& c) { return c == "10" || matches(c, "[1-4](\\d|[1-9]\\d)"); }},
    {17, [](const QByteArray& c) { return whole(c, 0, 15); }},
    {18, [](const QByteArray& c) { return matches(c, "0(20|23|28|33|38|43)[0-9]"); }},
    {19, [](const QByteArray& c) { return whole(c, 10, 19) || c == "110"; }},
    {20, [](const QByteArray& c) { return c == "0" || whole(c, 25, 46) || whole(c, -99, -1); }},
    {22, [](const QByteArray& c) { return matches(c, "\\d{4}"); }},
    {23, [](const QByteArray& c) { return c == "10" || matches(c, "[1-3][1-9]"); }},
    {24, [](const QByteArray& c) { return matches(c, "(0[1-9]|1[0-8])1|0[1-9]|1[0-4]"); }},
    {25, [](const QByteArray& c) { return matches(c, "(0[1-9]|1[0-2])1|0[1-9]|[1-9]\\d"); }},
    {26, [](const QByteArray& c) { return c == "0099" || matches(c, "00(0[1-9]|[1-4]\\d|5[0-7])|\\+.{1,3}"); }},
    {27, [](const QByteArray& c) { return matches(c, "\\d{4}"); }},
    {28, [](const QByteArray& c) { return whole(c, 8, 18) || c == "08" || c == "09"; }},
    {29, [](const QByteArray& c) { return whole(c, 0, 15); }},
    {30, [](const QByteArray& c) { return whole(c, 1, 99) || matches(c, "\\d\\d"); }},
};

// Builds one sample week for the whole suite, in this order: generation, folders, download,
// structure processing, model load, RunPreviousDayFix and the compute button. The results sit in
// static pointers read by every test and freed in TearDownTestSuite. The last test rewrites the
// horse files and, when it passes, leaves them equal to the computed ones.
class ComputePassSampleWeek : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        app = new rwtest::AppFolder;
        sample::Options o;
        o.scale = sample::Scale::Typical;
        o.scenario = sample::Scenario::Friday;
        sample::generate(o, app->path());
        QDir().mkpath(AppFile(u"UMAGOTOEXTHISWEEKN"));  // made at start-up
        QDir().mkpath(AppFile(u"UMAGOTOTHISWEEKN"));
        RecordingUi ui;
        SkipLog log("sample week");
        auto jv = jv::createJvLink();
        jv::DownloadState download;
        jv::DownloadThisWeek(ui, *jv, download, log);
        ASSERT_TRUE(jv::RunStructureProcessing(ui, log));
        state = new ExpandedState;
        // A model that fails to load stops set-up with the failure's own text.
        for (auto [m, s] : {std::pair{&state->TurfModel, Surface::Turf}, std::pair{&state->DirtModel, Surface::Dirt},
                            std::pair{&state->JumpModel, Surface::Jump}})
            if (const auto failure = LoadFactorModel(s, *m)) FAIL() << failure->text().toStdString();
        ASSERT_TRUE(RunPreviousDayFix(ui, *state));
        // The capture covers only the compute button and the report, so the first test checks that
        // these print nothing to stderr.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(RunComputeButton(ui, *state, log));
        log.report(ui);
        stderrText = new std::string(testing::internal::GetCapturedStderr());
        skipped = new std::vector<std::string>(log.skipped());
    }
    static void TearDownTestSuite() {
        delete app;
        delete state;
        delete stderrText;
        delete skipped;
    }
    // Maps the path to the bytes of every file in the horse folder; comparing two such maps checks
    // that the names and the contents are the same.
    static std::map<QString, QByteArray> horseFiles() {
        std::map<QString, QByteArray> files;
        QDirIterator it(AppFile(u"UMAGOTOEXTHISWEEKN"), QDir::Files);
        while (it.hasNext()) {
            const QString p = it.next();
            files[p] = rwtest::readFile(p);
        }
        return files;
    }

    static rwtest::AppFolder* app;
    static ExpandedState* state;
    static std::string* stderrText;
    static std::vector<std::string>* skipped;
};
rwtest::AppFolder* ComputePassSampleWeek::app = nullptr;
ExpandedState* ComputePassSampleWeek::state = nullptr;
std::string* ComputePassSampleWeek::stderrText = nullptr;
std::vector<std::string>* ComputePassSampleWeek::skipped = nullptr;

}  // namespace

TEST_F(ComputePassSampleWeek, EveryHorseIsCompletedWithoutAFailure) {
    // front() is read only when the expectation fails, that is when the list is not empty. More
    // than 500 horses confirms the typical scale was generated.
    EXPECT_TRUE(skipped->empty()) << skipped->size() << " skipped, first: " << skipped->front();
    EXPECT_TRUE(stderrText->empty()) << stderrText->substr(0, 2000);
    EXPECT_GT(state->WeekListCount, 500);
}

TEST_F(ComputePassSampleWeek, EveryItemGivesACodeItsRuleCanGive) {
    std::map<int, int> checked;
    std::map<int, QSet<QByteArray>> seen;
    for (int h = 0; h < state->WeekListCount; ++h) {
        const QList<QByteArray> records = RecordFile::readAll(ExpandedRecordFile(state->WeekList[h]), kExRecordLength);
        // Only the last four records are checked (all of them when a horse has fewer), and of
        // those only the records in the classified scope.
        for (qsizetype u = std::max<qsizetype>(0, records.size() - 4); u < records.size(); ++u) {
            const QByteArray& r = records[u];
            if (!ClassifiedScope(r)) continue;
            for (int k = 1; k <= 30; ++k) {
                const QByteArray field = get(r, ex::Category(k)).toByteArray();
                QByteArray code = field;
                while (code.endsWith(' ') && code != " ") code.chop(1);
                // Item 21's pattern takes the whole field with its trailing blanks; items 12 and
                // 14 may also be left blank.
                bool ok = k == 21 ? matches(field, "(\\d\\d[ A-Z]|[ A-Z]) *") : kRules.at(k)(code);
                if (k == 12 || k == 14) ok = ok || field.trimmed().isEmpty();
                EXPECT_TRUE(ok) << "item " << k << " \"" << field.toStdString() << "\" of "
                                << state->WeekList[h].toStdString();
                ++checked[k];
                seen[k] << code;
            }
        }
    }
    // Every item is checked more than 1000 times, so no rule passes only for lack of cases.
    for (int k = 1; k <= 30; ++k) EXPECT_GT(checked[k], 1000) << k;
    // The sample week reaches the cases of the rules that need them.
    for (char kind : {'A', 'B'})
        EXPECT_TRUE(std::any_of(seen[3].begin(), seen[3].end(),
                                [&](const QByteArray& c) { return c.size() == 3 && c[1] == kind; }))
            << "a JRA run after a run of data kind " << kind;
    // Item 11 takes more than ten distinct codes, and item 9 includes "001".
    EXPECT_GT(seen[11].size(), 10);
    EXPECT_TRUE(seen[9].contains("001"));
}

TEST_F(ComputePassSampleWeek, CompositeSpeedsLieNearTheModelsConstant) {
    int flat = 0;
    // Only each horse's last record, and only turf or dirt runs, are compared with item 1's
    // category-1 走破 weight in that surface's model, within 8.
    for (int h = 0; h < state->WeekListCount; ++h) {
        const QList<QByteArray> records = RecordFile::readAll(ExpandedRecordFile(state->WeekList[h]), kExRecordLength);
        if (records.isEmpty()) continue;
        const QByteArray& r = records.back();
        const RunScope scope = ModelScope(r);
        if (scope != RunScope::Turf && scope != RunScope::Dirt) continue;
        const FactorModel& m = scope == RunScope::Turf ? state->TurfModel : state->DirtModel;
        const float constant = m.soha(1, 1);
        const float composite = getSingle(r, ex::Result(6).pos);
        EXPECT_NEAR(composite, constant, 8.0f) << state->WeekList[h].toStdString();
        ++flat;
    }
    EXPECT_GT(flat, 500);
}

TEST_F(ComputePassSampleWeek, ASecondPassOnAFreshCopyWritesTheSameFiles) {
    const auto computed = horseFiles();
    RecordingUi ui;
    SkipLog log("rebuild");
    // Build rewrites the horse files and their bytes are kept; computing over them must give the
    // first files again.
    RunExpandedSteps(ui, *state, ExpandedSteps::Build, log);
    const auto built = horseFiles();
    RunExpandedSteps(ui, *state, ExpandedSteps::Compute, log);
    EXPECT_TRUE(horseFiles() == computed);
    // Writing the built bytes back and computing once more checks that a second compute over the
    // same input repeats the result; the log must stay empty over all three steps.
    for (const auto& [p, bytes] : built) rwtest::writeFile(p, bytes);
    RunExpandedSteps(ui, *state, ExpandedSteps::Compute, log);
    EXPECT_TRUE(horseFiles() == computed);
    EXPECT_TRUE(log.empty());
}
