#include "model/compute_button.h"

#include "common/control_names.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/kestrav_path.h"
#include "common/paths.h"
#include "common/presses.h"
#include "common/record_file.h"
#include "common/system_text.h"
#include "common/text_file.h"
#include "jvdata/store_files.h"
#include "model/compute_pass.h"
#include "model/expanded_build.h"
#include "model/package_files.h"
#include "model/record_image.h"
#include "model/stats_files.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace rw::model {

namespace {

constexpr int kListScale = 2000;  // the list bar reaches 100 at 2000 values

// What is done with a horse's files, as the skip log says it.
constexpr char kEmptyingWhat[] = "拡大構造体ファイルを空にする";
constexpr char kBuildingWhat[] = "拡大構造体の展開";

// What became of a listed horse's file.
enum class Emptied { No, Created, LeftStanding };
// The file deleted and created empty (Created: nothing else has written it
// since), or, `mayStand`, a file of an earlier press that stands alone left
// standing, to be written over.
Emptied emptyHorseFile(const QString& file, bool mayStand) {
    // Where nothing stands, creating the file is all there is to do.
    if (CreateNewFile(file).isOpen()) return Emptied::Created;
    if (mayStand && StandsAlone(file)) return Emptied::LeftStanding;
    RemoveFile(file);
    if (CreateNewFile(file).isOpen()) return Emptied::Created;
    RecordFile created(file, kExRecordLength);  // says why, or opens what could not be deleted
    return Emptied::No;
}

// The dam list or the horse list into WeekList, entries beyond the new count
// kept. With `listed`, every listed horse's file is emptied, and
// listed->emptied[k] says whether entry k's file was created here; a horse
// listed once whose file of an earlier press stands alone is left standing
// instead (listed->standing[k]), to be written over (ListedFiles).
// `reading` names the statement by the list it reads; a failure names the
// file.
void readWeekList(UiPort& ui, ExpandedState& s, SkipLog& log, const char16_t* listFile, const char* reading,
                  ListedFiles* listed = nullptr) {
    s.WeekListCount = 0;
    if (listed) *listed = {};
    const QString path = AppFile(listFile);
    if (!QFile::exists(path)) {
        log.record(reading, StepFailure("the file does not exist; the list is empty",
                                        "ファイルがありません（一覧は空です）", ShownFileName(path)));
        return;
    }
    QList<QByteArray> values;
    log.step(reading, [&] { values = readValues(path); });
    QHash<QByteArray, int> times;
    if (listed)
        for (const QByteArray& v : std::as_const(values)) ++times[v];
    for (const QByteArray& v : std::as_const(values)) {
        ++s.WeekListCount;
        if (s.WeekListCount <= s.WeekList.size()) s.WeekList[s.WeekListCount - 1] = v;
        else s.WeekList.append(v);
        if (!listed) continue;
        listed->emptied.push_back(false);
        listed->standing.push_back(false);
        if (!NamesHorseFiles(log, kEmptyingWhat, v)) continue;
        const auto emptying = [&] { return HorseWhat(v, kEmptyingWhat); };
        log.stepNamedOnFailure(emptying, [&] {
            const Emptied e = emptyHorseFile(ExpandedRecordFile(v), times.value(v) == 1);
            listed->emptied.back() = e != Emptied::No;
            listed->standing.back() = e == Emptied::LeftStanding;
        });
    }
    // The bar is not repainted meanwhile; beyond 2000 values it stays at 100.
    const int shown = std::min(s.WeekListCount, kListScale) * 100 / kListScale;
    if (s.WeekListCount > 0) ui.setProgress(ctl::ExpandedProgressBar3, shown, 100);
}

// How often each key is listed, looked up in place for every record of a
// package file (well over a hundred thousand): keys of the key width only,
// as no other value can equal a record's key.
class ListedKeys {
public:
    ListedKeys(const QList<QByteArray>& list, qsizetype count, int width) : width_(width) {
        std::size_t size = 16;
        while (size < std::size_t(count) * 2 + 1) size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        for (qsizetype k = 0; k < count; ++k) {
            if (list[k].size() != width) continue;
            Slot& s = slots_[slotOf(list[k].constData())];
            s.key = list[k].constData();
            ++s.times;
        }
    }
    int times(const char* key) const { return slots_[slotOf(key)].times; }

private:
    struct Slot {
        const char* key = nullptr;
        int times = 0;
    };
    // The key's slot, or the free slot where it would go.
    std::size_t slotOf(const char* key) const {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (int i = 0; i < width_; ++i) h = (h ^ std::uint8_t(key[i])) * 1099511628211ull;
        for (std::size_t i = std::size_t(h ^ (h >> 29)) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (!s.key || std::memcmp(s.key, key, size_t(width_)) == 0) return i;
        }
    }

