/*
 * Generates and presses the sample week once per build into a shared cache folder, then gives each
 * test a private copy of it. A build stamp names the cache entry. It is hashed from the driver
 * binary, this test program and the press list. A lock file makes tests take turns, so one
 * generates and presses while the others wait. The generator summary and the driver result are
 * serialised with QDataStream into sibling .summary and .press files, and the .press file is
 * written last. The remaining helpers say which paths ⑥ writes and prefix those files so they
 * differ from a fresh run.
 */
#include "support/road_week.h"

#include "common/text_file.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <stdexcept>

// Found by argument-dependent lookup from the list operators of QDataStream.
namespace rw::sample {
// Writes the fields in a fixed order that operator>> below reads back. A field added to one
// operator must be added to the other at the same place, or every later field is misread.
static QDataStream& operator<<(QDataStream& s, const WeekRace& r) {
    return s << r.raceKey16 << r.raceId << r.date << r.course << r.dayIndex << r.raceNumber << r.runners << r.distance
             << r.trackCode << r.announcedEarly << r.cancelled << r.deadHeat << r.scratched << r.scratchOdds;
}
static QDataStream& operator>>(QDataStream& s, WeekRace& r) {
    return s >> r.raceKey16 >> r.raceId >> r.date >> r.course >> r.dayIndex >> r.raceNumber >> r.runners >>
           r.distance >> r.trackCode >> r.announcedEarly >> r.cancelled >> r.deadHeat >> r.scratched >> r.scratchOdds;
}
}  // namespace rw::sample

namespace rwtest {

namespace {

using rw::sample::Summary;
using rw::sample::WeekRace;

// Summary keeps std::map fields but the stream works with QMap. They are converted here on save
// and with toStdMap on load.
template <class K, class V>
QMap<K, V> toQMap(const std::map<K, V>& m) {
    return QMap<K, V>(m);
}

// The field order here is the format of the .summary file and must match loadSummary exactly.
QByteArray saveSummary(const Summary& w) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << w.raceDates << w.weekRaces << w.weekHorses << w.horses << w.retiredHorses << w.jockeys << w.packageJockeys
      << w.pastDeadHeatRace << w.pastRaces << w.pastRuns << toQMap(w.counts) << w.files << toQMap(w.modelCategories)
      << w.modelLeftOut;
    return out;
}

Summary loadSummary(const QByteArray& bytes) {
    Summary w;
    QDataStream s(bytes);
    QMap<QString, qint64> counts;
    QMap<QString, int> categories;
    s >> w.raceDates >> w.weekRaces >> w.weekHorses >> w.horses >> w.retiredHorses >> w.jockeys >> w.packageJockeys >>
        w.pastDeadHeatRace >> w.pastRaces >> w.pastRuns >> counts >> w.files >> categories >> w.modelLeftOut;
    // A QDataStream keeps its failed status after the first bad read, so one check after all reads
    // is enough. A truncated .summary throws instead of giving a half-filled Summary.
    if (s.status() != QDataStream::Ok) throw std::runtime_error("road week: unreadable summary");
    w.counts = counts.toStdMap();
    w.modelCategories = categories.toStdMap();
    return w;
}

// The .press file holds the driver's exit code, stdout and stderr, in the order loadPress reads
// them.
QByteArray savePress(const PressResult& r) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << r.exitCode << r.out << r.err;
    return out;
}

PressResult loadPress(const QByteArray& bytes) {
    PressResult r;
    QDataStream s(bytes);
    s >> r.exitCode >> r.out >> r.err;
    return r;
}

// What the pressed folder depends on: the driver and this test program (it
// holds the sample generator). A rebuild of either presses the road again.
QByteArray buildStamp() {
    // Hashes each file's path, size and modification time rather than its contents, so touching
    // either file changes the stamp without reading the binaries. The press list is hashed too, so
    // editing RoadPresses presses the road again.
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString& p : {QStringLiteral(RACEWEEK_BIN_DIR "/raceweek-press"),
                             QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()}) {
        const QFileInfo f(p);
        h.addData(p.toUtf8());
        h.addData(QByteArray::number(f.size()));
        h.addData(QByteArray::number(f.lastModified().toMSecsSinceEpoch()));
    }
    h.addData(RoadPresses().join(QLatin1Char(' ')).toUtf8());
    // Only the first 12 hex digits of the SHA-1 are kept, as a folder-name suffix.
    return h.result().toHex().left(12);
}

QString scaleName(rw::sample::Scale s) {
    switch (s) {
    case rw::sample::Scale::Small: return QStringLiteral("small");
    case rw::sample::Scale::Typical: return QStringLiteral("typical");
    case rw::sample::Scale::Large: return QStringLiteral("large");
    }
    // Reached only for a value outside the three enumerators, which gives an empty name.
    return {};
}

void copyFolder(const QString& from, const QString& to) {
    QProcess cp;
    // Copying from/. with -a puts the folder's contents, hidden entries included, into the
    // existing temporary folder and keeps modes and timestamps.
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), from + QStringLiteral("/."), to});
    // Waits up to 600000 ms, ten minutes. A timeout, a crash and a non-zero exit all throw.
    if (!cp.waitForFinished(600000) || cp.exitStatus() != QProcess::NormalExit || cp.exitCode() != 0)
        throw std::runtime_error("road week: cannot copy " + from.toStdString());
}

void writeOrThrow(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write throws just as a failed open does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("road week: cannot write " + path.toStdString());
}

}  // namespace

// The list's order enters buildStamp, so reordering or editing it invalidates the cache.
QStringList RoadPresses() {
    return {QStringLiteral("Command2"),
            QStringLiteral("Command4"),
            QStringLiteral("Command6"),
            QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command3"),
            QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command1"),
            QStringLiteral("Command8")};
}

