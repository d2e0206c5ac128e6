#pragma once

#include "Settings/SettingsServices.h"

#include <QList>
#include <QWidget>

class ShortcutRecorder;

// One row per global action, each ending in its recorder.
class ShortcutSettings final : public QWidget {
    Q_OBJECT

public:
    explicit ShortcutSettings(SettingsServices services, QWidget* parent = nullptr);

    const QList<ShortcutRecorder*>& recorders() const { return recorders_; }

private:
    QList<ShortcutRecorder*> recorders_;
};
