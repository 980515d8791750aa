#pragma once
// The day finders' test folder: "TEKICHU" holding every kind of edge name,
// the scans that use a finder over it, and their comparison with the loops
// that open every name (support/literal_day_scan.h).
#include "common/skip.h"
#include "jvdata/store_files.h"
#include "reference/day_finder.h"
#include "reference/hit_list.h"
#include "reference/past_days.h"
#include "support/literal_day_scan.h"
#include "support/recording_ui.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

namespace rwtest::day_folder {

using namespace rw::reference;

inline QByteArray dayLine(const char* y, const char* m, const char* d, const char* meeting, const char* course,
                          const char* day) {
    return rwtest::sj((std::string("\"") + y + "\",\"" + m + "\",\"" + d + "\",\"" + meeting + "\",\"" + course +
                       "\",\"" + day + "\"\r\n")
                          .c_str());
}

// Every edge of the candidate names, in "tekichu.txt" and "lupRCM.txt".
inline void writeEdgeFolder(const rwtest::AppFolder& app) {
    const QByteArray line = dayLine("2024年", "06月", "29日", "3回", "東京", "8日目");
    const char* listed[] = {
        "20240629050308", "20240629090308", "20280101010101", "20241231100712", "20240101010101",
        "20250229050101",  // not a date, but the loops try it
        "20240230050101", "20240231050101", "20240431050101", "20240631050101", "20240931050101",
        "20241131050101", "20270229050101", "20260229050101",
    };
    for (const char* key : listed) {
        app.write(QString("TEKICHU\\%1tekichu.txt").arg(key), line);
        app.write(QString("TEKICHU\\%1lupRCM.txt").arg(key), "\"RC\"\r\n");
    }
    const char* outside[] = {
        "20231231050101", "20290101050101", "20240629110101",  "20240629000101", "20240629050801",
        "20240629050001", "20240629050113", "20240629050100",  "20241329050101", "20241232050101",
        "20240600050101", "2024062905030",  "202406290503081",
    };
    for (const char* key : outside) {
        app.write(QString("TEKICHU\\%1tekichu.txt").arg(key), line);
        app.write(QString("TEKICHU\\%1lupRCM.txt").arg(key), "\"RC\"\r\n");
    }
    // Names that are not the window's file.
    app.write("TEKICHU\\20240622050101tekichuPC.txt", line);
    app.write("TEKICHU\\20240622050102lupRCMPC.txt", line);
    app.write("TEKICHU\\20240622050103lup.txt", line);
    app.write("TEKICHU\\20240622050104kaiteki.txt", line);
    app.write("TEKICHU\\20240622050105TEKICHU.TXT", line);  // another letter case
    app.write("TEKICHU\\20240622050106lupRCM.txt.bak", line);
    // Folders named like day files.
    QDir().mkpath(app.file("TEKICHU\\20240623050101tekichu.txt"));
    QDir().mkpath(app.file("TEKICHU\\20240623050101lupRCM.txt"));
    // Files that open but are no day: an empty first value, no values.
    app.write("TEKICHU\\20240616050101tekichu.txt", "\"\",\"06月\"\r\n");
    app.write("TEKICHU\\20240616050102tekichu.txt", "");
    // Fewer than six values: listed with what there is.
    app.write("TEKICHU\\20240616050103tekichu.txt", rwtest::sj("\"2024年\",\"06月\"\r\n"));
}

struct Scan {
    QStringList items;
    QByteArray dayList;
    QStringList texts;
    int events = 0;
    QStringList hitTexts;
    int hitEvents = 0;
    QList<QByteArray> lupKeys;
    bool probed = false;  // the last finder probed name by name
};

inline Scan scanWithFinder(const rwtest::AppFolder& app) {
    Scan s;
    rw::RecordingUi ui;
    rw::SkipLog log("scan");
    RunRaceDayScan(ui, s.items, log);
    s.dayList = app.read("TEKICHU\\RACEIDYMDLKN.txt");
    s.texts = ui.textLog;
    s.events = ui.eventTurns;
    rw::RecordingUi hitUi;
    rw::GridModel grid;
    TekichuListLoad(hitUi, grid, log);
    s.hitTexts = hitUi.textLog;
    s.hitEvents = hitUi.eventTurns;
    const DayFinder lup(rw::jv::kTekichuFolder, u"lupRCM.txt");
    ForEachScanDate(lup, [&](const ScanDate&, const QList<QByteArray>& keys) { s.lupKeys += keys; });
    s.probed = lup.probed();
    return s;
}

inline void expectSame(const Scan& found, const rwtest::LiteralDayScan& loops, const rw::RecordingUi& ui,
                       const rw::RecordingUi& hitUi) {
    EXPECT_EQ(found.items, loops.items);
    EXPECT_EQ(found.dayList, loops.dayList);
    EXPECT_EQ(found.lupKeys, loops.lupKeys);
    EXPECT_EQ(found.texts, ui.textLog);
    EXPECT_EQ(found.texts.size(), 1860);
    EXPECT_EQ(found.events, 0);
    EXPECT_EQ(found.hitTexts, hitUi.textLog);
    EXPECT_EQ(found.hitEvents, 1860);
    EXPECT_EQ(hitUi.eventTurns, 1860);
}

// A folder that cannot be listed, probed over the dates `tried` accepts
// (every date when empty), while the guard lives.
struct ProbedFolder {
    explicit ProbedFolder(std::function<bool(const ScanDate&)> tried = {}) {
        SetDayListingHook([](const QString&) { return true; });
        SetDayProbeHook(std::move(tried));
    }
    ~ProbedFolder() {
        SetDayListingHook({});
        SetDayProbeHook({});
    }
    ProbedFolder(const ProbedFolder&) = delete;
    ProbedFolder& operator=(const ProbedFolder&) = delete;
};

}  // namespace rwtest::day_folder
