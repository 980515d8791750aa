/*
 * Reads the statistics record files of the application folder, and a missing file is created
 * empty. ReadStatsFile holds a file whole, and ScanStatsFile passes each record in turn to a
 * callback. StatsIndex caches one image per file name and record length, with a table from each
 * key to the number of its first record. FindStatsRecord looks records up through that cache.
 */
#include "model/stats_files.h"

#include "common/errors.h"
#include "common/file_ops.h"
#include "common/fixed_text.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/record_file.h"
#include "model/record_image.h"

#include <cmath>

namespace rw::model {

double statsNumber(QByteArrayView record, Field f) { return valLenient(member(record, f)); }

qint64 StatsRecordCount(qint64 fileLength, int recordLength) {
    if (recordLength <= 0 || fileLength <= 0) return 0;
    // The count is rounded to the nearest whole number, so 260 bytes of 100-byte records count as
    // 3.
    return qint64(std::nearbyint(double(fileLength) / double(recordLength)));
}

int StatsKeyWidth(int recordLength) {
    // Any length other than the people records' length takes the sire key's width.
    return recordLength == PeopleStatsRecord::kLength ? PeopleStatsRecord::StatsCode.width
                                                      : SireStatsRecord::StatsKey.width;
}

StatsFileImage ReadStatsFile(QStringView systemName, int recordLength) {
    // Read as the random-access file is opened: a missing file is created empty.
    StatsFileImage img;
    img.data = ReadRecordImage(AppFile(systemName), recordLength, PartRecord::Nearest, &img.count);
    img.length = recordLength;
    return img;
}

void ScanStatsFile(QStringView systemName, int recordLength, const std::function<void(QByteArrayView)>& each) {
    if (recordLength <= 0) fail("record length must be positive", kInternalCause, "レコードの長さ");
    // Opened as the random-access file is: a missing file is created empty.
    RecordFile::readEach(AppFile(systemName), recordLength, RecordFile::PartRecord::Nearest, each,
                         RecordFile::Missing::Created);
}

std::optional<QByteArray> StatsIndex::find(QStringView systemName, int recordLength, QByteArrayView key) {
    auto it = tables_.find(std::make_pair(systemName, recordLength));
    if (it == tables_.end()) {
        Table t;
        t.image = ReadStatsFile(systemName, recordLength);
        const int w = StatsKeyWidth(recordLength);
        // This check runs after the read but before the table is stored, so a later call reads the
        // file again and fails again.
        if (recordLength < w)
            fail("record length " + std::to_string(recordLength) + " is shorter than its key", kInternalCause,
                 "レコードの長さ " + std::to_string(recordLength));
        t.first.reserve(size_t(t.image.count));
        for (qint64 n = t.image.count; n >= 1; --n) {  // backwards: the first record of a key stays
            const QByteArrayView k = t.image.record(n).first(w);
            // The keys are views into the image's buffer, and moving the Table into the map keeps
            // that buffer.
            t.first[std::string_view(k.data(), size_t(k.size()))] = n;
        }
        it = tables_.emplace(std::make_pair(systemName.toString(), recordLength), std::move(t)).first;
    }
    const Table& t = it->second;
    // A key of the wrong width never matches, but it still costs the first read of the file.
    if (key.size() != StatsKeyWidth(recordLength)) return std::nullopt;
    const auto hit = t.first.find(std::string_view(key.data(), size_t(key.size())));
    if (hit == t.first.end()) return std::nullopt;
    const QByteArrayView r = t.image.record(hit->second);
    // fromRawData does not copy: the result points into the cached image and must not outlive the
    // StatsIndex.
    return QByteArray::fromRawData(r.data(), r.size());
}

std::optional<QByteArray> FindStatsRecord(StatsIndex& index, QStringView systemName, int recordLength,
                                          QByteArrayView key) {
    return index.find(systemName, recordLength, key);
}

}  // namespace rw::model
