/*
 * Runs a prediction step by step over RunState. From the code table, the RA, SE and HR store files
 * and each horse's expanded records, it builds the race list, detail and key files, one runner
 * file per race, and then per race the score, sort and bet-import files. LiteralPrediction loads
 * the codes, picks results mode from the last RA record, empties the list files and then calls
 * raceList, createRunners, loadTable, fillRunners and raceLoop in that order. The steps share
 * RunState and the Literal's payoffNo and hasRow lists, all indexed from 1. Failures inside single
 * steps are caught by attempt, which leaves earlier values in place.
 */
#include "literal_prediction.h"

#include "common/cp932.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/fixed_text.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "jvdata/quicksort.h"
#include "jvdata/records.h"
#include "jvdata/store_files.h"
#include "model/expanded_record.h"
#include "prediction/race_loop.h"
#include "prediction/run_files.h"
#include "prediction/runner_files.h"
#include "prediction/runner_record.h"

#include <QFile>
#include <cmath>

namespace predtest {

using namespace rw;
using namespace rw::prediction;
using rw::recordlayout::Field;

namespace {

// One record read by its own open, seek and close; zero bytes past the end.
QByteArray readRecord(const QString& path, qsizetype len, qint64 n) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek((n - 1) * len)) fail("no record");
    QByteArray r = f.read(len);
    // A short read fails instead of padding, so callers must stay within countOf.
    if (r.size() < len) fail("no record");
    return r;
}
// The record count as RecordFile computes it for the given length.
qint64 countOf(const QString& path, qsizetype len) { return RecordFile::countOf(path, len); }

// Rows of eight code-table values searched linearly; the last matching row wins, and a code with
// no row gives an empty value.
struct LiteralCodes {
    QList<std::array<QByteArray, 8>> rows;
    QByteArray lookup(QByteArrayView table, QByteArrayView code, int column) const {
        // A column outside 0 to 7 throws StepFailure instead of returning empty.
        if (column < 0 || column > 7) fail("column");
        QByteArray found;
        for (const auto& r : rows)
            if (r[0] == table && r[1] == code) found = r[size_t(column)];
        return found;
    }
};

QByteArray at(QByteArrayView r, Field f) { return member(r, f.pos, f.width).toByteArray(); }
// Zero bytes become blanks, so unwritten parts of a runner record compare and print as spaces.
QByteArray blanked(QByteArrayView r, Field f) {
    QByteArray v = at(r, f);
    v.replace('\0', ' ');
    return v;
}
// RaceID is year, month-day, course and race number, e.g. 2024 + 1208 + 05 + 11 gives
// 202412080511.
QByteArray idOf(QByteArrayView r) {
    return at(r, jv::head::Year) + at(r, jv::head::MonthDay) + at(r, jv::head::Racecourse) +
           at(r, jv::head::RaceNumber);
}
// The last n bytes; shorter text is returned whole.
QByteArray right(const QByteArray& s, int n) { return s.size() <= n ? s : s.right(n); }
// Two-digit horse number: 7 becomes 107 and then 07.
QByteArray two(int n) { return right(QByteArray::number(n + 100), 2); }
CsvValue t(QByteArrayView b) { return CsvValue::text(b); }
// Floats are printed through singleText and integers through numberText; t marks a text value.
CsvValue nf(float v) { return CsvValue::number(singleText(v)); }
CsvValue ni(qint64 v) { return CsvValue::number(numberText(v)); }
// Runs f and swallows StepFailure, so a failing step leaves its target with the value it already
// had.
template <class F>
void attempt(F&& f) {
    try {
        f();
    } catch (const StepFailure&) {}
}

struct Literal {
    RunState& s;
    LiteralCodes codes = {};
    // Both lists start with a dummy entry so that race k sits at index k.
    QList<qint64> payoffNo{0};
    QList<bool> hasRow{false};

