/*
 * Decides between dark and light from two sources: the portal's answer when it has one, otherwise
 * the application palette. The palette gives a first result at once, then the portal's reply and
 * its change signals arrive through the event loop. Both sources end in recompute(), the one place
 * that changes the current scheme after construction and tells listeners.
 */
#include "Platform/Linux/PortalAppearance.h"

#include "Platform/LogCategories.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusError>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Read() wraps the value in one variant more than the signal does; peel every layer.
QVariant unwrap(QVariant v)
{
    while (v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = qvariant_cast<QDBusVariant>(v).variant();
    return v;
}

} // namespace

PortalAppearance::PortalAppearance(QDBusConnection bus, QObject* parent) : Appearance(parent), bus_(std::move(bus))
{
    palette_ = schemeFromPalette();
    // Set directly, without recompute(): nobody can be connected to the signal yet.
    current_ = palette_;
    if (qApp)
        qApp->installEventFilter(this);

    // Without a bus the palette alone decides, and the event filter above keeps following it.
    if (!bus_.isConnected())
        return;
    // The bus finds the slot's argument types by name: QDBusVariant must be known by its name before
    // the first use of it, or the subscription fails and later changes go unheard.
    qRegisterMetaType<QDBusVariant>();
    // Subscribed before the value is asked for, so that a change between the two is not missed.
    if (!bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                      SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        qCWarning(lcAppearance, "Cannot follow the desktop's colour scheme: %s",
                  qPrintable(bus_.lastError().message()));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << kNamespace << kKey;
    // The watcher belongs to this object, so the callback cannot run after it is gone. A reply
    // that takes over 3000 ms counts as an error and is ignored below.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 3000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return; // no portal, or no such setting: the palette keeps deciding
        setPortal(schemeFromPortalValue(reply.arguments().constFirst()));
    });
}

ColorScheme PortalAppearance::systemScheme() const
{
    return current_;
}

std::optional<ColorScheme> PortalAppearance::schemeFromPortalValue(const QVariant& value)
{
    const QVariant v = unwrap(value);
    bool ok = false;
    const uint n = v.toUInt(&ok);
    // toUInt() would also accept a string "1" or a true, so the type is checked as well as the
    // conversion.
    if (!ok || (v.metaType() != QMetaType::fromType<uint>() && v.metaType() != QMetaType::fromType<int>()))
        return std::nullopt;
    if (n == 1)
        return ColorScheme::dark;
    if (n == 2)
        return ColorScheme::light;
    return std::nullopt;
}

ColorScheme PortalAppearance::schemeFromPalette()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255: a #202020 window has 32 and is dark, a white one has 255 and
    // is light, and 128 itself is light.
    return window.lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

bool PortalAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        // Updated even while the portal decides, so the fallback is current when the portal drops
        // its preference.
        palette_ = schemeFromPalette();
        recompute();
    }
    return Appearance::eventFilter(watched, event);
}

void PortalAppearance::onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value)
{
    if (ns != kNamespace || key != kKey)
        return;
    setPortal(schemeFromPortalValue(value.variant()));
}

void PortalAppearance::setPortal(std::optional<ColorScheme> scheme)
{
    // An empty scheme withdraws the portal's say: going from 1 to 0 over a light palette turns
    // dark into light.
    portal_ = scheme;
    recompute();
}

void PortalAppearance::recompute()
{
    const ColorScheme next = portal_.value_or(palette_);
    if (next == current_)
        return;
    // Stored before the signal, so a listener that calls systemScheme() gets the new value.
    current_ = next;
    Q_EMIT systemSchemeChanged();
}
