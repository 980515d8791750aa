/*
 * Works out the application folder once, from a set override or the executable's own folder, and
 * caches it. AppPath is the separate copy that AppFile fills on first use.
 */
#include "common/kestrav_path.h"

#include "common/paths.h"

#include <QCoreApplication>
#include <QDir>

namespace rw {

QString AppPath;
std::int16_t OddsSourceFlag = 0;
QString SelectedCellText;

namespace {
QString AppPathCache;
QString ProgramFolderOverride;
}  // namespace

// An empty cache means the path is not yet computed. The result is cleaned, absolute and ends in
// one slash: "/opt/app/./bin" becomes "/opt/app/bin/".
QString GetAppPath() {
    if (AppPathCache.isEmpty()) {
        QString folder = ProgramFolderOverride;
        if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath();
        folder = QDir::cleanPath(QDir(folder).absolutePath());
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        AppPathCache = folder;
    }
    return AppPathCache;
}

// An AppPath that has already been set stays unchanged.
void SetProgramFolder(const QString& folder) {
    ProgramFolderOverride = folder;
    AppPathCache.clear();
}

QString CurrentAppPath() { return AppPath.isEmpty() ? GetAppPath() : AppPath; }

// Fills AppPath on first use, whereas CurrentAppPath leaves it empty.
QString AppFile(QStringView systemName) {
    if (AppPath.isEmpty()) AppPath = GetAppPath();
    return joinPath(AppPath, systemName);
}

}  // namespace rw