    // Builds one race-detail line of twelve values: ID, race number without its leading zero,
    // start time, race number, name cut to 12 characters, four code-table names, distance, "SD",
    // and weather plus going. "SD" sits at index 10, which raceLoop replaces with the race's SD;
    // fillRunners replaces index 11. The method also sets CourseName for item().
    QByteArray detail(QByteArrayView ra) {
        s.CourseName = codes.lookup("2001", at(ra, jv::head::Racecourse), 4);
        QByteArray name = cp932::firstChars(at(ra, jv::ra::RaceName), 12);
        // A name made entirely of that two-byte character, twelve times, is treated as no name.
        if (name == QByteArray(12, ' ').replace(" ", "\x81\x40")) name.clear();
        const QByteArray track = at(ra, jv::ra::TrackCode);
        // Track codes 23 to 29 take the dirt going code and all others the turf one, by byte
        // comparison of two characters.
        const bool dirt = track >= "23" && track <= "29";
        return csvLine({t(idOf(ra)), t(QByteArray::number(at(ra, jv::head::RaceNumber).toInt())),
                        t(at(ra, jv::ra::StartTime)), t(at(ra, jv::head::RaceNumber)), t(name),
                        t(codes.lookup("2005", at(ra, jv::ra::RaceTypeCode), 4)),
                        t(codes.lookup("2007", at(ra, jv::findField(jv::kRA, "race condition codes", {}, 4)), 2)),
                        t(cp932::firstChars(codes.lookup("2003", at(ra, jv::ra::GradeCode), 2), 4)),
                        t(cp932::firstChars(codes.lookup("2009", track, 3), 1)), t(at(ra, jv::ra::Distance)), t("SD"),
                        t(codes.lookup("2011", at(ra, jv::ra::WeatherCode), 2) +
                          codes.lookup("2010", at(ra, dirt ? jv::ra::DirtGoingCode : jv::ra::TurfGoingCode), 2))});
    }
    // The List1 item: date with 年月日, course code and CourseName, meeting 回, day 日, race number R,
    // then `blanks` spaces and the ID. It is built in CP932 and decoded once, and it needs
    // CourseName set first.
    QString item(QByteArrayView r, int blanks, const QByteArray& id) {
        const QByteArray md = at(r, jv::head::MonthDay);
        return cp932::decode(at(r, jv::head::Year) + cp932::encode(u"年") + md.left(2) + cp932::encode(u"月") +
                             md.mid(2) + cp932::encode(u"日") + at(r, jv::head::Racecourse) + s.CourseName +
                             at(r, jv::head::Meeting) + cp932::encode(u"回") + at(r, jv::head::Day) +
                             cp932::encode(u"日") + at(r, jv::head::RaceNumber) + "R" + QByteArray(blanks, ' ') + id);
    }
    // Removes any earlier runner file and creates an empty one, so the horses written later are
    // all the file holds.
    void newRunnerFile(const QByteArray& id) {
        RemoveFile(RunnerFile(id));
        RecordFile(RunnerFile(id), kRunnerRecordLength).close();
    }

    // In prediction mode, races come from RA records of data kind 2 to 6 in file order, and
    // payoffNo is the race's own count. In results mode, races come from HR records, payoffNo is
    // the HR record number, and each race's key and detail come from a matching RA record.
    void raceList() {
        const QString raPath = AppFile(jv::kRaNewFile);
        const qint64 n = countOf(raPath, 1272);
        if (s.ResultsMode == 0) {
            for (qint64 i = 1; i <= n; ++i) {
                s.CurrentRA = readRecord(raPath, 1272, i);
                const QByteArray kind = at(s.CurrentRA, jv::head::DataKind);
                // Byte comparison of the one-character kind keeps 2 to 6.
                if (kind < "2" || kind > "6") continue;
                const QByteArray id = idOf(s.CurrentRA);
                if (!isRaceId(id)) continue;
                ++s.RaceCount;
                // detail() runs before item() so that CourseName is set for this race.
                const QByteArray line = detail(s.CurrentRA);
                s.RaceIdList.append(id);
                payoffNo.append(s.RaceCount);
                hasRow.append(true);
                appendLine(AppFile(kRaceKeyListFile), at(s.CurrentRA, jv::head::RaceKey16));
                appendValues(AppFile(kRaceListFile), {t(id)});
                appendLine(AppFile(kRaceDetailFile), line);
                newRunnerFile(id);
                s.List1.append(item(s.CurrentRA, 9, id));
            }
            return;
        }
        emptyTextFile(AppFile(kRaceListFile));
        const QString hrPath = AppFile(jv::kHrWeekFile);
        const qint64 h = countOf(hrPath, 719);
        for (qint64 i = 1; i <= h; ++i) {
            s.CurrentHR = readRecord(hrPath, 719, i);
            const QByteArray id = idOf(s.CurrentHR);
            if (!isRaceId(id)) continue;
            // Sets CourseName from the HR record's course, since detail() is not called here
            // before item().
            s.CourseName = codes.lookup("2001", at(s.CurrentHR, jv::head::Racecourse), 4);
            ++s.RaceCount;
            s.RaceIdList.append(id);
            payoffNo.append(i);
            appendValues(AppFile(kRaceListFile), {t(id)});
            newRunnerFile(id);
            s.List1.append(item(s.CurrentHR, 10, id));
        }
        // For each HR race, the last RA record with the same ID is used. Key and detail lines are
        // written only for races that have one, so the detail file can hold fewer rows than
        // RaceCount, and hasRow records which races do.
        for (int k = 1; k <= s.RaceCount; ++k) {
            qint64 last = 0;
            for (qint64 i = 1; i <= n; ++i)
                if (idOf(readRecord(raPath, 1272, i)) == s.RaceIdList[k]) last = i;
            hasRow.append(last != 0);
            if (!last) continue;
            s.CurrentRA = readRecord(raPath, 1272, last);
            appendLine(AppFile(kRaceKeyListFile), at(s.CurrentRA, jv::head::RaceKey16));
            appendLine(AppFile(kRaceDetailFile), detail(s.CurrentRA));
        }
    }

