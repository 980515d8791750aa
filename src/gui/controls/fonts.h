#pragma once
// The fonts of the grids and the status boxes. Both are Japanese fonts
// first, so that a line's height is that of the glyphs it draws (a Latin
// font with Japanese fallbacks measures its lines lower than it draws them),
// sized so that the texts the system writes read whole at the widths it
// designs: grid captions in two lines within a 500-twip row, status boxes
// in the lines they hold.
#include <QFont>

namespace rw::gui {

// Grid cells and captions: 8.25 points (11 pixels at 96 dpi).
QFont GridFont();
// Status boxes: 9 points (12 pixels at 96 dpi).
QFont BoxFont();

}  // namespace rw::gui
