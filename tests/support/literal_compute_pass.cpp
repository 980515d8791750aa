/*
 * Recomputes each horse's expanded records step by step: the speeds, the 30 category codes, the
 * category indexes and then the factor weights. For each horse it works three times over the same
 * record file. The first pass fills speeds and codes for the last four records, the second writes
 * category indexes for all of them, and the third applies the loaded factor model's weights.
 * ExpandedState carries the record being worked on, its number and the current model between
 * passes, and DiskHorse gives the categorisers access to the horse's file and to stats files.
 * Every change is written back to disk before the next pass reads it.
 */
#include "support/literal_compute_pass.h"

#include "common/errors.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "model/categorisers.h"
#include "model/category_lookup.h"
#include "model/predicted_speeds.h"
#include "model/speeds.h"
#include "model/stats_files.h"

#include <QFile>
#include <cmath>

namespace rwtest {
namespace {

using namespace rw::model;
using rw::RecordFile;

// Offsets of the record's own description.
QByteArray at(const QByteArray& r, int offset, int width) { return r.mid(offset, width); }
// The value is padded with spaces and then cut to the width, so the record length never changes.
void place(QByteArray& r, int offset, int width, const QByteArray& v) {
    r.replace(offset, width, (v + QByteArray(width, ' ')).left(width));
}

// The run date must parse strictly. A non-numeric date ends the step through rw::fail.
int runDate(const QByteArray& r) {
    const auto v = rw::parseStrict(at(r, 11, 8));
    if (!v) rw::fail("run date is not a number");
    return int(*v);
}
bool between(const QByteArray& t, const char* lo, const char* hi) { return t >= lo && t <= hi; }

enum class Model { None, Siba, Dirt, Shog };
Model modelOf(const QByteArray& r) {
    // Records dated before 20110101, or whose two characters at offset 19 fall outside "01" to
    // "10", get no model.
    if (runDate(r) < 20110101 || !between(at(r, 19, 2), "01", "10")) return Model::None;
    const QByteArray t = at(r, 1145, 2);
    // The code at offset 1145 picks the model by range: 10 to 22, 23 to 29 or 50 to 59. Any other
    // code gets none.
    if (between(t, "10", "22")) return Model::Siba;
    if (between(t, "23", "29")) return Model::Dirt;
    if (between(t, "50", "59")) return Model::Shog;
    return Model::None;
}
// Every model that is neither Siba nor Dirt maps to Jump, so this is only called for a model
// already known not to be None.
Surface surface(Model m) { return m == Model::Siba ? Surface::Turf : m == Model::Dirt ? Surface::Dirt : Surface::Jump; }

class DiskHorse : public ItemSources {
public:
    explicit DiskHorse(RecordFile& f) : file_(f) {}
    QByteArray record(int n) override { return file_.read(n); }
    std::optional<QByteArray> findStats(QStringView name, int length, QByteArrayView key) override {
        const QString path = rw::AppFile(name);
        RecordFile f(path, length);
        // The record count is the file size divided by the record length, rounded to the nearest
        // whole number.
        const qint64 count = qint64(std::nearbyint(double(QFile(path).size()) / length));
        // Stats records of length 121 are keyed on their first 5 bytes. Every other length is
        // keyed on 10.
        const int w = length == 121 ? 5 : 10;
        // A linear scan from the first record. The first key match wins, and no match gives
        // nullopt.
        for (qint64 n = 1; n <= count; ++n) {
            const QByteArray r = f.read(n);
            if (r.left(w) == key) return r;
        }
        return std::nullopt;
    }
    CategoryFinder& categories() override { return scan_; }

private:
    RecordFile& file_;
    ScannedCategories scan_;
};

void load(Model m, FactorModel& model, ModelParts parts) {
    // A load failure ends the step with the failure's text.
    if (const auto failure = LoadFactorModel(surface(m), model, parts)) rw::fail(failure->text().toStdString());
}

void horse(ExpandedState& st, const QByteArray& number) {
    RecordFile file(ExpandedRecordFile(number), 2603);
    const int c = int(file.count());
    if (c == 0) return;
    // Record numbers are stored as int16_t in ExRecordNo, so more than 32767 records cannot be
    // numbered.
    if (c > 32767) rw::fail("too many records");
    DiskHorse source(file);
    ScannedCategories scan;
    // Only the last four records are recomputed. With c = 10 the loop covers records 7 to 10, and
    // with c <= 3 it starts at 1.
    for (int u = c <= 3 ? 1 : c - 3; u <= c; ++u) {
        st.ExRecord = file.read(u);
        st.ExRecordNo = std::int16_t(u);
        auto blank = [&] {
            for (int i = 0; i < 3; ++i) place(st.ExRecord, 1709 + 7 * i, 7, "");
            place(st.ExRecord, 1849, 176, "");
        };
        // Records dated before 20110101 have their three speed slots and category area blanked,
        // and are then skipped.
        if (runDate(st.ExRecord) < 20110101) {
            blank();
            file.write(u, st.ExRecord);
            continue;
        }
        // A record with a track code outside 10 to 59 is blanked too, but it still reaches the
        // shared write below.
        if (!between(at(st.ExRecord, 19, 2), "01", "10") || !between(at(st.ExRecord, 1145, 2), "10", "59")) {
            blank();
        } else {
            // Each speed is written to the file as soon as it is placed, so the disk copy is up to
            // date after every step.
            place(st.ExRecord, 1709, 7, AgariSpeed(st.ExRecord));
            file.write(u, st.ExRecord);
            place(st.ExRecord, 1716, 7, PaceSpeed(st.ExRecord));
            file.write(u, st.ExRecord);
            place(st.ExRecord, 1723, 7, SohaSpeed(st.ExRecord));
            file.write(u, st.ExRecord);
            int offset = 1849;
            // The 30 category codes are placed back to back from offset 1849, each at its width
            // from kCategoryWidths. The 1-based k indexes that table while k - 1 indexes the
            // categorisers.
            for (int k = 1; k <= 30; ++k) {
                const QByteArray code = kCategorisers[size_t(k - 1)].categorise(st, source);
                place(st.ExRecord, offset, kCategoryWidths[k], code);
                offset += kCategoryWidths[k];
                if (k < 30) file.write(u, st.ExRecord);
            }
        }
        file.write(u, st.ExRecord);
    }
    // The second pass covers every record, not just the last four. It writes the category indexes
    // at 2025 + 4k, so the first index goes at 2029.
    for (int v = 1; v <= c; ++v) {
        st.ExRecord = file.read(v);
        st.ExRecordNo = std::int16_t(v);
        const Model m = modelOf(st.ExRecord);
        if (m == Model::None) {
            for (int k = 1; k <= 30; ++k) place(st.ExRecord, 2025 + 4 * k, 4, "");
        } else {
            // Only counts and codes are loaded here, which is the part FindCategoryIndexes reads.
            load(m, st.CurrentModel, ModelParts::CountsAndCodes);
            FindCategoryIndexes(st, st.CurrentModel, scan);
            for (int k = 1; k <= 30; ++k)
                place(st.ExRecord, 2025 + 4 * k, 4, QByteArray::number(st.FoundIndex[size_t(k)]));
        }
        file.write(v, st.ExRecord);
    }
    for (int v = 1; v <= c; ++v) {
        // The model is cleared on each record so that a None record does not inherit the previous
        // record's model.
        st.CurrentModel.clear();
        st.ExRecord = file.read(v);
        st.ExRecordNo = std::int16_t(v);
        const Model m = modelOf(st.ExRecord);
        if (m == Model::None) {
            // Records with no model get speed slots 6 to 9 blanked and three 30-slot blocks
            // zero-filled with NUL bytes instead of spaces.
            for (int i = 6; i <= 9; ++i) place(st.ExRecord, 1709 + 7 * i, 7, "");
            for (int block : {2149, 2273, 2397})
                for (int k = 1; k <= 30; ++k) st.ExRecord.replace(block + 4 * k, 4, QByteArray(4, '\0'));
        } else {
            // The whole model is loaded before ApplyFactorWeights writes into the record.
            load(m, st.CurrentModel, ModelParts::Whole);
            ApplyFactorWeights(st, st.CurrentModel);
        }
        file.write(v, st.ExRecord);
    }
}

}  // namespace

// Runs one logged step for each horse in the first WeekListCount entries of the week list. value()
// turns an index past the list's end into an empty number instead of a crash.
void literalComputeRunFactors(ExpandedState& st, rw::SkipLog& log) {
    for (int i = 1; i <= st.WeekListCount; ++i) {
        const QByteArray number = st.WeekList.value(i - 1);
        log.step("馬 " + rw::printable(number) + " の計算", [&] { horse(st, number); });
    }
}

}  // namespace rwtest
