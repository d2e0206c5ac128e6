#pragma once

#include "Services/VarekModule.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class ModuleBackControl;
class ModuleStrip;
class SettingsStore;

// The frame every tool view wraps itself in: a 44-point header (back control, title, summary, the
// tool's own controls), the 62-point strip of all active tools with this one highlighted, and the
// tool's content in whatever height is left. It draws no background: the panel's surface is behind it.
class ModuleChrome final : public QWidget {
    Q_OBJECT

public:
    // The strip's badges come from the enclosing ModuleContainer's context, when there is one.
    ModuleChrome(VarekModule module, std::function<void()> onBack, SettingsStore& settings, QWidget* parent = nullptr);
    ~ModuleChrome() override;

    VarekModule module() const { return module_; }
    // The chrome takes ownership; a previous content or actions widget is deleted.
    void setContent(QWidget* content);
    void setActions(QWidget* actions);
    QWidget* content() const { return content_; }
    QWidget* actions() const { return actions_; }
    ModuleStrip* strip() const { return strip_; }
    ModuleBackControl* backControl() const { return back_; }

    // The whole height the tool wants: its content plus kFrameHeight.
    void reportContentHeight(double height);

    static constexpr double kHeaderHeight = 44;
    static constexpr double kStripHeight = 62;
    static constexpr double kFrameHeight = kHeaderHeight + kStripHeight;
    static constexpr double kHeaderPadding = 12;
    static constexpr double kHeaderSpacing = 10;
    static constexpr double kMinimumGap = 12;
    static constexpr double kStripTopPadding = 6;

    struct HeaderLayout {
        QRectF back;    // the 26-point square
        QRectF title;   // never shortened
        QRectF summary; // empty when there is no room at all
        QString summaryText; // elided to fit on one line
        QRectF actions;
    };
    // The header row in a frame `width` wide: the title at the leading edge next to the back control,
    // the summary and the tool's controls at the trailing edge; the summary is the first to give way.
    static HeaderLayout headerLayout(double width, const QString& title, const QString& summary,
                                     std::optional<QSizeF> actions);
    HeaderLayout headerLayout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(std::function<void()> onBack);
    void choose(VarekModule module);
    void layoutChildren();

    VarekModule module_;
    SettingsStore& settings_;
    ModuleBackControl* back_ = nullptr;
    ModuleStrip* strip_ = nullptr;
    QPointer<QWidget> content_;
    QPointer<QWidget> actions_;
    // The header measured for the last width and controls: every frame of a moving panel asks again.
    mutable std::optional<std::pair<std::pair<double, std::optional<QSizeF>>, HeaderLayout>> header_;
};
