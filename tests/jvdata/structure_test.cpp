/*
 * Tests the structure press ② over a week's race (RA), entry (SE) and horse master (UM) record
 * files. Each test builds fixed-width records with RecordBuilder, writes them into a temporary
 * application folder, and runs RunStructureProcessing or FillHorseRunFiles with a recording UI, a
 * skip log and a shell that starts nothing, then reads the outputs back. The Literal struct
 * repeats the same phases record by record, so random weeks can be compared byte for byte against
 * the press. The other tests each pin one rule: which duplicate survives, which kinds are dropped,
 * how each horse's run file is filled, and what is said when writes fail or the press is
 * re-entered. Shell handlers, write guards, file size limits and signal handlers are swapped in
 * around a run and must be put back after it.
 */
#include "jvdata/structure.h"

#include "common/kestrav_path.h"
#include "common/presses.h"
#include "common/shell.h"
#include "common/skip.h"
#include "common/task_names.h"
#include "common/file_ops.h"
#include "common/fixed_text.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "support/recording_ui.h"
#include "common/text_file.h"
#include "support/literal_quicksort.h"
#include "jvdata/records.h"
#include "support/file_size_limit.h"
#include "support/record_builder.h"
#include "support/test_support.h"
#include "support/user_words.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <csignal>
#ifdef __linux__
#include <sys/resource.h>
#endif
#include <random>

using namespace rw;
using namespace rw::jv;
using rwtest::AppFolder;

namespace {

// Status box key whose text the tests read for the start, end and refusal messages of ②.
const QString kText4 = QStringLiteral("KESF1THISWEEKNZ.Text4");

// ---- Record images -------------------------------------------------------

using rwtest::RecordBuilder;

// A record of blanks but for its kind and line end.
QByteArray blank(Kind k) { return RecordBuilder(k, ' ', ' '); }

// Race identity used by the RA and SE builders. Two Races that differ only in course share the run
// key that Literal::runKey builds, but not the sort key.
struct Race {
    QByteArray date = "20240629";
    QByteArray course = "05";
    QByteArray race = "11";
    // Sixteen bytes: 8 of date, 2 of course, the constant 0308 and 2 of race number, e.g.
    // 20240629, 05, 11 give "2024062905030811".
    QByteArray key16() const { return date + course + "0308" + race; }
};

// An RA record of the given kind with its make date and race key set. The tag goes into the race
// name so that tagOf can tell records apart after sorting.
QByteArray RA(const Race& x, char kind, QByteArray make, QByteArray tag) {
    return RecordBuilder(Kind::RA, kind, ' ').set(head::MakeDate, make).raceKey(x.key16()).set(ra::RaceName, tag);
}

// An SE record. reg chooses the horse's run file, horseNo and reg are also part of the SE sort
// key, and the tag goes into the horse name.
QByteArray SE(const Race& x, char kind, QByteArray horseNo, QByteArray reg, QByteArray make, QByteArray tag) {
    return RecordBuilder(Kind::SE, kind, ' ')
        .set(head::MakeDate, make)
        .raceKey(x.key16())
        .set(se::HorseNumber, horseNo)
        .set(se::RegistrationNumber, reg)
        .set(se::HorseName, tag);
}

// A UM record with a fixed make date. reg feeds the horse list and dam feeds the dam list. The UM
// phases filter on no kind, so the kind only varies the bytes.
QByteArray UM(QByteArray reg, QByteArray dam, QByteArray tag, char kind = '1') {
    return RecordBuilder(Kind::UM, kind, ' ')
        .set(head::MakeDate, "20240627")
        .set(um::RegistrationNumber, reg)
        .set(um::DamNumber, dam)
        .set(um::HorseName, tag);
}

// Records laid end to end with no separator, as they lie in a record file.
QByteArray join(const QList<QByteArray>& recs) { return recs.join(); }

QList<QByteArray> split(const QByteArray& bytes, Kind k) {
    // As a record file counts: whole records only.
    QList<QByteArray> out;
    const int len = imageLength(k);
    // A trailing partial record is dropped, e.g. 1200 bytes of SE records at 555 each give two
    // records with 90 bytes left over.
    for (qsizetype i = 0; i + len <= bytes.size(); i += len) out.append(bytes.mid(i, len));
    return out;
}

// Field positions are 1-based (Literal::mid subtracts one). The blank padding on the right is
// trimmed so tags compare as written.
QByteArray tagOf(const QByteArray& rec, Kind k) {
    const Field f = k == Kind::RA ? ra::RaceName : k == Kind::SE ? se::HorseName : um::HorseName;
    return trimmedRight(member(rec, f.pos, f.width));
}

// Tags of every whole record in file order. The tests compare these lists to see which records
// survived and in what order.
QList<QByteArray> tags(const QByteArray& bytes, Kind k) {
    QList<QByteArray> out;
    for (const auto& r : split(bytes, k)) out.append(tagOf(r, k));
    return out;
}

// A week's three input files. writeTo writes each list, joined, under its fixed week file name,
// and an empty list writes zero bytes.
struct Week {
    QList<QByteArray> ra, se, um;
    void writeTo(const QString& folder) const {
        rwtest::writeFile(joinPath(folder, kRaWeekFile), join(ra));
        rwtest::writeFile(joinPath(folder, kSeWeekFile), join(se));
        rwtest::writeFile(joinPath(folder, kUmWeekFile), join(um));
    }
};

// Runs ② in the folder's application folder with a shell that starts
// nothing; the package is present unless told otherwise.
struct Run {
    // UI double that records texts, colours, messages and event turns for the checks.
    RecordingUi ui;
    // Skip log under the task name "structure"; a clean run is expected to leave it empty.
    SkipLog log{"structure"};
    // Paths the stubbed shell was asked to start, in call order.
    QStringList started;
    // What RunStructureProcessing returned; a refused nested press gives false.
    bool ran = false;
};

std::unique_ptr<Run> runStructure(const AppFolder& app, bool withPackage = true) {
    if (withPackage) app.write(QStringLiteral("OPTION1N\\KYOSOBA.dat"), "x");
    auto run = std::make_unique<Run>();
    // The stub records each path and reports success, and the second handler is left empty. The
    // old handlers are restored right after the press, so later tests get the shell they had.
    ShellHandlers old = SetShellHandlers({[&](const QString& p) {
                                              run->started << p;
                                              return true;
                                          },
                                          {}});
    run->ran = RunStructureProcessing(run->ui, run->log);
    SetShellHandlers(old);
    return run;
}

// Bytes of one horse's run file, UMAGOTOTHISWEEKN\<registration number>.dat.
QByteArray runFile(const AppFolder& app, const char* reg) {
    return app.read(QStringLiteral("UMAGOTOTHISWEEKN\\") + QLatin1String(reg) + QStringLiteral(".dat"));
}

// Ten-digit registration numbers, the only kind that names a run file.
const char* H1 = "2019100001";
const char* H2 = "2019100002";
const char* H3 = "2019100003";

// ---- The literal phases, record by record ------------------------------------

struct Literal {
    // Folder of the reference copy. It ends in a slash, and f joins file names onto it.
    QString dir;
    QString f(QStringView name) const { return joinPath(dir, name); }

