#pragma once

#include "Core/AnimatedValue.h"
#include "Modules/Clipboard/ClipboardListModel.h"

#include <QHash>
#include <QUuid>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>

class ClipboardRow;
class ClipboardService;
class EmptyStateView;
class GlyphButton;
class Haptics;
class PanelControl;
class InlineSearchField;
class ModuleChrome;
class QScrollArea;
class SettingsStore;

// The clipboard tool: a search field over the history's rows, in the tool frame, with the entry count
// and "Clear history" in the header. It paints the list model: the model holds the results, the
// selection, the keys and the wanted height; this view draws them and routes the pointer and the four
// list keys (also while the search field has focus) to it.
class ClipboardModuleView final : public QWidget {
    Q_OBJECT

public:
    ClipboardModuleView(std::function<void()> onBack, ClipboardService& service, SettingsStore& settings,
                        Haptics& haptics, PanelControl* panel = nullptr, QWidget* parent = nullptr);
    ~ClipboardModuleView() override;

    ClipboardListModel& model() { return model_; }
    ModuleChrome* chrome() const { return chrome_; }
    InlineSearchField* searchField() const { return search_; }
    QScrollArea* list() const { return list_; }
    // The widget inside the list that holds the rows.
    QWidget* host() const { return host_; }
    EmptyStateView* emptyState() const { return empty_; }
    QWidget* headerActions() const { return actions_; }
    GlyphButton* clearButton() const { return clear_; }
    // The rows built so far, in the order shown: only those in and near the visible part of the list
    // exist, so a long history costs no more than a short one.
    QList<ClipboardRow*> rows() const;
    ClipboardRow* row(const QUuid& id) const;
    // Where the list is scrolled to, and where it is heading.
    int scrollOffset() const;
    double scrollTarget() const { return scroll_.target(); }

    static constexpr double kSearchRow = 40;
    static constexpr double kRowPitch = 44; // 42 high, 2 apart
    static constexpr double kListPadding = 8;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed;
    bool routeKey(QKeyEvent* event);
    void rebuild();
    void takeNow();
    void layoutContent();
    void placeRows(bool viewportChanged = false);
    // Builds the rows that come into view and lets go of those far outside it.
    void fillRows();
    void dropRow(const std::shared_ptr<Placed>& placed);
    double centredOffset(qsizetype index) const;
    void scrollTo(const QUuid& id);
    void use(const QUuid& id);
    void remove(const QUuid& id);
    void togglePin(const QUuid& id);
    std::optional<ClipItem> find(const QUuid& id) const;

    ClipboardListModel model_;
    ModuleChrome* chrome_;
    QWidget* content_;
    InlineSearchField* search_;
    QScrollArea* list_;
    QWidget* host_;
    EmptyStateView* empty_;
    QWidget* actions_;
    QWidget* count_;
    GlyphButton* clear_;
    QList<ClipItem> results_;
    // Every row's age is told from this one moment, taken when the list is shown or its entries change,
    // so that a newer entry never reads older than the one below it.
    QDateTime now_;
    QList<QUuid> order_;
    QHash<QUuid, std::shared_ptr<Placed>> placed_;
    // The row last brought to the centre: kept there while the list's height still changes (the
    // panel grows as the tool appears).
    std::optional<QUuid> centred_;
    Animated<double> scroll_{0};
};
