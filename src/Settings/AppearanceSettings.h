#pragma once

#include "Settings/SettingsServices.h"

#include "Core/NotchThemeSwatch.h"

#include <QList>
#include <QWidget>

class SegmentedPicker;

// Light or dark for the panel and the windows, and the panel's colour theme as a grid of swatches.
class AppearanceSettings final : public QWidget {
    Q_OBJECT

public:
    explicit AppearanceSettings(SettingsServices services, QWidget* parent = nullptr);

    // The note under the Appearance card: what the glass does on this desktop.
    static QString footerText();

    SegmentedPicker* schemePicker() const { return scheme_; }
    const QList<NotchThemeSwatch*>& swatches() const { return swatches_; }

private:
    void showSelection();

    SettingsServices services_;
    SegmentedPicker* scheme_;
    QList<NotchThemeSwatch*> swatches_;
};

// Lays its children out in as many equal columns of at least `minimumColumn` as fit inside `padding`.
class SwatchGrid final : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnSpacing = 10;
    static constexpr int rowSpacing = 10;

    explicit SwatchGrid(QWidget* parent = nullptr, double minimumColumn = NotchThemeSwatch::minimumWidth,
                        int padding = 12);
    void add(QWidget* item);
    int columns() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int itemHeight() const;
    double minimum_;
    int padding_;
    QList<QWidget*> items_;
};
