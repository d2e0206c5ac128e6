/*
 * Converts the tools to and from their text names through one table, which both directions share.
 */
#include "Modules/VarekModule.h"

namespace {

// Indexed by the numeric case, so the order has to follow Case; a swap would give tools each
// other's names.
constexpr std::array<const char*, 6> kRawValues{"clipboard", "color", "assets", "projects", "imageInfo", "audioInfo"};

} // namespace

const std::array<VarekModule, 6>& VarekModule::allCases()
{
    static const std::array<VarekModule, 6> all{clipboard, color, assets, projects, imageInfo, audioInfo};
    return all;
}

std::optional<VarekModule> VarekModule::fromRawValue(QStringView raw)
{
    for (VarekModule m : allCases()) {
        if (raw == QLatin1String(kRawValues[static_cast<size_t>(static_cast<Case>(m))]))
            return m;
    }
    return std::nullopt;
}

QString VarekModule::rawValue() const
{
    return QString::fromLatin1(kRawValues[static_cast<size_t>(case_)]);
}
