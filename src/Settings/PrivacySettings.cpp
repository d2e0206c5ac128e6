/*
 * Builds the page for the clipboard history and for the apps whose copies are left out of it. The
 * controls write to the settings store, whose signals update the pickers and start or stop the
 * clipboard service. The excluded apps are kept in step both ways: typing parses the text into a
 * list for the store, and a change of the stored list rewrites the text only when the two differ.
 * That comparison and the rewriting_ flag keep the two directions from chasing each other.
 */
#include "Settings/PrivacySettings.h"

#include "Core/EffectiveScheme.h"
#include "Core/FocusRing.h"
#include "Core/PopUpPicker.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"
#include "Platform/Alerts.h"
#include "Services/AppPaths.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Services/SettingsStore.h"
#include "Settings/SettingsControls.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"

#include <QDir>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QVBoxLayout>

// A choice's position here is its index in the picker, for showing the stored limit and for
// storing a new one.
const QList<qint64>& PrivacySettings::limits()
{
    static const QList<qint64> values{20, 40, 60, 100, 200};
    return values;
}

namespace {

// The Excluded Apps editor: a frameless plain text field that shows the kit's focus ring while it has
// the keyboard.
class RingedTextEdit final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The text is painted first so that the ring lies on top of it.
        QPlainTextEdit::paintEvent(event);
        if (!hasFocus())
            return;
        // A scroll area's paint event belongs to its viewport, so the painter has to open on the
        // viewport and not on the editor.
        QPainter p(viewport());
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(FocusRing::pen(EffectiveScheme::of(this)));
        // A stroke is centred on its path, so the path is moved inwards by half the ring's width.
        // At a width of 3 it runs 1.5 inside the edge and the stroke covers 0 to 3, with nothing
        // clipped.
        p.drawPath(RoundedRect::continuousInset(QRectF(viewport()->rect()), 5, FocusRing::width / 2));
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusInEvent(event);
        // The ring runs round the whole viewport, while the base class may repaint no more than
        // the cursor's surroundings. A full update makes the ring appear here, and disappear in
        // focusOutEvent(), in one piece.
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        viewport()->update();
    }
};

} // namespace

PrivacySettings::PrivacySettings(SettingsServices services, QWidget* parent) : QWidget(parent), services_(services)
{
    SettingsStore& settings = services_.settings;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    clipboardGroup_ = new SettingsGroup(QStringLiteral("Clipboard"), historyFooter(AppPaths::support(), QDir::homePath()), this);
    clipboardGroup_->addContent(new SettingsRow(
        QStringLiteral("Remember clipboard history"), std::nullopt, true,
        boundSwitch(this, settings, &SettingsStore::clipboardEnabled, &SettingsStore::setClipboardEnabled,
                    &SettingsStore::clipboardEnabledChanged)));
    // Polling follows the switch at once; the history already recorded stays.
    connect(&settings, &SettingsStore::clipboardEnabledChanged, this, [this] {
        // Reads the store instead of the switch, so a change made anywhere else starts or stops
        // the service as well.
        if (services_.settings.clipboardEnabled())
            services_.clipboard.start();
        else
            services_.clipboard.stop();
    });

    QStringList limitTitles;
    for (qint64 n : limits())
        limitTitles.append(QString::number(n));
    auto* limit = new PopUpPicker(limitTitles, 88);
    // indexOf() matches exactly: 60 gives index 2, and a stored limit that is not offered gives -1
    // instead of the nearest choice.
    limit->setCurrentIndex(int(limits().indexOf(settings.clipboardLimit())));
    connect(limit, &PopUpPicker::activated, this, [&settings](int i) { settings.setClipboardLimit(limits().value(i)); });
    connect(&settings, &SettingsStore::clipboardLimitChanged, limit,
            [limit, &settings] { limit->setCurrentIndex(int(limits().indexOf(settings.clipboardLimit()))); });
    clipboardGroup_->addContent(new SettingsRow(QStringLiteral("Items to keep"), QStringLiteral("Pinned items are always kept."),
                                                false, limit));
    clipboardGroup_->addContent(new SettingsRow(
        QStringLiteral("Skip concealed copies"), QStringLiteral("Ignore anything password managers mark as private."), false,
        boundSwitch(this, settings, &SettingsStore::ignoreConcealed, &SettingsStore::setIgnoreConcealed,
                    &SettingsStore::ignoreConcealedChanged)));
    clipboardGroup_->addContent(new SettingsRow(
        QStringLiteral("Clear history on quit"), std::nullopt, false,
        boundSwitch(this, settings, &SettingsStore::clearOnQuit, &SettingsStore::setClearOnQuit,
                    &SettingsStore::clearOnQuitChanged)));
    auto* clear = new QPushButton(QStringLiteral("Clear…"));
    clear->setObjectName(QStringLiteral("clearHistory"));
    clear->setFont(Theme::Font::system(11, QFont::Normal));
    connect(clear, &QPushButton::clicked, this, &PrivacySettings::confirmClear);
    clipboardGroup_->addContent(new SettingsRow(QStringLiteral("Clear history now"), std::nullopt, false, clear));
    column->addWidget(clipboardGroup_);

    auto* excluded = new SettingsGroup(
        QStringLiteral("Excluded Apps"),
        QStringLiteral("Copies made in these apps are never recorded. One app per line: its menu entry's file name "
                       "without \".desktop\" (as in /usr/share/applications), or its window class, the second name "
                       "that \"xprop WM_CLASS\" prints. When unsure, add both."),
        this);
    editor_ = new RingedTextEdit;
    editor_->setObjectName(QStringLiteral("excludedApps"));
    editor_->setAccessibleName(QStringLiteral("Excluded Apps"));
    editor_->verticalScrollBar()->setAccessibleName(QStringLiteral("Excluded Apps"));
    editor_->setFont(Theme::Font::monospaced(11.5, QFont::Normal));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setFixedHeight(92);
    // The card shows through; only the base is set, so the text colour still follows the window.
    QPalette seeThrough;
    seeThrough.setColor(QPalette::Base, Qt::transparent);
    editor_->setPalette(seeThrough);
    editor_->viewport()->setAutoFillBackground(false);
    // Tab leaves the field for the next control, so keyboard users are not caught in it. Tabs can
    // still arrive in pasted text, and parseExcludedApps() trims them at both ends of a line.
    editor_->setTabChangesFocus(true);
    // Filled in before textChanged is connected, so opening the page does not write the list back
    // to the store.
    editor_->setPlainText(joinExcludedApps(settings.excludedApps()));
    connect(editor_, &QPlainTextEdit::textChanged, this, &PrivacySettings::editorChanged);
    connect(&settings, &SettingsStore::excludedAppsChanged, this, &PrivacySettings::excludedAppsChanged);
    auto* padded = new QWidget;
    auto* padding = new QVBoxLayout(padded);
    padding->setContentsMargins(8, 8, 8, 8);
    padding->addWidget(editor_);
    excluded->addContent(padded);
    column->addWidget(excluded);
    column->addStretch(1);
}