    // Sorts keys[1..n] together with comp[1..n], where comp holds each key's original record
    // number. Slot 0 stays an empty key, so the first sorted key always differs from its
    // predecessor. With n of 0 nothing is sorted.
    static void sortAsc(std::vector<QByteArray>& keys, std::vector<qint64>& comp, long n) {
        if (n >= 1) rwtest::literalQuickSort<true>(keys, comp, 1, n);
    }

    // Writes at most one record per distinct sorted key. A new key calls onNew, and if written
    // accepts the record, k advances and the record goes to slot k. A later accepted record under
    // the same key overwrites slot k, so the last accepted record in sorted order wins. Example:
    // keys K, K, L, all accepted, leave the second K in slot 1 and L in slot 2. Records are read
    // from src at their original numbers comp[p].
    template <class Written, class OnNew>
    static void onePerKey(RecordFile& src, const std::vector<QByteArray>& keys, const std::vector<qint64>& comp, long n,
                          std::vector<RecordFile*> outs, Written written, OnNew onNew) {
        qint64 k = 0;
        for (long p = 1; p <= n; ++p) {
            const QByteArray rec = src.read(comp[size_t(p)]);
            if (keys[size_t(p)] != keys[size_t(p) - 1]) {
                onNew(keys[size_t(p)]);
                if (written(rec)) {
                    ++k;
                    for (auto* o : outs) o->write(k, rec);
                }
            } else if (written(rec)) {
                for (auto* o : outs) o->write(k, rec);
            }
        }
    }

    // Field positions are 1-based, hence pos - 1.
    static QByteArray mid(const QByteArray& r, const Field& f) { return r.mid(f.pos - 1, f.width); }
    // Filter for the sorted RA and SE outputs: a record whose byte at index 2 is '1' or '9' is
    // dropped, as KindsTwoAndSevenAreBothKeptAndOneAndNineNever expects.
    static bool notOneOrNine(const QByteArray& r) { return r[2] != '1' && r[2] != '9'; }

    // One sort phase. It keys every record of in and sorts the keys. It then deletes both outputs
    // and writes the deduplicated, kind-filtered records to out and to its copy outd in the same
    // pass, so the two files come out identical. len is the fixed record length, 1272 for RA and
    // 555 for SE.
    void sortPhase(const char16_t* in, const char16_t* out, const char16_t* outd, int len,
                   QByteArray (*key)(const QByteArray&)) const {
        RecordFile src(f(in), len);
        const long n = long(src.count());
        std::vector<QByteArray> keys(size_t(n) + 1);
        std::vector<qint64> comp(size_t(n) + 1, 0);
        for (long i = 1; i <= n; ++i) keys[size_t(i)] = key(src.read(i)), comp[size_t(i)] = i;
        sortAsc(keys, comp, n);
        QFile::remove(f(out));
        QFile::remove(f(outd));
        RecordFile a(f(out), len), b(f(outd), len);
        onePerKey(src, keys, comp, n, {&a, &b}, notOneOrNine, [](const QByteArray&) {});
    }

    // The phases in the press's order: sort RA, filter the SE week file in place, sort SE, then
    // deduplicate UM and write the horse and dam lists.
    void sortingPhases() const {
        // RA key: year, month-day, data kind, course and race number. The make date is not in it,
        // so repeated deliveries of one race and kind collapse to one record.
        sortPhase(u"RATHISWEEKN.dat", u"RATHISWEEKNNEW.dat", u"RATHISWEEKNNEWd.dat", 1272, [](const QByteArray& r) {
            return mid(r, head::Year) + mid(r, head::MonthDay) + mid(r, head::DataKind) + mid(r, head::Racecourse) +
                   mid(r, head::RaceNumber);
        });
        {
            // Drops kind '1' entries from the week file itself; kind '9' stays here and is dropped
            // only from the sorted outputs. The kept records go out to TEMPORARY and back, so they
            // keep their order and TEMPORARY is gone afterwards.
            RecordFile se(f(u"SETHISWEEKN.dat"), 555), tmp(f(u"TEMPORARY"), 555);
            qint64 k = 0;
            for (qint64 i = 1; i <= se.count(); ++i) {
                const QByteArray r = se.read(i);
                if (r[2] != '1') tmp.write(++k, r);
            }
            // The source is closed before it is removed. The new file under the same name then
            // receives the k kept records.
            se.close();
            QFile::remove(f(u"SETHISWEEKN.dat"));
            RecordFile back(f(u"SETHISWEEKN.dat"), 555);
            for (qint64 i = 1; i <= k; ++i) back.write(i, tmp.read(i));
            tmp.close();
            QFile::remove(f(u"TEMPORARY"));
        }
        // The SE key adds horse number and registration number to the race fields. Different
        // horses of one race stay apart, while repeated deliveries of one horse, race and kind
        // collapse.
        sortPhase(u"SETHISWEEKN.dat", u"SETHISWEEKNNEW.dat", u"SETHISWEEKNNEWd.dat", 555, [](const QByteArray& r) {
            return mid(r, head::Year) + mid(r, head::MonthDay) + mid(r, head::DataKind) + mid(r, head::Racecourse) +
                   mid(r, head::RaceNumber) + mid(r, se::HorseNumber) + mid(r, se::RegistrationNumber);
        });
        // UM phase. Records are read in file order and sorted twice, by registration number and by
        // dam number, each sort with its own array of original numbers.
        RecordFile um(f(u"UMTHISWEEKN.dat"), 1609);
        const long n = long(um.count());
        std::vector<QByteArray> horse(size_t(n) + 1), dam(size_t(n) + 1);
        std::vector<qint64> hc(size_t(n) + 1, 0), dc(size_t(n) + 1, 0);
        for (long i = 1; i <= n; ++i) {
            const QByteArray r = um.read(i);
            horse[size_t(i)] = mid(r, um::RegistrationNumber);
            dam[size_t(i)] = mid(r, um::DamNumber);
            hc[size_t(i)] = dc[size_t(i)] = i;
        }
        sortAsc(horse, hc, n);
        emptyTextFile(f(u"KETTONUMTHISWEEKN.dat"));
        QFile::remove(f(u"UMTHISWEEKNNEW.dat"));
        RecordFile umNew(f(u"UMTHISWEEKNNEW.dat"), 1609);
        // Every UM record is accepted, so UMTHISWEEKNNEW.dat keeps one record per horse. Each new
        // registration number appends one quoted CSV line to KETTONUMTHISWEEKN.dat, e.g. records
        // H2, H1, H2 give the lines H1 and H2.
        onePerKey(
            um, horse, hc, n, {&umNew}, [](const QByteArray&) { return true; },
            [&](const QByteArray& key) { appendValues(f(u"KETTONUMTHISWEEKN.dat"), {CsvValue::text(key)}); });
        // Only the distinct sorted dam numbers matter here, and no UM record is read back. The
        // list gets one line per distinct dam, 0000000000 included when a record carries it.
        sortAsc(dam, dc, n);
        emptyTextFile(f(u"HAHAHANNUMTHISWEEKN.dat"));
        for (long p = 1; p <= n; ++p)
            if (dam[size_t(p)] != dam[size_t(p) - 1])
                appendValues(f(u"HAHAHANNUMTHISWEEKN.dat"), {CsvValue::text(dam[size_t(p)])});
    }

