/*
 * Hooks the desktop's services into core code. Qt's Japanese translator is installed once, the
 * JV-Link settings hook is set, auto-accepting when not interactive, and the shell's URL opener
 * goes to QDesktopServices.
 */
#include "gui/install.h"

#include "common/shell.h"
#include "common/task_names.h"
#include "gui/jvlink_settings_dialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>
#include <cstdio>

namespace rw::gui {

void InstallQtTranslations() {
    // Qt's own texts (the standard buttons of dialogs and message boxes)
    // speak the program's language, whatever the system's locale.
    static QTranslator* translator = nullptr;
    // Without an application object there is nothing to own or install the translator. The static
    // stays null, so a later call tries again.
    if (translator || !QCoreApplication::instance()) return;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        std::fprintf(stderr, "%s: Qt の日本語訳（qtbase_ja.qm）が見つからないため、Qt の標準のボタンは英語のままです\n",
                     kStartupTask);
        // After a failed load the static also stays null, so every later call retries the load and
        // reports again.
        delete t;
        return;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
}

void InstallDesktopHandlers(bool interactive) {
    InstallQtTranslations();
    installJvLinkSettingsDialog();
    setJvLinkSettingsAutoAccept(!interactive);
    ShellHandlers h;
    h.openUrl = [](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); };
    SetShellHandlers(h);
}

}  // namespace rw::gui
