/*
 * Exercises FileJvLink, which answers JV-Link calls from .jvd files under a data folder that is
 * set for each application folder. Each test lays out files with rwtest::AppFolder and opens a
 * request. JVOpen takes a spec read as four-character folder names, and JVRTOpen takes a spec
 * folder plus a key naming one file. readAll then drains the request, turning every JVRead result
 * into a string so a whole session compares as one list. The tests pin the read protocol: -1 with
 * the next file's name between files, -403 naming a damaged file, JVFiledelete then a reopen
 * resuming behind that file, and 0 or -203 at the end. The rest cover the JVLINK.cfg setting, the
 * settings hook and the default factory.
 */
#include "jvdata/jvlink_file.h"
#include "jvdata/layouts.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace rw::jv;

namespace {

// A record of `code` with its kind's published length (or `length`), the tag
// right after the code, CR LF at the end.
QByteArray rec(const char* code, const char* tag, int length = 0) {
    // With no length given, the length is looked up among kAllKinds by comparing each layout's
    // code with `code`.
    if (length == 0) {
        for (Kind k : kAllKinds)
            if (layout(k).code == code) length = layout(k).length;
    }
    QByteArray r = QByteArray(code) + tag;
    // Padding with '0' to length - 2 and appending CR LF makes the record exactly length bytes:
    // rec("TK", "b1", 30) is "TKb1", 24 zeros, CR LF. Because the pad is '0', a one-letter tag
    // shows in the first four bytes as "O1a0".
    r = r.leftJustified(length - 2, '0') + "\r\n";
    return r;
}

// Every result of reading until 0 or -203 (bounded): a record as
// "<code><tag>@<file>", a code as its number ("@<file>" when named).
QStringList readAll(JvLink& j, int limit = 50) {
    QStringList out;
    for (int i = 0; i < limit; ++i) {
        // A fresh full-size buffer on each call lets the checks below see that the component
        // shrinks it to the record, or empties it for a code.
        QByteArray buf(kReadBufferSize, '\0');
        std::int32_t size = kReadBufferSize;
        // A sentinel name: if JVRead left the name untouched, "stale" would appear in the result
        // and fail the comparison.
        QString name = QStringLiteral("stale");
        const std::int32_t r = j.JVRead(buf, size, name);
        if (r > 0) {
            EXPECT_EQ(r, buf.size());
            out << QString::fromLatin1(buf.left(4)) + QLatin1Char('@') + name;
        } else {
            EXPECT_TRUE(buf.isEmpty()) << r;
            // A code carries a name only when the component gives one, as -1 does for the file
            // that comes next and -403 for the damaged file; 0 and -203 come without one.
            out << (name.isEmpty() ? QString::number(r) : QString::number(r) + QLatin1Char('@') + name);
        }
        // Stopping at 0 or kReadRealtimeEnd, or after `limit` results, keeps a component that
        // never ends from hanging the test; a small limit lets a test look at just the first few
        // results.
        if (r == 0 || r == kReadRealtimeEnd) break;
    }
    return out;
}

// What JVOpen returns, plus the two counts it writes back.
struct Opened {
    std::int32_t result, readCount, downloadCount;
};
Opened open(JvLink& j, const QString& code) {
    // -9 in both counts exposes an open that leaves a count unwritten.
    std::int32_t rc = -9, dc = -9;
    QString stamp;
    // Every open here uses the same from-time and option 2; only the spec varies.
    const std::int32_t r = j.JVOpen(code, QStringLiteral("00000000000000"), 2, rc, dc, stamp);
    return {r, rc, dc};
}

// Four folder names of four letters each, TOKU, RACE, TCVN and RCVN, served in that order.
const QString kWeek = QStringLiteral("TOKURACETCVNRCVN");

}  // namespace