    int width_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

// A horse's file of expanded run records in memory for ⑤'s steps: read
// once (not at all when it is known to be empty, or left standing to be
// written over) and written once.
class HorseFile {
public:
    HorseFile(QByteArrayView registrationNo, bool knownEmpty, bool standing = false)
        : path_(ExpandedRecordFile(registrationNo)), standing_(standing) {
        if (!knownEmpty) read_.emplace(path_, kExRecordLength);
    }
    QList<QByteArray>& records() { return read_ ? read_->records : records_; }
    // The records over the file as it was read, or over a file left
    // standing, which then holds them alone (none: it is emptied), or into a
    // file created anew where it was empty or the build deleted it.
    void write() {
        if (read_ && !deleted) read_->writeBack();
        else if (standing_ && !deleted) WriteNewHorseFile(path_, records(), true);
        else if (!records().isEmpty()) WriteNewHorseFile(path_, records());
    }

    bool deleted = false;  // by the build, which dropped a stale last record

private:
    QString path_;
    bool standing_;
    std::optional<RecordImageFile> read_;
    QList<QByteArray> records_;
};

std::string buildingWhat(QByteArrayView reg) { return HorseWhat(reg, kBuildingWhat); }
std::string computingWhat(QByteArrayView reg) { return HorseWhat(reg, "計算"); }

// ⑤'s steps over the week's list (see RunExpandedSteps). The build's
// messages and the pass's are kept apart, to stand in the log as the two
// loops one after the other give them.
class ExpandedRun {
public:
    ExpandedRun(UiPort& ui, ExpandedState& s, bool building, const ListedFiles& listed, const std::string& task,
                const std::vector<StatsLeftOut>& statsLeftOut)
        : ui_(ui),
          s_(s),
          building_(building),
          emptied_(listed.emptied),
          standing_(listed.standing),
          statsLeftOut_(statsLeftOut),
          built_(task),
          computed_(task) {}

    // Both steps, or the build alone over the files as they stand.
    void run(bool computing) {
        if (building_) built_.step("拡大構造体の展開の準備", [&] { build_.emplace(ui_, s_); });
        n_ = s_.WeekListCount;
        if (computing) {
            computed_.step("予想因子の計算", [&] {
                ComputeRunFactors pass(ui_, s_, computed_);
                overTheList(&pass);
            });
        } else {
            overTheList(nullptr);
        }
        for (int k = 0; k < int(standing_.size()); ++k) emptyStanding(k);
        if (build_) {
            ui_.processEvents();
            if (!opened_) {
                s_.ExRecord = build_->record();
                s_.ExRecordNo = build_->recordNo();
            }
        }
    }

    // The build's messages, then the pass's.
    void report(SkipLog& log) const {
        log.append(built_);
        log.append(computed_);
    }

private:
    // Places first to end of the list, built before any of them is
    // computed; `fresh` when it is one horse whose file this press emptied.
    struct Block {
        int first = 0, end = 0;
        bool fresh = false;
    };

    // A horse's last place in the list, when both steps run: a horse listed
    // again further on ties the places between to one block.
    QHash<QByteArray, int> lastPlaces(bool both) const {
        QHash<QByteArray, int> last;
        if (both)
            for (int k = 0; k < n_; ++k)
                if (isRegistrationNumber(s_.WeekList.value(k))) last[s_.WeekList.value(k)] = k;
        return last;
    }

    Block blockAt(int first, const QHash<QByteArray, int>& last) const {
        Block b{first, first, false};
        for (int k = first; k <= b.end; ++k) b.end = std::max(b.end, last.value(s_.WeekList.value(k), k));
        b.fresh = b.end == first && first < int(emptied_.size()) && emptied_[size_t(first)] &&
                  isRegistrationNumber(s_.WeekList.value(first));
        return b;
    }

    void overTheList(ComputeRunFactors* pass) {
        const QHash<QByteArray, int> last = lastPlaces(building_ && pass);
        for (int first = 0; first < n_;) {
            const Block b = blockAt(first, last);
            runBlock(pass, b);
            first = b.end + 1;
        }
        if (pass) opened_ = pass->openedRecord();
    }

    void runBlock(ComputeRunFactors* pass, const Block& b) {
        if (b.fresh && build_ && pass) {
            inOneGo(*pass, b.first);
            pass->horseDone(b.first + 1, n_);
            return;
        }
        // Through their files: one left standing is emptied first.
        for (int k = b.first; k <= b.end; ++k) emptyStanding(k);
        if (build_)
            for (int k = b.first; k <= b.end; ++k) buildFile(k);
        if (pass)
            for (int k = b.first; k <= b.end; ++k) {
                if (computeFile(*pass, computed_, s_.WeekList.value(k), b.fresh && !build_))
                    sayStatsLeftOut(s_.WeekList.value(k));
                pass->horseDone(k + 1, n_);
            }
    }

