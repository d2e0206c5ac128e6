/*
 * Shows the pinned folders as a scrolling list of rows, or a drop well with a button while there
 * are none. The service owns the list: rows and view call it to add, rename, move or remove, and
 * its projectsChanged signal leads to rebuild(), which matches rows to projects by id, lays them
 * out and reports the new height. The view holds what must outlast a single row, namely which
 * project is being renamed, the draft name and whether a drag is running. Calls that can lead to a
 * rebuild or run a nested event loop may retire the calling row, so rows work on copies and
 * guarded pointers around them.
 */
#include "Modules/Projects/ProjectsModuleView.h"

#include "Core/KitAccessibility.h"
#include "Core/DropWell.h"
#include "Core/EffectiveScheme.h"
#include "Core/FocusRing.h"
#include "Core/FilledButton.h"
#include "Core/GlyphButton.h"
#include "Core/Motion.h"
#include "Core/Gradient.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"
#include "Core/GlassScroll.h"
#include "Modules/DropOutline.h"
#include "Modules/EntryMenu.h"
#include "Modules/FileDropTarget.h"
#include "Modules/ModuleChrome.h"
#include "Modules/Projects/ProjectsService.h"
#include "Platform/Symbols.h"
#include "Platform/XdgPaths.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"
#include "Utilities/StrictUuid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

namespace {

// listHeight() and layoutContent() both use these two, so the height reported to the chrome
// follows the rows as laid out.
constexpr double kRowSpacing = 2;
constexpr double kListPadding = 8;

// The well's content while nothing is pinned: the glyph, the line and the button, centred.
class EmptyProjects final : public QWidget {
public:
    // Hands its button out through the `button` reference while keeping it as a child, so the
    // pointer is good only as long as this widget lives.
    EmptyProjects(std::function<void()> choose, FilledButton*& button, QWidget* parent = nullptr) : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        button_ = new FilledButton(QStringLiteral("Choose Folder…"), this);
        connect(button_, &QAbstractButton::clicked, this, std::move(choose));
        button = button_;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QSize b = button_->sizeHint();
        // The same stack of glyph, gap, line, gap and button is summed in paintEvent(). Change
        // both together, or the button and the painted parts drift apart.
        const double total = glyph() + 11 + line() + 11 + b.height();
        const double top = (height() - total) / 2;
        button_->setGeometry(int((width() - b.width()) / 2), int(top + glyph() + 11 + line() + 11), b.width(),
                             b.height());
    }
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = EffectiveScheme::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QSize b = button_->sizeHint();
        const double total = glyph() + 11 + line() + 11 + b.height();
        const double top = (height() - total) / 2;
        Symbols::draw(p, QPointF(width() / 2.0, top + glyph() / 2), u"folder.badge.plus", 19, QFont::Light,
                      Palette::tone(Palette::Tone::faint, scheme));
        p.setFont(Theme::Font::caption());
        p.setPen(Palette::tone(Palette::Tone::medium, scheme));
        p.drawText(QRectF(0, top + glyph() + 11, width(), line()), Qt::AlignCenter,
                   QStringLiteral("Add a project folder"));
    }

private:
    static double glyph() { return Symbols::boxSize(19); }
    static double line() { return QFontMetricsF(Theme::Font::caption()).height(); }
    FilledButton* button_;
};

} // namespace

// ---- ProjectRow ----

QList<ProjectRow::MenuEntry> ProjectRow::menuEntries()
{
    using A = MenuEntry::Action;
    return {
        {A::open, QStringLiteral("Open in File Manager")},
        {A::reveal, QStringLiteral("Show in File Manager")},
        {A::rename, QStringLiteral("Rename…")},
        {A::separator, QString()},
        {A::remove, QStringLiteral("Remove"), true},
    };
}

