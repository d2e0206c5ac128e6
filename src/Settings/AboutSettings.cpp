/*
 * Builds the About page and keeps its update row in step with the update service. The constructor
 * lays the page out once; after that refresh rewrites the row from the service's state whenever
 * the state, the last check or the automatic-check setting changes. The buttons do not touch the
 * row themselves: they call the service or the settings, and the result comes back through those
 * signals. The texts of the row come from static functions that work from their arguments alone.
 * Without an update site the three action buttons are not made and their pointers stay null.
 */
#include "Settings/AboutSettings.h"

#include "Core/EffectiveScheme.h"
#include "Core/FocusRing.h"
#include "Core/NotchMark.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/SchemeLabel.h"
#include "Core/Theme.h"
#include "Platform/Application.h"
#include "Platform/LogCategories.h"
#include "Platform/Symbols.h"
#include "Platform/Workspace.h"
#include "Services/SettingsStore.h"
#include "Settings/SettingsControls.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returned without a parent; the layout that takes the button in gives it one.
QPushButton* smallButton(const QString& title)
{
    auto* b = new QPushButton(title);
    b->setFont(Theme::Font::system(11, QFont::Normal));
    return b;
}

// The "bordered prominent" button: filled with the accent, white title.
class ProminentButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Paints the whole button without the base class, so pressed and focused are the states that
    // have a look of their own. A new state, such as disabled, would have to be drawn here.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = Palette::semantic(Palette::Semantic::accent, EffectiveScheme::of(this));
        // A factor of 115 divides the brightness of the accent by 1.15.
        if (isDown())
            fill = fill.darker(115);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1.5, -1, -1.5), 5, 5);
        p.fillPath(path, fill);
        if (hasFocus()) {
            // The ring lies inside the fill, because painting is clipped to the widget and a ring
            // around it would be cut off.
            p.setPen(FocusRing::onAccentPen());
            p.drawPath(RoundedRect::continuousInset(QRectF(rect()).adjusted(1, 1.5, -1, -1.5), 5, FocusRing::width / 2 + 1.5));
        }
        // Replaces the ring's pen, which would otherwise colour the title of a focused button.
        p.setPen(Qt::white);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// A fixed-size widget that paints one green seal; the privacy row shows it where other rows have a
// control. The colour is looked up at each paint, so a repaint picks up a changed scheme.
class SealMark final : public QWidget {
public:
    explicit SealMark(QWidget* parent = nullptr) : QWidget(parent)
    {
        // The cut to int can lose part of a pixel; the 2 added make up for it and leave a small
        // margin. The 13 must match the size drawn in paintEvent, or the symbol no longer fits its
        // box.
        const int s = int(Symbols::boxSize(13)) + 2;
        setFixedSize(s, s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Symbols::draw(p, QRectF(rect()).center(), QStringLiteral("checkmark.seal.fill"), 13, QFont::Normal,
                      Palette::semantic(Palette::Semantic::green, EffectiveScheme::of(this)));
    }
};

} // namespace

// The mark, the name, the line under it and the version.
static QHBoxLayout* aboutHeader()
{
    // The widgets are made without a parent. They get the page as theirs when the constructor adds
    // this layout to its column.
    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    header->addWidget(new NotchMark(54, true));
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    names->addWidget(new SchemeLabel(QStringLiteral("Quillbay"), Theme::Font::system(16, QFont::DemiBold), Palette::Semantic::primary));
    names->addWidget(new SchemeLabel(QStringLiteral("Essential tools for creative work, one notch away."),
                                     Theme::Font::system(12, QFont::Normal), Palette::Semantic::secondary));
    // With an empty version and no build compiled in, the line reads "Version 1.0 (1)".
    auto* version = new SchemeLabel(QStringLiteral("Version ") + AboutSettings::shortVersion() + QStringLiteral(" (")
                                        + AboutSettings::buildVersion() + QStringLiteral(")"),
                                    Theme::Font::system(11, QFont::Normal), Palette::Semantic::tertiary);
    version->setObjectName(QStringLiteral("versionLine"));
    version->setContentsMargins(0, 2, 0, 0);
    names->addWidget(version);
    header->addLayout(names);
    // Takes up the spare width, so that the mark and the texts stay together at the leading edge.
    header->addStretch(1);
    return header;
}

