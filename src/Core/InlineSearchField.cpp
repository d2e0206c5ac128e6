/*
 * Wraps a line edit in a painted search box and keeps the clear button, the layout and the focus
 * ring in step with it. Typing, setText and the clear button all end in the line edit's
 * textChanged, whose handler reveals or hides the button and passes the signal on. Focus takes a
 * similar single path: the event filter and setFocused both report to setFocusFlag, which starts
 * the animation that paintEvent reads for the ring.
 */
#include "Core/InlineSearchField.h"

#include "Core/EffectiveScheme.h"
#include "Core/FocusRing.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/SymbolButton.h"
#include "Core/Theme.h"
#include "Platform/Symbols.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kPadding = 8;
constexpr double kSpacing = 6;
constexpr double kGlassSize = 10.5;
constexpr double kClearSize = 10;

} // namespace

InlineSearchField::InlineSearchField(const QString& placeholder, QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      clear_(new SymbolButton(QStringLiteral("xmark.circle.fill"), kClearSize, QFont::Normal,
                              Palette::tone(Palette::Tone::faint), this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focus given to this widget goes to the line edit, so focus has to be watched on edit_,
    // through the event filter installed below.
    setFocusProxy(edit_);

    edit_->setFrame(false);
    edit_->setPlaceholderText(placeholder);
    // The placeholder is the field's only label.
    edit_->setAccessibleName(placeholder);
    clear_->setAccessibleName(QStringLiteral("Clear search"));
    edit_->setFont(Theme::Font::caption());
    edit_->setAttribute(Qt::WA_TranslucentBackground);
    edit_->setAutoFillBackground(false);
    edit_->setTextMargins(0, 0, 0, 0);
    edit_->installEventFilter(this);

    // Starts hidden to match the empty line edit. The handler below acts only when the two differ,
    // so they have to agree from the start.
    clear_->setRevealed(false, std::nullopt);
    connect(clear_, &QAbstractButton::clicked, this, [this] { setText(QString()); });
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& t) {
        const bool hasText = !t.isEmpty();
        // Only a change between empty and non-empty moves anything: typing "a" reveals the button
        // and narrows the edit, going on to "ab" leaves both alone. The signal goes out either
        // way.
        if (hasText != clear_->isRevealed()) {
            clear_->setRevealed(hasText, Motion::quick());
            layoutChildren();
        }
        Q_EMIT textChanged(t);
    });
    focus_.setOnChange([this] { update(); });
    setFixedHeight(static_cast<int>(kHeight));
}

QString InlineSearchField::text() const
{
    return edit_->text();
}

void InlineSearchField::setText(const QString& text)
{
    // QLineEdit::setText moves the cursor to the end and drops the selection and undo history.
    // Skipping equal text keeps them when a bound value comes back to the field.
    if (text != edit_->text())
        edit_->setText(text);
}

void InlineSearchField::setFocused(bool focused)
{
    if (focused)
        edit_->setFocus(Qt::OtherFocusReason);
    else if (edit_->hasFocus())
        edit_->clearFocus();
    // Keyboard focus may not arrive (an inactive window); the flag follows what really happened.
    setFocusFlag(edit_->hasFocus());
}

// The one place that changes focused_. A single focus move can be reported twice, by the event
// filter and then by setFocused; the early return keeps that to one animation and one signal.
void InlineSearchField::setFocusFlag(bool focused)
{
    if (focused == focused_)
        return;
    focused_ = focused;
    focus_.animateTo(focused ? 1 : 0, Motion::quick());
    Q_EMIT focusedChanged(focused);
}

bool InlineSearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_) {
        if (event->type() == QEvent::FocusIn)
            setFocusFlag(true);
        else if (event->type() == QEvent::FocusOut)
            setFocusFlag(false);
    }
    // The base class returns false, so the line edit still gets its focus events. Returning true
    // would swallow them.
    return QWidget::eventFilter(watched, event);
}