    // Each SE record is written into every listed race with its ID, at the record number equal to
    // its horse number. Numbers that don't parse, have a fraction or are below 1 are skipped.
    // s.CurrentHorse is not cleared between horses; only the fields set here are replaced.
    void createRunners() {
        const QString sePath = AppFile(jv::kSeNewFile);
        const qint64 n = countOf(sePath, 555);
        for (qint64 i = 1; i <= n; ++i) {
            s.CurrentSE = readRecord(sePath, 555, i);
            for (int k = 1; k <= s.RaceCount; ++k) {
                if (s.RaceIdList[k] != idOf(s.CurrentSE)) continue;
                const auto no = parseStrict(at(s.CurrentSE, jv::se::HorseNumber));
                if (!no || *no < 1 || *no != std::floor(*no)) continue;
                RecordFile f(RunnerFile(s.RaceIdList[k]), kRunnerRecordLength);
                auto put = [&](Field fl, QByteArrayView v) { putFixed(s.CurrentHorse, fl.pos, fl.width, v); };
                put(rr::FrameNo(0), at(s.CurrentSE, jv::se::FrameNumber));
                put(rr::HorseNo(0), at(s.CurrentSE, jv::se::HorseNumber));
                put(rr::RegistrationNo(0), at(s.CurrentSE, jv::se::RegistrationNumber));
                put(rr::HorseName, at(s.CurrentSE, jv::se::HorseName));
                put(rr::RecordEnd, "\r\n");
                f.write(qint64(*no), s.CurrentHorse);
                f.close();
            }
        }
    }

    // Reads the detail file as one flat list, twelve values per row, into RaceTable rows only for
    // races with hasRow; values past the end come back empty from value().
    void loadTable() {
        const QList<QByteArray> values = readValues(AppFile(kRaceDetailFile));
        qsizetype v = 0;
        s.RaceTable = QList<RaceRow>(s.RaceCount + 1);
        for (int r = 1; r <= s.RaceCount; ++r) {
            if (!hasRow[r]) continue;
            for (int c = 0; c <= 11; ++c) s.RaceTable[r][size_t(c)] = values.value(v++);
        }
    }

    // For each runner record: loads the horse's expanded records when its registration number is
    // valid, lets FillRunnerRecord complete the record, and writes it back in place. It also sets
    // the race's weather-and-going cell, so the last horse's value is what remains. Tracks 23 to
    // 49 take the dirt going code; 00 to 22 and anything else take the turf one.
    void fillRunners() {
        for (s.RaceIndex = 1; s.RaceIndex <= s.RaceCount; ++s.RaceIndex) {
            RecordFile f(RunnerFile(s.RaceIdList[s.RaceIndex]), kRunnerRecordLength);
            s.HorseCount = std::int32_t(f.count());
            for (s.CurIndex = 1; s.CurIndex <= s.HorseCount; ++s.CurIndex) {
                s.CurrentHorse = f.read(s.CurIndex);
                const QByteArray reg = at(s.CurrentHorse, rr::RegistrationNo(0));
                QList<QByteArray> expanded;
                if (isRegistrationNumber(reg)) {
                    const QString exPath = model::ExpandedRecordFile(reg);
                    const qint64 m = countOf(exPath, 2603);
                    for (qint64 j = 1; j <= m; ++j) expanded.append(readRecord(exPath, 2603, j));
                }
                FillRunnerRecord(s.CurrentHorse, expanded);
                const QByteArray track = at(s.CurrentHorse, rr::TrackCode(0));
                const Field g = track >= "00" && track <= "22"   ? rr::TurfGoingCode(0)
                                : track >= "23" && track <= "49" ? rr::DirtGoingCode(0)
                                                                 : rr::TurfGoingCode(0);
                s.RaceTable[s.RaceIndex][11] = codes.lookup("2011", at(s.CurrentHorse, rr::WeatherCode(0)), 2) +
                                               codes.lookup("2010", at(s.CurrentHorse, g), 2);
                f.write(s.CurIndex, s.CurrentHorse);
            }
        }
    }

