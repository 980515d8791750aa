#pragma once
// YOSOKEKKATHISWEEKNZ: what the phases of the prediction run hand each other
// besides the window's state: the payoff records read once, the listed
// races' payoff record numbers, and the runner records, built in memory and
// written once per race file in their final state.
#include "jvdata/race_key.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <exception>
#include <optional>

namespace rw::prediction {

struct RunWork {
    // "HRTHISWEEKN.dat", read once (the run never writes it).
    QList<QByteArray> payoffs;
    // Per listed race (index 0 unused): the payoff record the race loop
    // reads for it. Normal mode: the race's position; results mode: the
    // payoff record the race was listed from.
    QList<qint64> payoffRecordNo{0};
    // Per listed race (index 0 unused): its key as the record it was listed
    // from gives it (normal mode the race record, results mode the payoff
    // record): its day and date, whether or not it has runner records.
    QList<jv::RaceKey> listedKeys{jv::RaceKey{}};
    // Per listed race (index 0 unused): its detail row line, when it has one.
    QList<std::optional<QByteArray>> detailLines{std::nullopt};
    // The listed races' runner files: RaceID -> records (record n at n - 1),
    // and the RaceIDs in their first listing order.
    QHash<QByteArray, QList<QByteArray>> runners;
    QList<QByteArray> runnerOrder;
    // Runner files that could not be written, with the failure: the race
    // loop skips their races whole, so that none of the race's files is
    // written from a runner file that is not there (or is last run's).
    QHash<QByteArray, std::exception_ptr> unwritten;
};

}  // namespace rw::prediction
