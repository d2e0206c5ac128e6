#pragma once

#include "Core/Animator.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// How a value type maps to the animator's components. Specialise for new types (NotchShape does).
template <class T>
struct AnimatableTraits;

template <>
struct AnimatableTraits<double> {
    static constexpr int dimension = 1;
    static Animator::Vector toVector(double v) { return {v, 0, 0, 0}; }
    static double fromVector(const Animator::Vector& v) { return v[0]; }
};

template <>
struct AnimatableTraits<QPointF> {
    static constexpr int dimension = 2;
    static Animator::Vector toVector(const QPointF& p) { return {p.x(), p.y(), 0, 0}; }
    static QPointF fromVector(const Animator::Vector& v) { return {v[0], v[1]}; }
};

template <>
struct AnimatableTraits<QSizeF> {
    static constexpr int dimension = 2;
    static Animator::Vector toVector(const QSizeF& s) { return {s.width(), s.height(), 0, 0}; }
    static QSizeF fromVector(const Animator::Vector& v) { return {v[0], v[1]}; }
};

template <>
struct AnimatableTraits<QRectF> {
    static constexpr int dimension = 4;
    static Animator::Vector toVector(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }
    static QRectF fromVector(const Animator::Vector& v) { return {v[0], v[1], v[2], v[3]}; }
};

// Colours move in premultiplied sRGB, so a fade from clear never passes through a dark fringe.
template <>
struct AnimatableTraits<QColor> {
    static constexpr int dimension = 4;
    static Animator::Vector toVector(const QColor& c)
    {
        const QColor s = c.toRgb();
        const double a = s.alphaF();
        return {s.redF() * a, s.greenF() * a, s.blueF() * a, a};
    }
    static QColor fromVector(const Animator::Vector& v)
    {
        const double a = std::clamp(v[3], 0.0, 1.0);
        auto channel = [a](double c) { return a > 0 ? std::clamp(c / a, 0.0, 1.0) : 0.0; };
        return QColor::fromRgbF(channel(v[0]), channel(v[1]), channel(v[2]), a);
    }
};

// A displayed value that animates towards its target. Typical use in a widget:
//
//     Animated<double> hover_{0};
//     hover_.setOnChange([this] { update(); });
//     hover_.animateTo(hovering ? 1 : 0, Motion::snap());   // a preset attached to this change
//     hover_.set(expanded ? 1 : 0);                          // or whatever withAnimation() is running
template <class T>
class Animated {
    using Traits = AnimatableTraits<T>;

public:
    explicit Animated(const T& initial = T{}) : animator_(Traits::dimension)
    {
        animator_.jumpTo(Traits::toVector(initial));
    }

    T value() const { return Traits::fromVector(animator_.value()); }
    T target() const { return Traits::fromVector(animator_.target()); }
    bool isAnimating() const { return animator_.isAnimating(); }

    void set(const T& target) { animator_.set(Traits::toVector(target)); }
    void animateTo(const T& target, const std::optional<Motion::Animation>& animation)
    {
        animator_.animateTo(Traits::toVector(target), animation);
    }
    void jumpTo(const T& value) { animator_.jumpTo(Traits::toVector(value)); }
    void finish() { animator_.finish(); }

    void setOnChange(std::function<void()> fn) { animator_.setOnChange(std::move(fn)); }
    void setOnFinished(std::function<void()> fn) { animator_.setOnFinished(std::move(fn)); }

    const Animator& animator() const { return animator_; }

private:
    Animator animator_;
};
