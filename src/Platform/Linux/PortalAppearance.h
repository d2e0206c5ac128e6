#pragma once

#include "Platform/Appearance.h"

#include <QDBusConnection>
#include <QDBusVariant>

#include <optional>

// The desktop's scheme from the freedesktop settings portal ("org.freedesktop.appearance" /
// "color-scheme": 1 dark, 2 light, 0 no preference), followed through its SettingChanged signal.
// Until the portal answers, and whenever it has no preference or is absent, the application palette's
// window lightness decides. The portal is asked asynchronously so a missing or slow portal never stalls
// start-up.
class PortalAppearance final : public Appearance {
    Q_OBJECT

public:
    explicit PortalAppearance(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    ColorScheme systemScheme() const override;

    // The scheme the portal reported, if it reported one (for diagnostics and tests).
    std::optional<ColorScheme> portalScheme() const { return portal_; }

    // 1 → dark, 2 → light; anything else (0, other numbers, other types) → no opinion.
    static std::optional<ColorScheme> schemeFromPortalValue(const QVariant& value);
    static ColorScheme schemeFromPalette();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);

private:
    void setPortal(std::optional<ColorScheme> scheme);
    void recompute();

    QDBusConnection bus_;
    std::optional<ColorScheme> portal_;
    ColorScheme palette_ = ColorScheme::light;
    ColorScheme current_ = ColorScheme::light;
};
