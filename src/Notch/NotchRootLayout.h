#pragma once

#include "Notch/NotchMetrics.h"
#include "Notch/NotchViewModel.h"
#include "Services/VarekModule.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Where everything of the root view goes, as a pure function of the panel's state: what the content
// is, the drop frame, the pointer area, the drawn panel and its content, and the surface's parameters.
// Rectangles are in the root view's coordinates; the root view fills the window, and the panel hangs
// from the top centre of it.
struct NotchRootLayout {
    enum class ContentKind { peek, selector, module, router };

    struct Surface {
        double expansion = 0;
        double bottomRadius = 11;
        double topRadius = 7;
        friend bool operator==(const Surface&, const Surface&) = default;
    };

    struct Inputs {
        NotchViewModel::Phase phase = NotchViewModel::Phase::idle;
        std::optional<VarekModule> selection;
        bool routing = false;
        bool dragArmed = false;
        NotchMetrics metrics;
        QSizeF contentSize;      // the drawn size (the animated one while the panel moves)
        QSizeF interactionSize;
        QSizeF catchArea;
        QSize bounds;            // the root view's size

        // The view model's targets, drawn at `bounds`.
        static Inputs of(const NotchViewModel& viewModel, QSize bounds);
    };

    ContentKind content = ContentKind::peek;
    double topInset = 0;
    double bottomPadding = 0;
    Surface surface;
    double peekOpacity = 0.42;
    // The panel takes the pointer only while open; closed, the catch layer below gets every event.
    bool panelTakesPointer = false;
    QRect catchRect;       // the drop frame: the origin of the "notch" space
    QRect interactionRect; // hover, click and context menu
    QRectF panelRect;      // the drawn surface
    QRectF contentRect;    // the content inside it, below the top inset

    static NotchRootLayout compute(const Inputs& inputs);

    static ContentKind contentKind(NotchViewModel::Phase phase, bool routing, std::optional<VarekModule> selection);
    static Surface surfaceFor(NotchViewModel::Phase phase);
    static double peekOpacityFor(NotchViewModel::Phase phase, bool dragArmed);
    // The band the content keeps free: the notch or menu bar, except on a closed panel without a notch.
    static double contentTopInset(const NotchMetrics& metrics, NotchViewModel::Phase phase);
    // A size hung from the top centre of `bounds`, in whole pixels the way the window's input shape is.
    static QRect topCentred(QSize bounds, QSizeF size);
};
