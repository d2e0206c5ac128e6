/*
 * Reads preferences from the user defaults with strict type checks, falling back to a default
 * value when an entry is absent or of the wrong kind, and writes them back as they are assigned.
 * The constructor fills the fields directly, so loading neither writes nor signals. Most setters
 * go through assign(), which sets the field, runs the write and then signals a difference. Module
 * order and the enabled set share persistModules() and emitModulesChanged() instead, because
 * activeModules() is derived from both. The animation intensity is also copied to
 * Motion::intensity, at load and on assignment.
 */
#include "Services/SettingsStore.h"

#include "Core/Motion.h"
#include "Platform/Defaults.h"
#include "Services/UpdateService.h"
#include "Utilities/ProcessInstance.h"

#include <cmath>

namespace {

// These strings are the stored format: renaming one makes the constructor miss the saved value and
// take the default.
constexpr auto kShowAutomatically = "general.showAutomatically";
constexpr auto kAnimationIntensity = "general.animationIntensity";
constexpr auto kAppearance = "appearance.preference";
constexpr auto kNotchTheme = "appearance.notchTheme";
constexpr auto kSeamAccent = "appearance.seamAccent";
constexpr auto kHaptics = "general.haptics";
constexpr auto kHoverOpenDelay = "general.hoverOpenDelay";
constexpr auto kCatchDraggedFiles = "general.catchDraggedFiles";
constexpr auto kAutoCheck = "updates.autoCheck";
constexpr auto kSkippedVersion = "updates.skippedVersion";
constexpr auto kModulesOrder = "modules.order";
constexpr auto kModulesEnabled = "modules.enabled";
constexpr auto kClipboardEnabled = "clipboard.enabled";
constexpr auto kClipboardLimit = "clipboard.limit";
constexpr auto kIgnoreConcealed = "clipboard.ignoreConcealed";
constexpr auto kClearOnQuit = "clipboard.clearOnQuit";
constexpr auto kExcludedApps = "clipboard.excludedApps";

using Kind = Defaults::Kind;

QString key(const char* k) { return QString::fromLatin1(k); }

// Checks the stored kind before converting, because QVariant::toBool() would also accept numbers
// and text: an integer 1 or the text "true" gives the fallback here.
bool readBool(const Defaults& d, const char* k, bool fallback)
{
    const QVariant v = d.value(key(k));
    return Defaults::kindOf(v) == Kind::Boolean ? v.toBool() : fallback;
}

std::optional<QString> readString(const Defaults& d, const char* k)
{
    const QVariant v = d.value(key(k));
    if (Defaults::kindOf(v) != Kind::String)
        return std::nullopt;
    return v.toString();
}

// Two cases end in the fallback: no string is stored, or the string is no raw value of E.
template <class E>
E readEnum(const Defaults& d, const char* k, E fallback)
{
    if (auto s = readString(d, k)) {
        if (auto e = E::fromRawValue(*s))
            return *e;
    }
    return fallback;
}

// An array whose every element is a string, or nothing.
std::optional<QStringList> readStringArray(const Defaults& d, const char* k)
{
    const QVariant v = d.value(key(k));
    if (Defaults::kindOf(v) != Kind::Array)
        return std::nullopt;
    QStringList out;
    for (const QVariant& e : v.toList()) {
        // One element of another kind rejects the whole array, so callers never work with a
        // partial list. An empty array passes and comes back as an empty list, which callers can
        // tell apart from nothing stored.
        if (Defaults::kindOf(e) != Kind::String)
            return std::nullopt;
        out.append(e.toString());
    }
    return out;
}

QVariantList rawList(const VarekModuleList& modules)
{
    QVariantList out;
    for (VarekModule m : modules)
        out.append(m.rawValue());
    return out;
}

// Gives every known module a place whatever was stored. Unknown names are dropped and repeats
// kept; then modules not yet listed follow in declaration order. With cases A, B, C and a stored
// [C, X, A], the result is [C, A, B].
VarekModuleList readOrder(const Defaults& d)
{
    VarekModuleList order;
    for (const QString& s : readStringArray(d, kModulesOrder).value_or(QStringList{})) {
        if (auto m = VarekModule::fromRawValue(s))
            order.append(*m);
    }
    for (VarekModule m : VarekModule::allCases()) {
        if (!order.contains(m))
            order.append(m);
    }
    return order;
}

// No usable array means every module is enabled, while a stored array is taken literally: an empty
// one enables none. A module absent from a stored array therefore stays off, although readOrder()
// still gives it a position.
QSet<VarekModule> readEnabled(const Defaults& d)
{
    const auto stored = readStringArray(d, kModulesEnabled);
    QSet<VarekModule> enabled;
    if (!stored) {
        for (VarekModule m : VarekModule::allCases())
            enabled.insert(m);
        return enabled;
    }
    for (const QString& s : *stored) {
        if (auto m = VarekModule::fromRawValue(s))
            enabled.insert(*m);
    }
    return enabled;
}

} // namespace

