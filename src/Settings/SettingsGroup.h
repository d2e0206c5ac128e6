#pragma once

#include "Platform/Appearance.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class SchemeLabel;

// A captioned card of settings rows: the caption in small upper case above, the rows on a softly filled
// rounded card with a hairline edge, and a note under it. 20 points of room follow every group.
class SettingsGroup final : public QWidget {
    Q_OBJECT

public:
    static constexpr double cardRadius = 9;

    struct CardLook {
        QColor fill;   // the quaternary fill at 0.34
        QColor stroke; // the separator at 0.6, 0.5 pt
        double strokeWidth;
    };
    static CardLook cardLook(ColorScheme scheme);

    SettingsGroup(std::optional<QString> title, std::optional<QString> footer, QWidget* parent = nullptr);

    // Rows and other content go into the card, top to bottom.
    void addContent(QWidget* widget);
    QVBoxLayout* cardLayout() const { return cardLayout_; }
    QWidget* card() const { return card_; }

    // Shows, changes or (with none) removes the note under the card.
    void setFooter(std::optional<QString> footer);
    std::optional<QString> footer() const;
    SchemeLabel* titleLabel() const { return title_; }
    SchemeLabel* footerLabel() const { return footer_; }

private:
    SchemeLabel* title_ = nullptr;
    QWidget* card_;
    QVBoxLayout* cardLayout_;
    SchemeLabel* footer_;
};
