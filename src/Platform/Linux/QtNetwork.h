#pragma once

#include "Platform/Network.h"

#include <QObject>

#include <memory>

class QNetworkAccessManager;

class Clock;

// The real network: QNetworkAccessManager on the main thread. Qt's own transfer timeout only measures
// idleness, so a server trickling a byte now and then could hold a request for ever; the deadline here,
// on the Clock, covers the whole transfer from the moment get() is called.
class QtNetwork final : public Network {
public:
    static constexpr double kDefaultDeadlineSeconds = 8.0;

    explicit QtNetwork(Clock& clock, double deadlineSeconds = kDefaultDeadlineSeconds);
    ~QtNetwork() override;

    void get(const Request& request, Completion done) override;

    // The text of a request that ran out of time.
    static QString deadlineMessage();

    // Whether a request was ever made, and so the network machinery set up.
    bool hasManager() const { return manager_ != nullptr; }

private:
    QNetworkAccessManager& manager();

    Clock& clock_;
    double deadlineSeconds_;
    QObject context_; // for answers posted to the event loop
    std::unique_ptr<QNetworkAccessManager> manager_;
};
