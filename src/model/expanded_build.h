#pragma once
// KESTRAVEXPDTHISWEEKNZ: BuildExpandedRecords, building the expanded run
// records, the first of ⑤'s two steps over the week's horses; ⑤ runs it
// and the compute pass horse by horse (compute_button.h).
//
// For a horse of state.WeekList, one ExpandedRunRecord per run of its run
// file, joined with
//   - the horse's UM image of "UMTHISWEEKNNEW.dat" (last matching row wins),
//   - the run's RA image of "RATHISWEEKNNEW.dat" by RaceJoinKey (racecourse,
//     year, month-day, race number; last matching row wins),
//   - the jockey's KS image, "KSTHISWEEKN.dat" then the package's
//     "OPTION1N\KS20200101NEW.dat" (last wins: the package's row), looked
//     up at every race join; a jockey in neither gets blanks.
// A failed join keeps the values of the last successful one (state's
// HorseJoinValues and RaceJoinValues, emptied at the start of every build,
// as is ExRecord: a second press writes what a first press in a new window
// writes). Members never assigned stay zero bytes, the computed block too.
// A last record whose make date (read leniently) is older than the one
// before it is dropped through "TEMPORARY". Every file is opened as a
// record file, so a missing input is created empty.
//
// The UM, RA and KS tables and the dam-foal list are indexed once per build;
// each horse's records are assembled in memory, over the records its file
// holds, for the caller to write once.
//
// Screen: Text3 shows the last UM image's number, sire number and sire name;
// ProgressBar3 runs over the horses; the caller processes events once at
// the end. Failures: a run file that cannot be read abandons that horse
// only; an input table that cannot be read ends the build (StepFailure).
#include "common/ui_port.h"
#include "model/expanded_state.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <memory>
#include <vector>

namespace rw::model {

// The step one horse at a time. Its record buffer is its own (state's
// ExRecord is reset at the start and receives the buffer at the end of the
// step), so that ⑤ can compute each horse right after building it without
// the computed values reaching the next horse's records; the carried join
// values live in `state`.
class BuildExpandedRecords {
public:
    // Resets state's buffer and carried values as a new window's first
    // build, then indexes the tables (StepFailure when one cannot be read).
    BuildExpandedRecords(UiPort& ui, ExpandedState& state);
    ~BuildExpandedRecords();
    BuildExpandedRecords(const BuildExpandedRecords&) = delete;
    BuildExpandedRecords& operator=(const BuildExpandedRecords&) = delete;

    // One horse: run k's record put over `records` [k - 1] (the records
    // its file holds, none when ⑤ has emptied it), then a stale last record
    // dropped: "TEMPORARY" gets the records kept, the horse file is deleted
    // and `deleted` set, for the caller to create it again with `records`.
    // On a failure `records` hold what a record-by-record build would have
    // left in the file, and the failure is thrown.
    void horse(QByteArrayView registrationNo, QList<QByteArray>& records, bool& deleted);
    // ProgressBar3 after horse h of count, when its value changes.
    void horseDone(int h, int count);

    // The record buffer and its number as the last horse left them.
    const QByteArray& record() const { return record_; }
    std::int16_t recordNo() const { return recordNo_; }

    struct Tables;

private:
    UiPort& ui_;
    ExpandedState& s_;
    std::unique_ptr<Tables> t_;
    QByteArray record_;
    std::int16_t recordNo_ = 0;
    int shown_ = -1;
};

// Writes `records` into a horse file that is empty or missing (⑤ emptied
// it, or the build deleted it), or, with `overWhatStands`, over a file of an
// earlier press that ⑤ left standing, which then holds the records alone:
// in one write where it can, else through the ordinary opening, which gives
// the reason (StepFailure), a standing file deleted first.
void WriteNewHorseFile(const QString& path, const QList<QByteArray>& records, bool overWhatStands = false);

// "OPTION1N\HNSKOPTION1N.dat" indexed: the first record of every dam.
class DamFoalIndex {
public:
    // Reads the file (creating it empty when missing).
    void load();
    // The horse's position among the 21 records from its dam's first one,
    // "01" to "21"; "01" for a dam not listed or a horse not among them.
    QByteArray order(QByteArrayView damBreedingNo, QByteArrayView registrationNo) const;

private:
    QByteArray data_;
    qint64 count_ = 0;
    QHash<QByteArray, qint64> first_;
};

// DamFoalOrder for one UM image: its dam (second pedigree entry) and its
// registration number looked up in the index.
QByteArray DamFoalOrder(const DamFoalIndex& index, QByteArrayView umImage);

// The record of one run: `se` (a 555-byte SE image) joined with the carried
// values, every member below the computed block assigned as the record
// lays them out; the rest of `record` is left as it is.
void FillExpandedRecord(QByteArray& record, QByteArrayView se, const HorseJoin& horse, const RaceJoin& race);

// The values a UM image gives a horse, without its foal order.
HorseJoin HorseJoinOf(QByteArrayView umImage);

}  // namespace rw::model
