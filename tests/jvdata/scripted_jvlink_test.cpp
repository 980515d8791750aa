/*
 * Tests rwtest::ScriptedJvLink. While a ScriptedJvLinkInstall lives, createJvLink returns links
 * that play one shared script, in order: init result, open outcomes, statuses and read steps. Each
 * link logs every call. Realtime scripts are kept per key and date and replay on each JVRTOpen,
 * and destroying the install restores the default factory.
 */
#include "support/scripted_jvlink.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using rwtest::OpenOutcome;
using rwtest::ReadStep;

TEST(ScriptedJvLink, PlaysOpensStatusesAndReadsInOrderAndLogsThem) {
    rwtest::ScriptedJvLinkInstall install;
    auto a = rw::jv::createJvLink();
    auto b = rw::jv::createJvLink();  // a second window talks to the same script
    EXPECT_EQ(install.created(), 2);
    auto& s = install.link();
    s.initResult = -211;
    // Each open outcome gives the return value, then the counts written to rc and dc; {0, 2, 3}
    // returns 0 with 2 and 3.
    s.opens = {{0, 2, 3}, {0, 1, 0}};
    s.statuses = {1};
    s.reads = {ReadStep::rec("RA1\r\n", "f1"), ReadStep::code(-1), ReadStep::code(-403, "f2"),
               ReadStep::rec("SE2\r\n", "f3")};

    EXPECT_EQ(a->JVInit(QStringLiteral("id")), -211);
    std::int32_t rc = 9, dc = 9;
    QString stamp;
    EXPECT_EQ(a->JVOpen(QStringLiteral("TOKURACETCVNRCVN"), QStringLiteral("00000000000000"), 2, rc, dc, stamp), 0);
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(dc, 3);
    EXPECT_EQ(b->JVStatus(), 1);
    // Once the statuses run out, JVStatus returns the last open's download count, 3.
    EXPECT_EQ(b->JVStatus(), 3);  // queue empty: the download count

    QByteArray buf(8, '\0');
    std::int32_t size = 8;
    QString name;
    // A record step copies its bytes, returns their length 5 and sets the file name.
    EXPECT_EQ(a->JVRead(buf, size, name), 5);
    EXPECT_EQ(buf, QByteArray("RA1\r\n"));
    EXPECT_EQ(name, QStringLiteral("f1"));
    // A code step returns its code and leaves the buffer as it was. The -403 step also sets the
    // name to f2, which JVFiledelete then receives.
    EXPECT_EQ(a->JVRead(buf, size, name), -1);
    EXPECT_EQ(buf, QByteArray("RA1\r\n"));  // left as it was
    EXPECT_EQ(a->JVRead(buf, size, name), -403);
    EXPECT_EQ(a->JVFiledelete(name), 0);
    EXPECT_EQ(a->JVClose(), 0);
    EXPECT_EQ(a->JVOpen(QStringLiteral("TOKURACETCVNRCVN"), QStringLiteral("00000000000000"), 2, rc, dc, stamp), 0);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(a->JVRead(buf, size, name), 5);
    // Once the reads run out, JVRead keeps returning 0.
    EXPECT_EQ(a->JVRead(buf, size, name), 0);
    EXPECT_EQ(a->JVRead(buf, size, name), 0);
    EXPECT_EQ(a->JVCancel(), 0);
    // Once the opens run out, JVOpen returns 0 and sets rc to 0.
    EXPECT_EQ(a->JVOpen(QStringLiteral("X"), QStringLiteral("0"), 1, rc, dc, stamp), 0);  // default outcome
    EXPECT_EQ(rc, 0);

    // Init, open and delete entries carry their arguments; status, read, close and cancel entries
    // do not.
    EXPECT_EQ(s.log, QStringList({"JVInit(id)", "JVOpen(TOKURACETCVNRCVN,00000000000000,2)", "JVStatus", "JVStatus",
                                  "JVRead", "JVRead", "JVRead", "JVFiledelete(f2)", "JVClose",
                                  "JVOpen(TOKURACETCVNRCVN,00000000000000,2)", "JVRead", "JVRead", "JVRead", "JVCancel",
                                  "JVOpen(X,0,1)"}));
    EXPECT_EQ(s.deletedFiles, QStringList({"f2"}));
}

TEST(ScriptedJvLink, RealtimeScriptsPerKeyReplayAndTheFactoryIsRestored) {
    rwtest::AppFolder app;
    {
        rwtest::ScriptedJvLinkInstall install;
        auto& s = install.link();
        s.addRealtime(QStringLiteral("0B12"), QStringLiteral("20240629"),
                      {ReadStep::rec("HR\r\n"), ReadStep::code(-203)});
        auto j = rw::jv::createJvLink();
        QByteArray buf;
        std::int32_t size = 0;
        QString name;
        // The same realtime script plays again after JVClose and a second JVRTOpen.
        for (int round = 0; round < 2; ++round) {
            j->JVRTOpen(QStringLiteral("0B12"), QStringLiteral("20240629"));
            EXPECT_EQ(j->JVRead(buf, size, name), 4);
            EXPECT_EQ(j->JVRead(buf, size, name), -203);
            EXPECT_EQ(j->JVRead(buf, size, name), 0);
            j->JVClose();
        }
        j->JVRTOpen(QStringLiteral("0B30"), QStringLiteral("2024062905030111"));
        // A key with no script reads 0 at once.
        EXPECT_EQ(j->JVRead(buf, size, name), 0);  // no script for this key
        EXPECT_EQ(s.count(QStringLiteral("JVRTOpen(0B12,20240629)")), 2);
    }
    // The default component again: not the script.
    auto j = rw::jv::createJvLink();
    ASSERT_TRUE(j);
    // After the install is destroyed, createJvLink gives a link that is not a ScriptedJvLink.
    EXPECT_EQ(dynamic_cast<rwtest::ScriptedJvLink*>(j.get()), nullptr);
}
