#include "gui/controls/fonts.h"

#include <QStringList>

namespace rw::gui {

namespace {
QFont japaneseFont(qreal points) {
    QFont f;
    // The first one installed is taken; "Sans Serif" leaves it to the system.
    f.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"), QStringLiteral("IPAexGothic"),
                   QStringLiteral("IPAGothic"), QStringLiteral("Sans Serif")});
    f.setPointSizeF(points);
    return f;
}
}  // namespace

QFont GridFont() { return japaneseFont(8.25); }
QFont BoxFont() { return japaneseFont(9); }

}  // namespace rw::gui