// The constructor uses this list when no valid array is stored, without writing it back. A stored
// empty array counts as a choice and is not replaced by it.
const QStringList& SettingsStore::defaultExcludedApps()
{
    // What the active-application backend reports for the password managers people run here: the
    // desktop-file id where the window leads to one, else the window class. KeePassXC's entry names
    // its window's instance, not its class, so the class is what shows; as a Flatpak it is the app id.
    // 1Password and Bitwarden come from their makers' packages, whose entries name the window class.
    static const QStringList apps{
        QStringLiteral("KeePassXC"),
        QStringLiteral("org.keepassxc.KeePassXC"),
        QStringLiteral("1password"),
        QStringLiteral("1Password"),
        QStringLiteral("bitwarden"),
        QStringLiteral("Bitwarden"),
        QStringLiteral("com.bitwarden.desktop"),
        QStringLiteral("kwalletmanager5"),
        QStringLiteral("org.gnome.seahorse.Application"),
    };
    return apps;
}

SettingsStore::SettingsStore(Defaults& defaults, std::function<void(bool)> autoCheckEffect, QObject* parent)
    : KitPreferences(parent), defaults_(defaults), autoCheckEffect_(std::move(autoCheckEffect))
{
    const Defaults& d = defaults_;
    showAutomatically_ = readBool(d, kShowAutomatically, true);
    animationIntensity_ = readEnum(d, kAnimationIntensity, AnimationIntensity(AnimationIntensity::standard));
    appearance_ = readEnum(d, kAppearance, AppearancePreference(AppearancePreference::system));
    notchTheme_ = storedTheme(d);
    hapticFeedback_ = readBool(d, kHaptics, true);
    {
        // Integers are accepted too, so a stored 2 reads as 2.0; any other kind, or no entry,
        // gives 1.0.
        const QVariant v = d.value(key(kHoverOpenDelay));
        const Kind k = Defaults::kindOf(v);
        hoverOpenDelay_ = (k == Kind::Real || k == Kind::Integer) ? v.toDouble() : 1.0;
    }
    catchDraggedFiles_ = readBool(d, kCatchDraggedFiles, true);
    autoCheckUpdates_ = readBool(d, kAutoCheck, true);
    skippedUpdateVersion_ = readString(d, kSkippedVersion);
    moduleOrder_ = readOrder(d);
    enabledModules_ = readEnabled(d);
    clipboardEnabled_ = readBool(d, kClipboardEnabled, true);
    {
        // A whole number: an integer, or a real without a fraction that fits; text and fractions don't.
        const QVariant v = d.value(key(kClipboardLimit));
        const Kind k = Defaults::kindOf(v);
        clipboardLimit_ = 60;
        if (k == Kind::Integer) {
            clipboardLimit_ = v.toLongLong();
        } else if (k == Kind::Real) {
            const double x = v.toDouble();
            // The bound lies just under 2^63 (about 9.223e18), so the cast to qint64 cannot
            // overflow, and the finite test keeps out infinities and NaN. A stored 25.0 gives 25,
            // whereas 25.5 leaves the 60 set above.
            if (std::isfinite(x) && std::floor(x) == x && std::fabs(x) < 9.2e18)
                clipboardLimit_ = static_cast<qint64>(x);
        }
    }
    ignoreConcealed_ = readBool(d, kIgnoreConcealed, true);
    clearOnQuit_ = readBool(d, kClearOnQuit, false);
    excludedApps_ = readStringArray(d, kExcludedApps).value_or(defaultExcludedApps());
    hasCompletedOnboarding_ = d.boolReading(key(kHasCompletedOnboarding));

    // The fields were set without their setters, so the shared motion setting has to be brought in
    // line here, as setAnimationIntensity() does later.
    Motion::intensity = animationIntensity_;
}

