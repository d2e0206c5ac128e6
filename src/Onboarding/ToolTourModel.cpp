/*
 * Keeps the tour's position in the module list and passes the current tool's enabled state to and
 * from the settings store. A pick or a switch clears the automatic flag, after which tick leaves
 * the index alone.
 */
#include "Onboarding/ToolTourModel.h"

#include "Services/SettingsStore.h"

#include <algorithm>

VarekModule ToolTourModel::current() const
{
    const auto& all = VarekModule::allCases();
    return all[size_t(std::clamp(index_, 0, int(all.size()) - 1))];
}

bool ToolTourModel::isEnabled() const
{
    return settings_.enabledModules().contains(current());
}

bool ToolTourModel::tick()
{
    if (!isAuto_)
        return false;
    // From the last index, n − 1, the sum is n and the remainder 0.
    index_ = (index_ + 1) % int(VarekModule::allCases().size());
    return true;
}

void ToolTourModel::pick(int position)
{
    isAuto_ = false;
    index_ = std::clamp(position, 0, int(VarekModule::allCases().size()) - 1);
}

void ToolTourModel::setEnabled(bool on)
{
    isAuto_ = false;
    if (on)
        settings_.insertEnabledModule(current());
    else
        settings_.removeEnabledModule(current());
}

QString ToolTourModel::switchHelp(bool enabled)
{
    return enabled ? QStringLiteral("Shown in the notch") : QStringLiteral("Hidden from the notch");
}
