// Every press that writes the application folder, pressed at the first event
// turn of each press that turns events while it works, on the typical Monday
// week after the road, through the window-less driver: a press that shares
// files with the running one (the presses' table, common/presses.h) is
// refused, its line in its own status box and on stderr, and the folder ends
// as after the running press alone; any other runs, and the folder ends as
// after both one after the other.
#include "common/presses.h"
#include "common/run_journal.h"
#include "common/skip.h"
#include "sample/generator.h"
#include "support/road_week.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

using namespace rw;

namespace {

// A press as the driver presses it: the windows it needs open first, its
// step, and its entries of the table (② with 中止処理 chosen runs both).
struct Pressed {
    const char* name;
    QStringList open;
    QString step;
    Press press;
};

const QList<Pressed>& writingPresses() {
    static const QList<Pressed> presses = {
        {"①", {}, QStringLiteral("Command2"), Press::WeekDownload},
        {"今週のオッズ", {QStringLiteral("Command3")}, QStringLiteral("KESFOTHISWEEKNZ.Command2"), Press::WeekOdds},
        {"今週の3連単",
         {QStringLiteral("Command3")},
         QStringLiteral("KESFOTHISWEEKNZ.Command3"),
         Press::WeekTrifectaOdds},
        {"オッズ処理", {}, QStringLiteral("Command7"), Press::OddsTables},
        {"Ⅱ", {QStringLiteral("Command12")}, QStringLiteral("KESP2RIALTIME.Command1"), Press::FlashOdds},
        {"Ⅲ", {QStringLiteral("Command12")}, QStringLiteral("KESP2RIALTIME.Command2"), Press::FlashResults},
        {"Ⅳ", {}, QStringLiteral("Command13"), Press::FlashOddsTables},
        {"②", {}, QStringLiteral("Command4"), Press::Structure},
        {"④", {QStringLiteral("Command6")}, QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command3"), Press::PreviousDayFix},
        {"⑤", {QStringLiteral("Command6")}, QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command1"), Press::Compute},
        {"⑥", {}, QStringLiteral("Command8"), Press::Prediction},
        {"過去予想成績", {}, QStringLiteral("Command11"), Press::PastResults},
        {"万馬券リスト", {}, QStringLiteral("Command15"), Press::HitList},
    };
    return presses;
}

// A press that turns events while it works: what holds at its first turn
// (its task runs, or its window is shown), its steps, and whether 中止処理
// is chosen.
struct Running {
    QString when;
    QStringList open;
    QString step;
    Press press;
    bool option1 = false;
};

std::unique_ptr<rwtest::RoadWeek> week() {
    return rwtest::PressedRoadWeek(sample::Scale::Typical, sample::Scenario::Monday);
}

// The folder's files, each by its size and a hash of its bytes (the week
// is large, and each test holds three); the log of skipped statements tells
// of the presses and their order, not of the folder.
using Files = std::map<QString, std::pair<qsizetype, size_t>>;
Files folderFiles(const QString& dir) {
    Files files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray bytes = rwtest::readFile(path);
        files[QDir(dir).relativeFilePath(path)] = {bytes.size(), qHash(bytes, 46)};
    }
    files.erase(QString::fromUtf16(kSkipLogFile));
    return files;
}

// The names of the files that differ between two folders.
QStringList differing(const Files& got, const Files& want) {
    QStringList names;
    for (const auto& [name, bytes] : want) {
        const auto g = got.find(name);
        if (g == got.end()) names << QStringLiteral("missing ") + name;
        else if (g->second != bytes) names << QStringLiteral("differs ") + name;
    }
    for (const auto& [name, bytes] : got)
        if (!want.count(name)) names << QStringLiteral("left over ") + name;
    return names;
}

// The windows opened first, each once, in order.
QStringList opened(const Running& r, const Pressed& p) {
    QStringList steps;
    for (const QString& s : r.open + p.open)
        if (!steps.contains(s)) steps << s;
    return steps;
}

// The driver's line of a status box: the menu's by the box's own name.
QString boxText(const rwtest::PressResult& r, const QString& box) {
    const QString menu = QStringLiteral("KESF1THISWEEKNZ.");
    return r.line(box.startsWith(menu) ? box.mid(menu.size()) : box);
}

struct Run {
    rwtest::PressResult result;
    Files files;
};

// The driver on a fresh copy of the week.
Run press(const Running& r, const QStringList& steps) {
    const auto w = week();
    QStringList args = steps;
    if (r.option1) args.prepend(QStringLiteral("--option1"));
    Run run{w->press(args), folderFiles(w->path())};
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err.toStdString();
    return run;
}

// The refusal of `p`, as its box and stderr say it.
QString refusalLine(const PressEntry& e) {
    return QString::fromUtf8(e.button) +
           QString::fromUtf8("は他の処理の実行中のため受け付けませんでした。終わってから押し直して下さい。");
}

void pressEachWhile(const Running& r) {
    const Run alone = press(r, r.open + QStringList{r.step});
    EXPECT_FALSE(alone.files.count(QString::fromUtf16(kRunJournalFile)));
    for (const Pressed& p : writingPresses()) {
        SCOPED_TRACE(std::string("pressed: ") + p.name);
        const bool refused = SharesFiles(r.press, p.press);
        const QStringList steps = opened(r, p);
        const Run during = press(r, steps + QStringList{QStringLiteral("--at-turn"), r.when, p.step, r.step});
        ASSERT_TRUE(
            during.result.out.contains(QStringLiteral("AtTurn: ") + p.step + QStringLiteral(" during ") + r.when))
            << during.result.out.toStdString();
        const PressEntry& e = EntryOf(p.press);
        const QString line = refusalLine(e);
        const QString box = boxText(during.result, *e.box);
        const bool said =
            box == line || box.endsWith(QString::fromUtf8("（実行中に押された") + QString::fromUtf8(e.button) +
                                        QString::fromUtf8("は受け付けませんでした）"));
        EXPECT_EQ(said, refused) << box.toStdString();
        EXPECT_EQ(during.result.err.contains(QString::fromUtf8(e.task) + QStringLiteral(": ") + line), refused)
            << during.result.err.toStdString();
        const Files& want = refused ? alone.files : press(r, steps + QStringList{r.step, p.step}).files;
        const QStringList diff = differing(during.files, want);
        EXPECT_TRUE(diff.isEmpty()) << (refused ? "not as after the running press alone: "
                                                : "not as after both one after the other: ")
                                    << diff.mid(0, 10).join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace

TEST(PressesWhileAPressRuns, DuringTheDownloadsProgressDialog) {
    pressEachWhile({QStringLiteral("KESF2THISWEEKNZ"), {}, QStringLiteral("Command2"), Press::WeekDownload});
}

TEST(PressesWhileAPressRuns, DuringStructureProcessing) {
    pressEachWhile(
        {QString::fromUtf8(EntryOf(Press::Structure).task), {}, QStringLiteral("Command4"), Press::Structure});
}

TEST(PressesWhileAPressRuns, DuringCancellationProcessing) {
    pressEachWhile({QString::fromUtf8(EntryOf(Press::Cancellation).task),
                    {},
                    QStringLiteral("Command4"),
                    Press::Cancellation,
                    /*option1=*/true});
}

TEST(PressesWhileAPressRuns, DuringCompute) {
    pressEachWhile({QString::fromUtf8(EntryOf(Press::Compute).task),
                    {QStringLiteral("Command6")},
                    QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command1"),
                    Press::Compute});
}

TEST(PressesWhileAPressRuns, DuringPrediction) {
    pressEachWhile(
        {QString::fromUtf8(EntryOf(Press::Prediction).task), {}, QStringLiteral("Command8"), Press::Prediction});
}

TEST(PressesWhileAPressRuns, DuringTheHitList) {
    pressEachWhile({QString::fromUtf8(EntryOf(Press::HitList).task), {}, QStringLiteral("Command15"), Press::HitList});
}
