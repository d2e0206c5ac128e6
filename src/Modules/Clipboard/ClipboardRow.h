#pragma once

#include "Core/AnimatedValue.h"
#include "Platform/Appearance.h"
#include "Modules/Clipboard/ClipItem.h"

#include <QDateTime>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class GlyphButton;

// One history entry of the clipboard tool: a preview tile, the title over a line of detail, source
// application and age, and, while selected, pin and delete buttons. Everything from the history is
// drawn as plain text. A click anywhere on the row uses the entry; the pointer entering it reports a hover.
class ClipboardRow final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> use;
        std::function<void()> pin;
        std::function<void()> remove;
        std::function<void()> hover;
    };

    ClipboardRow(const ClipItem& item, Actions actions, QWidget* parent = nullptr);

    const ClipItem& item() const { return item_; }
    void setItem(const ClipItem& item);
    // The moment the age is told from; the list gives all its rows the same one (the clock's time when
    // none is given).
    void setNow(const QDateTime& now);
    // Hides the row and deletes it once that is safe: after its menu has closed, never inside an event
    // it is still handling.
    void release();
    // Uses the entry, as a click on the row does.
    void use();
    bool isSelected() const { return selected_; }
    // Fades between the two looks with Motion.fade.
    void setSelected(bool selected);

    GlyphButton* pinButton() const { return pin_; }
    GlyphButton* deleteButton() const { return delete_; }
    // The texts as the row draws them (plain, before eliding). The title comes from the start of the
    // entry's text only, so a row costs the same whatever the entry's size.
    QString titleText() const;
    QString subtitleText() const;
    // The preview's symbol; none when the preview is a picture (an image, a file's icon).
    std::optional<QString> previewSymbol() const;

    static constexpr int kHeight = 42;
    static constexpr double kRadius = 11;
    static constexpr double kPadding = 9;
    static constexpr double kPreview = 28;
    // More than a row's width can show in the smallest face.
    static constexpr qsizetype kTitleChars = 400;

    struct Look {
        QColor background;
        QColor previewFill;
        QColor symbol;
        QColor title;
        QColor subtitle;
        QColor pinMark;
    };
    static Look look(ColorScheme scheme, double selected);

    QSize sizeHint() const override { return {420, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void refreshButtons();
    QStringList subtitleParts() const;
    void paintPreview(QPainter& p, const QRectF& tile, ColorScheme scheme, const Look& l) const;
    void paintTexts(QPainter& p, double left, double room, const Look& l) const;
    const QImage& preview(qreal dpr) const;

    ClipItem item_;
    Actions actions_;
    bool selected_ = false;
    bool pressed_ = false;
    bool menuRunning_ = false;
    bool released_ = false;
    Animated<double> selection_{0};
    Animated<double> buttonsOpacity_{0};
    QWidget* buttons_;
    GlyphButton* pin_;
    GlyphButton* delete_;
    // Decoded on first paint, so only rows that show decode their thumbnails and icons.
    mutable std::optional<QImage> preview_;
    mutable std::optional<QString> detail_;
    QDateTime now_;
};
