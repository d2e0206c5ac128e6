/*
 * Builds four of the tour's pages as widget columns, together with the small painted widgets they
 * are made of. The pages hold references to the shared services, and most painters read the theme
 * and scheme as they paint, so a change there needs a repaint rather than a rebuild. Where a page
 * follows a service, its constructor builds the children, runs the refresh function once and then
 * connects that function to the service's signals. Choices travel the other way: a click writes to
 * the settings store, and the store's signal updates what is selected.
 */
#include "Onboarding/OnboardingPages.h"

#include "Core/Blur.h"
#include "Core/Brand.h"
#include "Core/EffectiveScheme.h"
#include "Core/Motion.h"
#include "Core/NotchMark.h"
#include "Core/NotchThemeSwatch.h"
#include "Core/RoundedRect.h"
#include "Core/SchemeLabel.h"
#include "Core/SegmentedPicker.h"
#include "Core/Theme.h"
#include "Onboarding/NotchDemo.h"
#include "Onboarding/OnboardingKit.h"
#include "Platform/Symbols.h"
#include "Services/SettingsStore.h"
#include "Services/ShortcutService.h"
#include "Settings/AppearanceSettings.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

// A widget of a fixed size that only paints.
class PaintedBox final : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QWidget&)>;
    // The painter is kept and called on every paint, long after the creating function has
    // returned, so whatever it captures by reference must outlive this widget.
    PaintedBox(QSize size, Painter paint, QWidget* parent = nullptr) : QWidget(parent), paint_(std::move(paint))
    {
        setFixedSize(size);
        // A press on the box goes to the widget beneath it, as if the box were not there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The box hands itself over so that the painter can look up the scheme where the box sits
        // at that moment, instead of fixing a colour at construction.
        paint_(p, *this);
    }

private:
    Painter paint_;
};

// The key cap of a shortcut line: the combination's text on a faint rounded plate.
class KeyCap final : public QWidget {
public:
    explicit KeyCap(QWidget* parent = nullptr) : QWidget(parent) {}

