/*
 * Builds the appearance page, with a light and dark picker and a grid of notch themes, and lays
 * that grid out. A choice is written to the settings store; the store's signals then call
 * showSelection, which marks picker and swatches from the stored values, so a change made
 * elsewhere shows as well. SwatchGrid places its items itself: heightForWidth and resizeEvent take
 * their column count from the same function, so the height asked for matches the rows laid out.
 */
#include "Settings/AppearanceSettings.h"

#include "Core/Motion.h"
#include "Core/NotchThemeSwatch.h"
#include "Core/SegmentedPicker.h"
#include "Services/SettingsStore.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"

#include <QVBoxLayout>

#include <cmath>

QString AppearanceSettings::footerText()
{
    // X11 blurs nothing behind a window, and without a compositor nothing shows through at all.
    return QStringLiteral("Open, the notch is tinted glass: the windows behind it show through, unblurred, while a "
                          "compositor runs. Closed, it stays black in either appearance — it has to pass for the bezel.");
}

AppearanceSettings::AppearanceSettings(SettingsServices services, QWidget* parent) : QWidget(parent), services_(services)
{
    SettingsStore& settings = services_.settings;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* look = new SettingsGroup(QStringLiteral("Appearance"),
                                   footerText(),
                                   this);
    QStringList titles;
    for (AppearancePreference a : AppearancePreference::allCases())
        titles.append(a.title());
    scheme_ = new SegmentedPicker(titles, 240);
    // The stored value doubles as the segment's index, and activated maps the index back through
    // allCases(). Both directions agree as long as the values run from 0 in the order of
    // allCases().
    scheme_->setCurrentIndex(int(settings.appearance()));
    connect(scheme_, &SegmentedPicker::activated, this,
            [&settings](int i) { settings.setAppearance(AppearancePreference::allCases()[size_t(i)]); });
    look->addContent(new SettingsRow(QStringLiteral("Light & dark"), std::nullopt, true, scheme_));
    column->addWidget(look);

    auto* themes = new SettingsGroup(QStringLiteral("Notch theme"),
                                     QStringLiteral("The gradient washed through the glass, pooled in its corners and lit "
                                                    "along its bottom edge."),
                                     this);
    auto* grid = new SwatchGrid;
    for (NotchTheme theme : NotchTheme::allCases()) {
        auto* swatch = new NotchThemeSwatch(theme);
        // The theme is captured by value because the loop variable ends with each round.
        connect(swatch, &QAbstractButton::clicked, this, [&settings, theme] {
            Motion::withAnimation(Motion::quick(), [&] { settings.setNotchTheme(theme); });
        });
        swatches_.append(swatch);
        grid->add(swatch);
    }
    themes->addContent(grid);
    column->addWidget(themes);
    column->addStretch(1);

    showSelection();
    connect(&settings, &SettingsStore::notchThemeChanged, this, &AppearanceSettings::showSelection);
    connect(&settings, &SettingsStore::appearanceChanged, this, &AppearanceSettings::showSelection);
}

void AppearanceSettings::showSelection()
{
    scheme_->setCurrentIndex(int(services_.settings.appearance()));
    for (NotchThemeSwatch* s : swatches_)
        s->setSelected(s->theme() == services_.settings.notchTheme());
}

SwatchGrid::SwatchGrid(QWidget* parent, double minimumColumn, int padding)
    : QWidget(parent), minimum_(minimumColumn), padding_(padding)
{
}

// The grid becomes the item's parent and so its owner. The item gets its place in resizeEvent, not
// here.
void SwatchGrid::add(QWidget* item)
{
    item->setParent(this);
    items_.append(item);
    updateGeometry();
}

// The first item speaks for all, so the items should share one height. An empty grid gives 0.
int SwatchGrid::itemHeight() const
{
    return items_.isEmpty() ? 0 : items_.first()->sizeHint().height();
}

int SwatchGrid::columns() const
{
    return adaptiveColumns(width() - 2 * padding_, minimum_, columnSpacing);
}

int SwatchGrid::heightForWidth(int width) const
{
    const int cols = adaptiveColumns(width - 2 * padding_, minimum_, columnSpacing);
    // Rounds up: 7 items in 3 columns make (7 + 2) / 3 = 3 rows. The column count must be at least
    // 1. Without items there are 0 rows, and the max below keeps the spacing from turning
    // negative.
    const int rows = int((items_.size() + cols - 1) / cols);
    return 2 * padding_ + rows * itemHeight() + std::max(0, rows - 1) * rowSpacing;
}

QSize SwatchGrid::sizeHint() const
{
    // Room for three columns of the minimum width and the two gaps between them; the minimum size
    // below allows for one column.
    const int w = 2 * padding_ + 3 * int(minimum_) + 2 * columnSpacing;
    return {w, heightForWidth(w)};
}

QSize SwatchGrid::minimumSizeHint() const
{
    const int w = 2 * padding_ + int(minimum_);
    return {w, heightForWidth(w)};
}

void SwatchGrid::resizeEvent(QResizeEvent*)
{
    const int cols = columns();
    const double cell = (width() - 2 * padding_ - (cols - 1) * columnSpacing) / double(cols);
    const int h = itemHeight();
    for (int i = 0; i < items_.size(); ++i) {
        const int row = i / cols;
        const int col = i % cols;
        // Both edges are rounded from their exact places, so rounding errors do not add up along a
        // row. Without padding, cells of 33.33 and gaps of 8 start at 0, 41 and 83 and are 33, 34
        // and 33 wide.
        const int x = int(std::round(padding_ + col * (cell + columnSpacing)));
        const int right = int(std::round(padding_ + col * (cell + columnSpacing) + cell));
        items_[i]->setGeometry(x, padding_ + row * (h + rowSpacing), right - x, h);
    }
}