// Gives the line under a project's name: its parent folder, with the home folder shortened to "~".
// A home of "/" is left alone, because without its slash it would be empty and every absolute path
// would seem to lie inside it.
QString ProjectRow::parentLine(const QString& path, const QString& home)
{
    QString parent = QFileInfo(path).path();
    // Only a leading home folder followed by "/" or the end is the home folder: "/home/me2" is not.
    if (home.isEmpty() || home == QStringLiteral("/"))
        return parent;
    // With the home "/home/me/" the base is "/home/me": "/home/me/app" then shows "~", and
    // "/home/me/dev/app" shows "~/dev".
    const QString base = home.endsWith(u'/') ? home.chopped(1) : home;
    if (parent == base)
        return QStringLiteral("~");
    if (parent.startsWith(base + u'/'))
        return u'~' + parent.mid(base.size());
    return parent;
}

// Keeps a reference to the view, which must outlive the row; rebuild() creates rows inside the
// view's own list widget.
ProjectRow::ProjectRow(const Project& project, ProjectsModuleView& view, QWidget* parent)
    : QWidget(parent), project_(project), view_(view)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    hover_.setOnChange([this] { update(); });

    buttonBox_ = new QWidget(this);
    buttonBox_->setAttribute(Qt::WA_TranslucentBackground);
    auto* box = new QHBoxLayout(buttonBox_);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(1);
    auto add = [&](const char* symbol, const char* help, bool destructive, MenuEntry::Action action) {
        auto* b = new GlyphButton(QString::fromUtf8(symbol), QString::fromUtf8(help), destructive,
                                  [this, action] {
                                      if (action == MenuEntry::Action::remove) {
                                          // Project and service are taken before the call, since a
                                          // removal can reach rebuild(), which schedules this row
                                          // and its button for deletion.
                                          const Project p = project_;
                                          ProjectsService& service = view_.service();
                                          Motion::withAnimation(Motion::quick(), [&] { service.remove(p); });
                                      } else {
                                          perform(action);
                                      }
                                  },
                                  buttonBox_);
        b->setSettings(&view_.settings());
        box->addWidget(b);
        buttons_.append(b);
    };
    add("pencil", "Rename", false, MenuEntry::Action::rename);
    add("arrow.up.forward.app", "Show in File Manager", false, MenuEntry::Action::reveal);
    add("minus.circle", "Remove", true, MenuEntry::Action::remove);
    buttonBox_->adjustSize();
    buttonBox_->hide();
    // Brings a new row in line with the view at once: if its project is being renamed, it starts
    // with the name field open.
    refresh();
}

// Reuses the row for changed data, so its hover, focus and any open name field survive a rebuild.
void ProjectRow::setProject(const Project& project)
{
    if (project == project_)
        return;
    project_ = project;
    update();
}

// A folder counts as present unless the service has seen it gone.
bool ProjectRow::exists() const
{
    // As last seen off the main thread: a folder on a mount that does not answer must not stall a paint.
    return !view_.service().presence().isGone(project_.path);
}

bool ProjectRow::isRenaming() const
{
    // The view holds a single id, so at most one project is under rename, and a recreated row
    // still knows its state.
    return view_.renaming() == project_.id;
}