AboutSettings::AboutSettings(SettingsServices services, QWidget* parent) : QWidget(parent), services_(services)
{
    SettingsStore& settings = services_.settings;
    UpdateService& updates = services_.updates;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(aboutHeader());
    column->addSpacing(22);
    // This call makes status_ and, with a site, the buttons; it has to come before refresh, which
    // uses them.
    column->addWidget(updatesGroup());
    column->addSpacing(18);

    auto* privacy = new SettingsGroup(
        QStringLiteral("Privacy"),
        QStringLiteral("No analytics, no account. Nothing you copy, drop or sample ever leaves this computer."), this);
    privacy->addContent(new SettingsRow(QStringLiteral("Local processing"),
                                        QStringLiteral("Clipboard, files, colors and metadata never leave your machine."),
                                        true, new SealMark));
    column->addWidget(privacy);

    auto* quitLine = new QHBoxLayout;
    quitLine->addStretch(1);
    quit_ = new QPushButton(QStringLiteral("Quit Quillbay"));
    quit_->setFont(Theme::Font::system(12.5, QFont::Normal));
    connect(quit_, &QPushButton::clicked, this, [] { Application::shared().terminate(); });
    quitLine->addWidget(quit_);
    column->addLayout(quitLine);
    column->addStretch(1);

    // One slot serves all three signals, because refresh reads everything anew and does not depend
    // on what has changed.
    connect(&updates, &UpdateService::stateChanged, this, &AboutSettings::refresh);
    connect(&updates, &UpdateService::lastCheckChanged, this, &AboutSettings::refresh);
    connect(&settings, &SettingsStore::autoCheckUpdatesChanged, this, &AboutSettings::refresh);
    // No signal announces the state the service already has, so the first filling of the row is
    // asked for here.
    refresh();
}

// The row has two shapes, chosen once by hasSite: a switch and a status line with actions, or a
// plain note. Code that uses the buttons must allow for the second, where they are null.
SettingsGroup* AboutSettings::updatesGroup()
{
    SettingsStore& settings = services_.settings;
    UpdateService& updates = services_.updates;
    auto* group = new SettingsGroup(QStringLiteral("Updates"),
                                    updates.hasSite() ? std::optional(updatesFooter(updates.siteURL().host()))
                                                      : std::nullopt,
                                    this);
    if (updates.hasSite()) {
        group->addContent(new SettingsRow(
            QStringLiteral("Check for updates automatically"), QStringLiteral("On launch, and every six hours after that."),
            true,
            boundSwitch(this, settings, &SettingsStore::autoCheckUpdates, &SettingsStore::setAutoCheckUpdates,
                        &SettingsStore::autoCheckUpdatesChanged)));
        auto* actions = new QWidget;
        auto* line = new QHBoxLayout(actions);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        // All three buttons are made up front and stay for the life of the page; refresh shows
        // either Skip and Download or Check Now.
        skip_ = smallButton(QStringLiteral("Skip"));
        download_ = new ProminentButton(QStringLiteral("Download"));
        download_->setFont(Theme::Font::system(11, QFont::Medium));
        download_->setMinimumWidth(72);
        checkNow_ = smallButton(QStringLiteral("Check Now"));
        line->addWidget(skip_);
        line->addWidget(download_);
        line->addWidget(checkNow_);
        // The title is blank until refresh sets it, and so is the subtitle.
        status_ = new SettingsRow(QString(), std::nullopt, false, actions);
        // The capture refers to the service itself, not to the local name, so it holds after this
        // function returns; the service has to outlive the page. The check is manual, so a version
        // skipped earlier is offered again.
        connect(checkNow_, &QPushButton::clicked, this, [&updates] { updates.check(true); });
        connect(skip_, &QPushButton::clicked, this, &AboutSettings::skip);
        connect(download_, &QPushButton::clicked, this, &AboutSettings::download);
    } else {
        // A copy without an update site is kept up to date by whatever installed it: nothing to check,
        // nothing to switch, no failure to report.
        status_ = new SettingsRow(QString(), noSiteNote(), true, nullptr);
    }
    status_->setObjectName(QStringLiteral("updateStatus"));
    group->addContent(status_);
    return group;
}

QString AboutSettings::statusTitle(const UpdateService::State& state, const QString& currentVersion)
{
    using Kind = UpdateService::State::Kind;
    // There is no default case: a new Kind without a line here would end in the empty title below.
    switch (state.kind()) {
    case Kind::idle: return QStringLiteral("Version ") + currentVersion;
    case Kind::checking: return QStringLiteral("Checking…");
    case Kind::current: return QStringLiteral("You're up to date");
    case Kind::available:
        return QStringLiteral("Version ") + shownVersion(state.release().version) + QStringLiteral(" is available");
    case Kind::failed: return QStringLiteral("Couldn't check for updates");
    }
    return QString();
}

QString AboutSettings::shownVersion(const QString& version)
{
    // The feed's version is the site's to write: one without an end would push the buttons out of the pane.
    // Real versions fit; a longer one keeps its start and its end.
    constexpr double kMostWidth = 150;
    // The limit holds as long as the row draws its title in this same font and size. A text that
    // fits comes back unchanged, which is how refresh tells whether it was shortened.
    return QFontMetricsF(Theme::Font::system(12.5, QFont::Normal)).elidedText(version, Qt::ElideMiddle, kMostWidth);
}

