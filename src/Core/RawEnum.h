/*
 * Ties an enum to a table of strings, giving each case a raw value and a title and finding a case
 * from its raw value. The base reads the table through Derived, and the macro adds the constructor
 * and value() that the base calls. A case's number is its index in kNames, so the cases must run
 * from 0 to N - 1 without gaps.
 */
#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

// A closed set of cases with exact, case-sensitive raw values and display titles. `Derived` declares
// `enum Case` and a static `kNames` table of {raw, title, subtitle} rows in declaration order.
template <class Derived, size_t N>
class RawEnum {
public:
    static constexpr size_t kCount = N;

    struct Names {
        const char* raw;
        const char* title;
        const char* subtitle;
    };

    static const std::array<Derived, N>& allCases()
    {
        // Built on the first call and shared afterwards.
        static const std::array<Derived, N> all = [] {
            std::array<Derived, N> a{};
            for (size_t i = 0; i < N; ++i)
                a[i] = Derived(static_cast<typename Derived::Case>(i));
            return a;
        }();
        return all;
    }

    // Gives nullopt when no row matches; if two rows had the same raw value, the earlier would
    // win.
    static std::optional<Derived> fromRawValue(QStringView raw)
    {
        for (size_t i = 0; i < N; ++i) {
            if (raw == QLatin1String(Derived::kNames[i].raw))
                return Derived(static_cast<typename Derived::Case>(i));
        }
        return std::nullopt;
    }

    QString rawValue() const { return QString::fromLatin1(names().raw); }
    QString id() const { return rawValue(); }
    // Titles are read as UTF-8 and may hold any character, while raw values are read as Latin-1.
    QString title() const { return QString::fromUtf8(names().title); }

protected:
    const Names& names() const
    {
        return Derived::kNames[static_cast<size_t>(static_cast<const Derived&>(*this).value())];
    }
};

// Goes inside the class after `enum Case`, which its declarations use. It ends in a private
// section, so public members that follow need their own `public:`. A default-constructed value is
// the case numbered 0.
#define QB_RAW_ENUM_BODY(Type)                                                                           \
public:                                                                                                  \
    constexpr Type() = default;                                                                          \
    constexpr Type(Case c) : case_(c) {}                                                                 \
    constexpr operator Case() const { return case_; }                                                    \
    constexpr Case value() const { return case_; }                                                       \
    friend size_t qHash(Type t, size_t seed = 0) noexcept { return ::qHash(static_cast<int>(t.case_), seed); } \
                                                                                                         \
private:                                                                                                 \
    Case case_ {};
