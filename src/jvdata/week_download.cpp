#include "jvdata/week_download.h"

#include "common/control_names.h"
#include "common/fixed_text.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/kestrav_path.h"
#include "common/presses.h"
#include "common/record_file.h"
#include "common/system_text.h"
#include "jvdata/package_check.h"
#include "jvdata/records.h"
#include "jvdata/software_id.h"
#include "jvdata/stored_request.h"

#include <QFile>
#include <array>

namespace rw::jv {

void DownloadThisWeek(UiPort& ui, JvLink& JVLink1, DownloadState& st, SkipLog& log) {
    // Refused before a week file goes while a press that reads them runs.
    PressGuard press(ui, Press::WeekDownload, &log);
    if (!press.acquired()) return;
    // Without the model package the user is told how to unpack it; the
    // download goes on either way.
    if (!QFile::exists(PackageSireFile())) AskToUnpackPackage(ui, /*onMenuLabel=*/true);
    ui.setText(ctl::MenuText1, QString::fromUtf8("今週開催取得開始しました。しばらくお待ち下さい。。。。。"));
    ui.processEvents();

    // From here on a failing statement is skipped. A week file that cannot
    // be deleted is emptied: it must not keep last week's records.
    for (const WeekFile& wf : kWeekFiles) log.step("今週のファイルの削除", [&] { RemoveOrEmpty(AppFile(wf.name)); });

    std::array<RecordFile, 5> files;
    // Records of an open file wait here and go out many at a time: one write
    // per record costs more than the download itself on a large week.
    // The buffers are kept small and reused, so that they stay in the cache.
    std::array<QByteArray, 5> pending;
    constexpr qsizetype kPendingLimit = 128 * 1024;
    auto flush = [&](size_t i) {
        if (pending[i].isEmpty()) return;
        log.step("レコードの保存", [&] { files[i].writeRecords(files[i].count() + 1, pending[i]); });
        pending[i].resize(0);  // keeps its capacity
    };
    auto flushAll = [&] {
        for (size_t i = 0; i < files.size(); ++i) flush(i);
    };
    auto openFiles = [&] {
        // Opened empty: even when last week's could not be deleted, the
        // download never appends to them.
        for (size_t i = 0; i < files.size(); ++i)
            log.step("今週のファイルを開く", [&] {
                flush(i);
                const QString path = AppFile(kWeekFiles[i].name);
                WriteWholeFile(path, {});
                files[i].open(path, imageLength(kWeekFiles[i].kind));
            });
    };
    auto store = [&](size_t i, const QByteArray& image) {
        if (!files[i].isOpen()) {
            // Its opening failed and was said: each record it loses is too.
            log.record("レコードの保存", StepFailure("week file not open", "ファイルを開けなかったため、保存できません",
                                                     ShownFileName(AppFile(kWeekFiles[i].name))));
            return;
        }
        const qsizetype length = files[i].recordLength();
        if (pending[i].capacity() < kPendingLimit + length) pending[i].reserve(kPendingLimit + length);
        pending[i] += image.size() == length ? image : fixedBytes(image, length);
        if (pending[i].size() >= kPendingLimit) flush(i);
    };
    auto onRecord = [&](QByteArrayView record) {
        const auto kind = kindOf(record);
        if (!kind) return;                                                        // other kinds are dropped
        if (*kind == Kind::UM && record.size() >= 3 && record[2] == '9') return;  // deregistered horse
        for (size_t i = 0; i < files.size(); ++i)
            if (kWeekFiles[i].kind == *kind) store(i, ToFixed(*kind, record));
    };

    // The request for the week's records, read to its end.
    const StoredRequest request{QStringLiteral("TOKURACETCVNRCVN"), SidMenu(), ctl::MenuWindow,
                                /*reopenOn402=*/true};
    // What was received stays stored, also when the request fails.
    BuildThenWrite(
        [&] {
            RunStoredRequest(ui, JVLink1, request, {st.DialogResult, st.DownloadCount}, log, openFiles, onRecord);
        },
        flushAll);
    for (auto& f : files) f.close();
    press.sayEnded(ui, QString::fromUtf8("今週開催取得終了"));
}

}  // namespace rw::jv