    QString text() const { return text_; }
    void setText(const QString& text)
    {
        // The early return lets ReadyPage::showCombos set every line again without a new layout
        // for the caps that did not change.
        if (text == text_)
            return;
        text_ = text;
        // The width depends on the text, so the layout has to ask for the size hint again. The
        // repaint is requested separately, because a new text of the same width would leave the
        // geometry as it is.
        updateGeometry();
        update();
    }
    // Hides QWidget::font(). Both sizeHint and paintEvent use this one, so the text is measured in
    // the font it is drawn in.
    static QFont font() { return Theme::Font::system(12, QFont::Medium); }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        // Leaves 8 points on each side of the text and 3 above and below. The sum is rounded up so
        // that a fraction never cuts the text: an advance of 20.3 gives 36.3 and so a width of 37.
        return {int(std::ceil(fm.horizontalAdvance(text_) + 16)), int(std::ceil(fm.height() + 6))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = EffectiveScheme::of(this);
        p.fillPath(RoundedRect::continuous(QRectF(rect()), 5),
                   withOpacity(Palette::semantic(Palette::Semantic::quaternary, scheme), 0.5));
        p.setFont(font());
        p.setPen(Palette::semantic(Palette::Semantic::primary, scheme));
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

namespace {

// Wraps `content` in a holder whose only job is the margins. The holder takes ownership of the
// content but has no parent itself, so the caller must add it to a layout, which adopts it. With
// no alignment the content fills the holder; with one it keeps its own size.
QWidget* padded(QWidget* content, QMargins margins, Qt::Alignment alignment = {})
{
    auto* holder = new QWidget;
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(margins);
    box->setSpacing(0);
    box->addWidget(content, 0, alignment);
    return holder;
}

} // namespace

// ---- Welcome ----

WelcomePage::WelcomePage(OnboardingServices services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("welcome"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and the equal one at the end of the column share the spare height, which
    // centres the block vertically.
    column->addStretch(1);

    // The mark takes 108 points of the column; its two shadows are drawn by a layer beside it that
    // reaches past that square.
    glowHolder_ = new QWidget;
    glowHolder_->setFixedSize(108, 108);
    column->addWidget(glowHolder_, 0, Qt::AlignHCenter);
    // The mark is a child of the page, not of the 108-point holder, because a child is clipped to
    // its parent and the shadows would be cut off. It is in no layout either, so eventFilter has
    // to place it.
    mark_ = new WelcomeMark(services_, this);
    glowHolder_->installEventFilter(this);

    auto* name = onboardingLabel(QStringLiteral("Quillbay"), 26, QFont::DemiBold, Palette::Semantic::primary, true);
    column->addWidget(padded(name, {0, 28, 0, 0}), 0, Qt::AlignHCenter);
    tagline_ = onboardingLabel(QStringLiteral("Essential tools for creative work,\none notch away."), 14, QFont::Normal,
                               Palette::Semantic::secondary, true, true);
    tagline_->setObjectName(QStringLiteral("tagline"));
    tagline_->setFixedWidth(440);
    column->addWidget(padded(tagline_, {0, 10, 0, 0}), 0, Qt::AlignHCenter);

    // The gradient is asked for at each paint, so the repaint that applyTheme requests is enough
    // to show a new theme.
    auto* seam = new PaintedBox(QSize(120, 2), [this](QPainter& p, const QWidget& w) {
        const QRectF band(0, 0, 120, 1.5);
        p.fillPath(RoundedRect::capsule(band),
                   services_.settings.notchTheme().seamGradient(EffectiveScheme::of(&w)).in(band));
    });
    column->addWidget(padded(seam, {0, 26, 0, 0}), 0, Qt::AlignHCenter);
    auto* note = onboardingLabel(QStringLiteral("A quick tour — under a minute."), 11.5, QFont::Normal,
                                 Palette::Semantic::tertiary, true);
    column->addWidget(padded(note, {0, 20, 0, 0}), 0, Qt::AlignHCenter);
    column->addStretch(1);

    applyTheme();
    connect(&services_.settings, &SettingsStore::notchThemeChanged, this, &WelcomePage::applyTheme);
    connect(&services_.scheme, &EffectiveScheme::changed, this, &WelcomePage::applyTheme);
}

// Passes no colours on. Repainting the page also repaints the children over it, and each painter
// then reads the current theme; the mark notices by itself that its cached picture is out of date.
void WelcomePage::applyTheme()
{
    mark_->update();
    update();
}

bool WelcomePage::eventFilter(QObject* watched, QEvent* event)
{
    // The column decides where the holder goes, and the mark follows it here. The two are
    // siblings, so the holder's geometry needs no mapping: a holder at (326, 90) puts the mark at
    // (262, 26) with a side of 108 + 2 × 64 = 236.
    if (watched == glowHolder_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const int m = WelcomeMark::margin;
        mark_->setGeometry(glowHolder_->geometry().adjusted(-m, -m, m, m));
        // The labels joined the page after the mark and would cover the part of the glow that
        // reaches over them.
        mark_->raise();
    }
    // The event is only observed, so the holder still handles its own move or resize.
    return QWidget::eventFilter(watched, event);
}

WelcomeMark::WelcomeMark(OnboardingServices services, QWidget* parent) : QWidget(parent), services_(services)
{
    // The mark's transparent margin lies over neighbouring labels and must not catch presses meant
    // for what is below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WelcomeMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const ColorScheme scheme = EffectiveScheme::of(this);
    const NotchTheme theme = services_.settings.notchTheme();
    const qreal dpr = devicePixelRatioF();
    // Two blurs are too much work for every paint, so the finished picture is kept until the
    // scheme, theme or pixel ratio differs; it is null before the first paint. The widget's size
    // is not compared, so code that resizes the mark while it is shown would also have to clear
    // the cache.
    if (cache_.isNull() || cachedScheme_ != scheme || cachedTheme_ != theme || cache_.devicePixelRatio() != dpr) {
        cachedScheme_ = scheme;
        cachedTheme_ = theme;
        // Allocated in device pixels: a side of 236 at a ratio of 1.5 is 354. The ratio is set
        // before the painter opens, so all drawing below stays in logical coordinates.
        cache_ = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        cache_.setDevicePixelRatio(dpr);
        cache_.fill(Qt::transparent);
        QPainter c(&cache_);
        c.setRenderHint(QPainter::SmoothPixmapTransform);
        // Starting at the margin puts this square exactly over the holder's. Shadow that falls
        // more than 64 points outside it is cut off by the edge of the image.
        const QRectF box(margin, margin, 108, 108);
        const auto& icon = NotchMark::appIcon();
        // One drawing serves both as the shape that is blurred and as the mark on top, so the
        // shadows follow its outline.
        auto mark = [&](QPainter& mp) { NotchMark::paint(mp, box, true, icon, Brand::logo()); };
        // The theme's glow around everything, then the dark drop under the mark, then the mark.
        auto shadow = [&](const QColor& color, double radius, QPointF offset) {
            const Blur::Result r = Blur::blurred(box, Blur::sigmaForRadius(radius), dpr, mark);
            // Without a blur the shadow is left out and the mark is still drawn.
            if (r.isNull())
                return;
            QImage tinted = r.image;
            QPainter t(&tinted);
            // SourceIn replaces the blurred colours with the flat one and keeps the blurred alpha.
            // A colour of alpha 0.3 over a pixel of alpha 0.5 comes out at 0.15.
            t.setCompositionMode(QPainter::CompositionMode_SourceIn);
            t.fillRect(tinted.rect(), color);
            // The painter has to let go of the image before the image is drawn from.
            t.end();
            c.drawImage(r.rect.translated(offset), tinted);
        };
        shadow(withOpacity(theme.glow(scheme), 0.3), 34, {});
        shadow(Palette::black(0.34), 26, {0, 12});
        mark(c);
    }
    p.drawImage(QPointF(0, 0), cache_);
}

// ---- Reach ----

HowRow::HowRow(const QString& symbol, const QString& title, const QString& detail, bool isFirst, QWidget* parent)
    : QWidget(parent), isFirst_(isFirst)
{
    auto* line = new QHBoxLayout(this);
    // The texts begin at 14 + 22 + 12 = 48 points: margin, icon and spacing. HowRow::dividerInset
    // has the same value so that the divider lines up with them; change them together.
    line->setContentsMargins(14, 11, 14, 11);
    line->setSpacing(12);
    // `symbol` is captured by value, since the painter runs after the constructor's argument is
    // gone.
    auto* icon = new PaintedBox(QSize(22, 20), [symbol](QPainter& p, const QWidget& w) {
        Symbols::draw(p, QRectF(w.rect()).center(), symbol, 14, QFont::Normal,
                      Palette::semantic(Palette::Semantic::secondary, EffectiveScheme::of(&w)));
    });
    // Keeps the icon beside the title when the detail wraps and the row grows taller.
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(onboardingLabel(title, 12.5, QFont::Medium, Palette::Semantic::primary));
    texts->addWidget(onboardingLabel(detail, 11.5, QFont::Normal, Palette::Semantic::secondary, false, true));
    line->addLayout(texts, 1);
}

void HowRow::paintEvent(QPaintEvent*)
{
    if (!isFirst_)
        paintTopDivider(this, dividerInset);
}

ReachPage::ReachPage(OnboardingServices services, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("reach"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new StepHeader(
        QStringLiteral("It lives at the top of your screen"),
        QStringLiteral("Closed, it's a black lozenge fused to the bezel. Open, it's the whole panel.")));
    // The demonstration receives the theme of this moment. This page keeps no services and
    // connects to no signal.
    demo_ = new NotchDemo(services.settings.notchTheme());
    column->addWidget(padded(demo_, {0, 4, 0, 18}, Qt::AlignHCenter));

    auto* card = new OnboardingCard;
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    struct Way {
        const char* symbol;
        const char* title;
        const char* detail;
    };
    static constexpr Way ways[] = {
        {"cursorarrow", "Point at it", "Rest the pointer on the notch and it opens. Click works too."},
        {"arrow.down.doc", "Drag a file at it",
         "Landing zones meet the file before it reaches the edge — drop it on the tool you want."},
        {"command", "Or use a shortcut", "Jump straight to a tool without moving the pointer at all."},
    };
    bool first = true;
    for (const Way& w : ways) {
        // The texts go through fromUtf8 because one detail holds a dash outside Latin-1; the
        // symbol names are plain ASCII.
        auto* row = new HowRow(QString::fromLatin1(w.symbol), QString::fromUtf8(w.title), QString::fromUtf8(w.detail),
                               first);
        rows_.append(row);
        rows->addWidget(row);
        first = false;
    }
    column->addWidget(padded(card, {38, 0, 38, 0}));
    column->addStretch(1);
}

// ---- Look ----

LookPage::LookPage(OnboardingServices services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("look"));
    SettingsStore& settings = services_.settings;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new StepHeader(
        QStringLiteral("Make it yours"),
        QStringLiteral("Open, the form is black glass with the light on in one corner. Six gradients to pick from.")));

    auto* grid = new SwatchGrid(nullptr, 116, 0);
    // Kept as a plain QWidget, so that the header does not need the grid's type; columns() casts
    // it back.
    grid_ = grid;
    for (NotchTheme theme : NotchTheme::allCases()) {
        auto* swatch = new NotchThemeSwatch(theme);
        // `settings` is itself a reference, so capturing it by reference binds the store and not
        // the constructor's local name; the store must outlive the page. `theme` is copied because
        // it changes with each turn of the loop.
        connect(swatch, &QAbstractButton::clicked, this, [&settings, theme] {
            // The swatch is not selected here. The store's signal does that through showSelection,
            // so a change made elsewhere looks the same.
            Motion::withAnimation(Motion::quick(), [&] { settings.setNotchTheme(theme); });
        });
        swatches_.append(swatch);
        grid->add(swatch);
    }
    column->addWidget(padded(grid, {38, 0, 38, 0}));

    auto* card = new OnboardingCard;
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    line->addWidget(onboardingLabel(QStringLiteral("Appearance"), 12.5, QFont::Normal, Palette::Semantic::primary), 0,
                    Qt::AlignVCenter);
    line->addStretch(1);
    QStringList titles;
    // The picker reports a bare index that is looked up in allCases() again, so the titles must be
    // added in that order.
    for (AppearancePreference a : AppearancePreference::allCases())
        titles.append(a.title());
    picker_ = new SegmentedPicker(titles, 220);
    picker_->setAccessibleName(QStringLiteral("Appearance"));
    connect(picker_, &SegmentedPicker::activated, this,
            [&settings](int i) { settings.setAppearance(AppearancePreference::allCases()[size_t(i)]); });
    line->addWidget(picker_, 0, Qt::AlignVCenter);
    column->addWidget(padded(card, {38, 16, 38, 0}));
    column->addStretch(1);

    showSelection();
    connect(&settings, &SettingsStore::notchThemeChanged, this, &LookPage::showSelection);
    connect(&settings, &SettingsStore::appearanceChanged, this, &LookPage::showSelection);
}

int LookPage::columns() const
{
    // The cast holds because the constructor stores nothing but a SwatchGrid in `grid_`.
    return static_cast<SwatchGrid*>(grid_)->columns();
}

void LookPage::showSelection()
{
    // The preference's numeric value is used as the picker's index, which relies on the enum
    // having the same order as allCases().
    picker_->setCurrentIndex(int(services_.settings.appearance()));
    for (NotchThemeSwatch* s : swatches_)
        s->setSelected(s->theme() == services_.settings.notchTheme());
}

// ---- Ready ----

ShortcutLine::ShortcutLine(ShortcutAction action, bool isFirst, QWidget* parent)
    : QWidget(parent), action_(action), isFirst_(isFirst)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(14, 9, 14, 9);
    line->setSpacing(10);
    title_ = onboardingLabel(action.title(), 12, QFont::Normal, Palette::Semantic::secondary);
    line->addWidget(title_, 0, Qt::AlignVCenter);
    line->addStretch(1);
    // The cap starts empty; ReadyPage::showCombos fills it in.
    cap_ = new KeyCap;
    line->addWidget(cap_, 0, Qt::AlignVCenter);
}

