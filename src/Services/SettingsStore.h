#pragma once

#include "Core/AnimationIntensity.h"
#include "Core/AppearancePreference.h"
#include "Core/KitPreferences.h"
#include "Core/NotchTheme.h"
#include "Services/VarekModule.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class Defaults;

// Every preference, read once from the user defaults at creation and written back on every assignment.
// An assignment stores the value, runs its effect (the write, and for two properties an action), and
// then emits the change signal only when the value differed, so a slot always sees a consistent state.
class SettingsStore final : public KitPreferences {
    Q_OBJECT

public:
    // `autoCheckEffect` runs after "updates.autoCheck" is written: true starts the background update
    // checks again, false stops them.
    explicit SettingsStore(Defaults& defaults, std::function<void(bool)> autoCheckEffect = {},
                           QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static SettingsStore& shared();

    bool showAutomatically() const { return showAutomatically_; }
    AnimationIntensity animationIntensity() const { return animationIntensity_; }
    AppearancePreference appearance() const override { return appearance_; }
    NotchTheme notchTheme() const override { return notchTheme_; }
    bool hapticFeedback() const override { return hapticFeedback_; }
    double hoverOpenDelay() const { return hoverOpenDelay_; }
    bool catchDraggedFiles() const { return catchDraggedFiles_; }
    bool autoCheckUpdates() const { return autoCheckUpdates_; }
    std::optional<QString> skippedUpdateVersion() const { return skippedUpdateVersion_; }
    VarekModuleList moduleOrder() const { return moduleOrder_; }
    QSet<VarekModule> enabledModules() const { return enabledModules_; }
    bool clipboardEnabled() const { return clipboardEnabled_; }
    qint64 clipboardLimit() const { return clipboardLimit_; }
    bool ignoreConcealed() const { return ignoreConcealed_; }
    bool clearOnQuit() const { return clearOnQuit_; }
    QStringList excludedApps() const { return excludedApps_; }
    bool hasCompletedOnboarding() const { return hasCompletedOnboarding_; }

    // The tool order filtered to the enabled tools, order and repeats kept.
    VarekModuleList activeModules() const;

    void setShowAutomatically(bool v);
    void setAnimationIntensity(AnimationIntensity v);
    void setAppearance(AppearancePreference v);
    void setNotchTheme(NotchTheme v);
    void setHapticFeedback(bool v);
    void setHoverOpenDelay(double v);
    void setCatchDraggedFiles(bool v);
    void setAutoCheckUpdates(bool v);
    void setSkippedUpdateVersion(std::optional<QString> v);
    void setModuleOrder(const VarekModuleList& v);
    void setEnabledModules(const QSet<VarekModule>& v);
    void setClipboardEnabled(bool v);
    void setClipboardLimit(qint64 v);
    void setIgnoreConcealed(bool v);
    void setClearOnQuit(bool v);
    void setExcludedApps(const QStringList& v);
    void setHasCompletedOnboarding(bool v);

    // In-place changes: they always notify and rewrite both tool keys, changed or not.
    void insertEnabledModule(VarekModule m);
    void removeEnabledModule(VarekModule m);
    void moveModule(qsizetype from, qsizetype to);

    static const QStringList& defaultExcludedApps();

    // The keys, for the places that read or remove one directly.
    static constexpr const char* kHasCompletedOnboarding = "app.hasCompletedOnboarding";

Q_SIGNALS:
    // appearanceChanged, notchThemeChanged and hapticFeedbackChanged come from KitPreferences.
    void showAutomaticallyChanged();
    void animationIntensityChanged();
    void hoverOpenDelayChanged();
    void catchDraggedFilesChanged();
    void autoCheckUpdatesChanged();
    void skippedUpdateVersionChanged();
    void moduleOrderChanged();
    void enabledModulesChanged();
    void clipboardEnabledChanged();
    void clipboardLimitChanged();
    void ignoreConcealedChanged();
    void clearOnQuitChanged();
    void excludedAppsChanged();
    void hasCompletedOnboardingChanged();
    // Emitted whenever moduleOrder or enabledModules is assigned or changed in place and differs.
    void activeModulesChanged();

private:
    template <class T, class Effect>
    void assign(T& field, const T& value, void (SettingsStore::*signal)(), Effect&& effect);
    void persistModules();
    void emitModulesChanged(bool orderChanged, bool enabledChanged);

    static NotchTheme storedTheme(const Defaults& defaults);

    Defaults& defaults_;
    std::function<void(bool)> autoCheckEffect_;

    bool showAutomatically_ = true;
    AnimationIntensity animationIntensity_ = AnimationIntensity::standard;
    AppearancePreference appearance_ = AppearancePreference::system;
    NotchTheme notchTheme_ = NotchTheme::spectrum;
    bool hapticFeedback_ = true;
    double hoverOpenDelay_ = 1.0;
    bool catchDraggedFiles_ = true;
    bool autoCheckUpdates_ = true;
    std::optional<QString> skippedUpdateVersion_;
    VarekModuleList moduleOrder_;
    QSet<VarekModule> enabledModules_;
    bool clipboardEnabled_ = true;
    qint64 clipboardLimit_ = 60;
    bool ignoreConcealed_ = true;
    bool clearOnQuit_ = false;
    QStringList excludedApps_;
    bool hasCompletedOnboarding_ = false;
};
