/*
 * Finds which candidate day files stand in a folder by listing it once, instead of opening every
 * candidate name. The constructor lists the folder and keeps each name whose DayKey passes
 * IsCandidateDayKey and whose rest matches the ending. It then sorts each date's keys and the
 * folder-named keys. When the folder cannot be listed, or the listing hook refuses it, probeAll
 * drops whatever was gathered and looks up every candidate name of every scan date. The two hooks
 * are process-wide state that lasts until it is set again.
 */
#include "reference/day_finder.h"

#include "common/file_ops.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "jvdata/race_key.h"

#include <algorithm>

namespace rw::reference {
namespace {

// An item of a key text made of digits, as a number.
int digits(QByteArrayView item) {
    // Each byte is taken as a digit, so "07" gives 7. Only items of a key that isDayKey has
    // accepted reach it.
    int v = 0;
    for (char c : item) v = v * 10 + (c - '0');
    return v;
}

// Function-local statics exist before their first use. An empty hook means the real listing, and
// every date probed.
std::function<bool(const QString&)>& listingHook() {
    static std::function<bool(const QString&)> hook;
    return hook;
}

std::function<bool(const ScanDate&)>& probeHook() {
    static std::function<bool(const ScanDate&)> hook;
    return hook;
}

// Folds only ASCII A to Z, so "TEKICHU.TXT" matches "tekichu.txt". Any other byte must be equal as
// it is.
bool sameIgnoringCase(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// What opening the name for reading needs: it is there and is no folder.
bool opensAsFile(const QString& path) { return LookUpName(path) == NameKind::NoFolder; }

}  // namespace

// 5 years × 12 × 31 = 1,860 entries, from 2028-12-31 down to 2024-01-01. Dates that do not exist,
// such as 02-30, are included just as the loops try them.
QList<ScanDate> ScanDates() {
    QList<ScanDate> dates;
    dates.reserve(kDatesPerScan);
    for (int y = kLastYear; y >= kFirstYear; --y)
        for (int m = 12; m >= 1; --m)
            for (int d = 31; d >= 1; --d) dates.append({y, m, d, numberText(y) + twoDigitText(m) + twoDigitText(d)});
    return dates;
}

QString SearchingText(const ScanDate& d) {
    return QString::number(d.year) + QStringLiteral("年") + QString::fromLatin1(twoDigitText(d.month)) +
           QStringLiteral("月") + QString::fromLatin1(twoDigitText(d.day)) + QStringLiteral("日検索中");
}

bool IsCandidateDayKey(QByteArrayView k) {
    if (!isDayKey(k)) return false;
    const jv::RaceKey key = jv::RaceKey::ofKeyText(k);
    const int year = digits(key.year);
    const int month = digits(key.month()), day = digits(key.dayOfMonth());
    const int course = digits(key.course), meeting = digits(key.meeting), dayOfMeeting = digits(key.day);
    // These bounds are the probe loops' ranges, so the listing admits exactly the names that
    // probeAll would try.
    return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
           course >= 1 && course <= 10 && meeting >= 1 && meeting <= 7 && dayOfMeeting >= 1 && dayOfMeeting <= 12;
}

// Sorting comes after list() because a listing yields names in whatever order the file system
// gives them. The probe appends its keys in loop order, so sorting leaves that order as it is.
DayFinder::DayFinder(QStringView folder, QStringView ending)
    : folderName_(folder.toString()), fileName_(ending.toString()), folder_(AppFile(inFolder(folder, {}))) {
    list();
    for (auto& keys : byDate_) std::sort(keys.begin(), keys.end());
    std::sort(notFiles_.begin(), notFiles_.end());
}

const QList<QByteArray>& DayFinder::keysOf(const QByteArray& date) const {
    // An unknown date gets a reference to one static empty list, so the reference returned always
    // stays valid.
    static const QList<QByteArray> none;
    const auto it = byDate_.constFind(date);
    return it == byDate_.cend() ? none : *it;
}

QString DayFinder::pathOf(const QByteArray& dayKey) const { return DayKeyFile(folderName_, dayKey, fileName_); }

void DayFinder::add(const QByteArray& key) {
    // On a case-blind system, both the exact name and another spelling of one key can reach the
    // same file. The contains check keeps that key to one entry.
    QList<QByteArray>& keys = byDate_[jv::RaceKey::ofKeyText(key).date()];
    if (!keys.contains(key)) keys.append(key);
}

void DayFinder::list() {
    if (LookUpName(folder_) != NameKind::Folder) return;  // no folder: no name opens
    // A refusing hook acts as a listing that failed and goes straight to the probe.
    if (listingHook() && listingHook()(folder_)) {
        probeAll();
        return;
    }
    const QByteArray suffix = fileName_.toLatin1();
    // A name of any other length cannot be a DayKey followed by the ending, so it is dropped
    // before it is cut.
    const qsizetype length = jv::kDayKeyLength + suffix.size();
    const bool listed = ListNames(folder_, [&](QByteArrayView name) {
        if (name.size() != length) return;
        const jv::KeyedName cut = jv::cutKeyedName(name, jv::kDayKeyLength);
        const QByteArray key = cut.key.toByteArray();
        if (!IsCandidateDayKey(key)) return;
        const QByteArrayView tail = cut.rest;
        // Only the exact spelling that opens as something other than a file is kept as a notFile.
        // Another spelling that does not open is dropped without a word.
        if (tail == QByteArrayView(suffix)) {
            if (opensAsFile(pathOf(key))) add(key);
            else notFiles_.append(key);
        } else if (sameIgnoringCase(tail, suffix)) {
            // Another spelling of the name: it counts only where opening the
            // candidate's own spelling reaches it.
            if (opensAsFile(pathOf(key))) add(key);
        }
    });
    // The listing may have added keys before it failed. probeAll clears them before probing.
    if (!listed) probeAll();
}

void DayFinder::probeAll() {
    probed_ = true;
    byDate_.clear();
    notFiles_.clear();
    // 1,562,400 names: each is looked up relative to the open folder, from a
    // name made in place, so a probe costs one lookup of one name and no
    // allocation. A folder that cannot be opened so is probed by full path.
    const FolderNames dir(folder_);
    const QByteArray suffix = NameBytes(fileName_);
    QByteArray name(jv::kDayKeyLength, '0');
    name += suffix;
    for (const ScanDate& d : ScanDates()) {
        // A refused date costs none of its 840 look-ups and keeps no keys.
        if (probeHook() && !probeHook()(d)) continue;
        for (int c = 1; c <= 10; ++c)
            for (int m = 1; m <= 7; ++m)
                for (int n = 1; n <= 12; ++n) {
                    jv::writeDayKey(name.data(), d.date, c, m, n);
                    const QByteArrayView key = jv::cutKeyedName(name, jv::kDayKeyLength).key;
                    bool there;
                    bool folder = false;
                    // Only the open folder tells a folder from a missing name. On the full-path
                    // fallback, folder stays false, so that path never adds to notFiles_.
                    if (dir.isOpen()) {
                        const NameKind kind = dir.lookUp(name.constData());
                        there = kind == NameKind::NoFolder;
                        folder = kind == NameKind::Folder;
                    } else {
                        there = opensAsFile(pathOf(key.toByteArray()));
                    }
                    if (there) add(key.toByteArray());
                    if (folder) notFiles_.append(key.toByteArray());
                }
    }
}

void SetDayListingHook(std::function<bool(const QString& folder)> refuse) { listingHook() = std::move(refuse); }

void SetDayProbeHook(std::function<bool(const ScanDate& date)> tried) { probeHook() = std::move(tried); }

void ForEachScanDate(const DayFinder& finder,
                     const std::function<void(const ScanDate&, const QList<QByteArray>& keys)>& onDate) {
    // onDate is called for every one of the 1,860 dates, with an empty list when a date has no
    // file.
    for (const ScanDate& d : ScanDates()) onDate(d, finder.keysOf(d.date));
}

}  // namespace rw::reference