SettingsStore& SettingsStore::shared()
{
    return ProcessInstance<SettingsStore>::get();
}

// The seam accent entry is consulted only while the theme key is absent. A theme entry that is
// present but not a string does not fall through to it and gives spectrum. Since setNotchTheme()
// writes the theme key alone, the accent no longer counts after the first assignment.
NotchTheme SettingsStore::storedTheme(const Defaults& d)
{
    std::optional<QString> text = readString(d, kNotchTheme);
    if (!d.contains(key(kNotchTheme)))
        text = readString(d, kSeamAccent);
    if (!text)
        return NotchTheme::spectrum;
    // This name is mapped before the raw value lookup, whichever of the two keys it came from.
    if (*text == QLatin1String("mono"))
        return NotchTheme::frost;
    return NotchTheme::fromRawValue(*text).value_or(NotchTheme::spectrum);
}

// Computed on each call from the order and the set. An order of [C, A, B] with A and C enabled
// gives [C, A].
VarekModuleList SettingsStore::activeModules() const
{
    VarekModuleList out;
    for (VarekModule m : moduleOrder_) {
        if (enabledModules_.contains(m))
            out.append(m);
    }
    return out;
}

// The comparison must come before the field is overwritten, or no change would be seen. The effect
// runs even for an equal value, so assigning the same value writes it again without a signal.
// Emitting last lets a slot read both the new field and the new stored value, or call a setter
// itself.
template <class T, class Effect>
void SettingsStore::assign(T& field, const T& value, void (SettingsStore::*signal)(), Effect&& effect)
{
    const bool changed = !(field == value);
    field = value;
    effect();
    if (changed)
        Q_EMIT(this->*signal)();
}

void SettingsStore::setShowAutomatically(bool v)
{
    assign(showAutomatically_, v, &SettingsStore::showAutomaticallyChanged,
           [&] { defaults_.setValue(key(kShowAutomatically), v); });
}

void SettingsStore::setAnimationIntensity(AnimationIntensity v)
{
    assign(animationIntensity_, v, &SettingsStore::animationIntensityChanged, [&] {
        // Motion::intensity is updated inside the effect, so slots of animationIntensityChanged
        // already see the new value there.
        defaults_.setValue(key(kAnimationIntensity), v.rawValue());
        Motion::intensity = v;
    });
}

void SettingsStore::setAppearance(AppearancePreference v)
{
    assign(appearance_, v, &SettingsStore::appearanceChanged,
           [&] { defaults_.setValue(key(kAppearance), v.rawValue()); });
}

void SettingsStore::setNotchTheme(NotchTheme v)
{
    assign(notchTheme_, v, &SettingsStore::notchThemeChanged,
           [&] { defaults_.setValue(key(kNotchTheme), v.rawValue()); });
}

void SettingsStore::setHapticFeedback(bool v)
{
    assign(hapticFeedback_, v, &SettingsStore::hapticFeedbackChanged,
           [&] { defaults_.setValue(key(kHaptics), v); });
}

void SettingsStore::setHoverOpenDelay(double v)
{
    // NaN never equals itself; compare bitwise-equal NaNs as the same value.
    if (std::isnan(v) && std::isnan(hoverOpenDelay_)) {
        hoverOpenDelay_ = v;
        defaults_.setValue(key(kHoverOpenDelay), v);
        return;
    }
    assign(hoverOpenDelay_, v, &SettingsStore::hoverOpenDelayChanged,
           [&] { defaults_.setValue(key(kHoverOpenDelay), v); });
}

void SettingsStore::setCatchDraggedFiles(bool v)
{
    assign(catchDraggedFiles_, v, &SettingsStore::catchDraggedFilesChanged,
           [&] { defaults_.setValue(key(kCatchDraggedFiles), v); });
}

void SettingsStore::setAutoCheckUpdates(bool v)
{
    assign(autoCheckUpdates_, v, &SettingsStore::autoCheckUpdatesChanged, [&] {
        defaults_.setValue(key(kAutoCheck), v);
        // The callback is optional, and calling an empty std::function would throw. It runs on
        // every assignment, so setting true twice calls it twice.
        if (autoCheckEffect_)
            autoCheckEffect_(v);
    });
}