// Brings the name field, the buttons and the hover tint in line with the current state. It may be
// called again at any time: the field is made only when missing and dropped only when there is
// one.
void ProjectRow::refresh()
{
    const bool renaming = isRenaming();
    if (renaming && !field_) {
        field_ = new QLineEdit(this);
        field_->setFrame(false);
        field_->setPlaceholderText(QStringLiteral("Name"));
        field_->setAccessibleName(QStringLiteral("Name"));
        field_->setFont(Theme::Font::bodyMedium());
        field_->setAttribute(Qt::WA_TranslucentBackground);
        const ColorScheme scheme = EffectiveScheme::of(this);
        field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                                  .arg(Palette::tone(Palette::Tone::strong, scheme).name(QColor::HexArgb)));
        // setText() does not emit textEdited, so filling the field does not write the draft back.
        // Later typing goes to the view, which commitRename() reads.
        field_->setText(view_.draftName());
        connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { view_.setDraftName(text); });
        connect(field_, &QLineEdit::returnPressed, this, [this] {
            const Project p = project_;
            // The field goes with the rename; deleting it inside its own signal is deferred.
            QMetaObject::invokeMethod(&view_, [view = QPointer(&view_), p] {
                if (view)
                    view->commitRename(p);
            }, Qt::QueuedConnection);
        });
        // A child added to a visible parent stays hidden until shown, and it needs its place
        // before it takes the focus.
        field_->show();
        layoutChildren();
        field_->setFocus(Qt::OtherFocusReason);
    } else if (!renaming && field_) {
        // Hidden at once but deleted later, as a signal of the field may still be running.
        // Clearing field_ lets paintEvent() draw the name again.
        field_->hide();
        field_->deleteLater();
        field_ = nullptr;
    }
    Motion::withAnimation(Motion::fade(), [&] { hover_.animateTo(hovering_ ? 1 : 0, Motion::currentAnimation()); });
    // The buttons give way during a rename, because the field takes the width they would cover.
    buttonBox_->setVisible(hovering_ && !renaming);
    update();
}

void ProjectRow::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void ProjectRow::layoutChildren()
{
    const QSize b = buttonBox_->sizeHint();
    buttonBox_->setGeometry(int(width() - 9 - b.width()), int((height() - b.height()) / 2), b.width(), b.height());
    if (field_) {
        // The text starts at 41: margin 9, glyph column 22 and gap 10. paintEvent() uses the same
        // sums here and for the top, so the field sits exactly where the name was painted.
        const double textX = 9 + 22 + 10;
        const double nameH = QFontMetricsF(Theme::Font::bodyMedium()).height();
        const double detailH = QFontMetricsF(Theme::Font::micro()).height();
        const double top = (height() - nameH - 1 - detailH) / 2;
        // A row 300 wide gives the field 300 − 41 − 15 = 244; a very narrow one gives 0 and never
        // a negative width.
        field_->setGeometry(int(textX), int(top), std::max(0, int(width() - textX - 9 - 6)), int(std::ceil(nameH)));
    }
}

void ProjectRow::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = EffectiveScheme::of(this);
    const bool present = exists();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    p.fillPath(RoundedRect::continuous(bounds, 11),
               mix(Palette::restTint().on(scheme), Palette::hoverTint().on(scheme), hover_.value()));
    if (hasFocus()) {
        p.setPen(FocusRing::pen(scheme));
        p.drawPath(RoundedRect::continuousInset(bounds, 11, FocusRing::width / 2));
        p.setPen(Qt::NoPen);
    }

    QColor glyph = Theme::accentVivid;
    glyph.setAlphaF(0.85);
    // 20 is the middle of the 22-wide glyph column that starts at 9.
    Symbols::draw(p, QPointF(9 + 11, height() / 2.0), u"folder.fill", 13, QFont::Normal,
                  present ? glyph : Palette::tone(Palette::Tone::faint, scheme));

    const QFont nameFont = Theme::Font::bodyMedium();
    const QFont detailFont = Theme::Font::micro();
    const double nameH = QFontMetricsF(nameFont).height();
    const double detailH = QFontMetricsF(detailFont).height();
    const double top = (height() - nameH - 1 - detailH) / 2;
    const double textX = 9 + 22 + 10;
    double right = width() - 9;
    // While the buttons show, both lines end 6 before them, so long names shorten on hover and do
    // not run underneath.
    if (buttonBox_->isVisible())
        right = buttonBox_->x() - 6;
    const double room = std::max(0.0, right - textX);
    // An open field shows the name itself; painting it too would show through the field's
    // transparent background.
    if (!field_) {
        p.setFont(nameFont);
        p.setPen(Palette::tone(present ? Palette::Tone::strong : Palette::Tone::faint, scheme));
        p.drawText(QRectF(textX, top, room, nameH), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(nameFont).elidedText(project_.displayName, Qt::ElideRight, room));
    }
    QString detail;
    QColor detailColor;
    if (present) {
        detail = parentLine(project_.path, XdgPaths::home());
        detailColor = Palette::tone(Palette::Tone::faint, scheme);
    } else {
        detail = QStringLiteral("Missing — folder moved or deleted");
        detailColor = Palette::semantic(Palette::Semantic::orange, scheme);
        detailColor.setAlphaF(0.75);
    }
    p.setFont(detailFont);
    p.setPen(detailColor);
    // Cut on the left, so a long path keeps its end, the folders nearest the project. The name
    // above is cut on the right.
    p.drawText(QRectF(textX, top + nameH + 1, room, detailH), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(detailFont).elidedText(detail, Qt::ElideLeft, room));
}

