/*
 * Shows one label and value, where the row paints the label itself and a child QLabel shows the
 * value, with the copy button to its left. value_ keeps the whole text; layoutChildren() derives
 * the visible text and both children's places from it, the width and hovering_, so it has to run
 * after a change to any of them. valueRoom() gives the width left for the value and shownValue()
 * shortens the text to it. Colours are settled in paintEvent(), which reads the scheme each time.
 */
#include "Core/MetadataRow.h"

#include "Core/KitAccessibility.h"
#include "Core/EffectiveScheme.h"
#include "Core/KitPreferences.h"
#include "Core/Palette.h"
#include "Core/SymbolButton.h"
#include "Core/Theme.h"
#include "Platform/Feedback.h"
#include "Platform/Pasteboard.h"
#include "Platform/Symbols.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <cmath>

MetadataRow::MetadataRow(const QString& label, const QString& value, bool isEmphasized, QWidget* parent)
    : QWidget(parent),
      label_(label),
      value_(value),
      emphasized_(isEmphasized),
      valueLabel_(new QLabel(this)),
      copy_(new SymbolButton(QStringLiteral("square.on.square"), kCopySize, QFont::DemiBold,
                             Palette::tone(Palette::Tone::medium), this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    valueLabel_->setFont(valueFont());
    // Without this a value that contains markup could be rendered as rich text instead of shown as
    // written.
    valueLabel_->setTextFormat(Qt::PlainText);
    valueLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    valueLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueLabel_->setAttribute(Qt::WA_TranslucentBackground);
    copy_->setToolTip(copyHelp());
    copy_->setRevealed(false, std::nullopt);
    connect(copy_, &QAbstractButton::clicked, this, &MetadataRow::copy);
}

// Serves both to show the value and to measure it; with different fonts the shortening and the
// label's geometry would not match the drawn text.
QFont MetadataRow::valueFont() const
{
    return emphasized_ ? Theme::Font::monoLarge() : Theme::Font::mono();
}

void MetadataRow::setValue(const QString& value)
{
    if (value == value_)
        return;
    value_ = value;
    KitAccessibility::notifyValue(this);
    // A new text brings no resize of its own, so the children are placed here. updateGeometry() is
    // needed too, as the size hint counts the whole value.
    layoutChildren();
    updateGeometry();
}

QString MetadataRow::displayedValue() const
{
    return shownValue(width());
}

double MetadataRow::valueRoom(int rowWidth) const
{
    // label, a gap of at least 12, then the value: the value takes what is left. The copy button sits in
    // the gap beside the value; only while it shows and the gap is too narrow for it does the value give
    // way to it.
    const double labelWidth = QFontMetricsF(Theme::Font::caption()).horizontalAdvance(label_);
    // A row 300 wide with a label of 60 leaves 228. If the button's box were 16, hovering would
    // leave 202 and put the button at 300 - 202 - 10 - 16 = 72, still 12 clear of the label.
    double room = rowWidth - labelWidth - kMinimumGap;
    if (hovering_)
        room -= kSpacing + Symbols::boxSize(kCopySize);
    return std::max(0.0, room);
}

QString MetadataRow::shownValue(int rowWidth) const
{
    return QFontMetricsF(valueFont()).elidedText(value_, Qt::ElideMiddle, valueRoom(rowWidth));
}

QString MetadataRow::copyHelp() const
{
    return QCoreApplication::translate("MetadataRow", "Copy %1").arg(label_.toLower());
}

void MetadataRow::copy()
{
    Pasteboard& pasteboard = Pasteboard::shared();
    pasteboard.clear();
    pasteboard.writeString(value_);
    // Looked up at each copy, so preferences installed later are used. settings_ is a plain
    // pointer that the row does not own: the object has to outlive the row or be replaced.
    KitPreferences& settings = settings_ ? *settings_ : KitPreferences::shared();
    if (settings.hapticFeedback())
        Haptics::shared().perform();
}

MetadataRow::Look MetadataRow::look(ColorScheme scheme)
{
    return {Palette::tone(Palette::Tone::faint, scheme), Palette::tone(Palette::Tone::strong, scheme),
            Palette::tone(Palette::Tone::medium, scheme),
            scheme == ColorScheme::dark ? Palette::white(0.07) : Palette::black(0.06)};
}

QSize MetadataRow::sizeHint() const
{
    const QFontMetricsF labelMetrics(Theme::Font::caption());
    const QFontMetricsF valueMetrics(valueFont());
    // Counts the button even while it is hidden, so at this width the value stays whole on hover
    // as well: hovering takes one kSpacing and the box, and the hint holds three.
    const double w = labelMetrics.horizontalAdvance(label_) + 3 * kSpacing + kMinimumGap
                     + Symbols::boxSize(kCopySize) + valueMetrics.horizontalAdvance(value_);
    const double h = std::max({labelMetrics.height(), valueMetrics.height(), Symbols::boxSize(kCopySize)})
                     + 2 * kVerticalPadding;
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

QSize MetadataRow::minimumSizeHint() const
{
    // The width may shrink far below the content because the value is shortened to fit; the height
    // stays that of the hint.
    return {10, sizeHint().height()};
}

void MetadataRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void MetadataRow::layoutChildren()
{
    const QFontMetricsF valueMetrics(valueFont());
    const double copyBox = Symbols::boxSize(kCopySize);
    const double room = valueRoom(width());
    const QString shown = shownValue(width());
    valueLabel_->setText(shown);
    // A shortened value can still be read whole.
    valueLabel_->setToolTip(shown == value_ ? QString() : value_);
    // Rounding up and adding 1 gives the text a little slack, and the limit keeps it out of the
    // gap: a text 80.3 wide gets 82, or the room if that is less.
    const double valueWidth = std::min(room, std::ceil(valueMetrics.horizontalAdvance(shown)) + 1);
    const int h = height();
    const int vh = static_cast<int>(std::ceil(valueMetrics.height()));
    valueLabel_->setGeometry(static_cast<int>(std::floor(width() - valueWidth)), (h - vh) / 2,
                             static_cast<int>(std::ceil(valueWidth)), vh);
    const int c = static_cast<int>(std::ceil(copyBox));
    copy_->setGeometry(static_cast<int>(std::round(width() - valueWidth - kSpacing - copyBox)), (h - c) / 2, c, c);
}

void MetadataRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void MetadataRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void MetadataRow::setHovering(bool hovering)
{
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    // Runs after hovering_ is set, which valueRoom() reads, and before the reveal, so the button
    // fades in at its final place.
    layoutChildren();
    copy_->setRevealed(hovering, Motion::fade());
}

void MetadataRow::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = EffectiveScheme::of(this);
    const Look l = look(scheme);
    // Setting a palette makes the label repaint, so it is done only when the scheme differs from
    // the last one applied; appliedScheme_ starts empty, which makes the first paint set it.
    if (appliedScheme_ != scheme) {
        appliedScheme_ = scheme;
        QPalette pal = valueLabel_->palette();
        pal.setColor(QPalette::WindowText, l.value);
        pal.setColor(QPalette::Highlight, withOpacity(Theme::accentVivid, 0.35));
        pal.setColor(QPalette::HighlightedText, l.value);
        valueLabel_->setPalette(pal);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(Theme::Font::caption());
    p.setPen(l.label);
    p.drawText(QRectF(0, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label_);
    p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), l.hairline);
}