    // One horse's build through its file; what it built is written also
    // when it fails part-way.
    void buildFile(int k) {
        const QByteArray reg = s_.WeekList.value(k);
        if (NamesHorseFiles(built_, kBuildingWhat, reg)) {
            const auto building = [&] { return buildingWhat(reg); };
            built_.stepNamedOnFailure(building, [&] {
                HorseFile file(reg, false);
                BuildThenWrite([&] { build_->horse(reg, file.records(), file.deleted); }, [&] { file.write(); });
            });
        }
        build_->horseDone(k + 1, n_);
    }

    // One horse's pass through its file, likewise; true when it computed
    // records and wrote them.
    static bool computeFile(ComputeRunFactors& pass, SkipLog& into, const QByteArray& reg, bool knownEmpty) {
        const auto computing = [&] { return computingWhat(reg); };
        bool any = false;
        return into.stepNamedOnFailure(computing, [&] {
            HorseFile file(reg, knownEmpty);
            any = !file.records().isEmpty();
            BuildThenWrite([&] { pass.horse(file.records()); }, [&] { file.write(); });
        }) && any;
    }

    // A horse file written in full by a pass without the week's statistics,
    // said once per extract left out.
    void sayStatsLeftOut(const QByteArray& reg) {
        for (const StatsLeftOut& left : statsLeftOut_)
            computed_.recordFile(ExpandedRecordFile(reg), left.cause, {left.consequence, left.remedy});
    }

    // A horse whose file this press emptied, built and computed in memory
    // and written once. Should the write fail, the pass finds the file as
    // the build left it: what it computed from the records is put back and
    // the horse computed through the file.
    void inOneGo(ComputeRunFactors& pass, int k) {
        const QByteArray reg = s_.WeekList.value(k);
        HorseFile file(reg, true, standing(k));
        built_.stepNamedOnFailure([&] { return buildingWhat(reg); },
                                  [&] { build_->horse(reg, file.records(), file.deleted); });
        build_->horseDone(k + 1, n_);
        if (file.records().isEmpty()) return;
        const ComputeRunFactors::Working before = pass.working();
        SkipLog horse(computed_.task());
        bool done = horse.stepNamedOnFailure([&] { return computingWhat(reg); }, [&] { pass.horse(file.records()); });
        standing_[size_t(k)] = false;  // written over, or cut back to nothing when that failed
        if (!built_.stepNamedOnFailure([&] { return buildingWhat(reg); }, [&] { file.write(); })) {
            pass.restore(before);
            horse = SkipLog(computed_.task());
            done = computeFile(pass, horse, reg, false);
        }
        computed_.append(horse);
        if (done) sayStatsLeftOut(reg);
    }

    bool standing(int k) const { return k < int(standing_.size()) && standing_[size_t(k)]; }

    // A file left standing that is not written over (no record built for
    // it, or its horse built or computed through its file) is emptied as
    // the list's reading empties the others.
    void emptyStanding(int k) {
        if (!standing(k)) return;
        standing_[size_t(k)] = false;
        const QByteArray reg = s_.WeekList.value(k);
        built_.stepNamedOnFailure([&] { return HorseWhat(reg, kEmptyingWhat); },
                                  [&] { emptyHorseFile(ExpandedRecordFile(reg), false); });
    }

    UiPort& ui_;
    ExpandedState& s_;
    bool building_;
    const std::vector<bool>& emptied_;
    std::vector<bool> standing_;  // entries whose files stand, not yet written over
    const std::vector<StatsLeftOut>& statsLeftOut_;
    SkipLog built_, computed_;
    std::optional<BuildExpandedRecords> build_;
    int n_ = 0;
    bool opened_ = false;  // whether the pass has put a record into ExRecord
};

// The extracts of the week's statistics that could not be written: what
// the log says of each horse computed without them, per extract: its own
// failure's words, and whether an earlier press's extract stands for the
// pass to read ("前回の抜き出しの成績で") or none ("今週の成績を使わずに");
// extracts said alike share a line.
class ExtractsLeftOut {
public:
    void add(const QString& extract, int length, const std::exception& failure, const std::string& task) {
        bool earlier = false;
        try {
            earlier = RecordFile::countOf(AppFile(extract), length) > 0;
        } catch (const std::exception&) {
            // Not to be read: the pass finds no statistics in it either.
        }
        StatsLeftOut said{{}, SayFailure(failure).cause, RemedyText(task, failure)};
        auto alike = std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) {
            return l.earlier == earlier && l.said.cause == said.cause && l.said.remedy == said.remedy;
        });
        if (alike == lines_.end()) alike = lines_.insert(alike, Line{{}, earlier, std::move(said)});
        alike->files.push_back(ShownFileName(AppFile(extract)));
    }
    std::vector<StatsLeftOut> said() const {
        std::vector<StatsLeftOut> out;
        for (const Line& l : lines_) {
            std::string files;
            for (const std::string& f : l.files) files += (files.empty() ? "" : "、") + f;
            out.push_back(l.said);
            out.back().consequence = "今週の成績を " + files + " に抜き出せなかったため、" +
                                     (l.earlier ? "前回の抜き出しの成績で計算した馬のファイル: "
                                                : "今週の成績を使わずに計算した馬のファイル: ");
        }
        return out;
    }

private:
    struct Line {
        std::vector<std::string> files;
        bool earlier = false;
        StatsLeftOut said;  // its cause and remedy
    };
    std::vector<Line> lines_;
};