    // Run identity inside a horse's file: the 8-byte make date first, then year, month-day, race
    // number, horse number and registration number. Course and data kind are left out, so one race
    // delivered as kind '2' and as kind '7', or under another course, is the same run.
    static QByteArray runKey(const QByteArray& r) {
        return mid(r, head::MakeDate) + mid(r, head::Year) + mid(r, head::MonthDay) + mid(r, head::RaceNumber) +
               mid(r, se::HorseNumber) + mid(r, se::RegistrationNumber);
    }

    // Places each sorted entry into its horse's run file. Each listed horse's file is first
    // recreated empty, while files of horses not on the list are left untouched. firstMatch
    // chooses whether the first or the last matching record is replaced.
    void runFilePhase(bool firstMatch) const {
        QDir().mkpath(f(u"UMAGOTOTHISWEEKN"));
        const QList<QByteArray> list = readValues(f(u"KETTONUMTHISWEEKN.dat"));
        auto path = [&](const QByteArray& reg) {
            return f(QStringLiteral("UMAGOTOTHISWEEKN\\") + QString::fromLatin1(reg) + QStringLiteral(".dat"));
        };
        for (const auto& reg : list) {
            QFile::remove(path(reg));
            RecordFile(path(reg), 555).close();
        }
        RecordFile entries(f(u"SETHISWEEKNNEW.dat"), 555);
        for (qint64 i = 1; i <= entries.count(); ++i) {
            const QByteArray rec = entries.read(i);
            const QByteArray key = runKey(rec);
            // An entry whose registration number is not on the list reaches no run file.
            for (const auto& reg : list) {
                if (reg != mid(rec, se::RegistrationNumber)) continue;
                RecordFile run(path(reg), 555);
                const qint64 r = run.count();
                // An empty run file simply takes the entry as record 1.
                if (r == 0) {
                    run.write(1, rec);
                    continue;
                }
                // The table holds at least 200 slots plus the unused slot 0, and it grows with r,
                // so a run file can pass 200 records (RunFilesGrowBeyondTwoHundredRecords).
                std::vector<QByteArray> table(size_t(std::max<qint64>(r, 200)) + 1);
                for (qint64 q = 1; q <= r; ++q) table[size_t(q)] = runKey(run.read(q));
                qint64 found = 0;
                // A stored record matches when everything after its make date equals the new key
                // and its make date is not later than the new one. Example: stored 20240627 and
                // new 20240630 match, so the record is replaced. Stored 20240630 and new 20240627
                // do not match, so the older delivery is appended.
                for (qint64 q = 1; q <= r; ++q) {
                    if (table[size_t(q)].mid(8) == key.mid(8) &&
                        valLenient(table[size_t(q)].left(8)) <= valLenient(key.left(8))) {
                        found = q;
                        if (firstMatch) break;
                    }
                }
                // found stays 0 when nothing matched, which appends the entry at r + 1.
                run.write(found ? found : r + 1, rec);
            }
        }
    }
};

using rwtest::filesUnder;

// ---- A small random week with every awkward case ---------------------------

Week randomWeek(unsigned seed) {
    // The week is fixed by the seed, so a failing seed replays exactly.
    std::mt19937 rng(seed);
    auto pick = [&](const std::vector<QByteArray>& v) { return v[rng() % v.size()]; };
    // Small pools make keys collide often.
    const std::vector<QByteArray> dates = {"20240525", "20240601", "20240629", "20240630"};
    const std::vector<QByteArray> courses = {"05", "06"};
    const std::vector<QByteArray> raceNos = {"01", "02", "11"};
    // 20240628 is listed twice and so is drawn more often.
    const std::vector<QByteArray> makes = {"20240520", "20240627", "20240628", "20240628", "20240701"};
    // Kinds '2' and '7' are each listed twice, against '1' and '9' once.
    const char kinds[] = {'1', '2', '7', '9', '2', '7'};
    std::vector<QByteArray> regs;
    // Registration numbers 2019100000, 2019100007, and so on up to 2019100077.
    for (int i = 0; i < 12; ++i) regs.push_back(QByteArray::number(2019100000 + i * 7));
    // Dam 0000000000 is among the choices, so the dam list treats it like any other value.
    const std::vector<QByteArray> dams = {"1990000001", "1990000002", "1990000003", "0000000000"};

    Week w;
    int serial = 0;
    auto tag = [&] { return "T" + QByteArray::number(++serial); };
    // Between 4 and 11 races, each with 1 to 3 RA deliveries and 1 to 5 horses, each horse
    // delivered 1 to 4 times.
    const int races = 4 + int(rng() % 8);
    for (int i = 0; i < races; ++i) {
        const Race x{pick(dates), pick(courses), pick(raceNos)};
        for (int d = 0, nd = 1 + int(rng() % 3); d < nd; ++d) w.ra.append(RA(x, kinds[rng() % 6], pick(makes), tag()));
        for (int h = 0, nh = 1 + int(rng() % 5); h < nh; ++h) {
            const QByteArray reg = pick(regs);
            // Horse numbers 01 to 03. A registration number drawn twice in one race may come with
            // another number.
            const QByteArray horseNo = QByteArray::number(1 + int(rng() % 3)).rightJustified(2, '0');
            for (int d = 0, nd = 1 + int(rng() % 4); d < nd; ++d) {
                Race y = x;
                if (rng() % 4 == 0) y.course = pick(courses);  // same run identity, other sort key
                w.se.append(SE(y, kinds[rng() % 6], horseNo, reg, pick(makes), tag()));
            }
        }
    }
    // Horse master: most horses, some twice, some without entries.
    for (int i = 0; i < 10; ++i) {
        // Only the first ten registration numbers feed the master, so the last two can run without
        // a UM record. The tenth UM record, 2018999999, has no entries. The nine picks may repeat
        // a horse.
        const QByteArray reg = i < 9 ? regs[size_t(rng() % 10)] : QByteArray("2018999999");
        w.um.append(UM(reg, pick(dams), tag(), kinds[rng() % 6]));
    }
    // Shuffling the input order exercises which duplicate the sort leaves last.
    std::shuffle(w.ra.begin(), w.ra.end(), rng);
    std::shuffle(w.se.begin(), w.se.end(), rng);
    return w;
}

}  // namespace

