#pragma once
// KESF1THISWEEKNZ: the model package checks its load, ①, ② and ③ share: the
// presence of a package file, its date as text and the menu label that shows
// it.
#include "common/ui_port.h"

#include <QDateTime>
#include <QString>

namespace rw {

inline constexpr std::uint32_t kLabelGreen = 0x80FF80;  // red 128, green 255, blue 128

// "OPTION1N\KYOSOBA.dat" and "OPTION1N\STALLION.dat" under AppPath.
QString PackageHorseFile();
QString PackageSireFile();

// A file's modification date and time as the system shows it
// ("2024/06/29 9:05:01"); empty when the file is missing.
QString FileDateTimeText(const QString& path);
QString DateTimeText(const QDateTime& dt);

// Green label with the package date. The start-up and ③ add the hint about
// the support site; ② leaves it out.
void ShowPackageReady(UiPort& ui, const QString& dateTimeText, bool withSupportHint);

// Without the package (① and ②): the box tells the user to unpack it where
// the program stands and the package's self-extracting program
// "NEWSFX.EXE" is started; ① also says so on the menu's label.
void AskToUnpackPackage(UiPort& ui, bool onMenuLabel);

// The check ③ makes before it opens the expanded-records window: true when
// the package is there (the label shows its current date); false after the
// message when it is not, and the program must end.
bool CheckPackageBeforeExpansion(UiPort& ui);

}  // namespace rw