void ProjectRow::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    refresh();
    QWidget::enterEvent(event);
}

void ProjectRow::leaveEvent(QEvent* event)
{
    hovering_ = false;
    refresh();
    QWidget::leaveEvent(event);
}

void ProjectRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A press only arms the row: the release decides on opening, and moving far enough turns
        // it into a drag.
        pressed_ = true;
        pressPos_ = event->position().toPoint();
    }
}

void ProjectRow::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ && (event->buttons() & Qt::LeftButton) && !isRenaming() &&
        (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed before the drag, so a release arriving afterwards does not open the folder too.
        // startDrag() comes last because the row may be gone when it returns.
        pressed_ = false;
        startDrag();
    }
}

void ProjectRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    // Letting go outside the row calls the click off.
    if (!rect().contains(event->position().toPoint()))
        return;
    openFolder();
}

void ProjectRow::openFolder()
{
    // Covers clicks and the Return key alike: a row under rename or with a missing folder opens
    // nothing.
    if (isRenaming() || !exists())
        return;
    // Copied, as a rebuild may change or retire this row before the service is done; the callback
    // watches the view for the same reason.
    const Project p = project_;
    ProjectsModuleView& view = view_;
    // The panel closes once the folder opened: a folder found missing meanwhile changes nothing.
    view.service().open(p, [view = QPointer(&view)] {
        if (view)
            if (PanelControl* panel = view->panel())
                panel->dismiss();
    });
}

void ProjectRow::keyPressEvent(QKeyEvent* event)
{
    // Qt marks the keypad's Enter with KeypadModifier; left in, it would fail the test for no
    // modifiers below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        openMenu(mapToGlobal(QPoint(24, height() / 2)));
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::AltModifier) {
        // The keyboard's way to reorder, one place per key press; moveBy() ignores a step past
        // either end.
        view_.moveBy(project_, key == Qt::Key_Up ? -1 : 1);
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        openFolder();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProjectRow::startDrag()
{
    // exec() runs a nested event loop in which the row or the whole view can be deleted, so both
    // are watched and checked afterwards.
    QPointer<ProjectRow> guard(this);
    QPointer<ProjectsModuleView> view(&view_);
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    // The id travels as plain text in its canonical form, the only form reorder() accepts.
    data->setText(StrictUuid::canonical(project_.id));
    drag->setMimeData(data);
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels and then given the ratio, so the dragged picture stays sharp on a
    // scaled screen.
    QPixmap pixmap(size() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    // Renders the row and its children without the widget background, which leaves the corners
    // around the rounded plate clear.
    render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    drag->setPixmap(pixmap);
    drag->setHotSpot(pressPos_);
    // Set before exec(), so that a rebuild during the drag hides removed rows but keeps them
    // alive.
    view_.setDragging(true);
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    if (view)
        view->setDragging(false);
    if (guard) {
        // Read afresh from the pointer, which may have ended the drag far from where hovering_ was
        // last set.
        hovering_ = rect().contains(mapFromGlobal(QCursor::pos()));
        refresh();
    }
}

void ProjectRow::dragEnterEvent(QDragEnterEvent* event)
{
    // Files go on to the tool's own drop target; plain text is a row being dragged.
    if (event->mimeData()->hasUrls() || !event->mimeData()->hasText())
        return event->ignore();
    event->acceptProposedAction();
    // The list is reordered as soon as the drag enters another row, not at the drop, so it
    // rearranges under the pointer and dropEvent() has only to accept.
    view_.reorder(event->mimeData()->text(), project_);
}

void ProjectRow::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() || !event->mimeData()->hasText())
        return event->ignore();
    event->acceptProposedAction();
}

