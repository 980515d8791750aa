#include "app/folder_lock.h"
#include "common/kestrav_path.h"
#include "gui/KESF1THISWEEKNZ.h"
#include "gui/gui_ui.h"
#include "gui/install.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    rw::gui::InstallDesktopHandlers();
    // One program per application folder: a second one says so and ends
    // before its start-up touches a file.
    const QString folder = rw::GetAppPath();
    if (!rw::app::TakeFolderLock(folder)) {
        const QString text = rw::app::FolderInUseText(folder);
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        rw::gui::Ui().messageBox(text);
        return 1;
    }
    rw::gui::KESF1THISWEEKNZ menu;
    menu.Form_Load();
    menu.show();
    return app.exec();
}
