/*
 * Gives each window its JvLink: the installed factory's instance when it returns one, otherwise a
 * file-backed one on the current application path.
 */
#include "jvdata/jvlink.h"

#include "common/kestrav_path.h"
#include "jvdata/jvlink_file.h"

namespace rw::jv {

namespace {

JvLinkFactory& factory() {
    static JvLinkFactory f;
    return f;
}

}  // namespace

std::unique_ptr<JvLink> createJvLink() {
    if (factory()) {
        if (auto link = factory()()) return link;
    }
    return std::make_unique<FileJvLink>(CurrentAppPath());
}

void setJvLinkFactory(JvLinkFactory f) { factory() = std::move(f); }

}  // namespace rw::jv