// ---- Byte for byte against the literal phases -------------------------------

TEST(Structure, EveryOutputEqualsTheLiteralStepsByteForByte) {
    // Twelve seeds, each named by SCOPED_TRACE when a check fails.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
        SCOPED_TRACE(seed);
        const Week w = randomWeek(seed);
        AppFolder app;
        QTemporaryDir refDir;
        const Literal ref{refDir.path() + QStringLiteral("/")};
        // The package marker sits in both folders, so both take the normal path.
        app.write(QStringLiteral("OPTION1N\\KYOSOBA.dat"), "x");
        QDir().mkpath(ref.f(u"OPTION1N"));
        rwtest::writeFile(ref.f(u"OPTION1N\\KYOSOBA.dat"), "x");
        w.writeTo(app.path());
        w.writeTo(ref.dir);
        // A stale run file of a listed horse, and one of a horse not listed.
        for (const QString& d : {app.path(), ref.dir}) {
            // 2019100007 is one of the random registration numbers and 1111111111 is none. Both
            // folders get the same files, so the comparison also covers what becomes of them.
            QDir().mkpath(joinPath(d, u"UMAGOTOTHISWEEKN"));
            rwtest::writeFile(joinPath(d, u"UMAGOTOTHISWEEKN\\2019100007.dat"), blank(Kind::SE));
            rwtest::writeFile(joinPath(d, u"UMAGOTOTHISWEEKN\\1111111111.dat"), blank(Kind::SE));
        }

        auto run = runStructure(app);
        ref.sortingPhases();
        // The reference uses the last match (firstMatch false) when it places entries.
        ref.runFilePhase(false);
        ASSERT_TRUE(run->ran);
        EXPECT_TRUE(run->log.empty());
        // Each file under either folder must exist on both sides with the same bytes, so an extra
        // or a missing output fails too.
        const auto mine = filesUnder(app.path()), theirs = filesUnder(ref.dir);
        ASSERT_EQ(mine.size(), theirs.size());
        for (const auto& [name, bytes] : theirs) {
            ASSERT_TRUE(mine.count(name)) << name.toStdString();
            EXPECT_EQ(mine.at(name), bytes) << name.toStdString();
        }
        // The week holds placements of every kind.
        EXPECT_GT(split(app.read(QStringLiteral("SETHISWEEKNNEW.dat")), Kind::SE).size(), 3);

        // Cancellation's placement: the first match is replaced.
        RecordingUi ui;
        SkipLog log("cancel");
        // FillHorseRunFiles with RunMatch::First runs again over the same sorted entries and list.
        // The reference repeats only its run file phase, with firstMatch true.
        FillHorseRunFiles(ui, log, RunMatch::First);
        ref.runFilePhase(true);
        EXPECT_EQ(filesUnder(app.path()), filesUnder(ref.dir));
    }
}

// ---- What the phases must show ---------------------------------------------

TEST(Structure, DuplicateKeysKeepTheRecordTheSortLeavesLast) {
    AppFolder app;
    const Race r1{"20240629", "05", "11"}, r2{"20240629", "05", "12"};
    Week w;
    // Two and three equal keys: QuickSortAsc leaves the first delivered last.
    w.ra = {RA(r1, '2', "20240627", "A1"), RA(r2, '2', "20240627", "B1"), RA(r1, '2', "20240628", "A2")};
    w.se = {SE(r1, '2', "01", H1, "20240627", "S1"), SE(r1, '2', "01", H1, "20240628", "S2"),
            SE(r1, '2', "01", H1, "20240628", "S3")};
    w.um = {UM(H1, "1990000001", "U1"), UM(H1, "1990000001", "U2")};
    w.writeTo(app.path());
    runStructure(app);
    // A1 and A2 share race r1 and kind '2', so only A1 stays; B1 is another race. The three SE
    // records and the two UM records likewise collapse to the first one delivered.
    EXPECT_EQ(tags(app.read(QStringLiteral("RATHISWEEKNNEW.dat")), Kind::RA), (QList<QByteArray>{"A1", "B1"}));
    EXPECT_EQ(tags(app.read(QStringLiteral("SETHISWEEKNNEW.dat")), Kind::SE), (QList<QByteArray>{"S1"}));
    EXPECT_EQ(tags(app.read(QStringLiteral("UMTHISWEEKNNEW.dat")), Kind::UM), (QList<QByteArray>{"U1"}));
}

// Kinds '1' and '9' leave both sorted outputs and their copies. Kinds '2' and '7' of race a both
// stay because data kind is in the sort key, and they come out as A2 before A7. Race b's only
// records are of kind '9'.
TEST(Structure, KindsTwoAndSevenAreBothKeptAndOneAndNineNever) {
    AppFolder app;
    const Race a{"20240629", "05", "11"}, b{"20240629", "05", "01"}, c{"20240629", "06", "01"};
    Week w;
    w.ra = {RA(a, '7', "20240630", "A7"), RA(b, '9', "20240628", "B9"), RA(a, '2', "20240628", "A2"),
            RA(c, '1', "20240626", "C1")};
    w.se = {SE(a, '7', "01", H1, "20240630", "A7"), SE(b, '9', "02", H1, "20240628", "B9"),
            SE(a, '2', "01", H1, "20240628", "A2"), SE(c, '1', "03", H2, "20240626", "C1")};
    w.writeTo(app.path());
    runStructure(app);
    for (const char* f : {"RATHISWEEKNNEW.dat", "RATHISWEEKNNEWd.dat"})
        EXPECT_EQ(tags(app.read(QLatin1String(f)), Kind::RA), (QList<QByteArray>{"A2", "A7"})) << f;
    for (const char* f : {"SETHISWEEKNNEW.dat", "SETHISWEEKNNEWd.dat"})
        EXPECT_EQ(tags(app.read(QLatin1String(f)), Kind::SE), (QList<QByteArray>{"A2", "A7"})) << f;
    EXPECT_EQ(app.read(QStringLiteral("RATHISWEEKNNEW.dat")), app.read(QStringLiteral("RATHISWEEKNNEWd.dat")));
    EXPECT_EQ(app.read(QStringLiteral("SETHISWEEKNNEW.dat")), app.read(QStringLiteral("SETHISWEEKNNEWd.dat")));
}

// The week file's own filter removes kind '1' only: E3 of kind '9' stays, and the survivors keep
// their input order. A leftover TEMPORARY of nine blank records must not leak into the result.
TEST(Structure, TheWeekFileLosesKindOneAndKeepsItsOrder) {
    AppFolder app;
    const Race a{"20240629", "05", "11"};
    Week w;
    w.se = {SE(a, '7', "01", H1, "20240630", "E1"), SE(a, '1', "02", H2, "20240626", "E2"),
            SE(a, '9', "03", H3, "20240628", "E3"), SE(a, '1', "04", H3, "20240626", "E4"),
            SE(a, '2', "05", H2, "20240628", "E5")};
    w.writeTo(app.path());
    app.write(QStringLiteral("TEMPORARY"), blank(Kind::SE).repeated(9));  // left over from an earlier run
    runStructure(app);
    EXPECT_EQ(app.read(QStringLiteral("SETHISWEEKN.dat")), join({w.se[0], w.se[2], w.se[4]}));
    EXPECT_FALSE(app.exists(QStringLiteral("TEMPORARY")));
}

