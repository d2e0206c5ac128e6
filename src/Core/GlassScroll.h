#pragma once

class QScrollArea;
class QWidget;

// A scroll area the panel's glass shows through, and the widget it scrolls: no frame, no scroll bars,
// no focus, and no background filled anywhere. A fill on the translucent panel window would copy a
// clear colour straight into the window and punch a hole through the glass behind the list.
struct GlassScroll {
    QScrollArea* area;
    QWidget* host;
};

GlassScroll makeGlassScroll(QWidget* parent);

// Makes `area` a row that scrolls sideways: a plain wheel scrolls it as a sideways swipe does (not only
// the wheel with Alt), and each end fades over `fade` points while more of the row lies beyond it.
void scrollSideways(QScrollArea* area, double fade);
