#pragma once

#include "Platform/Clock.h"
#include "Services/PanelControl.h"

#include <QStringList>

#include <optional>

// The panel for tests: records each request in order, in its own log or in one the test shares with
// other fakes, and keeps the collapse hold on the process clock like the controller does.
//   "present <tool|selector> focus=<0|1> hover=<0|1>", "dismiss", "collapse", "hold <0|1>",
//   "release <seconds>", "key"
class RecordingPanel final : public PanelControl {
public:
    RecordingPanel() : log_(&ownLog_) {}
    explicit RecordingPanel(QStringList& shared) : log_(&shared) {}
    RecordingPanel(const RecordingPanel&) = delete;
    RecordingPanel& operator=(const RecordingPanel&) = delete;

    void present(std::optional<VarekModule> module, bool takeFocus, bool hoverInitiated) override
    {
        ++presentations;
        lastModule = module;
        lastTakeFocus = takeFocus;
        lastHoverInitiated = hoverInitiated;
        log_->append(QStringLiteral("present %1 focus=%2 hover=%3")
                         .arg(module ? module->rawValue() : QStringLiteral("selector"))
                         .arg(takeFocus)
                         .arg(hoverInitiated));
    }
    void dismiss() override
    {
        ++dismissals;
        log_->append(QStringLiteral("dismiss"));
    }
    void collapse() override { log_->append(QStringLiteral("collapse")); }
    bool isExpanded() const override { return expanded; }
    void setSuppressAutoCollapse(bool hold) override
    {
        held = hold;
        log_->append(QStringLiteral("hold %1").arg(hold));
    }
    void releaseAutoCollapse(double afterSeconds) override
    {
        log_->append(QStringLiteral("release %1").arg(afterSeconds));
        if (!(afterSeconds > 0))
            held = false;
        else
            release_ = Clock::shared().after(afterSeconds, [this] { held = false; });
    }
    void makeKey() override { log_->append(QStringLiteral("key")); }

    const QStringList& log() const { return *log_; }
    void clearLog() { log_->clear(); }

    bool expanded = true;
    bool held = false;
    int presentations = 0;
    int dismissals = 0;
    std::optional<VarekModule> lastModule;
    bool lastTakeFocus = false;
    bool lastHoverInitiated = false;

private:
    QStringList ownLog_;
    QStringList* log_;
    TaskHandle release_;
};
