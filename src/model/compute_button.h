#pragma once
// KESTRAVEXPDTHISWEEKNZ: ⑤ the compute button (Command1_Click).
//
//  1. Text3: "計算を開始しました。標準で約10分かります。。。。。。"
//  2. ProgressBar3 and ProgressBar4 to 0 of 100.
//  3. WeekList := the dam list "HAHAHANNUMTHISWEEKN.dat" (a missing list is
//     an empty one); ProgressBar3 := count × 100 / 2000 while that is at
//     most 100.
//  4. The dam extract "OPTION1N\HAHAUMATHISWEEK.dat" from "OPTION1N\HAHAUMA.dat".
//  5. WeekList := the horse list "KETTONUMTHISWEEKN.dat"; every listed
//     horse's file "UMAGOTOEXTHISWEEKN\<number>EX.dat" deleted and created
//     empty (a value that is not ten digits names no file: reported), or,
//     for a horse listed once, a file of an earlier press left standing to
//     be written over whole (see ListedFiles).
//  6. The horse extract "OPTION1N\KYOSOBATHISWEEK.dat" from "OPTION1N\KYOSOBA.dat".
//  7. ProgressBar3 to 0 of 100.
//  8. BuildExpandedRecords.  9. ComputeRunFactors (both through
//     RunExpandedSteps, below).  10. Text3: "計算終了".
// From the bars on, every step that fails is recorded in `log` and the next
// one runs, so "計算終了" shows in every case; where an extract could not be
// written, every horse file computed without it is named, with why and what
// to do.
//
// The extracts: every record of the package file (record count to the
// nearest whole record) whose key (first 10 bytes) is a listed value, in
// package order, written once per listing, over the start of the extract
// file in one write; the extract is never shortened, so a longer earlier
// extract keeps its tail. Without a match the extract is not touched. A
// missing package file is created empty.
//
// The press takes its guard (common/presses.h): while a press that shares
// its files runs (②, cancellation processing, ④, ① or another ⑤ letting
// events through), the press does nothing but say so in Text3 and on stderr
// and returns false. The statistics index is cleared at the start and end of
// every press.
#include "common/skip.h"
#include "common/ui_port.h"
#include "model/expanded_state.h"

#include <QByteArray>
#include <QList>
#include <QStringView>
#include <string>
#include <vector>

namespace rw::model {

bool RunComputeButton(UiPort& ui, ExpandedState& state, SkipLog& log);

// ⑤'s two steps over the horses of state.WeekList (entries 1 to
// WeekListCount), BuildExpandedRecords and ComputeRunFactors, one horse at
// a time: a horse is built and computed in memory and its file written
// once. Files, state and `log` get what the system's two loops give, every
// horse built before any is computed: the build's messages come first, the
// pass's after them; a horse listed again further on is built at each of
// its places, with every horse between them, before any of them is
// computed, each through its file. A step left out gives the other alone,
// over the files as they stand (a build alone ends with ExRecord as the
// build left it).
//
// The horses' files the list's reading emptied, by entry: emptied[k] says
// that entry k's file holds nothing the press reads, so it is not read:
// created empty by this press and not written since, or (standing[k]) a
// file of an earlier press standing alone, left for the horse's records to
// be written over, cut to them (deleting thousands of files whose bytes are
// on the disk takes seconds; writing over them reuses their space). A file
// left standing that the steps do not write over is emptied by their end,
// so the files end as if every one had been emptied first.
// `statsLeftOut`, one for each group of extracts of the week's statistics
// that could not be written alike: each horse file the pass writes in full
// is said in `log` with each, as computed without them.
struct ListedFiles {
    std::vector<bool> emptied;
    std::vector<bool> standing;
};
struct StatsLeftOut {
    std::string consequence;  // how the horses were computed
    std::string cause;        // why: the extract's failure in the user's words
    std::string remedy;       // what the user does
};
enum class ExpandedSteps { Build, Compute, BuildAndCompute };
void RunExpandedSteps(UiPort& ui, ExpandedState& state, ExpandedSteps steps, SkipLog& log,
                      const ListedFiles& listed = {}, const std::vector<StatsLeftOut>& statsLeftOut = {});

// Writes the extract of the first `count` values of `list`; returns the
// number of records written.
qint64 WriteWeeklyExtract(QStringView packageFile, QStringView extractFile, int recordLength,
                          const QList<QByteArray>& list, int count);

}  // namespace rw::model
