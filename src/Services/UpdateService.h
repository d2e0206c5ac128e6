#pragma once

#include <QObject>

// Placeholder until the update service lands: the two calls the settings store and start-up make.
class UpdateService final : public QObject {
    Q_OBJECT
public:
    static UpdateService& shared();
    void startBackgroundChecks() {}
    void stopBackgroundChecks() {}
};
