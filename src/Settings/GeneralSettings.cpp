/*
 * Builds the page for the panel's behaviour and the animation strength, with controls that show
 * values from the settings store and write the user's choices back to it. A picker calls a setter,
 * and the store's change signal sets the picker again, so a change made elsewhere shows up too.
 * The login item has no such signal here: its state is read when the page is built and again after
 * a toggle. Static functions turn values into titles, indexes and the card's note, and
 * refreshFooter() feeds that note from the current state.
 */
#include "Settings/GeneralSettings.h"

#include "Core/KitSwitch.h"
#include "Core/PopUpPicker.h"
#include "Core/SegmentedPicker.h"
#include "Services/LaunchAtLogin.h"
#include "Services/SettingsStore.h"
#include "Services/ShortcutService.h"
#include "Settings/SettingsControls.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

GeneralSettings::GeneralSettings(SettingsServices services, QWidget* parent) : QWidget(parent), services_(services)
{
    // Refers to the shared store itself, so the lambdas below can go on using it after the
    // constructor returns; the store has to outlive them.
    SettingsStore& settings = services_.settings;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    behavior_ = new SettingsGroup(QStringLiteral("Behavior"), std::nullopt, this);
    launchAtLogin_ = new KitSwitch;
    // Filled in before toggled is connected, so showing the present state does not count as a
    // request to change it.
    launchAtLogin_->setCheckedSilently(LaunchAtLogin::isEnabled());
    connect(launchAtLogin_, &QAbstractButton::toggled, this, &GeneralSettings::launchAtLoginToggled);
    // The first row of a card passes true as the third argument and the later rows pass false; a
    // row put above this one has to take the flag over.
    behavior_->addContent(new SettingsRow(QStringLiteral("Launch at login"), std::nullopt, true, launchAtLogin_));

    behavior_->addContent(new SettingsRow(
        QStringLiteral("Show automatically"), QStringLiteral("Rest at the top of the screen instead of only on a shortcut."),
        false, boundSwitch(this, settings, &SettingsStore::showAutomatically, &SettingsStore::setShowAutomatically,
                           &SettingsStore::showAutomaticallyChanged)));

    QStringList delayTitles;
    for (double d : hoverDelays())
        delayTitles.append(hoverDelayTitle(d));
    auto* delay = new PopUpPicker(delayTitles, 150);
    delay->setCurrentIndex(hoverDelayIndex(settings.hoverOpenDelay()));
    // The index is a position in hoverDelays(), which also gave the titles. value() answers 0,
    // which is "Off", for an index outside the list.
    connect(delay, &PopUpPicker::activated, this, [&settings](int i) { settings.setHoverOpenDelay(hoverDelays().value(i)); });
    connect(&settings, &SettingsStore::hoverOpenDelayChanged, delay,
            [delay, &settings] { delay->setCurrentIndex(hoverDelayIndex(settings.hoverOpenDelay())); });
    behavior_->addContent(new SettingsRow(QStringLiteral("Open on hover"),
                                          QStringLiteral("How long the pointer rests on the notch before it opens."),
                                          false, delay));

    behavior_->addContent(new SettingsRow(
        QStringLiteral("Catch dragged files"),
        QStringLiteral("Offer landing zones when you drag a file toward the top of the screen."), false,
        boundSwitch(this, settings, &SettingsStore::catchDraggedFiles, &SettingsStore::setCatchDraggedFiles,
                    &SettingsStore::catchDraggedFilesChanged)));
    behavior_->addContent(new SettingsRow(
        QStringLiteral("Haptic feedback"), QStringLiteral("On trackpads that support it."), false,
        boundSwitch(this, settings, &SettingsStore::hapticFeedback, &SettingsStore::setHapticFeedback,
                    &SettingsStore::hapticFeedbackChanged)));
    column->addWidget(behavior_);

    auto* motion = new SettingsGroup(QStringLiteral("Motion"), std::nullopt, this);
    QStringList strengths;
    for (AnimationIntensity a : AnimationIntensity::allCases())
        strengths.append(a.title());
    auto* strength = new SegmentedPicker(strengths, 240);
    strength->setCurrentIndex(int(settings.animationIntensity()));
    // Writing goes through allCases()[i] and reading through int(), so an intensity's integer
    // value has to equal its position in allCases().
    connect(strength, &SegmentedPicker::activated, this,
            [&settings](int i) { settings.setAnimationIntensity(AnimationIntensity::allCases()[size_t(i)]); });
    connect(&settings, &SettingsStore::animationIntensityChanged, strength,
            [strength, &settings] { strength->setCurrentIndex(int(settings.animationIntensity())); });
    motion->addContent(new SettingsRow(QStringLiteral("Animation intensity"), std::nullopt, true, strength));
    column->addWidget(motion);
    column->addStretch(1);

    // The note depends on these two values and on the login item, which launchAtLoginToggled()
    // covers. The first call below is needed because the card was created without a note.
    connect(&settings, &SettingsStore::showAutomaticallyChanged, this, &GeneralSettings::refreshFooter);
    connect(&services_.shortcuts, &ShortcutService::combosChanged, this, &GeneralSettings::refreshFooter);
    refreshFooter();
}