// Needs RLIMIT_FSIZE, so it runs only on Linux.
TEST(Structure, AFailedFilterLeavesTheWeekFileIntact) {
#ifndef __linux__
    GTEST_SKIP() << "needs a file size limit";
#else
    AppFolder app;
    const Race a{"20240629", "05", "11"};
    Week w;
    w.se = {SE(a, '1', "01", H1, "20240626", "E1"), SE(a, '2', "02", H2, "20240628", "E2"),
            SE(a, '7', "03", H3, "20240630", "E3")};
    w.um = {UM(H2, "1990000001", "U2")};
    w.writeTo(app.path());
    // The disk fills up while the filtered records are written: past one
    // record every write fails.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the test
    // process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 600 bytes: one SE record of 555 fits and a second does not, so writing the filtered week
    // file back fails midway.
    small.rlim_cur = 600;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto run = runStructure(app);
    // Limit and signal are restored before the checks below.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    // The week file still holds all three records, the kind '1' record included.
    EXPECT_EQ(app.read(QStringLiteral("SETHISWEEKN.dat")), join(w.se));
    EXPECT_FALSE(app.exists(QStringLiteral("TEMPORARY")));
    bool filterSkipped = false;
    // rfind at position 0 tests that a skip line starts with the filter step's name.
    for (const auto& s : run->log.skipped()) filterSkipped |= s.rfind("発表済みの出走の抜き出し", 0) == 0;
    EXPECT_TRUE(filterSkipped);

    // With room again, the next run filters as usual.
    runStructure(app);
    // E1 of kind '1' is now removed, and E2 and E3 stay in order.
    EXPECT_EQ(app.read(QStringLiteral("SETHISWEEKN.dat")), join({w.se[1], w.se[2]}));
    EXPECT_FALSE(app.exists(QStringLiteral("TEMPORARY")));
#endif
}

// The disk fills during a second press on the same week: every file the
// press rewrites whole holds its old bytes or its new ones (here the same),
// never a part, and the failures are reported, not hidden.
TEST(Structure, ADiskThatFillsLeavesEveryFileWholeAndSaysSo) {
    AppFolder app;
    // Random week of seed 3, pressed once. The snapshot taken next is the state expected after a
    // second press under a 100-byte limit.
    randomWeek(3).writeTo(app.path());
    runStructure(app);
    const auto before = filesUnder(app.path());
    // Each list line is 14 bytes: quote, ten digits, quote, CR LF. More than 100 bytes means at
    // least eight horses, so the limit is sure to cut the list.
    ASSERT_GT(app.read(QStringLiteral("KETTONUMTHISWEEKN.dat")).size(), 100);
    decltype(runStructure(app)) run;
    {
        rwtest::FileSizeLimit full(100);
        run = runStructure(app);
    }
    // Equal to the snapshot byte for byte: every file the press rewrites holds its complete
    // earlier bytes.
    EXPECT_EQ(filesUnder(app.path()), before);
    bool listSkipped = false;
    // The list's failure appears in the skip log by its file name.
    for (const auto& s : run->log.skipped()) listSkipped |= s.find("KETTONUMTHISWEEKN.dat") != std::string::npos;
    EXPECT_TRUE(listSkipped);
    // The end text stays the system's own.
    EXPECT_TRUE(run->ui.texts.value(kText4).startsWith(QString::fromUtf8("構造体処理終了")));
}

// One race, two horses, one entry each.
Week twoHorsesOneEntryEach() {
    const Race a{"20240629", "05", "11"};
    Week w;
    // Both entries are of kind '2' and pass every filter, so the sorted entries take 1110 bytes.
    w.se = {SE(a, '2', "01", H1, "20240628", "E1"), SE(a, '2', "02", H2, "20240628", "E2")};
    w.um = {UM(H1, "1990000001", "U1"), UM(H2, "1990000002", "U2")};
    return w;
}

// `check` in a folder holding the week, on its first ② and on a later one
// (`earlier`: a ② ran before).
void onTheFirstAndALaterPress(const Week& w, const std::function<void(const AppFolder&, bool earlier)>& check) {
    // Each pass gets a fresh folder. The later pass first presses once without a limit, so the run
    // files and sorted entries of an earlier ② exist.
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "a later press" : "the week's first press");
        AppFolder app;
        w.writeTo(app.path());
        if (earlier) runStructure(app);
        check(app, earlier);
    }
}

// Run files that cannot take this press's entries, as they could not be
// sorted, are said file by file on one line with why and what to do:
// written empty on the week's first ②, from the earlier ②'s sorted entries
// on a later one.
TEST(Structure, RunFilesWrittenWithoutThisPresssEntriesAreSaid) {
    const Week w = twoHorsesOneEntryEach();
    onTheFirstAndALaterPress(w, [&](const AppFolder& app, bool earlier) {
        decltype(runStructure(app)) run;
        {
            rwtest::FileSizeLimit full(600);  // a run file of one entry fits, the sorted entries do not
            run = runStructure(app);
        }
        // The consequence differs by pass: run files written empty on the first press, or from the
        // earlier sorted entries on a later one.
        const std::string said = earlier ? "出走のレコードを整理できなかったため前回の整理の内容で書いた走行ファイル: "
                                         : "出走のレコードを整理できなかったため空で書いた走行ファイル: ";
        const std::vector<SkipLog::Cause> causes = run->log.causes();
        // Finds the cause with that consequence. If none is found, the first skipped line is
        // printed.
        const auto c =
            std::find_if(causes.begin(), causes.end(), [&](const SkipLog::Cause& x) { return x.consequence == said; });
        ASSERT_NE(c, causes.end()) << run->log.skipped().front();
        EXPECT_EQ(c->cause, "書き込めません（ファイルの大きさの上限を超えます）");
        EXPECT_EQ(c->remedy.rfind("その原因を取り除いてから、", 0), 0u) << c->remedy;
        // Both horses' run files are named in the one cause, with forward slashes.
        EXPECT_EQ(c->items, (std::vector<std::string>{"UMAGOTOTHISWEEKN/" + std::string(H1) + ".dat",
                                                      "UMAGOTOTHISWEEKN/" + std::string(H2) + ".dat"}));
        // On the first press H1's file is empty; on the later one it still holds E1 from the
        // earlier press.
        EXPECT_EQ(runFile(app, H1), earlier ? w.se[0] : QByteArray());
    });
}

