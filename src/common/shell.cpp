/*
 * Starting a program and opening a URL both go through one pair of handlers kept in a
 * function-local static, which starts out as the defaults: a detached process, or xdg-open for the
 * URL. SetShellHandlers swaps in another pair, fills any empty member with its default, and
 * returns the pair it replaced, so a caller can restore it later.
 */
#include "common/shell.h"

#include "common/system_text.h"

#include <QFileInfo>
#include <QProcess>
#include <cstdio>

namespace rw {
namespace {

bool defaultStart(const QString& program) {
    // A Windows self-extractor cannot run here; say so instead of failing
    // silently, and let the caller go on.
    if (!QFileInfo(program).isExecutable() || !QProcess::startDetached(program, {})) {
        std::fprintf(stderr, "%s を起動できません\n", ShownFileName(program).c_str());
        return false;
    }
    return true;
}

bool defaultOpen(const QString& url) { return QProcess::startDetached(QStringLiteral("xdg-open"), {url}); }

ShellHandlers& handlers() {
    static ShellHandlers h{defaultStart, defaultOpen};
    return h;
}

}  // namespace

bool ShellStartMinimized(const QString& program) {
    return handlers().startMinimized ? handlers().startMinimized(program) : false;
}

bool ShellOpenUrl(const QString& url) { return handlers().openUrl ? handlers().openUrl(url) : false; }

// The old pair is copied before the assignment, so it can be returned.
ShellHandlers SetShellHandlers(ShellHandlers h) {
    ShellHandlers old = handlers();
    if (!h.startMinimized) h.startMinimized = defaultStart;
    if (!h.openUrl) h.openUrl = defaultOpen;
    handlers() = std::move(h);
    return old;
}

}  // namespace rw