    // A parsed number printed right-aligned in two characters, e.g. 3 gives " 3" and 12 gives
    // "12"; text that doesn't parse prints as " 0".
    QByteArray rightNumber(const QByteArray& v) {
        const auto x = parseStrict(v);
        return right(" " + (x ? doubleText(*x) : QByteArray("0")), 2);
    }

    // Per race: reads its HR record, resets totals on race 01, sizes the per-horse and per-bet
    // arrays, builds each horse's texts and scores, then writes the score, rank, pair and trio
    // sort files, writes the bet-import files and calls the race writers.
    void raceLoop(const RaceWriterSlots& writers) {
        const QString hrPath = AppFile(jv::kHrWeekFile);
        for (s.RaceIndex = 1; s.RaceIndex <= s.RaceCount; ++s.RaceIndex) {
            const QByteArray id = s.RaceIdList[s.RaceIndex];
            // If the read fails, CurrentHR keeps the record it already held.
            attempt([&] { s.CurrentHR = readRecord(hrPath, 719, payoffNo[s.RaceIndex]); });
            // When the HR record's race number is 01, the tier hit totals and every listed ticket
            // kind's counts are zeroed.
            if (at(s.CurrentHR, jv::head::RaceNumber) == "01") {
                s.TierHitTotals = {};
                for (PcTicketKind* k :
                     {&s.PcTicketStats.Tansho1, &s.PcTicketStats.Tansho2, &s.PcTicketStats.Fukusho1,
                      &s.PcTicketStats.Fukusho2, &s.PcTicketStats.UmarenF, &s.PcTicketStats.UmarenB,
                      &s.PcTicketStats.UmatanF, &s.PcTicketStats.SanrenpukuB, &s.PcTicketStats.Sanrentan12,
                      &s.PcTicketStats.Sanrentan23, &s.PcTicketStats.Sanrentan13})
                    k->HitCount = 0, k->PaySum = 0, k->TicketSum = 0;
            }
            RecordFile runner(RunnerFile(id), kRunnerRecordLength);
            const int N = int(runner.count());
            s.HorseCount = N;
            for (auto* a :
                 {&s.FrameNo, &s.HorseName, &s.CarriedWeight, &s.JockeyName, &s.TrainerName, &s.SexName, &s.HorseAge,
                  &s.PredTimeText, &s.ActualTimeText, &s.ActualLast3FText, &s.PredLast3FText, &s.RankedHorse})
                *a = QList<QByteArray>(N + 1);
            // Per-race arrays are rebuilt with N+1 entries; slot 0 is unused.
            for (auto* a : {&s.PredSpeed, &s.ResidualValue, &s.CompositeSpeed, &s.ActualSpeed, &s.SortValue})
                *a = QList<float>(N + 1);
            s.Grades = QList<std::array<QByteArray, 5>>(N + 1);
            // These four arrays only grow, keeping values beyond N from larger earlier races.
            for (auto* a : {&s.PredRank, &s.ArrivalOrder, &s.Popularity, &s.FinishPos})
                if (a->size() < N + 1) a->resize(N + 1);
            // Sized for ordered pairs and ordered trios plus slot 0, e.g. N=10 gives 91 and 721,
            // more than the 45 pairs and 120 trios written below.
            const int pairs = N * std::max(N - 1, 0) + 1, trios = N * std::max(N - 1, 0) * std::max(N - 2, 0) + 1;
            s.PairBets = s.PairBetsAsc = QList<QByteArray>(pairs);
            s.PairScore = s.PairPredSum = s.PairResidSum = QList<float>(pairs);
            s.TrioBets = s.TrioBetsAsc = QList<QByteArray>(trios);
            s.TrioScore = s.TrioPredSum = s.TrioResidSum = QList<float>(trios);
            s.PairCount = s.TrioCount = 0;
            // Horse, pair and trio lines all append to this one score file, which was emptied
            // before raceLoop.
            const QString score = KaimeFile(id, kScoreSuffix);
            for (s.CurIndex = 1; s.CurIndex <= N; ++s.CurIndex) {
                const int k = s.CurIndex;
                s.CurrentHorse = readRecord(RunnerFile(id), kRunnerRecordLength, k);
                const QByteArray& h = s.CurrentHorse;
                // Composite speed is predicted speed plus residual, both read as singles from the
                // runner record.
                s.PredSpeed[k] = getSingle(h, rr::Result(0, 6).pos);
                s.ResidualValue[k] = getSingle(h, rr::Residual.pos);
                s.CompositeSpeed[k] = s.PredSpeed[k] + s.ResidualValue[k];
                s.ActualSpeed[k] = getSingle(h, rr::Result(0, 2).pos);
                s.PredLast3FText[k] = singleText(getSingle(h, rr::Result(0, 3).pos));
                const QByteArray tm = blanked(h, rr::RaceTime(0)), L = blanked(h, rr::Last3FTime(0));
                // A time of 0000 blanks the time text and leaves the last-3F text empty; a blank
                // time still sets the last-3F text. Otherwise 1345 becomes "1.34.5 " and 345
                // becomes "34.5 ".
                if (tm == "0000") {
                    s.ActualTimeText[k] = "    ";
                } else if (tm == "    ") {
                    s.ActualTimeText[k] = "    ";
                    s.ActualLast3FText[k] = L.left(2) + "." + L.mid(2, 1) + " ";
                } else {
                    s.ActualTimeText[k] = tm.left(1) + "." + tm.mid(1, 2) + "." + tm.mid(3, 1) + " ";
                    s.ActualLast3FText[k] = L.left(2) + "." + L.mid(2, 1) + " ";
                }
                s.FrameNo[k] = blanked(h, rr::FrameNo(0));
                s.HorseName[k] = blanked(h, rr::HorseName);
                s.TrainerName[k] = blanked(h, rr::TrainerShortName(0));
                const QByteArray cw = blanked(h, rr::CarriedWeight);
                // A weight such as 550 becomes 55.0.
                s.CarriedWeight[k] = cw.left(2) + "." + cw.mid(2, 1);
                s.JockeyName[k] = blanked(h, rr::JockeyShortName(0));
                s.SexName[k] = cp932::firstChars(codes.lookup("2202", blanked(h, rr::SexCode), 2), 1);
                s.HorseAge[k] = blanked(h, rr::Age);
                attempt([&] { SetReliabilityGrades(s); });
                // Turns the predicted last-3F value into a time: one constant for tracks 00 to 49
                // and another for the rest, divided by the value and floored. A zero or unparsable
                // value fails the step and keeps the singleText form.
                attempt([&] {
                    const double v = parseStrict(s.PredLast3FText[k]).value_or(0);
                    if (v == 0) fail("zero");
                    const QByteArray tr = blanked(h, rr::TrackCode(0));
                    s.PredLast3FText[k] = doubleText(std::floor((tr >= "00" && tr <= "49" ? 216000.0 : 72000.0) / v));
                });
                // Inserts a point after two characters, e.g. 3456 becomes 34.56; this runs whether
                // or not the conversion above succeeded.
                s.PredLast3FText[k] = s.PredLast3FText[k].left(2) + "." + s.PredLast3FText[k].mid(2, 2);
                s.SpeedArg = s.CompositeSpeed[k];
                attempt([&] { s.PredTimeText[k] = SpeedToTimeText(s.SpeedArg, blanked(h, rr::Distance(0))); });
                s.ArrivalOrder[k] = rightNumber(blanked(h, rr::ArrivalOrder(0)));
                const QByteArray fp = blanked(h, rr::FinishPosition(0));
                // Finish positions 01 to 05 are kept; anything else prints as **.
                s.FinishPos[k] = fp >= "01" && fp <= "05" ? fp : QByteArray("**");
                s.Popularity[k] = rightNumber(blanked(h, rr::WinPopularity(0)));
                appendValues(score,
                             {t(id), ni(k), nf(s.CompositeSpeed[k]), nf(s.PredSpeed[k]), nf(s.ResidualValue[k])});
            }
            double sd = 0;
            // A failed deviation leaves 0. The result is multiplied by 16.666, floored and stored
            // right-aligned in two characters as the race's SD cell.
            attempt([&] { sd = PopulationStdDev(s.CompositeSpeed, N).value_or(0); });
            s.RaceSD = float(sd);
            s.RaceSD = float(std::floor(double(s.RaceSD) * 16.666));
            s.RaceTable[s.RaceIndex][10] = right(" " + singleText(s.RaceSD), 2);

            // Sorts two-digit horse numbers by composite speed, descending, so RankedHorse[k] is
            // the k-th fastest.
            for (int h = 1; h <= N; ++h) s.RankedHorse[h] = two(h), s.SortValue[h] = s.CompositeSpeed[h];
            QuickSortDesc(s.SortValue, s.RankedHorse, 1, N);
            // PredRank is indexed by horse number and holds its 1-based place as two characters.
            for (int k = 1; k <= N; ++k) s.PredRank[s.RankedHorse[k].toInt()] = right(" " + QByteArray::number(k), 2);
            const QString sort = KaimeFile(id, kRankSortSuffix), lup = KaimeFile(id, kLupSortSuffix);
            emptyTextFile(sort);
            for (int h = 1; h <= N; ++h) {
                const auto age = parseStrict(s.HorseAge[h]);
                const QByteArray ageText = age ? right("  " + doubleText(std::floor(*age)), 2) : QByteArray("  ");
                appendValues(sort, {ni(h), t(s.FrameNo[h]), t(right(" " + QByteArray::number(h), 2)), t(s.PredRank[h]),
                                    t(s.SexName[h]), t(ageText), t(cp932::firstChars(s.HorseName[h], 9)),
                                    t(s.CarriedWeight[h]), t(s.Grades[h][0]), t(s.Grades[h][1]), t(s.Grades[h][2]),
                                    t(s.Grades[h][3]), t(cp932::firstChars(s.JockeyName[h], 4)), t(s.PredTimeText[h]),
                                    t(right(" " + doubleText(std::floor(double(s.CompositeSpeed[h]) * 16.666)), 4))});
            }
            // The lup file leaves out the grades and the composite figure and adds the trainer and
            // the predicted last 3F.
            emptyTextFile(lup);
            for (int h = 1; h <= N; ++h) {
                const auto age = parseStrict(s.HorseAge[h]);
                const QByteArray ageText = age ? right("  " + doubleText(std::floor(*age)), 2) : QByteArray("  ");
                appendValues(
                    lup, {ni(h), t(s.FrameNo[h]), t(right(" " + QByteArray::number(h), 2)), t(s.PredRank[h]),
                          t(s.SexName[h]), t(ageText), t(cp932::firstChars(s.HorseName[h], 9)), t(s.CarriedWeight[h]),
                          t(cp932::firstChars(s.JockeyName[h], 4)), t(cp932::firstChars(s.TrainerName[h], 4)),
                          t(s.PredTimeText[h]), t(s.PredLast3FText[h])});
            }
            // Pairs.
            for (s.CurIndex = 1; s.CurIndex <= N; ++s.CurIndex)
                for (s.CurSubIndex = 1; s.CurSubIndex <= N; ++s.CurSubIndex) {
                    const int i = s.CurIndex, j = s.CurSubIndex;
                    // Only i<j is kept, so each unordered pair appears once (1-2, 1-3, …) and
                    // PairCount ends at N(N-1)/2.
                    if (!(i < j)) continue;
                    const int p = ++s.PairCount;
                    s.PairBets[p] = two(i) + two(j);
                    s.PairPredSum[p] = s.PredSpeed[i] + s.PredSpeed[j];
                    s.PairResidSum[p] = s.ResidualValue[i] + s.ResidualValue[j];
                    // Summed one term at a time in float in this order; the result can differ in
                    // the last bit from PairPredSum + PairResidSum.
                    float sc = s.PredSpeed[i] + s.ResidualValue[i];
                    sc = sc + s.PredSpeed[j];
                    sc = sc + s.ResidualValue[j];
                    s.PairScore[p] = sc;
                    appendValues(score, {t(id), t("Umaren"), t(s.PairBets[p]), nf(sc), nf(s.PairPredSum[p]),
                                         nf(s.PairResidSum[p])});
                }
            QuickSortDesc(s.PairScore, s.PairBets, 1, s.PairCount);
            // PairBetsAsc keeps the score order, because the umatan pass below rewrites PairBets.
            for (int k = 1; k <= s.PairCount; ++k) s.PairBetsAsc[k] = s.PairBets[k];
            const QString umarenSort = KaimeFile(id, kUmarenSortSuffix);
            emptyTextFile(umarenSort);
            for (int k = 1; k <= s.PairCount; ++k)
                appendValues(umarenSort, {t(id), t("Umaren"), t(s.PairBets[k]), nf(s.PairScore[k])});
            // The course name for the bet-import paths, looked up from the course characters of
            // the ID.
            const QByteArray course = codes.lookup("2001", id.mid(8, 2), 4);
            // Writes lines for the first min(count, limit) bets. If BetImportFile throws, the path
            // stays empty and no file is written. The loop counter is s.CurIndex.
            auto betFile = [&](const char16_t* folder, int count, int limit, auto lines) {
                QString path;
                attempt([&] { path = BetImportFile(folder, id, course); });
                if (path.isEmpty()) return;
                emptyTextFile(path);
                for (s.CurIndex = 1; s.CurIndex <= count; ++s.CurIndex)
                    if (s.CurIndex <= limit)
                        for (const QByteArray& l : lines(s.CurIndex)) appendLine(path, l);
            };
            auto pairCombo = [&](const QByteArray& p) { return p.left(2) + "-" + p.mid(2, 2); };
            // Umaren takes the top 7 pairs and wide the top 3, both from the score-ordered copy.
            betFile(kUmarenFolder, 7, s.PairCount,
                    [&](int k) { return QList<QByteArray>{BetImportLine(id, "04", pairCombo(s.PairBetsAsc[k]))}; });
            betFile(kWideFolder, 3, s.PairCount,
                    [&](int k) { return QList<QByteArray>{BetImportLine(id, "05", pairCombo(s.PairBetsAsc[k]))}; });
            const QString umatanSort = KaimeFile(id, kUmatanSortSuffix);
            emptyTextFile(umatanSort);
            for (int k = 1; k <= s.PairCount; ++k) {
                s.PairHorseFirst = s.PairBets[k].left(2);
                s.PairHorseSecond = s.PairBets[k].mid(2, 2);
                // The faster horse by composite speed goes first; on a tie the lower number stays
                // first.
                if (s.CompositeSpeed[s.PairHorseSecond.toInt()] > s.CompositeSpeed[s.PairHorseFirst.toInt()])
                    s.PairBets[k] = s.PairHorseSecond + s.PairHorseFirst;
                appendValues(umatanSort, {t(id), t("Umatan"), t(s.PairBets[k]), nf(s.PairScore[k])});
            }
            // Each of the top 7 umatan bets is written in both orders.
            betFile(kUmatanFolder, 7, s.PairCount, [&](int k) {
                const QByteArray a = s.PairBets[k].left(2), b = s.PairBets[k].mid(2, 2);
                return QList<QByteArray>{BetImportLine(id, "06", a + "-" + b), BetImportLine(id, "06", b + "-" + a)};
            });
            // Trios.
            for (s.CurIndex = 1; s.CurIndex <= N; ++s.CurIndex)
                for (s.CurSubIndex = 1; s.CurSubIndex <= N; ++s.CurSubIndex)
                    for (s.EntryIndex = 1; s.EntryIndex <= N; ++s.EntryIndex) {
                        const int i = s.CurIndex, j = s.CurSubIndex, e = s.EntryIndex;
                        // Only i<j<e is kept, so each trio appears once; e.g. N=5 gives 10 trios.
                        if (!(i < j && i < e && j < e)) continue;
                        const int q = ++s.TrioCount;
                        s.TrioBets[q] = two(i) + two(j) + two(e);
                        float ps = s.PredSpeed[i] + s.PredSpeed[j];
                        ps = ps + s.PredSpeed[e];
                        float rs = s.ResidualValue[i] + s.ResidualValue[j];
                        rs = rs + s.ResidualValue[e];
                        s.TrioPredSum[q] = ps, s.TrioResidSum[q] = rs, s.TrioScore[q] = ps + rs;
                        appendValues(score,
                                     {t(id), t("Sanrenpuku"), t(s.TrioBets[q]), nf(s.TrioScore[q]), nf(ps), nf(rs)});
                    }
            QuickSortDesc(s.TrioScore, s.TrioBets, 1, s.TrioCount);
            // Copies the score-ordered trios before the sanrentan pass reorders each one.
            for (int k = 1; k <= s.TrioCount; ++k) s.TrioBetsAsc[k] = s.TrioBets[k];
            const QString sanrenSort = KaimeFile(id, kSanrenSortSuffix);
            emptyTextFile(sanrenSort);
            for (int k = 1; k <= s.TrioCount; ++k)
                appendValues(sanrenSort, {t(id), t("Sanrenpuke"), t(s.TrioBets[k]), nf(s.TrioScore[k])});
            // Sanrenpuku takes the top 10 trios in score order.
            betFile(kSanrenpukuFolder, 10, s.TrioCount, [&](int k) {
                const QByteArray& x = s.TrioBetsAsc[k];
                return QList<QByteArray>{BetImportLine(id, "07", x.left(2) + "-" + x.mid(2, 2) + "-" + x.mid(4, 2))};
            });
            const QString sanrentanSort = KaimeFile(id, kSanrentanSortSuffix);
            emptyTextFile(sanrentanSort);
            for (s.CurIndex = 1; s.CurIndex <= s.TrioCount; ++s.CurIndex) {
                // OrderTrioBySpeed runs on the trio at CurIndex, and the bet is then rebuilt from
                // TrioHorseA, B and C.
                OrderTrioBySpeed(s);
                s.TrioBets[s.CurIndex] = s.TrioHorseA + s.TrioHorseB + s.TrioHorseC;
                appendValues(sanrentanSort,
                             {t(id), t("sanrentan"), t(s.TrioBets[s.CurIndex]), nf(s.TrioScore[s.CurIndex])});
            }
            // Each of the top 10 trios gives all six orders of its three horses.
            betFile(kSanrentanFolder, 10, s.TrioCount, [&](int k) {
                const QByteArray& x = s.TrioBets[k];
                const QByteArray a = x.left(2), b = x.mid(2, 2), c = x.mid(4, 2);
                QList<QByteArray> out;
                for (const QByteArray& combo : {a + "-" + b + "-" + c, a + "-" + c + "-" + b, b + "-" + a + "-" + c,
                                                b + "-" + c + "-" + a, c + "-" + a + "-" + b, c + "-" + b + "-" + a})
                    out.append(BetImportLine(id, "08", combo));
                return out;
            });
            // A fresh skip log for each race; its statements are not read here.
            rw::SkipLog log("literal");
            CallRaceWriters(s, writers, log);
            // Day rate files are written only in results mode and only for races with runners; a
            // failure there is swallowed.
            if (s.ResultsMode != 0 && N > 0) attempt([&] { WriteDayRateFiles(s); });
        }
    }
};

}  // namespace