void SettingsStore::setSkippedUpdateVersion(std::optional<QString> v)
{
    // No version is stored as a missing key, which readString() turns back into nullopt at the
    // next start.
    assign(skippedUpdateVersion_, v, &SettingsStore::skippedUpdateVersionChanged, [&] {
        if (v)
            defaults_.setValue(key(kSkippedVersion), *v);
        else
            defaults_.remove(key(kSkippedVersion));
    });
}

// The list is taken as given; modules it leaves out are filled in only by readOrder() when the
// settings are next loaded.
void SettingsStore::setModuleOrder(const VarekModuleList& v)
{
    const bool changed = moduleOrder_ != v;
    moduleOrder_ = v;
    persistModules();
    emitModulesChanged(changed, false);
}

void SettingsStore::setEnabledModules(const QSet<VarekModule>& v)
{
    const bool changed = enabledModules_ != v;
    enabledModules_ = v;
    persistModules();
    emitModulesChanged(false, changed);
}

void SettingsStore::insertEnabledModule(VarekModule m)
{
    enabledModules_.insert(m);
    persistModules();
    emitModulesChanged(false, true);
}

void SettingsStore::removeEnabledModule(VarekModule m)
{
    enabledModules_.remove(m);
    persistModules();
    emitModulesChanged(false, true);
}

// Takes the module out and puts it back so that it ends at index `to`: moving 0 to 2 in [A, B, C]
// gives [B, C, A]. An index out of range leaves the order as it is, yet the write and the signals
// still follow.
void SettingsStore::moveModule(qsizetype from, qsizetype to)
{
    if (from >= 0 && from < moduleOrder_.size() && to >= 0 && to < moduleOrder_.size())
        moduleOrder_.move(from, to);
    persistModules();
    emitModulesChanged(true, false);
}

// Callers persist first, so slots find both keys up to date. The derived signal comes last, and
// once even if both flags are set.
void SettingsStore::emitModulesChanged(bool orderChanged, bool enabledChanged)
{
    if (orderChanged)
        Q_EMIT moduleOrderChanged();
    if (enabledChanged)
        Q_EMIT enabledModulesChanged();
    if (orderChanged || enabledChanged)
        Q_EMIT activeModulesChanged();
}

// Writes both keys whichever of the two changed. From then on the enabled array exists, so
// readEnabled() no longer takes the default of all modules.
void SettingsStore::persistModules()
{
    defaults_.setValue(key(kModulesOrder), rawList(moduleOrder_));
    // A set has no order; write it in declaration order so the file is stable.
    VarekModuleList enabled;
    for (VarekModule m : VarekModule::allCases()) {
        if (enabledModules_.contains(m))
            enabled.append(m);
    }
    defaults_.setValue(key(kModulesEnabled), rawList(enabled));
}

void SettingsStore::setClipboardEnabled(bool v)
{
    assign(clipboardEnabled_, v, &SettingsStore::clipboardEnabledChanged,
           [&] { defaults_.setValue(key(kClipboardEnabled), v); });
}

void SettingsStore::setClipboardLimit(qint64 v)
{
    // Stored as a 64-bit integer, the form the constructor reads back without passing through a
    // double.
    assign(clipboardLimit_, v, &SettingsStore::clipboardLimitChanged,
           [&] { defaults_.setValue(key(kClipboardLimit), QVariant::fromValue<qlonglong>(v)); });
}

void SettingsStore::setIgnoreConcealed(bool v)
{
    assign(ignoreConcealed_, v, &SettingsStore::ignoreConcealedChanged,
           [&] { defaults_.setValue(key(kIgnoreConcealed), v); });
}

void SettingsStore::setClearOnQuit(bool v)
{
    assign(clearOnQuit_, v, &SettingsStore::clearOnQuitChanged, [&] { defaults_.setValue(key(kClearOnQuit), v); });
}

void SettingsStore::setExcludedApps(const QStringList& v)
{
    // Converts the string list to a list of variants, the array form that readStringArray() checks
    // element by element.
    assign(excludedApps_, v, &SettingsStore::excludedAppsChanged,
           [&] { defaults_.setValue(key(kExcludedApps), QVariant(v).toList()); });
}

void SettingsStore::setHasCompletedOnboarding(bool v)
{
    assign(hasCompletedOnboarding_, v, &SettingsStore::hasCompletedOnboardingChanged,
           [&] { defaults_.setValue(key(kHasCompletedOnboarding), v); });
}