// Read from this test's copy, so it reflects any later press run on the copy.
QList<QByteArray> RoadWeek::listed() const { return rw::readValues(file(QStringLiteral("RACETHISWEEKN.dat"))); }

const rw::sample::WeekRace& RoadWeek::race(const QByteArray& raceId) const {
    // Linear search over the generator's week races. If two races share a RaceID, the first one
    // wins.
    for (const WeekRace& r : summary.weekRaces)
        if (r.raceId == raceId) return r;
    throw std::out_of_range("no race " + raceId.toStdString() + " in the sample week");
}

PressResult RoadWeek::press(const QStringList& presses, qint64 fileSizeLimit) const {
    return runPress(path(), presses, fileSizeLimit);
}

std::unique_ptr<RoadWeek> PressedRoadWeek(rw::sample::Scale scale, rw::sample::Scenario scenario) {
    // In the sanitized build the leak checker lists its suppressions on
    // stderr, which the road's checks want empty.
    if (qEnvironmentVariableIsSet("LSAN_OPTIONS") && !qgetenv("LSAN_OPTIONS").contains("print_suppressions"))
        qputenv("LSAN_OPTIONS", qgetenv("LSAN_OPTIONS") + ":print_suppressions=0");

    // The cache root sits beside the binary folder and is shared by every test of the build.
    const QString root = QStringLiteral(RACEWEEK_BIN_DIR "/../road-cache");
    if (!QDir().mkpath(root)) throw std::runtime_error("road week: no cache folder");
    const QString stamp = QString::fromLatin1(buildStamp());
    // For example typical-friday-<stamp>. Only the stamp tells builds apart, and the cleanup below
    // relies on that.
    const QString name =
        scaleName(scale) +
        (scenario == rw::sample::Scenario::Friday ? QStringLiteral("-friday-") : QStringLiteral("-monday-")) + stamp;
    const QString folder = root + QLatin1Char('/') + name;

    auto w = std::make_unique<RoadWeek>();
    if (!w->dir.isValid()) throw std::runtime_error("road week: no temporary folder");
    // The lock covers pressing and copying, so no test copies a folder that another test is still
    // pressing or deleting.
    QLockFile lock(root + QStringLiteral("/lock"));
    lock.setStaleLockTime(0);  // a pressing test that died leaves no live lock
    if (!lock.lock()) throw std::runtime_error("road week: cannot lock the cache");
    // The presence of .press alone decides completeness. A folder left half-pressed by a test that
    // died has no .press and is rebuilt from scratch.
    if (!QFileInfo::exists(folder + QStringLiteral(".press"))) {
        // Older presses of the road are of another build: make room.
        for (const QFileInfo& old : QDir(root).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            // Keeps the lock and every entry of the current stamp, including other scale or
            // scenario folders this build already pressed.
            if (old.fileName() == QLatin1String("lock") || old.fileName().contains(stamp)) continue;
            if (old.isDir()) QDir(old.filePath()).removeRecursively();
            else QFile::remove(old.filePath());
        }
        // Clears what an interrupted press left in this folder.
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder)) throw std::runtime_error("road week: cannot make " + folder.toStdString());
        const Summary summary = rw::sample::generate({scale, scenario, 1}, folder);
        // The road's exit code is stored, not checked, so a failing driver is cached and reaches
        // tests through RoadWeek::road.
        const PressResult road = runPress(folder, RoadPresses());
        writeOrThrow(folder + QStringLiteral(".summary"), saveSummary(summary));
        // Written last: its presence says the folder is complete.
        writeOrThrow(folder + QStringLiteral(".press"), savePress(road));
    }
    // The copy is made before unlocking. Once .press exists, the stamped files are no longer
    // written, so they are read after the unlock.
    copyFolder(folder, w->path());
    lock.unlock();
    w->summary = loadSummary(readFile(folder + QStringLiteral(".summary")));
    w->road = loadPress(readFile(folder + QStringLiteral(".press")));
    return w;
}

bool WrittenBySix(const QString& name) {
    static const QStringList folders = {
        QStringLiteral("RACE"),         QStringLiteral("KAIME"),       QStringLiteral("UMAREN"),
        QStringLiteral("WIDE"),         QStringLiteral("UMATAN"),      QStringLiteral("SANRENPUKU"),
        QStringLiteral("SANRENTAN"),    QStringLiteral("SHUTSUBAHYO"), QStringLiteral("TEKICHU"),
        QStringLiteral("TANFUKU"),      QStringLiteral("TANFUKU2"),    QStringLiteral("TANSHO"),
        QStringLiteral("ravelmont_wp"), QStringLiteral("SOKUDO"),      QStringLiteral("ravelmont_yosou")};
    // Matches the first path component exactly, so TANFUKU2/x is matched by the TANFUKU2 entry and
    // not by TANFUKU. Besides the folders, only the two top-level list files count.
    return folders.contains(name.section(QLatin1Char('/'), 0, 0)) || name == QLatin1String("RACETHISWEEKN.dat") ||
           name == QLatin1String("RACETHISWEEKNSYOSAI.dat");
}

void MarkSixsFilesAsEarlier(const QString& dir) {
    // Names from filesUnder are relative to dir, as WrittenBySix expects. The CRLF line put in
    // front changes the bytes while keeping the files' line endings.
    for (const auto& [name, bytes] : filesUnder(dir))
        if (WrittenBySix(name)) writeOrThrow(dir + QLatin1Char('/') + name, "OLD\r\n" + bytes);
}

}  // namespace rwtest