std::optional<QString> AboutSettings::statusSubtitle(const UpdateService::State& state, bool autoCheck,
                                                     const QDateTime& lastCheck, const QString& currentVersion)
{
    using Kind = UpdateService::State::Kind;
    // No value means that the row has no second line, as while checking, or when idle with
    // automatic checks on.
    switch (state.kind()) {
    case Kind::idle:
        if (autoCheck)
            return std::nullopt;
        return QStringLiteral("Automatic checks are off.");
    case Kind::checking: return std::nullopt;
    case Kind::current:
        // A null moment has no date to write, so the line is left out rather than ending after
        // "Last checked".
        if (!lastCheck.isValid())
            return std::nullopt;
        return QStringLiteral("Last checked ") + checkedAt(lastCheck) + QStringLiteral(".");
    case Kind::available:
        // The feed's notes take the line whole; the running version is named when there are none.
        if (!state.release().notes.isEmpty())
            return state.release().notes;
        return QStringLiteral("You're on ") + currentVersion + QStringLiteral(".");
    case Kind::failed: return state.message();
    }
    return std::nullopt;
}

QString AboutSettings::checkedAt(const QDateTime& when)
{
    // English like every other text here, whatever the desktop's language: "Mar 4, 2026 at 9:30 AM".
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The quotes keep "at" as text; without them its letters would be read as codes for am/pm and
    // the time zone. AP turns h into a 12-hour clock: 21:30 becomes "9:30 PM".
    return english.toString(when.toLocalTime(), QStringLiteral("MMM d, yyyy 'at' h:mm AP"));
}

QString AboutSettings::shortVersion()
{
    // The macro has to be defined as a string literal. Unlike the build number it has no #ifdef,
    // so a build that leaves it out does not compile.
    const QString v = QStringLiteral(QUILLBAY_VERSION);
    return v.isEmpty() ? QStringLiteral("1.0") : v;
}

QString AboutSettings::buildVersion()
{
#ifdef QUILLBAY_BUILD
    const QString b = QStringLiteral(QUILLBAY_BUILD);
    return b.isEmpty() ? QStringLiteral("1") : b;
#else
    return QStringLiteral("1");
#endif
}

QString AboutSettings::noSiteNote()
{
    return QStringLiteral("This copy gets its updates from where it was installed.");
}

// The text describes the request made by UpdateService::fetch, which adds just the time to the
// address. Whoever adds more to that request, or another use of the network, has to change this
// promise too.
QString AboutSettings::updatesFooter(const QString& host)
{
    return QStringLiteral("The check reads a small file on ") + host
        + QStringLiteral(" and sends nothing about you or your computer. It is the only thing in the app that uses "
                         "the network.");
}

void AboutSettings::skip()
{
    const UpdateService::State& state = services_.updates.state();
    if (!state.isAvailable())
        return;
    // Must come before setState: `state` refers to the service's own state, and the version is
    // gone once that becomes current. From then on automatic checks pass over this version.
    services_.settings.setSkippedUpdateVersion(state.release().version);
    services_.updates.setState(UpdateService::State::current());
}

// Opens the release page and leaves the state as it is, so the row goes on offering the version
// and the button can be used again.
void AboutSettings::download()
{
    const UpdateService::State& state = services_.updates.state();
    if (!state.isAvailable())
        return;
    // The page's address came from the feed: it is always https, and it is only handed to the browser.
    if (!Workspace::shared().open(state.release().url))
        qCWarning(lcSettings, "No application opened the release page.");
}

void AboutSettings::refresh()
{
    const UpdateService& updates = services_.updates;
    const UpdateService::State& state = updates.state();
    status_->setTitle(statusTitle(state, updates.currentVersion()));
    // The full version goes into the tooltip when the title shows a shortened one. Otherwise the
    // tooltip is emptied, so that an older version does not linger there.
    status_->setToolTip(state.isAvailable() && shownVersion(state.release().version) != state.release().version
                            ? QStringLiteral("Version ") + state.release().version
                            : QString());
    // Without a site the button pointers below are null, and the note set at the start needs no
    // update.
    if (!updates.hasSite())
        return;
    status_->setSubtitle(statusSubtitle(state, services_.settings.autoCheckUpdates(), updates.lastCheck(),
                                        updates.currentVersion()));
    // A focused button that is hidden or disabled hands the focus on down the page, to "Quit Quillbay"
    // (scrolling there), where the next Space would end the program. The page holds the focus meanwhile
    // and gives it to the button the state leaves.
    const bool heldFocus = hasFocus() || skip_->hasFocus() || download_->hasFocus() || checkNow_->hasFocus();
    if (heldFocus)
        setFocus(Qt::OtherFocusReason);
    const bool available = state.isAvailable();
    skip_->setVisible(available);
    download_->setVisible(available);
    checkNow_->setVisible(!available);
    // During a check the button stays in place but cannot start a second one.
    checkNow_->setEnabled(state.kind() != UpdateService::State::Kind::checking);
    if (heldFocus) {
        // Check Now comes first, then Skip, which takes the focus when a version is available.
        // While checking neither qualifies and the page keeps the focus; hasFocus() above then
        // makes the next refresh hand it on.
        for (QPushButton* b : {checkNow_, skip_}) {
            // isVisible() would be false for both buttons while the page itself is hidden;
            // isVisibleTo(this) asks just about the levels below the page.
            if (b->isVisibleTo(this) && b->isEnabled()) {
                b->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}