// The sorted entries written to SETHISWEEKNNEW.dat are what the run files
// take, even when their copy SETHISWEEKNNEWd.dat cannot be written: the run
// files hold this press's entries and are not said as written without
// them; the copy's failure is said on its own.
TEST(Structure, RunFilesTakeTheSortedEntriesOnceTheNewFileIsWritten) {
    const Week w = twoHorsesOneEntryEach();
    onTheFirstAndALaterPress(w, [&](const AppFolder& app, bool) {
        // A folder with a file in it stands where the copy goes.
        const QString copy = app.file(QStringLiteral("SETHISWEEKNNEWd.dat"));
        QFile::remove(copy);
        // A non-empty folder at the copy's path keeps the copy from being written, while
        // SETHISWEEKNNEW.dat can be.
        ASSERT_TRUE(QDir().mkpath(copy));
        rwtest::writeFile(copy + QStringLiteral("/x"), "x");
        const auto run = runStructure(app);
        // The sorted file holds E1 then E2, by horse number, and each run file takes its horse's
        // one entry.
        EXPECT_EQ(app.read(QStringLiteral("SETHISWEEKNNEW.dat")), w.se[0] + w.se[1]);
        EXPECT_EQ(runFile(app, H1), w.se[0]);
        EXPECT_EQ(runFile(app, H2), w.se[1]);
        const std::vector<SkipLog::Cause> causes = run->log.causes();
        // Only the copy's failure is reported, with no consequence text and with the step named as
        // its single item.
        ASSERT_EQ(causes.size(), 1u) << (causes.empty() ? std::string() : causes[1].text);
        EXPECT_TRUE(causes[0].consequence.empty()) << causes[0].text;
        EXPECT_EQ(causes[0].items, std::vector<std::string>{"出走のレコードの整理（SETHISWEEKNNEWd.dat）"});
        EXPECT_EQ(run->log.skipped().size(), 1u);
    });
}

// A failure that says nothing of itself (no standard exception) met while
// the entries are sorted is said with the run files written without them,
// as the log says such a failure; it never escapes the press.
TEST(Structure, AFailureThatSaysNothingOfItselfIsSaidWithTheRunFiles) {
    // Write guard whose refusal check throws an int for SETHISWEEKNNEW.dat and lets every other
    // path through; the other hooks do nothing.
    struct Throwing : WriteGuard {
        int refusal(const QString& path) override {
            if (path.endsWith(QStringLiteral("SETHISWEEKNNEW.dat"))) throw 42;
            return 0;
        }
        void beforeReplace(const QString&) override {}
        void replaced(const QString&) override {}
        void failed(const QString&) override {}
    } throwing;
    const Race a{"20240629", "05", "11"};
    Week w;
    w.se = {SE(a, '2', "01", H1, "20240628", "E1")};
    w.um = {UM(H1, "1990000001", "U1")};
    AppFolder app;
    w.writeTo(app.path());
    // The guard is installed for one press and the previous guard is put back afterwards.
    WriteGuard* const old = SetWriteGuard(&throwing);
    decltype(runStructure(app)) run;
    // The int must be caught inside the press; run is set only if runStructure returns.
    EXPECT_NO_THROW(run = runStructure(app));
    SetWriteGuard(old);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->ui.text(kText4).left(7), QString::fromUtf8("構造体処理終了"));
    const std::vector<SkipLog::Cause> causes = run->log.causes();
    const auto c = std::find_if(causes.begin(), causes.end(), [](const SkipLog::Cause& x) {
        return x.consequence == "出走のレコードを整理できなかったため空で書いた走行ファイル: ";
    });
    ASSERT_NE(c, causes.end()) << run->log.skipped().front();
    // The thrown value carries no message, so the cause is kUnknownFailureCause.
    EXPECT_EQ(c->cause, kUnknownFailureCause);
    EXPECT_EQ(c->remedy.rfind("その原因を取り除いてから、", 0), 0u) << c->remedy;
    EXPECT_EQ(c->items, std::vector<std::string>{"UMAGOTOTHISWEEKN/" + std::string(H1) + ".dat"});
}

// Four UM records covering three horses and two dams. H2's two records give one line, and dam
// 1990000002, carried by H2 and H3, is listed once. Lines are quoted, end in CR LF and come in
// ascending order.
TEST(Structure, OneListLinePerHorseAndPerDam) {
    AppFolder app;
    Week w;
    w.um = {UM(H2, "1990000002", "a"), UM(H1, "1990000001", "b"), UM(H2, "1990000002", "c"), UM(H3, "1990000002", "d")};
    w.writeTo(app.path());
    runStructure(app);
    EXPECT_EQ(app.read(QStringLiteral("KETTONUMTHISWEEKN.dat")),
              QByteArray("\"2019100001\"\r\n\"2019100002\"\r\n\"2019100003\"\r\n"));
    EXPECT_EQ(app.read(QStringLiteral("HAHAHANNUMTHISWEEKN.dat")), QByteArray("\"1990000001\"\r\n\"1990000002\"\r\n"));
    EXPECT_EQ(split(app.read(QStringLiteral("UMTHISWEEKNNEW.dat")), Kind::UM).size(), 3);
}

// The past race P sorts first and opens the file, and K2 is appended after it. K7 replaces K2 when
// K2's make date is not later than its own; otherwise it is appended. Example: make2 20240630 and
// make7 20240627 give P, K2, K7.
TEST(Structure, RunFilesFollowTheMakeDateRules) {
    // Kind "2" sorts before kind "7" of the same race: the "7" delivery is
    // placed second.
    struct Case {
        const char* name;
        QByteArray make2, make7;
        QList<QByteArray> expected;
    };
    const Race a{"20240629", "05", "11"};
    for (const Case& c : {Case{"older then newer", "20240627", "20240630", {"K7"}},
                          Case{"newer then older", "20240630", "20240627", {"K2", "K7"}},
                          Case{"equal", "20240628", "20240628", {"K7"}}}) {
        SCOPED_TRACE(c.name);
        AppFolder app;
        Week w;
        const Race past{"20240601", "06", "03"};
        w.se = {SE(a, '7', "04", H1, c.make7, "K7"), SE(a, '2', "04", H1, c.make2, "K2"),
                SE(past, '7', "09", H1, "20240603", "P")};
        w.um = {UM(H1, "1990000001", "U")};
        w.writeTo(app.path());
        runStructure(app);
        EXPECT_EQ(tags(runFile(app, H1), Kind::SE), QList<QByteArray>{"P"} + c.expected);
    }
}

