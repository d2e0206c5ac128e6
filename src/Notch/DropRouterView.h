#pragma once

#include "Core/AnimatedValue.h"
#include "Platform/Appearance.h"
#include "Services/VarekModule.h"

#include <QHash>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

// The landing zones of a routed file drag: one 152 × 76 zone per offered tool, side by side and centred,
// the hovered one lit in the accent colour and scaled up a little. It paints the zones itself and takes
// no pointer events; the root view's drop frame receives the drag.
class DropRouterView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double kZoneWidth = 152;
    static constexpr double kZoneHeight = 76;
    static constexpr double kSpacing = 10;
    static constexpr double kPadding = 14;
    static constexpr double kRadius = 14;

    explicit DropRouterView(QWidget* parent = nullptr);
    ~DropRouterView() override;

    const VarekModuleList& targets() const { return targets_; }
    void setTargets(const VarekModuleList& targets);
    std::optional<VarekModule> hovered() const { return hovered_; }
    void setHovered(std::optional<VarekModule> module);

    // Fades in or out with the current transaction; hidden once gone.
    void setPresented(bool presented);
    bool isPresented() const { return presented_; }
    double presence() const { return presence_.value(); }

    // The panel size the zones need, padding included: 152k + 10(k − 1) + 28 by 104.
    static QSizeF routerSize(int count);
    // Each zone's layout frame in this widget (the hover scale leaves it unchanged).
    QHash<VarekModule, QRectF> zoneFrames() const;

    struct ZoneLook {
        QColor symbol;
        QColor title;
        QColor hint;
        QColor fill;
        QColor border;
        double borderWidth; // 1 resting, 1.5 hovered
        bool dashed;        // 4 on, 4 off while resting
        double scale;       // 1.03 hovered
    };
    // The look at a hover amount from 0 (resting) to 1 (hovered).
    static ZoneLook zoneLook(ColorScheme scheme, double hovered);

    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncHover();

    VarekModuleList targets_;
    std::optional<VarekModule> hovered_;
    std::vector<std::unique_ptr<Animated<double>>> hover_;
    bool presented_ = false;
    Animated<double> presence_{0};
};