TEST(FileJvLink, DeliversTheFilesOfEachFolderInRequestThenNameOrder) {
    rwtest::AppFolder app;
    // b.jvd is written before a.jvd so the delivery order below has to come from sorting names,
    // not from the order the files were made.
    app.write("JVDATA\\TOKU\\b.jvd", rec("TK", "b1", 30));
    app.write("JVDATA\\TOKU\\a.jvd", rec("UM", "a1") + rec("KS", "a2"));
    // Another kind with bytes that are no code page 932, and a last record
    // without CR LF: both delivered as they are.
    app.write("JVDATA\\RACE\\r.jvd", rec("RA", "r1") + rec("SE", "r2") + rec("HR", "r3") +
                                         "YSzz\xff\xfe"
                                         "end");
    // notes.txt shares the folder but is no .jvd file, so it is never listed.
    app.write("JVDATA\\RACE\\notes.txt", "RAxx\r\n");
    QDir().mkpath(app.file("JVDATA\\RCVN"));  // empty; TCVN missing

    FileJvLink j(app.path());
    EXPECT_EQ(j.JVInit(QStringLiteral("UNKNOWN")), 0);
    const Opened o = open(j, kWeek);
    EXPECT_EQ(o.result, 0);
    // 3 counts a.jvd, b.jvd and r.jvd; the empty RCVN and the missing TCVN add nothing and stop
    // nothing.
    EXPECT_EQ(o.readCount, 3);
    EXPECT_EQ(o.downloadCount, 3);
    // No -1 precedes the first file. Each later file is announced by -1 carrying its own name, and
    // its records then carry the same name.
    EXPECT_EQ(readAll(j),
              QStringList({"UMa1@TOKU/a.jvd", "KSa2@TOKU/a.jvd", "-1@TOKU/b.jvd", "TKb1@TOKU/b.jvd", "-1@RACE/r.jvd",
                           "RAr1@RACE/r.jvd", "SEr2@RACE/r.jvd", "HRr3@RACE/r.jvd", "YSzz@RACE/r.jvd", "0"}));
    EXPECT_EQ(readAll(j), QStringList({"0"}));  // stays at the end

    // The record bytes exactly, the last one without CR LF.
    open(j, QStringLiteral("RACE"));
    QByteArray buf;
    std::int32_t size = 0;
    QString name;
    // An empty buffer with size 0 still receives the whole 1272-byte RA record, so the size passed
    // in does not limit what is read.
    EXPECT_EQ(j.JVRead(buf, size, name), 1272);
    EXPECT_EQ(buf, rec("RA", "r1"));
    // These two reads step over the SE and HR records.
    j.JVRead(buf, size, name);
    j.JVRead(buf, size, name);
    // The last record runs to the end of the file: four bytes of code and tag, two other bytes and
    // "end" make 9.
    EXPECT_EQ(j.JVRead(buf, size, name), 9);
    EXPECT_EQ(buf, QByteArray("YSzz\xff\xfe"
                              "end"));
    // Closing twice returns 0 both times.
    EXPECT_EQ(j.JVClose(), 0);
    EXPECT_EQ(j.JVClose(), 0);
}

// A folder's ".jvd" files of any case are served; a hidden name, a folder, a
// link (to a file inside or not), a FIFO and another ending are not.
TEST(FileJvLink, ServesTheRegularJvdFilesAFolderLists) {
    rwtest::AppFolder app;
    app.write("JVDATA\\RACE\\a.jvd", rec("RA", "a1"));
    app.write("JVDATA\\RACE\\B.JVD", rec("RA", "b1"));
    app.write("JVDATA\\RACE\\.h.jvd", rec("RA", "h1"));
    app.write("JVDATA\\RACE\\c.txt", rec("RA", "c1"));
    app.write("outside.jvd", rec("RA", "o1"));
    QDir().mkpath(app.file("JVDATA\\RACE\\d.jvd"));
    // One link points at a.jvd inside the folder, the other at a file outside the data folder;
    // neither is counted.
    ASSERT_TRUE(QFile::link(app.file("JVDATA\\RACE\\a.jvd"), app.file("JVDATA\\RACE\\l.jvd")));
    ASSERT_TRUE(QFile::link(app.file("outside.jvd"), app.file("JVDATA\\RACE\\m.jvd")));
    // A FIFO carrying a .jvd name is left out of the count, so nothing ever opens it for reading.
    ASSERT_EQ(::mkfifo(QFile::encodeName(app.file("JVDATA\\RACE\\f.jvd")).constData(), 0600), 0);
    FileJvLink j(app.path());
    EXPECT_EQ(open(j, QStringLiteral("RACE")).readCount, 2);
    // B.JVD comes before a.jvd because upper-case letters sort before lower-case ones in the name
    // order used.
    EXPECT_EQ(readAll(j), QStringList({"RAb1@RACE/B.JVD", "-1@RACE/a.jvd", "RAa1@RACE/a.jvd", "0"}));
}