void ProjectRow::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasUrls())
        return event->ignore();
    event->acceptProposedAction();
}

void ProjectRow::perform(MenuEntry::Action action)
{
    using A = MenuEntry::Action;
    // Taken as a copy along with the service, since renaming or removing can change or retire the
    // row during the call.
    const Project p = project_;
    ProjectsService& service = view_.service();
    switch (action) {
    case A::open:
        service.open(p);
        break;
    case A::reveal:
        service.reveal(p);
        break;
    case A::rename:
        view_.beginRename(p);
        break;
    case A::remove:
        service.remove(p);
        break;
    case A::separator:
        break;
    }
}

void ProjectRow::contextMenuEvent(QContextMenuEvent* event)
{
    openMenu(event->globalPos());
}

void ProjectRow::openMenu(const QPoint& globalPos)
{
    QPointer<ProjectRow> guard(this);
    // The row can vanish while the menu is open, so the choice is carried out only if the row is
    // still there. Dismissing the menu chooses nothing.
    const auto chosen = chooseEntry(menuEntries(), globalPos);
    if (guard && chosen)
        perform(*chosen);
}

// ---- ProjectsModuleView ----

ProjectsModuleView::ProjectsModuleView(std::function<void()> onBack, const Services& services, QWidget* parent)
    : QWidget(parent), services_(services)
{
    setAttribute(Qt::WA_TranslucentBackground);
    dropTarget_ = new FileDropTarget(this, [this](const QList<QUrl>& urls) {
        ProjectsService& service = services_.projects;
        // The drop counts as taken when at least one folder was added.
        return Motion::withAnimation(Motion::quick(), [&] { return service.add(urls); }) > 0;
    });
    chrome_ = new ModuleChrome(VarekModule::projects, std::move(onBack), services_.settings, this);
    content_ = new QWidget;
    content_->setAttribute(Qt::WA_TranslucentBackground);
    // The chrome decides the content's size, so the rows are laid out when a resize of content_
    // passes through eventFilter().
    content_->installEventFilter(this);

    // Fills choose_ with the well's button as a side effect of the constructor.
    auto* empty = new EmptyProjects([this] { services_.projects.promptToAdd(); }, choose_);
    well_ = new DropWell(empty, content_);

    const GlassScroll glass = makeGlassScroll(content_);
    scroll_ = glass.area;
    list_ = glass.host;
    KitAccessibility::setRole(list_, QAccessible::List);
    list_->setAccessibleName(QStringLiteral("Projects"));
    outline_ = new DropOutline(DropOutline::Fill::none, content_);
    dropTarget_->setWell(well_);
    dropTarget_->setOutline(outline_);
    chrome_->setContent(content_);

    add_ = new GlyphButton(QStringLiteral("plus"), QStringLiteral("Add project folder"), false,
                           [this] { services_.projects.promptToAdd(); });
    add_->setSettings(&services_.settings);
    chrome_->setActions(add_);

    connect(&services_.projects, &ProjectsService::projectsChanged, this, &ProjectsModuleView::rebuild);
    // A change of presence alters only how rows are painted, so a repaint will do and no row is
    // rebuilt.
    connect(&services_.projects.presence(), &FilePresence::changed, this, [this] {
        for (const auto& row : std::as_const(rows_))
            if (row)
                row->update();
    });
    // Fills the list from what the service already holds; projectsChanged covers later changes
    // only. Presence is refreshed afterwards, when the rows and the connection that repaints them
    // exist.
    rebuild();
    services_.projects.refreshPresence();
}