// Gives one entry per line that is not blank, in the order typed and with duplicates kept. "
// editor \r\n\r\nmy app\t" becomes "editor" and "my app": spaces inside a name stay, and only
// spaces and tabs are trimmed at the ends.
QStringList PrivacySettings::parseExcludedApps(const QString& text)
{
    // Besides the usual line ends this splits at Unicode's line and paragraph separators, which
    // pasted text can contain. Being static, the expression is built once, although parsing runs
    // at each change of the text.
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}]"));
    QStringList out;
    for (const QString& line : text.split(lineEnd)) {
        qsizetype start = 0;
        qsizetype end = line.size();
        // The bound stops the scan on a line of nothing but blanks: `start` reaches `end`, and the
        // line adds no entry.
        while (start < end && (line[start] == u' ' || line[start] == u'\t'))
            ++start;
        while (end > start && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
            --end;
        if (end > start)
            out.append(line.mid(start, end - start));
    }
    return out;
}

// Parsing the result gives the same list back as long as no entry is blank, has spaces or tabs at
// its ends or contains a line end, which holds for what parseExcludedApps() returns.
QString PrivacySettings::joinExcludedApps(const QStringList& apps)
{
    return apps.join(u'\n');
}

// With the home "/home/u", "/home/u/data" becomes "~/data" and the home itself becomes "~". Both
// paths are cleaned first, so a trailing slash or a ".." does not spoil the match; this works on
// the text alone and does not follow symbolic links.
QString PrivacySettings::displayPath(const QString& path, const QString& home)
{
    const QString cleanHome = QDir::cleanPath(home);
    const QString clean = QDir::cleanPath(path);
    // An empty home would make the prefix "/" and turn "/var/x" into "~/var/x"; a home of "/"
    // would show the root folder as "~".
    if (!cleanHome.isEmpty() && cleanHome != QLatin1String("/")) {
        if (clean == cleanHome)
            return QStringLiteral("~");
        // The slash is part of the prefix so that "/home/u" does not match "/home/user2".
        if (clean.startsWith(cleanHome + u'/'))
            return u'~' + clean.mid(cleanHome.size());
    }
    return clean;
}

QString PrivacySettings::historyFooter(const QString& supportFolder, const QString& home)
{
    return QStringLiteral("History is stored only on this computer, in ") + displayPath(supportFolder, home)
        + QStringLiteral(". Nothing is ever uploaded.");
}

void PrivacySettings::confirmClear()
{
    Alerts::Alert alert;
    alert.style = Alerts::Style::warning;
    alert.message = QStringLiteral("Clear clipboard history?");
    alert.informativeText = QStringLiteral("This removes every item, including pinned ones.");
    // The order matters: the test below takes 0, the first button, as consent. Any other result
    // leaves the history alone.
    alert.buttons = {QStringLiteral("Clear"), QStringLiteral("Cancel")};
    if (Alerts::shared().run(alert) == 0)
        services_.clipboard.clear(true);
}

// Runs at each change of the text, so the stored list follows the typing and there is no separate
// save step.
void PrivacySettings::editorChanged()
{
    if (rewriting_)
        return;
    services_.settings.setExcludedApps(parseExcludedApps(editor_->toPlainText()));
}

void PrivacySettings::excludedAppsChanged()
{
    // What is typed means the stored list: leave it as it is, spaces and blank lines included, so
    // nothing moves under the cursor. Only a change made elsewhere rewrites the text.
    const QStringList apps = services_.settings.excludedApps();
    // Compares the parsed lists and not the texts: "editor" followed by a space and two empty
    // lines equals a stored list of just "editor", so the text stays. This is also where the
    // change that editorChanged() itself stored comes to rest.
    if (parseExcludedApps(editor_->toPlainText()) == apps)
        return;
    // setPlainText() emits textChanged before it returns, so the flag is needed just around this
    // call. Without it editorChanged() would write to the store in the middle of handling the
    // store's own signal.
    rewriting_ = true;
    editor_->setPlainText(joinExcludedApps(apps));
    rewriting_ = false;
}