// Sets AppPath, clears the day keys and RaceIndex, and loads the code table both into the
// Literal's rows and into s.CodeTable. It then runs the steps in order, each relying on lists that
// the previous one filled.
void LiteralPrediction(RunState& s, const RaceWriterSlots& writers) {
    AppPath = GetAppPath();
    Literal L{s};
    s.LastDayKeyLup.clear(), s.LastDayKeyMmk.clear(), s.LastDayKeyTwi.clear();
    s.RaceIndex = 0;
    const QList<QByteArray> values = readValues(AppFile(kCodeTableFile));
    // Values are taken eight at a time from one flat stream, so a short line shifts later rows,
    // and a part row at the end keeps empty values.
    for (qsizetype i = 0; i < values.size(); i += 8) {
        std::array<QByteArray, 8> row;
        for (int c = 0; c < 8 && i + c < values.size(); ++c) row[size_t(c)] = values[i + c];
        L.codes.rows.append(row);
    }
    FillCodeTable(s.CodeTable, values);  // for the shared rate-file step
    const QString raPath = AppFile(jv::kRaNewFile);
    const qint64 n = countOf(raPath, 1272);
    // Results mode is on when the last RA record has data kind 7; an empty RA file means
    // prediction mode.
    s.ResultsMode = n > 0 && at(readRecord(raPath, 1272, n), jv::head::DataKind) == "7" ? 1 : 0;
    for (const char16_t* f : {kRaceListFile, kRaceDetailFile, kRaceKeyListFile}) emptyTextFile(AppFile(f));
    L.raceList();
    L.createRunners();
    L.loadTable();
    L.fillRunners();
    // The score files are emptied once per race here because raceLoop only appends to them.
    for (int i = 1; i <= s.RaceCount; ++i) emptyTextFile(KaimeFile(s.RaceIdList[i], kScoreSuffix));
    L.raceLoop(writers);
}

}  // namespace predtest