TEST(RunFiles, TheFirstOrTheLastMatchIsReplaced) {
    // Same run at two courses (the course is not part of the run): the file
    // holds the newer delivery, then the older one; a third delivery as new
    // as the first may replace either.
    AppFolder app;
    const Race a{"20240629", "05", "11"}, b{"20240629", "06", "11"};
    const QList<QByteArray> entries = {SE(a, '2', "04", H1, "20240630", "A"), SE(a, '7', "04", H1, "20240627", "B"),
                                       SE(b, '7', "04", H1, "20240630", "C")};
    // The sorted entries and the list are written directly, so only FillHorseRunFiles runs. A goes
    // in first, and B is older than A, so B is appended. C is not older than either, so it
    // replaces A under First and B under Last.
    app.write(QStringLiteral("SETHISWEEKNNEW.dat"), join(entries));
    app.write(QStringLiteral("KETTONUMTHISWEEKN.dat"), "\"2019100001\"\r\n");
    for (auto [match, expected] : {std::pair{RunMatch::Last, QList<QByteArray>{"A", "C"}},
                                   std::pair{RunMatch::First, QList<QByteArray>{"C", "B"}}}) {
        RecordingUi ui;
        SkipLog log("runs");
        FillHorseRunFiles(ui, log, match);
        EXPECT_EQ(tags(runFile(app, H1), Kind::SE), expected);
        // Three event turns, one per entry of SETHISWEEKNNEW.dat.
        EXPECT_EQ(ui.eventTurns, 3) << "events once per entry record";
    }
}

TEST(Structure, HorsesWithoutEntriesAndEntriesWithoutHorses) {
    AppFolder app;
    const Race a{"20240629", "05", "11"};
    Week w;
    w.se = {SE(a, '2', "01", H1, "20240628", "E1"), SE(a, '2', "02", H3, "20240628", "E3")};
    w.um = {UM(H1, "1990000001", "U1"), UM(H2, "1990000001", "U2")};  // H2 runs nowhere, H3 has no UM
    w.writeTo(app.path());
    // H2 is on the list, so its run file from before stays but is emptied. H3, with an entry but
    // no UM record, gets no run file.
    app.write(QStringLiteral("UMAGOTOTHISWEEKN\\2019100002.dat"), blank(Kind::SE));  // last week's
    runStructure(app);
    EXPECT_EQ(tags(runFile(app, H1), Kind::SE), (QList<QByteArray>{"E1"}));
    EXPECT_TRUE(app.exists(QStringLiteral("UMAGOTOTHISWEEKN\\2019100002.dat")));
    EXPECT_EQ(runFile(app, H2), QByteArray());
    EXPECT_FALSE(app.exists(QStringLiteral("UMAGOTOTHISWEEKN\\2019100003.dat")));
}

// Checks the exact status texts in order, the Label1 colour and the event count. E3 is of kind '1'
// and drops out, leaving two entries. The 3 in the end text counts UM records as read, before H1's
// two records collapse to one.
TEST(Structure, MessagesEventsAndTheUmCountBeforeDeduplication) {
    AppFolder app;
    const Race a{"20240629", "05", "11"};
    Week w;
    w.se = {SE(a, '2', "01", H1, "20240628", "E1"), SE(a, '2', "02", H2, "20240628", "E2"),
            SE(a, '1', "03", H2, "20240628", "E3")};
    w.um = {UM(H1, "1990000001", "U1"), UM(H1, "1990000001", "U1b"), UM(H2, "1990000001", "U2")};
    w.writeTo(app.path());
    auto run = runStructure(app);
    EXPECT_EQ(
        run->ui.textLog,
        (QStringList{
            QStringLiteral("KESF1THISWEEKNZ.Label1: ") + run->ui.texts.value(QStringLiteral("KESF1THISWEEKNZ.Label1")),
            QString::fromUtf8("KESF1THISWEEKNZ.Text4: 構造体処理を開始しました。しばらくお待ちください。。。。。。。"),
            QString::fromUtf8("KESF1THISWEEKNZ.Text4: 構造体処理終了  3"),
            QString::fromUtf8(
                "KOUZOUTAIZ.Text1: 中止処理を選択した場合、中止処理終了が出ますので暫くお待ち下さい。")}));
    EXPECT_TRUE(run->ui.texts.value(QStringLiteral("KESF1THISWEEKNZ.Label1"))
                    .startsWith(QString::fromUtf8("予想因子ウエイトは展開されています。作成日は ")));
    EXPECT_FALSE(
        run->ui.texts.value(QStringLiteral("KESF1THISWEEKNZ.Label1")).contains(QString::fromUtf8("サポートサイト")));
    EXPECT_EQ(run->ui.colors.value(QStringLiteral("KESF1THISWEEKNZ.Label1")), 0x80FF80u);
    EXPECT_EQ(run->ui.eventTurns, 1 + 2);  // after the start message, then once per entry
    EXPECT_TRUE(run->ui.messages.isEmpty());
    EXPECT_TRUE(run->started.isEmpty());
}

// Without OPTION1N\KYOSOBA.dat, ② shows one message naming the application folder and asks the
// shell to start NEWSFX.EXE there. It leaves Label1 unset and still ends with a count of 0.
TEST(Structure, AMissingPackageIsReportedAndTheWorkGoesOn) {
    AppFolder app;
    auto run = runStructure(app, /*withPackage=*/false);
    EXPECT_EQ(
        run->ui.messages,
        QStringList{
            app.path() +
            QString::fromUtf8(
                "に参照場所(展開フォルダ）に合わせてOKをクリックして初回予想因子パラメータをセットして下さい。")});
    EXPECT_EQ(run->started, QStringList{app.path() + QStringLiteral("NEWSFX.EXE")});
    EXPECT_FALSE(run->ui.texts.contains(QStringLiteral("KESF1THISWEEKNZ.Label1")));
    EXPECT_EQ(run->ui.texts.value(kText4), QString::fromUtf8("構造体処理終了  0"));
}

// No week files are written before the press, yet all ten files exist afterwards with zero bytes,
// and no TEMPORARY remains.
TEST(Structure, AnEmptyWeekGivesEmptyOutputs) {
    AppFolder app;
    auto run = runStructure(app);
    EXPECT_EQ(run->ui.texts.value(kText4), QString::fromUtf8("構造体処理終了  0"));
    for (const char* f : {"RATHISWEEKNNEW.dat", "RATHISWEEKNNEWd.dat", "SETHISWEEKNNEW.dat", "SETHISWEEKNNEWd.dat",
                          "UMTHISWEEKNNEW.dat", "KETTONUMTHISWEEKN.dat", "HAHAHANNUMTHISWEEKN.dat", "SETHISWEEKN.dat",
                          "RATHISWEEKN.dat", "UMTHISWEEKN.dat"}) {
        EXPECT_TRUE(app.exists(QLatin1String(f))) << f;
        EXPECT_EQ(app.read(QLatin1String(f)), QByteArray()) << f;
    }
    EXPECT_FALSE(app.exists(QStringLiteral("TEMPORARY")));
    EXPECT_TRUE(run->log.empty());
}

// ---- Mends -------------------------------------------------------------------

