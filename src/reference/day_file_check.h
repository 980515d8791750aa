#pragma once
// KakoSeisekiZ and TekichuListZ: a past race day's file of "TEKICHU" read
// for a load, and what makes it a bad one said in the skip log, once per
// file and cause, with the file's name: a file without a byte, one whose
// last line is cut off (the writer always ends a line), bytes that are not
// code page 932, a tag whose values the file ends before, a number that is
// not of its form. The load goes on with what it could read, as before; it
// only no longer drops a bad file without a word.
#include "common/skip.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <string>

namespace rw::reference {

class DayFileNotes {
public:
    DayFileNotes(const QString& path, SkipLog& log);
    // The file's values, read whole (line ends mean nothing); StepFailure
    // when it cannot be opened or read. The file's own faults are noted.
    QList<QByteArray> read();
    // Notes `cause` (our own text) for the file once; `example` names the
    // first value that shows it.
    void note(const char* cause, const QByteArray& example = {});
    // The file as the user finds it: relative to the application folder.
    const std::string& name() const { return name_; }

private:
    QString path_;
    std::string name_;
    SkipLog& log_;
    QSet<const char*> noted_;
};

// The reading of a day file, as the skip log names it (the file is the
// failure's item).
inline constexpr char kReadingDayFile[] = "過去の成績ファイルの読み込み";

// The causes the loads note.
inline constexpr char kEmptyDayFile[] = "過去の成績ファイルが空です（0 バイト）";
inline constexpr char kCutDayFile[] = "過去の成績ファイルが行の途中で終わっています（書き込みの途中で切れています）";
inline constexpr char kGarbledDayFile[] =
    "過去の成績ファイルにシフトJIS（コードページ 932）として読めない文字があります";
inline constexpr char kCutAfterTag[] = "過去の成績ファイルが行の値の途中で終わっています（足りない値は空のまま）";
inline constexpr char kBadRaceNumber[] = "レース番号が2桁の数字ではありません（このレースは外部指数に入れません）";
inline constexpr char kBadHorseNumber[] = "馬番が1～19の整数ではありません（この行は外部指数に入れません）";
inline constexpr char kNotADayFile[] = "過去の成績ファイルの名前のフォルダがあります（読めないので外します）";

}  // namespace rw::reference