TEST(FileJvLink, StatusServesEveryReadyFileAtOnceAndCancelStopsIt) {
    rwtest::AppFolder app;
    for (const char* f : {"JVDATA\\RACE\\1.jvd", "JVDATA\\RACE\\2.jvd", "JVDATA\\RACE\\3.jvd"})
        app.write(f, rec("RA", "x"));
    FileJvLink j(app.path());
    EXPECT_EQ(j.JVStatus(), 0);  // nothing open
    EXPECT_EQ(open(j, QStringLiteral("RACE")).downloadCount, 3);
    EXPECT_EQ(j.JVStatus(), 3);  // all on disk: one poll serves them
    // Polling again gives the same count; it does not change once everything is served.
    EXPECT_EQ(j.JVStatus(), 3);
    j.JVClose();

    open(j, QStringLiteral("RACE"));
    // Cancelling right after the open makes the status 0 and leaves nothing to read.
    EXPECT_EQ(j.JVCancel(), 0);
    EXPECT_EQ(j.JVStatus(), 0);
    EXPECT_EQ(readAll(j), QStringList({"0"}));
    j.JVClose();
}

TEST(FileJvLink, DamagedFileGives403AndTheReopenAfterFiledeleteResumesBehindIt) {
    rwtest::AppFolder app;
    app.write("JVDATA\\RACE\\1.jvd", rec("RA", "11") + rec("SE", "12"));
    app.write("JVDATA\\RACE\\2.jvd", rec("RA", "21") + rec("SE", "22", 554));  // one byte short
    app.write("JVDATA\\RCVN\\3.jvd", rec("HR", "31"));
    const QString code = QStringLiteral("RACERCVN");
    FileJvLink j(app.path());

    // 2.jvd counts as a request file although it is damaged; the damage shows only when reading
    // reaches it.
    EXPECT_EQ(open(j, code).readCount, 3);
    // The well-formed RA record of 2.jvd never comes, because the whole file is judged before any
    // of its records is delivered; -403 follows the -1 that names it.
    EXPECT_EQ(readAll(j, 4), QStringList({"RA11@RACE/1.jvd", "SE12@RACE/1.jvd", "-1@RACE/2.jvd", "-403@RACE/2.jvd"}));
    // Marking the damaged file deleted is what lets the next open of the same spec pass it over.
    EXPECT_EQ(j.JVFiledelete(QStringLiteral("RACE/2.jvd")), 0);
    j.JVClose();
    const Opened again = open(j, code);
    EXPECT_EQ(again.result, 0);
    // Only RCVN/3.jvd remains; every file up to and including 2.jvd is skipped.
    EXPECT_EQ(again.readCount, 1);
    EXPECT_EQ(readAll(j), QStringList({"HR31@RCVN/3.jvd", "0"}));
    j.JVClose();
    EXPECT_TRUE(app.exists("JVDATA\\RACE\\2.jvd"));  // the server keeps its files

    // An open not preceded by JVFiledelete starts from the beginning; a
    // caller reading on past -403 gets the next file.
    EXPECT_EQ(open(j, code).readCount, 3);
    // Reading past -403 goes straight to the next file's first record, with no -1 in between.
    EXPECT_EQ(readAll(j), QStringList({"RA11@RACE/1.jvd", "SE12@RACE/1.jvd", "-1@RACE/2.jvd", "-403@RACE/2.jvd",
                                       "HR31@RCVN/3.jvd", "0"}));
    // Names not of the request are refused.
    for (const char* n : {"", "x.jvd", "../RACE/1.jvd", "..", "/etc/passwd"})
        EXPECT_EQ(j.JVFiledelete(QString::fromUtf8(n)), kJvNotARequestFile) << n;
    j.JVClose();
}

