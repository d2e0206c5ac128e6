#pragma once

#include "Core/AnimatedValue.h"
#include "Modules/Projects/Project.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class FileDropTarget;
class DropOutline;
class DropWell;
class FilledButton;
class GlyphButton;
class ModuleChrome;
class PanelControl;
class ProjectsModuleView;
class ProjectsService;
class QLineEdit;
class QScrollArea;
class SettingsStore;

// One pinned folder: its glyph, name and parent folder (or the missing notice), with rename, show and
// remove under the pointer, the name editable in place, a click that opens the folder, and the drag that
// reorders the list live.
class ProjectRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr double kHeight = 42;

    struct MenuEntry {
        enum class Action { open, reveal, rename, separator, remove };
        Action action;
        QString title;
        bool destructive = false;
    };
    static QList<MenuEntry> menuEntries();

    // The second line for an existing folder: its parent folder, with a leading home folder as "~".
    static QString parentLine(const QString& path, const QString& home);

    ProjectRow(const Project& project, ProjectsModuleView& view, QWidget* parent = nullptr);

    const Project& project() const { return project_; }
    void setProject(const Project& project);
    bool exists() const;
    bool isHovering() const { return hovering_; }
    bool isRenaming() const;
    QLineEdit* nameField() const { return field_; }
    QList<GlyphButton*> hoverButtons() const { return buttons_; }
    void perform(MenuEntry::Action action);
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Return opens the folder as a click does; the Menu key and Shift+F10 open the row's menu; Alt+Up
    // and Alt+Down move the row.
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openMenu(const QPoint& globalPos);
    void openFolder();
    void layoutChildren();
    void startDrag();

    Project project_;
    ProjectsModuleView& view_;
    bool hovering_ = false;
    Animated<double> hover_{0};
    QWidget* buttonBox_;
    QList<GlyphButton*> buttons_;
    QLineEdit* field_ = nullptr;
    QPoint pressPos_;
    bool pressed_ = false;
};

// The Projects tool: the pinned folders as rows, or a well that offers "Choose Folder…" while there are
// none; "plus" in the header adds folders through the folder dialog; folders dropped on it are pinned.
class ProjectsModuleView final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        ProjectsService& projects;
        SettingsStore& settings;
        // The panel to close after a row opened its folder; none in tests.
        PanelControl* panel = nullptr;
    };

    ProjectsModuleView(std::function<void()> onBack, const Services& services, QWidget* parent = nullptr);
    ~ProjectsModuleView() override;

    // The content height for `count` projects (272 for none), before the frame's 106.
    static double listHeight(qsizetype count);
    // Where the dragged project goes when it enters the row at `target`: the move's destination.
    static int reorderDestination(int from, int target) { return from < target ? target + 1 : target; }

    ProjectsService& service() const { return services_.projects; }
    SettingsStore& settings() const { return services_.settings; }
    PanelControl* panel() const;

    ModuleChrome* chrome() const { return chrome_; }
    DropWell* dropWell() const { return well_; }
    FilledButton* chooseButton() const { return choose_; }
    GlyphButton* addButton() const { return add_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QList<ProjectRow*> rows() const;
    ProjectRow* row(const QUuid& id) const { return rows_.value(id); }
    bool isTargeted() const;

    std::optional<QUuid> renaming() const { return renaming_; }
    QString draftName() const { return draftName_; }
    void setDraftName(const QString& text) { draftName_ = text; }
    void beginRename(const Project& project);
    void commitRename(const Project& project);
    // A row drag entered the row of `target`, carrying `text`.
    void reorder(const QString& text, const Project& target);
    // Moves `project` one place up (-1) or down (1); nothing past either end.
    void moveBy(const Project& project, int step);
    void setDragging(bool dragging);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void layoutContent();
    void publish();

    Services services_;
    ModuleChrome* chrome_;
    QWidget* content_;
    DropWell* well_;
    FilledButton* choose_;
    QScrollArea* scroll_;
    QWidget* list_;
    DropOutline* outline_;
    GlyphButton* add_;
    QHash<QUuid, QPointer<ProjectRow>> rows_;
    QList<QUuid> order_;
    std::optional<QUuid> renaming_;
    QString draftName_;
    FileDropTarget* dropTarget_;
    bool dragging_ = false;
    bool rebuildPending_ = false;
};
