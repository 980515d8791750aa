/*
 * Runs the raceweek-press executable as a child process and splits the record files it leaves
 * behind. runPress starts the program with the application folder and extra arguments and
 * optionally caps the child's file size. It collects the exit code and both output streams, and
 * PressResult::line picks a tagged line out of standard output. splitRecords and storedRecords
 * turn stored JV-Data files into CRLF-terminated records so that tests can compare them.
 */
#include "support/driver.h"

#include "support/file_size_limit.h"
#include "support/test_support.h"

#include <QDir>
#include <QProcess>

namespace rwtest {

// Returns the text after the first line that starts with "tag: ", or an empty string when no line
// matches.
QString PressResult::line(const QString& tag) const {
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(tag + QStringLiteral(": "))) return l.mid(tag.size() + 2);
    return {};
}

PressResult runPress(const QString& appDir, const QStringList& args, qint64 fileSizeLimit) {
    QProcess p;
    // A negative limit means no cap, so the child modifier is installed only for zero or more
    // bytes.
    if (fileSizeLimit >= 0) p.setChildProcessModifier(childFileSizeLimit(fileSizeLimit));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RACEWEEK_BIN_DIR "/raceweek-press"),
            QStringList{QStringLiteral("--app-dir"), appDir} + args);
    PressResult r;
    // If the process has not finished after ten minutes, the result is returned as it was
    // default-constructed, with no output read.
    if (!p.waitForFinished(600000)) return r;
    // A crash is reported as exit code -1, so it cannot be mistaken for a normal exit code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Each record keeps its trailing CRLF. Trailing bytes with no CRLF become a last record of their
// own.
QList<QByteArray> splitRecords(const QByteArray& data) {
    QList<QByteArray> out;
    qsizetype from = 0;
    while (from < data.size()) {
        qsizetype end = data.indexOf("\r\n", from);
        end = end < 0 ? data.size() : end + 2;
        out.append(data.mid(from, end - from));
        from = end;
    }
    return out;
}

QList<QByteArray> storedRecords(const QString& appDir, const QString& dataSpec) {
    QList<QByteArray> out;
    // dataSpec is read in four-character groups, each naming a JVDATA subfolder. A final group
    // shorter than four characters is ignored.
    for (qsizetype i = 0; i + 4 <= dataSpec.size(); i += 4) {
        QDir d(appDir + QStringLiteral("/JVDATA/") + dataSpec.mid(i, 4));
        // Files are taken in name order so that the record order is stable from run to run.
        for (const QString& f : d.entryList({QStringLiteral("*.jvd")}, QDir::Files, QDir::Name))
            out += splitRecords(readFile(d.filePath(f)));
    }
    return out;
}

}  // namespace rwtest
