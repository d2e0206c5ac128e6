#pragma once

#include "Platform/Appearance.h"
#include "Settings/SettingsSection.h"
#include "Settings/SettingsServices.h"

#include <QPalette>
#include <QWidget>

class QScrollArea;
class SchemeLabel;

// The sidebar of the six sections: exactly one is always selected (a click on it keeps it, whatever
// modifiers are held); Up / Down move the selection.
class SettingsSidebar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 184;
    static constexpr int rowHeight = 28;
    static constexpr int topInset = 10;

    explicit SettingsSidebar(SettingsSection selected, QWidget* parent = nullptr);

    SettingsSection selected() const { return selected_; }
    void select(SettingsSection section);
    // The entry under `y`, if any.
    static std::optional<SettingsSection> entryAt(int y);

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectedChanged(SettingsSection section);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SettingsSection selected_;
};

// The window's content: the sidebar and the selected section in a scrolling column. The section's page
// is built when it is chosen and dropped when another is; it holds only the shared services.
class SettingsView final : public QWidget {
    Q_OBJECT

public:
    SettingsView(SettingsServices services, SettingsSection section, QWidget* parent = nullptr);

    SettingsSection section() const { return sidebar_->selected(); }
    void setSection(SettingsSection section);
    QWidget* page() const { return page_; }
    SettingsSidebar* sidebar() const { return sidebar_; }
    // The detail column's title: the selected section's name.
    QString detailTitle() const;
    QScrollArea* scrollArea() const { return scroll_; }

    // The palette standard widgets (push buttons, the text editor, menus, alerts) draw with under the
    // Fusion style, so they look the same on every desktop and follow the scheme.
    static QPalette schemePalette(ColorScheme scheme);
    // Builds the page of `section` on `services`.
    static QWidget* makePage(SettingsSection section, SettingsServices services);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showPage(SettingsSection section);
    void applyScheme();

    SettingsServices services_;
    SettingsSidebar* sidebar_;
    QScrollArea* scroll_;
    SchemeLabel* title_;
    QWidget* page_ = nullptr;
    std::optional<ColorScheme> appliedScheme_;
};