// The focus amount scales only the ring's alpha. At 0 the ring is fully transparent and paintEvent
// leaves it out.
InlineSearchField::Look InlineSearchField::look(ColorScheme scheme, double focus)
{
    return {Palette::restTint().on(scheme),
            withOpacity(FocusRing::pen(scheme).color(), focus), Palette::tone(Palette::Tone::faint, scheme),
            Palette::tone(Palette::Tone::strong, scheme)};
}

InlineSearchField::Look InlineSearchField::currentLook() const
{
    return look(EffectiveScheme::of(this), focus_.value());
}

QSize InlineSearchField::sizeHint() const
{
    return {200, static_cast<int>(kHeight)};
}

QSize InlineSearchField::minimumSizeHint() const
{
    // Does not depend on the text, so the minimum stays put when the clear button comes and goes.
    return {static_cast<int>(2 * kPadding + Symbols::boxSize(kGlassSize) + 40), static_cast<int>(kHeight)};
}

void InlineSearchField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void InlineSearchField::applyColors(ColorScheme scheme)
{
    // appliedScheme_ starts empty, so the first paint always sets the palette. Later paints in the
    // same scheme stop here instead of setting it again.
    if (appliedScheme_ == scheme)
        return;
    appliedScheme_ = scheme;
    QPalette pal = edit_->palette();
    // Transparent backgrounds let the rounded fill painted by this widget show through the line
    // edit.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::Text, Palette::tone(Palette::Tone::strong, scheme));
    pal.setColor(QPalette::PlaceholderText, Palette::tone(Palette::Tone::faint, scheme));
    pal.setColor(QPalette::Highlight, withOpacity(Theme::accentVivid, 0.35));
    pal.setColor(QPalette::HighlightedText, Palette::tone(Palette::Tone::strong, scheme));
    edit_->setPalette(pal);
}

void InlineSearchField::layoutChildren()
{
    const double glass = Symbols::boxSize(kGlassSize);
    const double clearBox = Symbols::boxSize(kClearSize);
    // If both symbol boxes were 14 wide, left would be 8 + 14 + 6 = 28 and right 8, or 28 with the
    // clear button shown. A 200 wide field then leaves the edit 164 or 144. A field narrower than
    // its margins gives it 0 rather than a negative width.
    const double left = kPadding + glass + kSpacing;
    const double right = kPadding + (clear_->isRevealed() ? clearBox + kSpacing : 0);
    const int editHeight = edit_->sizeHint().height();
    edit_->setGeometry(static_cast<int>(std::round(left)), (height() - editHeight) / 2,
                       std::max(0, static_cast<int>(std::round(width() - left - right))), editHeight);
    const int c = static_cast<int>(std::ceil(clearBox));
    clear_->setGeometry(static_cast<int>(std::round(width() - kPadding - clearBox)), (height() - c) / 2, c, c);
}

void InlineSearchField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Look l = currentLook();
    // The line edit takes its colours from a palette; follow the scheme before it paints.
    applyColors(EffectiveScheme::of(this));
    const QRectF bounds = rect();
    p.fillPath(RoundedRect::continuous(bounds, kRadius), l.fill);
    if (l.ring.alpha() > 0) {
        // The kit's focus ring, just inside the outline of the fill.
        p.setPen(QPen(l.ring, FocusRing::width));
        p.setBrush(Qt::NoBrush);
        // A pen straddles its path, so moving the path in by half the pen's width keeps the whole
        // stroke inside the bounds.
        p.drawPath(RoundedRect::continuousInset(bounds, kRadius, FocusRing::width / 2));
    }
    const double glass = Symbols::boxSize(kGlassSize);
    Symbols::draw(p, QPointF(kPadding + glass / 2, bounds.center().y()), QStringLiteral("magnifyingglass"), kGlassSize,
                  QFont::DemiBold, l.glyph);
}