ProjectsModuleView::~ProjectsModuleView() = default;

PanelControl* ProjectsModuleView::panel() const
{
    return services_.panel;
}

double ProjectsModuleView::listHeight(qsizetype count)
{
    // With nothing pinned the whole tool is 272 high: the frame height taken off here is added
    // back by publish().
    if (count <= 0)
        return 272 - ModuleChrome::kFrameHeight;
    // Grows with the rows and their padding up to 230, beyond which the list scrolls.
    return std::min(230.0, double(count) * (ProjectRow::kHeight + kRowSpacing) + 2 * kListPadding);
}

QList<ProjectRow*> ProjectsModuleView::rows() const
{
    QList<ProjectRow*> out;
    // Goes by order_ because the hash has no order. Removed rows kept alive for a drag are not in
    // order_ and so are left out.
    for (const QUuid& id : order_)
        if (ProjectRow* r = rows_.value(id))
            out.append(r);
    return out;
}

void ProjectsModuleView::beginRename(const Project& project)
{
    // Set before any refresh(), which copies the draft into the new field.
    draftName_ = project.displayName;
    const std::optional<QUuid> previous = renaming_;
    renaming_ = project.id;
    // Starting a second rename ends the first without saving: the earlier row drops its field, and
    // its draft has already been replaced.
    if (previous && previous != renaming_)
        if (ProjectRow* r = rows_.value(*previous))
            r->refresh();
    if (ProjectRow* r = rows_.value(project.id))
        r->refresh();
}

void ProjectsModuleView::commitRename(const Project& project)
{
    services_.projects.rename(project, draftName_);
    renaming_.reset();
    // Looked up by id after the rename, since a rebuild in between may have changed the rows.
    if (ProjectRow* r = rows_.value(project.id))
        r->refresh();
}

void ProjectsModuleView::moveBy(const Project& project, int step)
{
    const QList<Project>& projects = services_.projects.projects();
    int from = -1;
    for (int i = 0; i < projects.size(); ++i) {
        if (projects.at(i).id == project.id)
            from = i;
    }
    const int to = from + step;
    // `from` needs its own test: for an unknown project it stays −1, and a step of 1 would make
    // `to` a valid 0. The last of three projects moved down gives 3 and is refused.
    if (from < 0 || to < 0 || to >= projects.size())
        return;
    ProjectsService& service = services_.projects;
    Motion::withAnimation(Motion::quick(), [&] { service.move({from}, reorderDestination(from, to)); });
}

void ProjectsModuleView::reorder(const QString& text, const Project& target)
{
    // Any plain text can be dragged over a row; what is not a canonical id is dropped here.
    if (!StrictUuid::isCanonical(QStringView(text)))
        return;
    const auto id = StrictUuid::parse(text);
    // Entering the dragged row itself, as happens when the drag starts, moves nothing.
    if (!id || *id == target.id)
        return;
    const QList<Project>& projects = services_.projects.projects();
    int from = -1;
    int to = -1;
    for (int i = 0; i < projects.size(); ++i) {
        if (projects.at(i).id == *id)
            from = i;
        if (projects.at(i).id == target.id)
            to = i;
    }
    // The id may be well formed and yet belong to no project in the list.
    if (from < 0 || to < 0)
        return;
    ProjectsService& service = services_.projects;
    Motion::withAnimation(Motion::quick(), [&] { service.move({from}, reorderDestination(from, to)); });
}