TEST(FileJvLink, EveryReadKindWithAnotherLengthMakesItsFileDamaged) {
    rwtest::AppFolder app;
    FileJvLink j(app.path());
    // Each kind is tried one byte shorter and one byte longer than its layout length, placed
    // behind a 40-byte TK record.
    for (Kind k : kAllKinds) {
        const QByteArray code(layout(k).code.data(), 2);
        for (int delta : {-1, 1}) {
            app.write("JVDATA\\TEST\\d.jvd",
                      rec("TK", "ok", 40) + rec(code.constData(), "x", layout(k).length + delta));
            open(j, QStringLiteral("TEST"));
            // With a limit of 1, the first result is already -403, so the TK record ahead of the
            // bad one is never delivered.
            EXPECT_EQ(readAll(j, 1), QStringList({"-403@TEST/d.jvd"})) << code.constData() << delta;
            j.JVClose();
        }
    }
    // A file that cannot be read when reading reaches it.
    open(j, QStringLiteral("TEST"));
    // Removing the file after the open shows that the open only lists files and reading opens
    // them; a file gone by then is reported damaged, not skipped.
    ASSERT_TRUE(QFile::remove(app.file("JVDATA\\TEST\\d.jvd")));
    EXPECT_EQ(readAll(j), QStringList({"-403@TEST/d.jvd", "0"}));
}

TEST(FileJvLink, RealtimeRequestsServeOneFilePerKey) {
    rwtest::AppFolder app;
    // A real-time file is named by its key, inside the folder of the spec.
    app.write("JVDATA\\0B30\\2024062905030111.jvd", rec("O1", "a") + rec("O2", "b"));
    app.write("JVDATA\\0B12\\20240629.jvd", rec("RA", "a") + rec("SE", "b", 100) + rec("HR", "c"));
    FileJvLink j(app.path());

    EXPECT_EQ(j.JVRTOpen(QStringLiteral("0B30"), QStringLiteral("2024062905030111")), 0);
    EXPECT_EQ(readAll(j, 4), QStringList({"O1a0@0B30/2024062905030111.jvd", "O2b0@0B30/2024062905030111.jvd", "0"}));
    // A 0B30 request ends with 0 and keeps answering 0 afterwards.
    EXPECT_EQ(readAll(j), QStringList({"0"}));
    j.JVClose();

    // Real-time records are delivered whatever their length.
    EXPECT_EQ(j.JVRTOpen(QStringLiteral("0B12"), QStringLiteral("20240629")), 0);
    // 0B12 ends with -203 instead of 0, and the 100-byte SE record passes because real-time record
    // lengths are not checked.
    EXPECT_EQ(readAll(j),
              QStringList({"RAa0@0B12/20240629.jvd", "SEb0@0B12/20240629.jvd", "HRc0@0B12/20240629.jvd", "-203"}));
    EXPECT_EQ(readAll(j), QStringList({"-203"}));
    // In a real-time session JVFiledelete refuses even the name of the file being served.
    EXPECT_EQ(j.JVFiledelete(QStringLiteral("20240629.jvd")), kJvNotARequestFile);
    j.JVClose();
}

