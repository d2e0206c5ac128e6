#pragma once

#include "Core/AnimatedValue.h"
#include "Platform/Appearance.h"

#include <QWidget>

#include <optional>

// The centred placeholder where a list has nothing to show: a large faint symbol, a message and an
// optional fainter hint, in the middle of whatever area it is given. setPresented() shows and hides it
// with a scale from 0.97 and a fade, timed by the caller's withAnimation().
class EmptyStateView final : public QWidget {
    Q_OBJECT

public:
    EmptyStateView(const QString& symbol, const QString& message, const std::optional<QString>& hint = std::nullopt,
                   QWidget* parent = nullptr);

    void setContent(const QString& symbol, const QString& message, const std::optional<QString>& hint);
    QString symbol() const { return symbol_; }
    QString message() const { return message_; }
    std::optional<QString> hint() const { return hint_; }

    // Appears or goes away under the current transaction; hidden once it has gone.
    void setPresented(bool presented);
    bool isPresented() const { return presented_; }

    struct Layout {
        QRectF symbol;
        QRectF message;
        std::optional<QRectF> hint;
    };
    static constexpr double kSymbolSize = 19;
    static constexpr double kSymbolSpacing = 9;
    static constexpr double kHintSpacing = 3;
    // Where the three parts go in an area of `size`: one centred column, wrapped text centred.
    static Layout layout(const QSizeF& size, const QString& message, const std::optional<QString>& hint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QString message_;
    std::optional<QString> hint_;
    bool presented_ = true;
    Animated<double> presence_{1};
};
