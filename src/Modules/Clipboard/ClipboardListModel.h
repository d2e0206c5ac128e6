#pragma once

#include "Modules/Clipboard/ClipItem.h"

#include <QObject>

#include <optional>

class ClipboardService;
class Haptics;
class PanelControl;
class SettingsStore;

// What the clipboard tool shows and how it answers keys and the pointer, without any drawing: the
// sorted, filtered results, the selection (an entry id, so it stays on its entry while others come and
// go), the wanted content height, and the actions on an entry. The tool view paints from this.
class ClipboardListModel final : public QObject {
    Q_OBJECT

public:
    enum class Key { up, down, returnKey, forwardDelete };

    struct EmptyState {
        QString symbol;
        QString message;
        QString hint;
    };

    // `panel`: the panel a used entry closes, if any.
    ClipboardListModel(ClipboardService& service, SettingsStore& settings, Haptics& haptics,
                       PanelControl* panel = nullptr, QObject* parent = nullptr);

    // Pinned first, then newest first, ties in history order; then, for a query (spaces and tabs at
    // its ends aside), the entries whose title or application name contains it, ignoring case.
    static QList<ClipItem> results(const QList<ClipItem>& items, const QString& query);
    // 246 for no results, else the rows (44 each plus 8, at most 256), the search row and the frame.
    static int contentHeight(qsizetype resultCount);
    static EmptyState emptyState(bool historyEmpty);

    const QString& query() const { return query_; }
    void setQuery(const QString& query);
    std::optional<QUuid> selection() const { return selection_; }

    QList<ClipItem> results() const;
    // The selected entry among the results, else the first result.
    std::optional<ClipItem> current() const;
    int contentHeight() const { return contentHeight(results().size()); }
    EmptyState emptyState() const;
    // All entries, pinned included, whatever the query; header actions show only when it is not 0.
    qsizetype historyCount() const;

    // Each time the tool is shown: the first result is selected.
    void appear();
    // The pointer entered a row. Selects it without scrolling: a list that scrolled to the row under
    // a resting pointer would run away under it.
    void hover(const QUuid& id);
    void move(int step);
    // The four keys of the list; each is handled (true) whether or not it found something to act on.
    bool handleKey(Key key);

    // Writes the entry back, gives haptic feedback when that is on, and closes the panel.
    void use(const ClipItem& item);
    void togglePin(const ClipItem& item);
    // Deleting the selected entry selects the new first result.
    void deleteItem(const ClipItem& item);
    // The header's "Clear history": pinned entries stay.
    void clearHistory();

Q_SIGNALS:
    void queryChanged();
    void resultsChanged();
    void selectionChanged();
    // Scroll this row to the vertical centre: after a change by the keyboard, by appearing or by
    // deleting, never after hovering.
    void scrollRequested(const QUuid& id);

private:
    void select(std::optional<QUuid> id, bool scroll);

    ClipboardService& service_;
    SettingsStore& settings_;
    Haptics& haptics_;
    PanelControl* panel_;
    QString query_;
    std::optional<QUuid> selection_;
    mutable std::optional<QList<ClipItem>> results_;
};
