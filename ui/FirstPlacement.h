#pragma once
// The window's place on its first showing, when its frame is known: it
// moves as far as needed to lie inside the screen's available area (at a
// large scale factor the designed place may push it past an edge), and a
// window taller than the area is cut to it (not below minOuterHeight).

class QWidget;

namespace ui {

void PlaceOnFirstShowing(QWidget& window, int minOuterHeight);

}  // namespace ui
