#pragma once

#include "Services/VarekModule.h"

#include <QWidget>

#include <optional>

class ModuleContext;
class ModuleHost;
class SettingsStore;

// The selected tool's view, built afresh for each selection from the tool's descriptor (a placeholder
// when the tool has no view yet), with the way back to the selector. It merges the heights its tool view
// writes (ModuleHeightKey) and reports the merged value to its host from a queued call, never inside the
// change that produced it; a report comes only when the value changed.
class ModuleContainer final : public QWidget {
    Q_OBJECT

public:
    ModuleContainer(VarekModule module, ModuleHost& host, ModuleContext& context, QWidget* parent = nullptr);
    ~ModuleContainer() override;

    VarekModule module() const { return module_; }
    ModuleHost& host() const { return host_; }
    ModuleContext& context() const { return context_; }
    SettingsStore& settings() const;
    QWidget* toolView() const { return view_; }

    // The merged height of the tool view now (none when nothing wrote one).
    std::optional<double> contentHeight() const;
    // The value of the last report.
    std::optional<double> reportedContentHeight() const { return reported_; }

    // The nearest container around `widget` (or `widget` itself).
    static ModuleContainer* enclosing(const QWidget* widget);

    // The tool strip's choice of another tool.
    void select(VarekModule module);
    // The back control: the selector again; the requested height stays.
    void back();
    // A writer inside changed its height.
    void heightsChanged();

Q_SIGNALS:
    void contentHeightReported(std::optional<double> height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeView();
    void report();

    VarekModule module_;
    ModuleHost& host_;
    ModuleContext& context_;
    QWidget* view_ = nullptr;
    std::optional<double> reported_;
    bool reportPending_ = false;
};
