#pragma once

#include "Services/VarekModule.h"

#include <QWidget>

#include <functional>

class ModuleChrome;
class SettingsStore;

// What the container shows for a tool whose own view is not part of the program yet: the tool's frame
// around an empty state of its symbol and summary.
class ModulePlaceholderView final : public QWidget {
    Q_OBJECT

public:
    ModulePlaceholderView(VarekModule module, std::function<void()> onBack, SettingsStore& settings,
                          QWidget* parent = nullptr);

    ModuleChrome* chrome() const { return chrome_; }

    // The frame and room for the empty state: the same as an empty list's.
    static constexpr double kContentHeight = 246;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ModuleChrome* chrome_;
};