// An extract of the week's statistics written as a step of `log`; one that
// cannot be is added to `leftOut`.
void writeExtract(SkipLog& log, const char* what, QStringView package, QStringView extract, int length,
                  const ExpandedState& s, ExtractsLeftOut& leftOut) {
    log.step(what, [&] {
        try {
            WriteWeeklyExtract(package, extract, length, s.WeekList, s.WeekListCount);
        } catch (const std::exception& e) {
            leftOut.add(extract.toString(), length, e, log.task());
            throw;
        }
    });
}

}  // namespace

void RunExpandedSteps(UiPort& ui, ExpandedState& s, ExpandedSteps steps, SkipLog& log, const ListedFiles& listed,
                      const std::vector<StatsLeftOut>& statsLeftOut) {
    ExpandedRun run(ui, s, steps != ExpandedSteps::Compute, listed, log.task(), statsLeftOut);
    run.run(steps != ExpandedSteps::Build);
    run.report(log);
}

qint64 WriteWeeklyExtract(QStringView packageFile, QStringView extractFile, int recordLength,
                          const QList<QByteArray>& list, int count) {
    const int keyWidth = SireStatsRecord::StatsKey.width;
    const ListedKeys listed(list, std::min<qsizetype>(count, list.size()), keyWidth);
    QByteArray out;
    qint64 written = 0;
    // The package is scanned once as it is read: it is large, and only the
    // listed records are kept.
    ScanStatsFile(packageFile, recordLength, [&](QByteArrayView rec) {
        const int times = listed.times(rec.data());
        for (int t = 0; t < times; ++t) out += rec;
        written += times;
    });
    if (written > 0) {
        RecordFile extract(AppFile(extractFile), recordLength);
        extract.writeRecords(1, out);
    }
    return written;
}

bool RunComputeButton(UiPort& ui, ExpandedState& s, SkipLog& log) {
    PressGuard press(ui, Press::Compute, &log);
    if (!press.acquired()) return false;
    s.PressRunning = true;
    s.Stats.clear();
    ui.setText(ctl::ExpandedText3, QString::fromUtf8("計算を開始しました。標準で約10分かります。。。。。。"));
    ui.setProgress(ctl::ExpandedProgressBar3, 0, 100);
    ui.setProgress(ctl::ExpandedProgressBar4, 0, 100);
    ui.loopEnded();  // on the screen before the files are read, which turns no event

    ExtractsLeftOut leftOut;
    readWeekList(ui, s, log, jv::kDamListFile, "今週の母馬の一覧の読み込み");
    writeExtract(log, "今週の母馬の成績の抜き出し", kDamStatsFile, kDamExtractFile, SireStatsRecord::kLength, s,
                 leftOut);
    ListedFiles listed;
    readWeekList(ui, s, log, jv::kHorseListFile, "今週の競走馬の一覧の読み込み", &listed);
    writeExtract(log, "今週の競走馬の成績の抜き出し", kHorseStatsFile, kHorseExtractFile, HorseStatsRecord::kLength, s,
                 leftOut);
    ui.setProgress(ctl::ExpandedProgressBar3, 0, 100);

    // The build and the compute pass, one horse at a time; the statistics
    // index is cleared first (the pass reads this press's extract).
    s.Stats.clear();
    RunExpandedSteps(ui, s, ExpandedSteps::BuildAndCompute, log, listed, leftOut.said());
    ui.loopEnded();  // the bars at their last values before the end message
    s.Stats.clear();
    press.sayEnded(ui, QString::fromUtf8("計算終了"));
    s.PressRunning = false;
    return true;
}

}  // namespace rw::model
