#pragma once

#include "Core/AnimatedValue.h"
#include "Services/UpdateService.h"
#include "Services/VarekModule.h"
#include "Settings/SettingsSection.h"

#include <QWidget>

#include <functional>
#include <optional>

class ModuleContext;
class EmptyStateView;
class GlyphButton;
class ModuleStrip;
class NotchViewModel;
class SettingsStore;

// What the open panel shows while no tool is chosen: the active tools as full tiles (or a notice when
// none is on) and a settings gear in the top-right corner that also signals an available update. A tile
// or the digit keys 1…n choose a tool; from the keyboard, Tab and the arrow keys go from tile to tile
// and on to the gear, and Return or Space chooses the ringed tile.
class SelectorView final : public QWidget {
    Q_OBJECT

public:
    // Settings and updates are required; the gear does nothing without showSettings.
    struct Services {
        SettingsStore* settings = nullptr;
        UpdateService* updates = nullptr;
        std::function<void(SettingsSection)> showSettings;
        // Where the tiles' badges come from; none without it.
        ModuleContext* modules = nullptr;
    };

    SelectorView(NotchViewModel& viewModel, const Services& services, QWidget* parent = nullptr);
    ~SelectorView() override;

    // The tool a key chooses: the first character of its text read as a whole number n (a digit of any
    // script), the n-th of `modules` counting from 1; none when it matches no tool.
    static std::optional<VarekModule> moduleForKey(const QString& text, const VarekModuleList& modules);
    static SettingsSection gearSection(const UpdateService::State& state);
    static QString gearHelp(bool updateAvailable);

    ModuleStrip* strip() const { return strip_; }
    EmptyStateView* emptyState() const { return empty_; }
    GlyphButton* gear() const { return gear_; }
    bool showsToolStrip() const;
    bool showsUpdateDot() const { return updateAvailable_; }
    // The dot's frame, moved 1 right and 1 up from the gear's top-trailing corner.
    QRectF updateDotRect() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    SettingsStore& settings() const;
    UpdateService& updates() const;
    void modulesChanged();
    void updateStateChanged();
    void gearClicked();
    void relayout();
    // Puts the keyboard (and its ring) on tile `index`, held to the row.
    void moveKeyboard(int index);

    NotchViewModel& viewModel_;
    Services services_;
    ModuleStrip* strip_;
    EmptyStateView* empty_;
    GlyphButton* gear_;
    QWidget* dot_;
    bool updateAvailable_ = false;
    Animated<double> dotPresence_{0};
};
