#pragma once

#include "Modules/Color/SampledColor.h"
#include "Services/PanelControl.h"
#include "Services/StoredValueSlot.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class ColorSampler;
class Defaults;
class PanelControl;

// The colour sampler's service: runs the desktop's sampler (one at a time) while holding the panel
// open, keeps the recent colours (newest first, 18) and the favourites (newest first, 24 as written),
// and stores both as JSON bytes in the user defaults. Main thread only.
class ColorService final : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kRecentLimit = 18;
    static constexpr qsizetype kFavoriteLimit = 24;
    static inline const QString recentsKey = QStringLiteral("color.recents");
    static inline const QString favoritesKey = QStringLiteral("color.favorites");

    using Completion = std::function<void(std::optional<SampledColor>)>;
    // The panel to hold open and give the keyboard back to (none before it exists).

    // Loads both lists; an unreadable one is empty, and its stored value is kept aside under
    // "<key>.unreadable" when the next change replaces it.
    ColorService(Defaults& defaults, ColorSampler& sampler, PanelProvider panel, QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static ColorService& shared();


    const QList<SampledColor>& recents() const { return recents_; }
    const QList<SampledColor>& favorites() const { return favorites_; }
    bool isSampling() const { return isSampling_; }

    // Shows the sampler. The completion runs once, on the main thread, with the picked colour (already
    // recorded) or none; a request while a sampling is under way is ignored without an answer, and
    // so is the answer of a sampler that outlives the service.
    void sample(Completion completion);
    // First in the recents, once; the oldest beyond 18 go.
    void record(const SampledColor& color);
    // Out of the favourites when there, else first in them (a 25th drops the single last one).
    void toggleFavorite(const SampledColor& color);
    bool isFavorite(const SampledColor& color) const;

Q_SIGNALS:
    void recentsChanged();
    void favoritesChanged();
    void isSamplingChanged();

private:
    void answered(std::optional<SampledColor> color, const Completion& completion);
    void setIsSampling(bool sampling);
    void setRecents(QList<SampledColor> list);
    void setFavorites(QList<SampledColor> list);
    static QList<SampledColor> load(StoredValueSlot& slot);
    // Writes the list of `changed`, and the other too while what is stored of it is unreadable.
    void persist(const StoredValueSlot& changed);
    static void store(StoredValueSlot& slot, const QList<SampledColor>& list);

    StoredValueSlot recentsSlot_;
    StoredValueSlot favoritesSlot_;
    ColorSampler& sampler_;
    PanelProvider panel_;
    QList<SampledColor> recents_;
    QList<SampledColor> favorites_;
    bool isSampling_ = false;
};
