#pragma once

#include "Platform/LoginItem.h"
#include "Settings/SettingsServices.h"

#include <QList>
#include <QWidget>

#include <optional>

class KitSwitch;
class SettingsGroup;

// How the panel behaves (login item, showing, hover delay, dragged files, haptics) and how strongly
// everything animates.
class GeneralSettings final : public QWidget {
    Q_OBJECT

public:
    explicit GeneralSettings(SettingsServices services, QWidget* parent = nullptr);

    // The "Behavior" card's note: the shortcut hint first, then the login item awaiting approval.
    static std::optional<QString> behaviorFooter(bool showAutomatically, bool hasToggleShortcut,
                                                 LoginItem::Status loginStatus);
    // The hover delays offered, in seconds, and their titles ("Off (click to open)", "0.3 s", …).
    static const QList<double>& hoverDelays();
    static QString hoverDelayTitle(double seconds);
    // The choice that shows `seconds`: the nearest one when it is none of them (a value stored by hand),
    // "Off" for what the panel takes for off. The stored value stays until the user picks a choice.
    static int hoverDelayIndex(double seconds);

    KitSwitch* launchAtLoginSwitch() const { return launchAtLogin_; }
    SettingsGroup* behaviorGroup() const { return behavior_; }

private:
    void refreshFooter();
    void launchAtLoginToggled(bool on);

    SettingsServices services_;
    SettingsGroup* behavior_;
    KitSwitch* launchAtLogin_;
};