QString ShortcutLine::keyCap() const
{
    return cap_->text();
}

void ShortcutLine::setKeyCap(const QString& text)
{
    cap_->setText(text);
}

void ShortcutLine::paintEvent(QPaintEvent*)
{
    if (!isFirst_)
        paintTopDivider(this, dividerInset);
}

QString ReadyPage::privacyNote()
{
    // No network claim: the update check does use it.
    return QStringLiteral("Everything stays on this computer. No account, no analytics — the only network use is the "
                          "update check.");
}

ReadyPage::ReadyPage(OnboardingServices services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("ready"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    // Rounded up to whole points, so the box is not smaller than the symbol. The size 34 has to
    // match the one in the painter below.
    const int glyph = int(std::ceil(Symbols::boxSize(34)));
    check_ = new PaintedBox(QSize(glyph, glyph), [this](QPainter& p, const QWidget& w) {
        Symbols::draw(p, QRectF(w.rect()).center(), QStringLiteral("checkmark.circle"), 34, QFont::Light,
                      services_.settings.notchTheme().glow(EffectiveScheme::of(&w)));
    });
    column->addWidget(check_, 0, Qt::AlignHCenter);
    column->addWidget(padded(onboardingLabel(QStringLiteral("You're set"), 21, QFont::DemiBold,
                                             Palette::Semantic::primary, true),
                             {0, 18, 0, 0}),
                      0, Qt::AlignHCenter);
    auto* lead = onboardingLabel(QStringLiteral("Move your pointer to the top of the screen,\nor press one of these."),
                                 12.5, QFont::Normal, Palette::Semantic::secondary, true, true);
    lead->setFixedWidth(440);
    column->addWidget(padded(lead, {0, 8, 0, 0}), 0, Qt::AlignHCenter);

    auto* card = new OnboardingCard;
    card->setFixedWidth(320);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    bool first = true;
    for (ShortcutAction action : {ShortcutAction::toggleNotch, ShortcutAction::openClipboard, ShortcutAction::pickColor}) {
        auto* line = new ShortcutLine(action, first);
        lines_.append(line);
        rows->addWidget(line);
        first = false;
    }
    column->addWidget(padded(card, {0, 24, 0, 0}), 0, Qt::AlignHCenter);
    auto* note = onboardingLabel(privacyNote(), 11, QFont::Normal, Palette::Semantic::tertiary, true, true);
    note->setObjectName(QStringLiteral("privacyNote"));
    column->addWidget(padded(note, {60, 26, 60, 0}));
    column->addStretch(1);

    // Fills the caps before the page is first seen.
    showCombos();
    connect(&services_.shortcuts, &ShortcutService::combosChanged, this, &ReadyPage::showCombos);
    // The same combination can read differently once key names change, so the caps are written
    // again even though no shortcut did.
    connect(&services_.shortcuts, &ShortcutService::keyNamesChanged, this, &ReadyPage::showCombos);
    connect(&services_.settings, &SettingsStore::notchThemeChanged, check_, qOverload<>(&QWidget::update));
}

void ReadyPage::showCombos()
{
    for (ShortcutLine* line : lines_) {
        // Asked for afresh on each call, so a line shows the combination in force. An action
        // without one gets "Not set" instead of an empty cap.
        const auto combo = services_.shortcuts.combo(line->action());
        line->setKeyCap(combo ? combo->display() : QStringLiteral("Not set"));
    }
}
