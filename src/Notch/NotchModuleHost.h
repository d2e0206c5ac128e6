#pragma once

#include "Modules/ModuleHost.h"

#include <QObject>

class NotchViewModel;

// The panel's side of a tool frame: tool choices and the way back go to the view model, and a reported
// height becomes its requested content height from a queued call (never inside the report), under
// Motion.panel, only when it differs.
class NotchModuleHost final : public QObject, public ModuleHost {
    Q_OBJECT

public:
    explicit NotchModuleHost(NotchViewModel& viewModel, QObject* parent = nullptr);

    void select(VarekModule module) override;
    void backToSelector() override;
    void reportContentHeight(double height) override;

private:
    void apply(double height);

    NotchViewModel& viewModel_;
};
