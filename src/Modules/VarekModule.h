#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The six tools of the panel. The raw value is the case name; declaration order is the default order.
class VarekModule {
public:
    enum Case : quint8 { clipboard, color, assets, projects, imageInfo, audioInfo };

    constexpr VarekModule(Case c) : case_(c) {}
    constexpr operator Case() const { return case_; }

    static const std::array<VarekModule, 6>& allCases();
    // Exact, case-sensitive match; any other string gives no value.
    static std::optional<VarekModule> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }

    // The display texts are the tool's own: Modules/ModuleTexts.h.

private:
    Case case_;
};

inline size_t qHash(VarekModule m, size_t seed = 0) noexcept
{
    return ::qHash(m.rawValue(), seed);
}

using VarekModuleList = QList<VarekModule>;
