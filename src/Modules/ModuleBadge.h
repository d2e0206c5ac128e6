#pragma once

#include <QColor>
#include <QString>

// What a tool tile carries in its corner: a count in a small capsule, or a dot of a colour.
class ModuleBadge {
public:
    enum class Kind : quint8 { count, dot };

    static ModuleBadge count(int n) { return ModuleBadge(Kind::count, n, QColor()); }
    static ModuleBadge dot(const QColor& color) { return ModuleBadge(Kind::dot, 0, color); }

    Kind kind() const { return kind_; }
    int number() const { return number_; }
    QColor color() const { return color_; }

    // The capsule's text: the number below 100, "99+" from there on.
    static QString countText(int n);

    // Counts compare by number, dots by colour; a count never equals a dot.
    friend bool operator==(const ModuleBadge& a, const ModuleBadge& b)
    {
        if (a.kind_ != b.kind_)
            return false;
        return a.kind_ == Kind::count ? a.number_ == b.number_ : a.color_ == b.color_;
    }

private:
    ModuleBadge(Kind kind, int number, const QColor& color) : kind_(kind), number_(number), color_(color) {}

    Kind kind_;
    int number_;
    QColor color_;
};
