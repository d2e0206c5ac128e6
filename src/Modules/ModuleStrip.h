#pragma once

#include "Core/PaintCache.h"
#include "Modules/ModuleBadge.h"
#include "Modules/ModuleTile.h"
#include "Services/VarekModule.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KitPreferences;
class ModuleContext;

// The row of tool tiles: small bare glyphs at openness 0 (the closed notch's peek strip), full tiles
// with plates, titles and hover feedback at openness 1 (the selector and the tool frame). The widget
// centres the row in its contents rect and paints the tiles itself. In the peek form it takes no clicks
// (they go on to the parent) and shows no hover.
class ModuleStrip final : public QWidget {
    Q_OBJECT

public:
    using BadgeProvider = std::function<std::optional<ModuleBadge>(VarekModule)>;

    explicit ModuleStrip(QWidget* parent = nullptr);
    ~ModuleStrip() override;

    const VarekModuleList& modules() const { return modules_; }
    void setModules(const VarekModuleList& modules);
    double openness() const { return openness_; }
    void setOpenness(double openness);
    double peekOpacity() const { return peekOpacity_; }
    void setPeekOpacity(double opacity);
    std::optional<VarekModule> active() const { return active_; }
    void setActive(std::optional<VarekModule> module);
    // The tile the keyboard is on, ringed; none shows no ring.
    std::optional<int> keyboardTile() const { return keyboardTile_; }
    void setKeyboardTile(std::optional<int> index);
    // Asked for every tile each time the strip paints; liveBadge unless set.
    void setBadgeProvider(BadgeProvider provider);
    // The preferences whose panel theme colours the tiles; KitPreferences::shared() unless set.
    void setSettings(KitPreferences* settings);
    // Where the tools' badges come from; a strip without one shows none of its own.
    void setContext(ModuleContext* context);

    // The badge each tool's descriptor gives, read from the strip's module context; a strip that shows
    // them repaints when a descriptor says its badge changed.
    std::optional<ModuleBadge> liveBadge(VarekModule module) const;

    static QSizeF rowSize(int count, double openness);
    // The row's rect inside the contents rect, and each tile's column in it.
    QRectF rowRect() const;
    QRectF tileRect(int index) const;
    // The tile under `pos`, in the open form only.
    std::optional<int> tileAt(const QPointF& pos) const;
    const ModuleTile& tile(int index) const { return *tiles_.at(static_cast<size_t>(index)); }
    int tileCount() const { return static_cast<int>(tiles_.size()); }
    ModuleTile::Inputs inputs(const ModuleTile& tile) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

Q_SIGNALS:
    // A full tile was clicked.
    void selected(VarekModule module);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    KitPreferences& settings() const;
    void hoverAt(std::optional<QPointF> pos);
    void watchLiveBadges();
    void applyActive();

    VarekModuleList modules_;
    std::vector<std::unique_ptr<ModuleTile>> tiles_;
    double openness_ = 1;
    double peekOpacity_ = 0.42;
    std::optional<VarekModule> active_;
    BadgeProvider badge_;
    bool liveBadges_ = true;
    bool watchingBadges_ = false;
    KitPreferences* settings_ = nullptr;
    ModuleContext* context_ = nullptr;
    mutable bool watching_ = false;
    std::optional<int> pressed_;
    // Each tile's picture while its inputs, badge and place on the pixel grid stay the same.
    struct TileKey {
        VarekModule module;
        ModuleTile::Inputs inputs;
        std::optional<ModuleBadge> badge;
        QSizeF column;
        qreal dpr;
        friend bool operator==(const TileKey&, const TileKey&) = default;
    };
    std::vector<PaintCache<TileKey>> tilePictures_;
    std::optional<int> keyboardTile_;
};