// The first match wins, so there is one note at most. With (false, false, RequiresApproval) the
// shortcut hint shows; once a shortcut is set, the login note takes its place.
std::optional<QString> GeneralSettings::behaviorFooter(bool showAutomatically, bool hasToggleShortcut,
                                                       LoginItem::Status loginStatus)
{
    if (!showAutomatically && !hasToggleShortcut)
        return QStringLiteral("With this off, set an Open Notch shortcut so you can still reach your tools.");
    if (loginStatus == LoginItem::Status::RequiresApproval)
        return QStringLiteral("Launch at login is turned off in your desktop's startup applications.");
    return std::nullopt;
}

// Must stay ascending and start with 0: hoverDelayIndex() answers index 0 for off and takes the
// last entry as the longest delay.
const QList<double>& GeneralSettings::hoverDelays()
{
    static const QList<double> delays{0, 0.3, 0.5, 1, 1.5, 2};
    return delays;
}

QString GeneralSettings::hoverDelayTitle(double seconds)
{
    if (seconds == 0)
        return QStringLiteral("Off (click to open)");
    // %g drops trailing zeros, so 1.0 becomes "1 s" and 0.3 becomes "0.3 s".
    return QString::asprintf("%g s", seconds);
}

int GeneralSettings::hoverDelayIndex(double seconds)
{
    // 0 or less, or not a number, is what the panel takes for off.
    if (!(seconds > 0))
        return 0;
    const QList<double>& delays = hoverDelays();
    // Without this cap infinity would be infinitely far from every choice, no comparison would
    // succeed, and the answer would be 0, "Off".
    seconds = std::min(seconds, delays.last()); // an endless delay is nearest the longest
    int nearest = 0;
    for (int i = 1; i < delays.size(); ++i) {
        // For 0.8 the distances to 0.5 and 1 are 0.3 and 0.2, so index 3 wins. The strict
        // comparison gives a tie to the shorter delay: 1.25 shows as 1 s.
        if (std::abs(delays[i] - seconds) < std::abs(delays[nearest] - seconds))
            nearest = i;
    }
    return nearest;
}

void GeneralSettings::refreshFooter()
{
    const bool hasToggle = services_.shortcuts.combo(ShortcutAction::toggleNotch).has_value();
    behavior_->setFooter(behaviorFooter(services_.settings.showAutomatically(), hasToggle, LoginItem::shared().status()));
}

void GeneralSettings::launchAtLoginToggled(bool on)
{
    // The request may be refused, so the switch and the note are both read back afterwards instead
    // of being derived from `on`.
    LaunchAtLogin::setEnabled(on);
    // A refused change must not look like one that happened: show what the login item now is.
    launchAtLogin_->setCheckedSilently(LaunchAtLogin::isEnabled());
    refreshFooter();
}