// A real-time file whose records end otherwise than in CR LF holds no
// record: it is named as damaged instead of being read as nothing.
TEST(FileJvLink, ARealtimeFileWithoutCrLfIsNamedAsDamaged) {
    struct Case {
        const char* name;
        QByteArray data;
    };
    QByteArray lf = rec("RA", "a") + rec("SE", "b", 100);
    // Turning every CR LF into LF leaves records that end only in LF.
    lf.replace("\r\n", "\n");
    const Case cases[] = {
        {"LF line ends", lf},
        {"a last record without its end", rec("RA", "a") + rec("SE", "b", 100).chopped(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwtest::AppFolder app;
        app.write("JVDATA\\0B12\\20240629.jvd", c.data);
        FileJvLink j(app.path());
        EXPECT_EQ(j.JVRTOpen(QStringLiteral("0B12"), QStringLiteral("20240629")), 0);
        // stderr is captured around the reads so the message naming the damaged file can be
        // checked.
        testing::internal::CaptureStderr();
        EXPECT_EQ(readAll(j), QStringList({"-403@0B12/20240629.jvd", "-203"}));
        const std::string err = testing::internal::GetCapturedStderr();
        // The message calls the file broken and states that its records do not end in CR LF.
        EXPECT_NE(err.find("20240629.jvd は壊れています"), std::string::npos) << err;
        EXPECT_NE(err.find("CR LF で終わっていません"), std::string::npos) << err;
        j.JVClose();
    }
}

TEST(FileJvLink, RealtimeRequestsThatCannotBeServedEndAtOnce) {
    rwtest::AppFolder app;
    app.write("JVDATA\\0B30\\x.jvd", rec("O1", "a"));
    // secret.jvd sits outside the data folder, where the keys climbing with .. point.
    app.write("secret.jvd", rec("O1", "s"));
    FileJvLink j(app.path());
    struct Case {
        const char* code;
        const char* key;
        std::int32_t open;
        const char* end;
    };
    // Each case pairs JVRTOpen's code with the single result reading then gives. A key with no
    // file gives kJvNoSuchData; a key with path parts, too short or empty gives kJvBadKey; an
    // unknown or path-like spec gives kJvBadDataSpec. The end result follows the spec: -203 for
    // 0B12, 0 for the rest.
    for (const Case& c :
         {Case{"0B30", "2024062905030112", kJvNoSuchData, "0"}, Case{"0B12", "20240630", kJvNoSuchData, "-203"},
          Case{"0B30", "../../secret", kJvBadKey, "0"}, Case{"0B30", "../../../secret.", kJvBadKey, "0"},
          Case{"0B12", "../20240629", kJvBadKey, "-203"}, Case{"0B12", "2024062", kJvBadKey, "-203"},
          Case{"0B30", "x", kJvBadKey, "0"}, Case{"0B30", "", kJvBadKey, "0"},
          Case{"0B99", "20240629", kJvBadDataSpec, "0"}, Case{"../J", "20240629", kJvBadDataSpec, "0"}}) {
        EXPECT_EQ(j.JVRTOpen(QString::fromUtf8(c.code), QString::fromUtf8(c.key)), c.open) << c.code << c.key;
        EXPECT_EQ(readAll(j), QStringList({QString::fromUtf8(c.end)})) << c.code << c.key;
        j.JVClose();
    }
}

TEST(FileJvLink, MissingOrEmptyFoldersAndMalformedSpecsGiveNoData) {
    rwtest::AppFolder app;
    FileJvLink j(app.path());
    EXPECT_EQ(readAll(j), QStringList({"0"}));  // nothing open
    EXPECT_EQ(j.JVClose(), 0);
    const Opened none = open(j, kWeek);  // no data folder at all
    // Even with no data folder the open succeeds, and it writes both counts as 0 over the -9
    // sentinels.
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.readCount, 0);
    EXPECT_EQ(none.downloadCount, 0);
    EXPECT_EQ(readAll(j), QStringList({"0"}));
    QDir().mkpath(app.file("JVDATA\\TOKU"));
    app.write("JVDATA\\RACE\\empty.jvd", QByteArray());
    EXPECT_EQ(open(j, kWeek).readCount, 1);  // an empty file is still a file
    EXPECT_EQ(readAll(j), QStringList({"0"}));

    // A file placed straight in the data folder, reachable only by a spec that resolved to the
    // data folder itself.
    app.write("JVDATA\\x.jvd", rec("RA", "x"));
    // Refused specs: empty, not a multiple of four characters, containing separators or dots, or
    // in full-width letters; none of them opens anything.
    for (const char* code : {"", "TOK", "TOKURAC", "../x", "TO/K", "TOKU..\\.", "ＴＯＫＵ"}) {
        const Opened o = open(j, QString::fromUtf8(code));
        EXPECT_EQ(o.result, kJvBadDataSpec) << code;
        EXPECT_EQ(o.readCount, 0) << code;
        EXPECT_EQ(readAll(j), QStringList({"0"})) << code;
    }
    // JVInit refuses an empty software ID.
    EXPECT_EQ(j.JVInit(QString()), kJvBadSoftwareId);
}

TEST(FileJvLink, EachApplicationFolderHasItsOwnDataFolderSetting) {
    rwtest::AppFolder app;
    QTemporaryDir other;
    const QString otherApp = other.path() + QLatin1Char('/');
    // Both paths are built by appending to the application folder path, which is given with its
    // trailing slash.
    EXPECT_EQ(jvLinkSettingsFile(app.path()), app.path() + "JVLINK.cfg");
    EXPECT_EQ(jvLinkDataFolder(app.path()), app.path() + "JVDATA/");

    // Backslashes in the saved folder become slashes, and the line ends in CR LF.
    ASSERT_TRUE(saveJvLinkDataFolder(app.path(), QStringLiteral("DATA\\JV")));
    EXPECT_EQ(app.read("JVLINK.cfg"), QByteArray("DATA/JV\r\n"));
    EXPECT_EQ(jvLinkDataFolder(app.path()), app.path() + "DATA/JV/");
    EXPECT_EQ(jvLinkDataFolder(otherApp), otherApp + "JVDATA/");  // untouched

    // A folder inside the application folder is kept relative; one outside as it is.
    ASSERT_TRUE(saveJvLinkDataFolder(otherApp, app.path() + "DATA/JV"));
    EXPECT_EQ(rwtest::readFile(otherApp + "JVLINK.cfg"), QByteArray(app.path().toUtf8() + "DATA/JV\r\n"));
    // A folder inside the application folder is saved relative to it, here as X.
    ASSERT_TRUE(saveJvLinkDataFolder(app.path(), app.path() + "X"));
    EXPECT_EQ(app.read("JVLINK.cfg"), QByteArray("X\r\n"));
    // Saving an empty folder brings back the JVDATA default.
    ASSERT_TRUE(saveJvLinkDataFolder(app.path(), QString()));
    EXPECT_EQ(jvLinkDataFolder(app.path()), app.path() + "JVDATA/");

    // The component reads the setting of its own application folder.
    ASSERT_TRUE(saveJvLinkDataFolder(app.path(), QStringLiteral("X")));
    app.write("X\\RACE\\1.jvd", rec("RA", "x"));
    // k's setting points at app's DATA/JV, which holds no RACE folder, so k finds nothing while j
    // finds X/RACE/1.jvd.
    FileJvLink j(app.path()), k(otherApp);
    EXPECT_EQ(open(j, QStringLiteral("RACE")).readCount, 1);
    EXPECT_EQ(open(k, QStringLiteral("RACE")).readCount, 0);
}

// The setting is the file's first line. Something other than a regular file
// at its name is never opened, so a FIFO there cannot hold the program: it
// reads as no setting, and a new setting takes its place.
TEST(FileJvLink, TheSettingIsTheFirstLineOfARegularFile) {
    rwtest::AppFolder app;
    // Only the first line counts, and every CR at its end is dropped along with the LF.
    app.write("JVLINK.cfg", "DATA\r\r\nOTHER\r\n");
    EXPECT_EQ(jvLinkDataFolder(app.path()), app.path() + "DATA/");
    app.write("JVLINK.cfg", QByteArray(5000, 'L'));  // a line is cut at 4095 bytes
    EXPECT_EQ(jvLinkDataFolder(app.path()), app.path() + QString(4095, u'L') + "/");

    const QString cfg = jvLinkSettingsFile(app.path());
    ASSERT_TRUE(QFile::remove(cfg));
    // A FIFO takes the place of the setting file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(cfg).constData(), 0600), 0);
    EXPECT_EQ(jvLinkDataFolder(app.path()), app.path() + "JVDATA/");
    // Saving over the FIFO leaves a regular file holding the new line.
    ASSERT_TRUE(saveJvLinkDataFolder(app.path(), QStringLiteral("DATA")));
    EXPECT_TRUE(QFileInfo(cfg).isFile());
    EXPECT_EQ(app.read("JVLINK.cfg"), QByteArray("DATA\r\n"));

    ASSERT_TRUE(QFile::remove(cfg));
    ASSERT_TRUE(QDir().mkpath(cfg));  // a folder cannot be replaced: the setting is refused
    EXPECT_EQ(jvLinkDataFolder(app.path()), app.path() + "JVDATA/");
    EXPECT_FALSE(saveJvLinkDataFolder(app.path(), QStringLiteral("DATA")));
    EXPECT_TRUE(QFileInfo(cfg).isDir());
    // A failed save leaves no .new file behind.
    EXPECT_FALSE(QFileInfo::exists(cfg + ".new"));
}

TEST(FileJvLink, SetUiPropertiesShowsTheHookAndKeepsWhatItChose) {
    rwtest::AppFolder app;
    FileJvLink j(app.path());
    // The hook is global; clearing it here and again at the end keeps a hook set in this test from
    // reaching others.
    setJvLinkSettingsHook({});
    EXPECT_EQ(j.JVSetUIProperties(), kJvSettingsFailed);  // no dialog installed

    QString shown;
    setJvLinkSettingsHook([&](QString& folder) {
        shown = folder;
        return true;  // cancelled: folder unchanged
    });
    EXPECT_EQ(j.JVSetUIProperties(), 0);
    // The hook is shown the current data folder without its trailing slash.
    EXPECT_EQ(shown + "/", app.path() + "JVDATA/");
    EXPECT_FALSE(app.exists("JVLINK.cfg"));  // nothing changed, nothing written

    setJvLinkSettingsHook([](QString& folder) {
        folder += QStringLiteral("2");
        return true;
    });
    // The changed folder lies inside the application folder, so it is saved relative, as JVDATA2.
    EXPECT_EQ(j.JVSetUIProperties(), 0);
    EXPECT_EQ(app.read("JVLINK.cfg"), QByteArray("JVDATA2\r\n"));

    // A hook returning false makes the call fail.
    setJvLinkSettingsHook([](QString&) { return false; });
    EXPECT_EQ(j.JVSetUIProperties(), kJvSettingsFailed);
    setJvLinkSettingsHook({});
}

TEST(FileJvLink, TheDefaultComponentServesTheApplicationFolder) {
    rwtest::AppFolder app;
    app.write("JVDATA\\RACE\\1.jvd", rec("RA", "x"));
    // With the factory cleared, createJvLink falls back to FileJvLink.
    setJvLinkFactory({});
    auto j = createJvLink();
    ASSERT_NE(dynamic_cast<FileJvLink*>(j.get()), nullptr);
    // It serves the AppFolder made above, as the count of its one RACE file shows.
    EXPECT_EQ(open(*j, QStringLiteral("RACE")).readCount, 1);
}

TEST(FileJvLink, ResumeDependsOnThePlaceOfTheDeletedFileNotOnItsPresence) {
    rwtest::AppFolder app;
    app.write("JVDATA\\RACE\\1.jvd", rec("RA", "11"));
    app.write("JVDATA\\RACE\\2.jvd", rec("RA", "21", 100));  // damaged
    app.write("JVDATA\\RACE\\3.jvd", rec("RA", "31"));
    FileJvLink j(app.path());
    ASSERT_EQ(open(j, QStringLiteral("RACE")).readCount, 3);
    EXPECT_EQ(readAll(j, 3), QStringList({"RA11@RACE/1.jvd", "-1@RACE/2.jvd", "-403@RACE/2.jvd"}));
    EXPECT_EQ(j.JVFiledelete(QStringLiteral("RACE/2.jvd")), 0);
    j.JVClose();
    // Meanwhile the damaged file went away and a file sorting before it came.
    ASSERT_TRUE(QFile::remove(app.file("JVDATA\\RACE\\2.jvd")));
    app.write("JVDATA\\RACE\\0.jvd", rec("RA", "01"));
    // Only 3.jvd follows. The resume point is the deleted name's place in the sorted list, so
    // 0.jvd is skipped though new, and the absence of 2.jvd changes nothing.
    EXPECT_EQ(open(j, QStringLiteral("RACE")).readCount, 1);
    EXPECT_EQ(readAll(j), QStringList({"RA31@RACE/3.jvd", "0"}));
}

TEST(FileJvLink, SameFileNamesInTwoFoldersAreTwoFiles) {
    rwtest::AppFolder app;
    // Both a.jvd files are damaged, each holding a 10-byte record.
    app.write("JVDATA\\RACE\\a.jvd", rec("RA", "r", 10));
    app.write("JVDATA\\TCVN\\a.jvd", rec("UM", "u", 10));
    app.write("JVDATA\\TCVN\\b.jvd", rec("UM", "ok"));
    FileJvLink j(app.path());
    open(j, QStringLiteral("RACETCVN"));
    EXPECT_EQ(readAll(j, 1), QStringList({"-403@RACE/a.jvd"}));
    j.JVFiledelete(QStringLiteral("RACE/a.jvd"));
    j.JVClose();
    // Deleting RACE/a.jvd does not skip TCVN/a.jvd, because the folder is part of the name.
    open(j, QStringLiteral("RACETCVN"));
    EXPECT_EQ(readAll(j, 1), QStringList({"-403@TCVN/a.jvd"}));
    j.JVFiledelete(QStringLiteral("TCVN/a.jvd"));
    j.JVClose();
    open(j, QStringLiteral("RACETCVN"));
    EXPECT_EQ(readAll(j), QStringList({"UMok@TCVN/b.jvd", "0"}));
}

TEST(FileJvLink, LinksOutOfTheDataFolderAndOverlongRecordsAreRefused) {
    rwtest::AppFolder app;
    app.write("outside.jvd", rec("RA", "secret"));
    app.write("elsewhere\\z.jvd", rec("RA", "secret"));
    app.write("JVDATA\\RACE\\1.jvd", rec("RA", "11"));
    QDir().mkpath(app.file("JVDATA\\0B12"));
    // Links lead out of the data folder for a request file, a real-time file and, in TCVN, a whole
    // folder.
    ASSERT_TRUE(QFile::link(app.file("outside.jvd"), app.file("JVDATA\\RACE\\2.jvd")));
    ASSERT_TRUE(QFile::link(app.file("outside.jvd"), app.file("JVDATA\\0B12\\20241207.jvd")));
    ASSERT_TRUE(QFile::link(app.file("elsewhere"), app.file("JVDATA\\TCVN")));
    // A single 90002-byte record, longer than any record kind.
    app.write("JVDATA\\RCVN\\long.jvd", QByteArray(90000, 'x') + "\r\n");
    FileJvLink j(app.path());
    // 2 counts RACE/1.jvd and RCVN/long.jvd; the linked file and the linked TCVN folder are left
    // out.
    EXPECT_EQ(open(j, kWeek).readCount, 2);
    EXPECT_EQ(readAll(j), QStringList({"RA11@RACE/1.jvd", "-1@RCVN/long.jvd", "-403@RCVN/long.jvd", "0"}));
    // A real-time file that is a link is treated as absent.
    EXPECT_EQ(j.JVRTOpen(QStringLiteral("0B12"), QStringLiteral("20241207")), kJvNoSuchData);
    // Folder names in the spec must match in case, so race is refused.
    EXPECT_EQ(open(j, QStringLiteral("race")).result, kJvBadDataSpec);
}

// A damaged file is named on stderr with what is wrong with it, so that a
// week that ends with nothing stored can be explained.
TEST(FileJvLink, ADamagedFileIsNamedOnStderrWithItsFault) {
    rwtest::AppFolder app;
    // An SE record of 300 bytes where the layout gives 555.
    app.write("JVDATA\\RACE\\1.jvd", rec("RA", "11") + rec("SE", "cut", 300));
    // The 90000 bytes after the RA record have no line end, so they form one record.
    app.write("JVDATA\\RACE\\2.jvd", rec("RA", "12") + QByteArray(90000, 'x'));
    app.write("JVDATA\\RACE\\3.jvd", rec("RA", "13"));
    FileJvLink j(app.path());
    open(j, QStringLiteral("RACE"));
    ASSERT_TRUE(QFile::remove(app.file("JVDATA\\RACE\\3.jvd")));  // gone by the time it is read
    testing::internal::CaptureStderr();
    // After each -403 the next file's result comes at once, with no -1 between.
    EXPECT_EQ(readAll(j), QStringList({"-403@RACE/1.jvd", "-403@RACE/2.jvd", "-403@RACE/3.jvd", "0"}));
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string folder = QDir::cleanPath(app.file("JVDATA\\RACE")).toStdString();
    // Offsets count from 0: the second record starts at byte 1272, just past the 1272-byte RA
    // record. Each message begins "JV-Link: " and names the file by its cleaned full path.
    for (const std::string& line :
         {"JV-Link: " + folder +
              "/1.jvd は壊れています（2 件目のレコード（1272 バイト目から）が SE のレコードなのに 300 バイトです（この"
              "種類は 555 バイト））\n",
          "JV-Link: " + folder +
              "/2.jvd は壊れています（2 件目のレコード（1272 バイト目から）が 90000 バイトあり、JV-Data のどのレコード"
              "よりも長いです（最長 83285 バイト））\n",
          "JV-Link: " + folder + "/3.jvd は壊れています（開けません（ファイルまたはフォルダがありません））\n"})
        EXPECT_NE(err.find(line), std::string::npos) << line << "in\n" << err;
}
