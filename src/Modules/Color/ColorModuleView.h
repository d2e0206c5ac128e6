#pragma once

#include "Modules/Color/SampledColor.h"
#include "Platform/Clock.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class ColorBigSwatch;
class ColorPicker;
struct ColorCopyGlyph;
class ColorService;
class FilledButton;
class GlyphButton;
class Haptics;
class ModuleChrome;
class Pasteboard;
class QMenu;
class QScrollArea;
class SettingsStore;
class SoftButton;
class Swatch;

// The color tool: an invitation to pick while no colour is shown, else the readout of one colour (a big
// swatch, its HEX, RGB and HSL rows that copy on a click, "Pick Color" and the heart); below, the
// favourite and recent shelves. The readout's colour and the copied row's check mark are the view's own;
// the lists are the service's.
class ColorModuleView final : public QWidget {
    Q_OBJECT

public:
    ColorModuleView(std::function<void()> onBack, ColorService& service, SettingsStore& settings, Haptics& haptics,
                    Pasteboard& pasteboard, Clock& clock, QWidget* parent = nullptr);
    ~ColorModuleView() override;

    // The content height: 150 for the picker, 182 for a readout, and 48 a shelf, 8 between shelves and
    // 24 around them.
    static double colorHeight(bool hasCurrent, bool hasFavorites, bool hasRecents);
    double colorHeight() const;
    // What the view publishes: the content and the frame's 106.
    double publishedHeight() const;

    // The big swatch's hex label: dark on colours brighter than 0.6 luma, white otherwise.
    static QColor hexLabelColor(const SampledColor& color);

    std::optional<SampledColor> current() const { return current_; }
    std::optional<QString> copied() const { return copied_; }

    ModuleChrome* chrome() const { return chrome_; }
    GlyphButton* eyedropper() const { return eyedropper_; }
    QWidget* picker() const;
    QWidget* readout() const { return readout_; }
    FilledButton* pickButton() const;
    SoftButton* valueRow(const QString& label) const;
    SoftButton* heart() const { return heart_; }
    // The swatches of the "Favorites" or "Recent" shelf, in order (empty when the shelf is not shown).
    QList<Swatch*> shelf(const QString& title) const;
    // The context menu of a swatch (what a right click runs).
    QMenu* swatchMenu(const SampledColor& color, QWidget* parent);

    // Starts a sampling; a picked colour becomes the readout's.
    void pick();
    // The value row's click: the value on the pasteboard and the row's check mark for 1.4 s.
    void copy(const QString& label);
    void toggleFavoriteOfCurrent();

    static constexpr double kCheckMarkSeconds = 1.4;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Content;
    struct Shelf;

    void setCurrent(std::optional<SampledColor> color);
    void setCopied(std::optional<QString> label);
    void listsChanged();
    // Makes the swatches of the part of `shelf` in view (and drops the others); whether any changed.
    bool placeSwatches(Shelf& shelf);
    void markCurrent(Shelf& shelf);
    void rebuildShelves();
    void refresh();
    void layoutContent();
    void updateRows();
    QString valueOf(const QString& label) const;
    void copyToPasteboard(const QString& text);

    ColorService& service_;
    SettingsStore& settings_;
    Haptics& haptics_;
    Pasteboard& pasteboard_;
    Clock& clock_;

    ModuleChrome* chrome_;
    Content* content_;
    GlyphButton* eyedropper_;
    ColorPicker* picker_;
    QWidget* readout_;
    ColorBigSwatch* bigSwatch_;
    QList<SoftButton*> rows_;
    std::vector<std::shared_ptr<ColorCopyGlyph>> glyphs_;
    FilledButton* readoutPick_;
    SoftButton* heart_;
    std::vector<std::unique_ptr<Shelf>> shelves_;
    bool rebuildPending_ = false;

    std::optional<SampledColor> current_;
    std::optional<QString> copied_;
    // Each copy's check-mark task runs to its end; a later copy never cancels an earlier one.
    std::vector<TaskHandle> checkMarkTasks_;
};
