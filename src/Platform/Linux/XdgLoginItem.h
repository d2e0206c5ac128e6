#pragma once

#include "Platform/LoginItem.h"

// The login item as an XDG autostart entry ($XDG_CONFIG_HOME/autostart/quillbay.desktop). Enabled means
// the entry exists and the desktop has not switched it off (Hidden=true, or GNOME's
// X-GNOME-Autostart-enabled=false), which reads as "requires approval".
class XdgLoginItem final : public LoginItem {
public:
    // `program`: the executable the entry starts; `path`: the entry's file.
    XdgLoginItem(QString program, QString path);
    static QString defaultPath();

    Status status() const override;
    bool registerItem(QString* error) override;
    bool unregisterItem(QString* error) override;

    // The Exec= value that runs `program` with no arguments, quoted and escaped by the Desktop Entry rules.
    static QString execLine(const QString& program);
    QString entryText() const;

private:
    QString program_;
    QString path_;
};