void ProjectsModuleView::setDragging(bool dragging)
{
    // Keeps the calls to the panel paired: a repeated value neither suppresses nor releases the
    // auto-collapse a second time.
    if (dragging_ == dragging)
        return;
    dragging_ = dragging;
    // The panel stays open under a running drag: closing it would take the dragged row with it.
    if (PanelControl* p = panel()) {
        if (dragging)
            p->setSuppressAutoCollapse(true);
        else
            p->releaseAutoCollapse(0);
    }
    // Runs the rebuild put off during the drag, which now deletes the rows that were only hidden.
    // dragging_ must already be false here, or they would be put off again.
    if (!dragging_ && rebuildPending_)
        rebuild();
}

void ProjectsModuleView::rebuild()
{
    const QList<Project>& projects = services_.projects.projects();
    QHash<QUuid, QPointer<ProjectRow>> kept;
    order_.clear();
    for (const Project& project : projects) {
        // Taking each row out of rows_ leaves behind exactly those whose projects are gone, which
        // the second loop then retires.
        QPointer<ProjectRow> row = rows_.take(project.id);
        if (!row) {
            row = new ProjectRow(project, *this, list_);
            // The list may already be on screen, and children added then are not shown by
            // themselves.
            row->show();
        } else {
            row->setProject(project);
        }
        kept.insert(project.id, row);
        order_.append(project.id);
    }
    // A row whose drag is running must outlive it: removed rows are only hidden until the drag ends.
    rebuildPending_ = false;
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        if (!*it)
            continue;
        (*it)->hide();
        if (dragging_) {
            rebuildPending_ = true;
            // Stays in rows_ but not in order_, so it gets no place in the layout and the next
            // rebuild finds it again among the leftovers.
            kept.insert(it.key(), *it);
        } else {
            (*it)->deleteLater();
        }
    }
    rows_ = std::move(kept);
    // A rename ends with its project; otherwise renaming_ would go on naming a row that is gone.
    if (renaming_ && !order_.contains(*renaming_))
        renaming_.reset();

    const bool empty = projects.isEmpty();
    // Well and list are never shown together, and the outline goes with the list.
    well_->setVisible(empty);
    scroll_->setVisible(!empty);
    outline_->setVisible(!empty);
    layoutContent();
    publish();
}

void ProjectsModuleView::publish()
{
    chrome_->reportContentHeight(listHeight(services_.projects.projects().size()) + ModuleChrome::kFrameHeight);
}

void ProjectsModuleView::layoutContent()
{
    const int w = content_->width();
    const int h = content_->height();
    well_->setGeometry(14, 14, std::max(0, w - 28), std::max(0, h - 28));
    scroll_->setGeometry(0, 0, w, h);
    outline_->setGeometry(0, 0, w, h);
    // The outline covers the same area as the list and has to lie above it to be seen.
    outline_->raise();
    const int rowWidth = std::max(0, int(w - 2 * kListPadding));
    double y = kListPadding;
    for (const QUuid& id : std::as_const(order_)) {
        ProjectRow* r = rows_.value(id);
        if (!r)
            continue;
        // y stays fractional and only the position is rounded, so rounding errors do not add up
        // down the list.
        r->setGeometry(int(kListPadding), int(std::lround(y)), rowWidth, int(ProjectRow::kHeight));
        y += ProjectRow::kHeight + kRowSpacing;
    }
    // Takes back the gap after the last row and adds the bottom padding. Without rows this is 8 −
    // 2 + 8 = 14, and the width is kept at 1 or more.
    list_->resize(std::max(1, w), int(std::ceil(y - kRowSpacing + kListPadding)));
}

bool ProjectsModuleView::isTargeted() const
{
    return dropTarget_->isTargeted();
}

void ProjectsModuleView::resizeEvent(QResizeEvent*)
{
    chrome_->setGeometry(rect());
}

bool ProjectsModuleView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize)
        layoutContent();
    // The resize is only observed and still reaches content_ itself.
    return QWidget::eventFilter(watched, event);
}