TEST(Structure, RunFilesGrowBeyondTwoHundredRecords) {
    // 230 races, each delivered as kind '2' and then as kind '7' with a newer make date. Each '7'
    // replaces its '2', so the file keeps B0 to B229. The dates only need to differ per i, e.g. i
    // = 13 gives 20200101 + 100 + 2 = 20200203.
    AppFolder app;
    Week w;
    QList<QByteArray> expected;
    for (int i = 0; i < 230; ++i) {
        const Race x{QByteArray::number(20200101 + (i / 12) * 100 + i % 12 + 1), "05", "01"};
        w.se.append(SE(x, '2', "01", H1, "20190101", "A" + QByteArray::number(i)));
        w.se.append(SE(x, '7', "01", H1, "20190102", "B" + QByteArray::number(i)));
        expected.append("B" + QByteArray::number(i));
    }
    // The 230th run delivered once more, at another course and as new: it
    // replaces the last record of that run.
    const Race last{QByteArray::number(20200101 + (229 / 12) * 100 + 229 % 12 + 1), "06", "01"};
    w.se.append(SE(last, '7', "01", H1, "20190102", "C"));
    expected.last() = "C";
    w.um = {UM(H1, "1990000001", "U")};
    w.writeTo(app.path());
    auto run = runStructure(app);
    EXPECT_TRUE(run->log.empty());
    EXPECT_EQ(tags(runFile(app, H1), Kind::SE), expected);
}

TEST(Structure, ASecondPressWhileRunningIsIgnored) {
    AppFolder app;
    const Race a{"20240629", "05", "11"};
    Week w;
    w.se = {SE(a, '2', "01", H1, "20240628", "E1"), SE(a, '2', "02", H2, "20240628", "E2")};
    w.um = {UM(H1, "1990000001", "U1"), UM(H2, "1990000001", "U2")};
    w.writeTo(app.path());
    app.write(QStringLiteral("OPTION1N\\KYOSOBA.dat"), "x");

    RecordingUi ui;
    SkipLog log("structure");
    int inner = 0;
    std::vector<bool> innerRan;
    // onEvents fires at each event turn of the running press and tries a nested press from there.
    ui.onEvents = [&] {
        ++inner;
        RecordingUi other;
        SkipLog otherLog("structure");
        // Each nested press returns false and writes only the refusal.
        innerRan.push_back(RunStructureProcessing(other, otherLog));
        // Only the refusal, in ②'s status box.
        ASSERT_EQ(other.textLog.size(), 1);
        EXPECT_EQ(other.textLog[0],
                  QStringLiteral("KESF1THISWEEKNZ.Text4: ②は他の処理の実行中のため受け付けませんでした。"
                                 "終わってから押し直して下さい。"));
        EXPECT_TRUE(otherLog.empty());
    };
    EXPECT_TRUE(RunStructureProcessing(ui, log));
    // Three turns: one after the start message and one for each of the two entries.
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(innerRan, std::vector<bool>(3, false));
    EXPECT_EQ(ui.textLog.filter(QString::fromUtf8("構造体処理を開始")).size(), 1);
    // When ② ends its box still says that the second press was refused.
    EXPECT_EQ(ui.textLog.filter(QStringLiteral("Text4: ")).last(),
              QStringLiteral("KESF1THISWEEKNZ.Text4: 構造体処理終了  2（実行中に押された②は受け付けませんでした）"));
    EXPECT_EQ(tags(runFile(app, H1), Kind::SE), (QList<QByteArray>{"E1"}));
    EXPECT_EQ(tags(runFile(app, H2), Kind::SE), (QList<QByteArray>{"E2"}));
    // No press stays marked as running once the outer one ends.
    EXPECT_FALSE(AnyPressRunning());
    ui.onEvents = nullptr;
    EXPECT_TRUE(RunStructureProcessing(ui, log)) << "free again afterwards";
    EXPECT_EQ(ui.textLog.filter(QStringLiteral("Text4: ")).last(),
              QStringLiteral("KESF1THISWEEKNZ.Text4: 構造体処理終了  2"))
        << "the refusal was that run's";
}

TEST(Structure, RegistrationNumbersThatAreNotTenDigitsNameNoFile) {
    AppFolder app;
    const Race a{"20240629", "05", "11"};
    // A registration number with path separators must not name a file outside the run file folder.
    const QByteArray escape = "..\\..\\evil";  // ten bytes
    Week w;
    w.se = {SE(a, '2', "01", escape, "20240628", "X"), SE(a, '2', "02", "12345ABCDE", "20240628", "Y"),
            SE(a, '2', "03", H1, "20240628", "E1")};
    w.um = {UM(escape, "1990000001", "U"), UM("12345ABCDE", "1990000001", "V"), UM(H1, "1990000001", "W")};
    w.writeTo(app.path());
    const QString outside = QDir::cleanPath(app.path() + QStringLiteral("UMAGOTOTHISWEEKN/../../evil.dat"));
    QFile::remove(outside);
    auto run = runStructure(app);
    EXPECT_FALSE(QFileInfo::exists(outside));
    // Only H1's run file exists; neither odd registration number made a file.
    EXPECT_EQ(QDir(app.file(QStringLiteral("UMAGOTOTHISWEEKN"))).entryList(QDir::Files),
              QStringList{QStringLiteral("2019100001.dat")});
    EXPECT_EQ(tags(runFile(app, H1), Kind::SE), (QList<QByteArray>{"E1"}));
    // Two list values and two entries skipped, each on record.
    ASSERT_EQ(run->log.skipped().size(), 4u);
    for (const auto& s : run->log.skipped()) EXPECT_NE(s.find("not ten digits"), std::string::npos) << s;
    // The list itself still lists every horse of the week.
    EXPECT_EQ(readValues(app.file(QStringLiteral("KETTONUMTHISWEEKN.dat"))).size(), 3);
}

// What a press leaves on stderr outside the skip log is the user's words
// after the task's name: a refused press says what its box says; a program
// that cannot be started is named as the user finds it.
TEST(PressWords, ARefusedPressAndAProgramThatCannotStartAreSaidInJapanese) {
    AppFolder app;
    RecordingUi ui;
    // An empty handler set puts the system's own start back, so starting the missing NEWSFX.EXE
    // fails and writes its line to stderr.
    const ShellHandlers old = SetShellHandlers({});  // the system's own start
    testing::internal::CaptureStderr();
    SayPressRefused(ui, QStringLiteral("KESF1THISWEEKNZ.Text4"), QStringLiteral("②"), kStructureTask);
    EXPECT_FALSE(ShellStartMinimized(app.file(QStringLiteral("NEWSFX.EXE"))));
    const std::string err = testing::internal::GetCapturedStderr();
    SetShellHandlers(old);
    EXPECT_EQ(err,
              "② 構造・中止処理: ②は他の処理の実行中のため受け付けませんでした。終わってから押し直して下さい。\n"
              "NEWSFX.EXE を起動できません\n");
    // ForeignWords must report nothing for the captured stderr text.
    EXPECT_EQ(rwtest::ForeignWords(QByteArray::fromStdString(err)), QStringList()) << err;
}
