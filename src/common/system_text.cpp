/*
 * Turns failures into the user's Japanese words for the skip log and the boxes. ErrorText maps the
 * file layer's own codes and system error numbers to a reason. ActionText maps an action word to
 * what could not be done, and FailureCauseText joins the two as "action（reason）". SayFailure
 * chooses by the failure's dynamic type: a FileFailure gives its cause and its paths, a
 * StepFailure its own cause, item and remedy, and anything else falls back to a fixed text or to
 * what().
 */
#include "common/system_text.h"

#include "common/errors.h"
#include "common/kestrav_path.h"

#include <cerrno>
#include <new>

namespace rw {

QString ErrorText(int error) {
    const char* text = nullptr;
    switch (error) {
    case kNotRegularFile: text = "通常のファイルではありません（フォルダ、リンクまたは特殊なファイルです）"; break;
    case kFileEndsEarly: text = "ファイルが途中で終わっています"; break;
    case kRefusedAfterFailure: text = "同じ処理の中で先に書き込みが失敗したため、処理の前の内容に戻してあります"; break;
    case kKeptForSkippedRace:
        text = "同じ日のレースの一つが出走馬ファイルを書けずに飛ばされたため、処理の前の内容のままにしてあります";
        break;
    case kRefusedNotPutBack:
        text =
            "同じ処理の中で先に書き込みが失敗しましたが、処理の前の内容に戻せなかったため、この処理で途中まで書いた"
            "内容のままです";
        break;
    case kKeptNotPutBack:
        text =
            "同じ日のレースの一つが出走馬ファイルを書けずに飛ばされましたが、処理の前の内容に戻せなかったため、この"
            "処理で途中まで書いた内容のままです";
        break;
    case ENOSPC: text = "ディスクの空き容量が足りません"; break;
    case EFBIG: text = "ファイルの大きさの上限を超えます"; break;
#ifdef EDQUOT
    // EDQUOT is not defined on every platform, so this case is compiled only where it is.
    case EDQUOT: text = "ディスクの使用量の上限を超えます"; break;
#endif
    case EACCES: text = "アクセスが許可されていません"; break;
    case EPERM: text = "この操作は許可されていません"; break;
    case EROFS: text = "読み取り専用のディスクです"; break;
    case ENOENT: text = "ファイルまたはフォルダがありません"; break;
    case ENOTDIR: text = "途中の名前がフォルダではありません"; break;
    case EISDIR: text = "フォルダです"; break;
    case EEXIST: text = "同じ名前のものが既にあります"; break;
    case ENOTEMPTY: text = "フォルダが空ではありません"; break;
    case EIO: text = "ディスクの読み書きに失敗しました"; break;
    case EMFILE:
    case ENFILE: text = "開いているファイルが多すぎます"; break;
    case ENAMETOOLONG: text = "名前が長すぎます"; break;
    case ELOOP: text = "リンクです（リンクをたどりません）"; break;
    case EBUSY:
    case ETXTBSY: text = "使用中です"; break;
    case EXDEV: text = "別のディスクへは移せません"; break;
    case EMLINK: text = "リンクの数が上限に達しています"; break;
    case ENOMEM: text = "メモリが足りません"; break;
    case EINVAL: text = "名前または値が正しくありません"; break;
    case ENXIO:
    case ENODEV: text = "装置がありません"; break;
    case EAGAIN: text = "いまは使えません（しばらくして押し直して下さい）"; break;
    case ENOTSUP: text = "このディスクではできない操作です"; break;
    default: break;
    }
    if (text) return QString::fromUtf8(text);
    // A number with no text of its own is still said, with the number in it: error 999 gives the
    // fallback sentence with 999 in place of %1.
    return QString::fromUtf8("システムのエラーです（番号 %1）").arg(error);
}

QString ActionText(std::string_view action) {
    struct Word {
        std::string_view action;
        const char* text;
    };
    static constexpr Word kWords[] = {
        {"open", "開けません"},
        {"read", "読めません"},
        {"write", "書き込めません"},
        {"create", "作れません"},
        {"delete", "削除できません"},
        {"replace", "置き換えられません"},
        {"create folder", "フォルダを作れません"},
    };
    for (const Word& w : kWords)
        if (w.action == action) return QString::fromUtf8(w.text);
    // An action missing from the table is shown as its own word inside full-width brackets after a
    // generic "cannot", so a caller's new action word still reads sensibly.
    return QString::fromUtf8("できません（%1）").arg(QString::fromUtf8(action.data(), qsizetype(action.size())));
}

QString FailureCauseText(const FileFailure& failure) {
    // An error of 0 means the failure carries no system number, so the failure's own reason text
    // is used in its place.
    const QString reason = failure.error() != 0 ? ErrorText(failure.error()) : QString::fromStdString(failure.reason());
    return ActionText(failure.action()) + QStringLiteral("（") + reason + QStringLiteral("）");
}

std::string ShownFileName(const QString& path) {
    const QString folder = CurrentAppPath();
    // The folder prefix is cut only when the folder is known and the path starts with it; any
    // other path is shown whole.
    return (!folder.isEmpty() && path.startsWith(folder) ? path.mid(folder.size()) : path).toStdString();
}

std::string RecordOfFile(QStringView file, qint64 number) {
    return file.toString().toStdString() + " の " + std::to_string(number) + " 件目";
}

FailureWords SayFailure(const std::exception& failure) {
    if (const auto* f = dynamic_cast<const FileFailure*>(&failure)) {
        std::string files;
        for (const std::string& path : f->paths()) {
            if (!files.empty()) files += " + ";
            files += ShownFileName(QString::fromStdString(path));
        }
        const int e = f->error();
        // These four codes tell what became of the file itself, so the log counts that file as one
        // item whichever statement met it.
        const bool aboutTheFile =
            e == kRefusedAfterFailure || e == kKeptForSkippedRace || e == kRefusedNotPutBack || e == kKeptNotPutBack;
        // Several paths are joined with " + ", each shown relative to the application folder.
        return {FailureCauseText(*f).toStdString(), files, aboutTheFile};
    }
    if (const auto* s = dynamic_cast<const StepFailure*>(&failure); s && !s->cause().empty())
        return {s->cause(), s->item(), false, s->remedy()};
    // A StepFailure with an empty cause has nothing else to say, so its what() becomes the cause
    // and it has no item.
    if (dynamic_cast<const StepFailure*>(&failure)) return {failure.what(), {}};
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return {ErrorText(ENOMEM).toStdString(), {}};
    // Any other exception gets a fixed "unexpected error" cause, and its what() is kept apart as
    // the item.
    return {"予期しないエラーです", failure.what()};
}

}  // namespace rw
