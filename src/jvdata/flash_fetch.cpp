/*
 * Finds the latest race days in a race record file and fetches each day's real-time "0B12" data,
 * keeping its RA, SE and HR records in their flash day files. It also fetches the week's flash win
 * odds through RequestFlashOdds, keeping only the O1 reads. FlashRaceDates walks the race file
 * backwards from its last record and collects each date where the date changes. FetchFlashResults
 * feeds those dates from the new race file to FetchFlashDays.
 */
#include "jvdata/flash_fetch.h"

#include "common/cp932.h"
#include "common/errors.h"
#include "common/kestrav_path.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "jvdata/flash_odds.h"
#include "jvdata/odds_download.h"
#include "jvdata/race_key.h"
#include "jvdata/records.h"
#include "jvdata/software_id.h"
#include "jvdata/store_files.h"
#include "jvdata/stored_request.h"

#include <algorithm>
#include <string>

namespace rw::jv {
namespace {

// The race date of a raw RA record, as RaceKey cuts it.
QByteArray dayOf(const QByteArray& race) { return RaceKey::ofRecord(race).date(); }

// Where a flash record of a race day is kept.
const char16_t* dayFileOf(Kind k) {
    // Only RA, SE and HR have a day file; for any other kind the caller drops the record.
    switch (k) {
    case Kind::RA: return kRaFlashFile;
    case Kind::SE: return kSeFlashFile;
    case Kind::HR: return kHrFlashFile;
    default: return nullptr;
    }
}

// JVClose at the end of a request, also when a failure ends it early.
struct CloseAtEnd {
    JvLink& link;
    // A throw from a destructor would end the program while a failure is already unwinding, so
    // every exception from JVClose is swallowed here.
    ~CloseAtEnd() {
        try {
            link.JVClose();
        } catch (...) {
            // Nothing more to end: the next request starts with JVInit.
        }
    }
};

// A day's flash reading as the skip log names it: "開催日 20241207 の速報（0B12）".
std::string flashDayWhat(const QByteArray& day) { return "開催日 " + cp932::toUtf8(day) + " の速報（0B12）"; }

}  // namespace

QList<QByteArray> FlashRaceDates(QStringView raceFile) {
    RecordFile races(AppFile(raceFile), imageLength(Kind::RA));
    const qint64 n = races.count();
    QList<QByteArray> days;
    // An empty file gives no dates; without this check, reading record n = 0 below would be
    // reached.
    if (n == 0) return days;
    QByteArray later = dayOf(races.read(n));
    days.append(later);
    // Records are numbered from 1, and each step reads record i - 1, so this floor of 2 never
    // reads below record 1. With n = 1 the loop never runs and the single date is returned.
    const qint64 last = std::max<qint64>(2, n - (kFlashDayWalk - 1));
    // Dates are taken newest first and only where the date changes. For example, dates A, A, B in
    // records 1 to 3 give B, then A, if the walk reaches record 1.
    for (qint64 i = n; i >= last && days.size() < kFlashRaceDays; --i) {
        const QByteArray earlier = dayOf(races.read(i - 1));
        if (earlier != later) days.append(earlier);
        later = earlier;
    }
    return days;
}

void FetchFlashDays(UiPort& ui, JvLink& JVLink1, const QString& softwareId, const QList<QByteArray>& days,
                    SkipLog& log) {
    for (const QByteArray& day : days) {
        CallJvInit(ui, JVLink1, softwareId);
        // Declared after JVInit, so each day's request is closed when its iteration ends, also
        // when it ends by an exception.
        CloseAtEnd close{JVLink1};
        JVLink1.JVRTOpen(QStringLiteral("0B12"), cp932::decode(day));

        QByteArray buffer(kReadBufferSize, '\0');
        std::int32_t size = kReadBufferSize;
        QString fileName;
        int idle = 0;
        for (;;) {
            const std::int32_t r = JVLink1.JVRead(buffer, size, fileName);
            // Both 0 and -203 end the day's data normally.
            if (r == kReadEnd || r == kReadRealtimeEnd) break;
            if (r < 0) {
                if (r == kReadDamaged403)
                    log.record(flashDayWhat(day), StepFailure("the file is damaged", "速報のファイルが壊れています",
                                                              fileName.toStdString()));
                // Every negative result counts, -1 included. Only a run of kFlashDayIdleReads
                // results in a row without a record gives up the day.
                if (++idle < kFlashDayIdleReads) continue;
                log.record(
                    flashDayWhat(day),
                    StepFailure(
                        std::to_string(kFlashDayIdleReads) + " reads in a row without a record (last result " +
                            std::to_string(r) + "); the reads of the day end",
                        "レコードのない読み込みが続いたため、この日の速報の読み込みを終えました",
                        "読み込み " + std::to_string(kFlashDayIdleReads) + " 回、最後の結果 " + std::to_string(r)));
                break;
            }
            // A delivered record resets the count, so negatives only end the day when they come
            // back to back.
            idle = 0;
            // A length larger than the buffer is clamped, so the view never runs past it.
            const QByteArrayView record = QByteArrayView(buffer).first(std::min<qsizetype>(r, buffer.size()));
            const std::optional<Kind> kind = kindOf(record);
            const char16_t* file = kind ? dayFileOf(*kind) : nullptr;
            if (!file) continue;  // any other kind is dropped
            RecordFile(AppFile(file), imageLength(*kind)).append(ToFixed(*kind, record));
        }
    }
}

void FetchFlashWinOdds(UiPort& ui, JvLink& JVLink1) {
    const QString odds = AppFile(kO1FlashFile);
    // The O1 file is emptied first, so it holds only this fetch's lines.
    emptyTextFile(odds);
    // Unguarded lets any failure end the fetch. Only reads starting with "O1" are kept.
    RequestFlashOdds(ui, JVLink1, kRaWeekFile, SidThisWeek(), Unguarded(), [&](QByteArrayView read) {
        if (read.startsWith("O1")) AppendJvRecordLine(odds, read);
    });
}

void FetchFlashResults(UiPort& ui, JvLink& JVLink1, SkipLog& log) {
    FetchFlashDays(ui, JVLink1, SidThisWeek(), FlashRaceDates(kRaNewFile), log);
}

}  // namespace rw::jv
