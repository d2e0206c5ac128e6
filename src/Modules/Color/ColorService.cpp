/*
 * Runs the screen sampler and keeps the two colour lists in memory and in the defaults. A pick
 * goes from sample through the sampler's callback to answered, which frees the panel, records the
 * colour and then calls the completion. Each list change builds a new list, swaps it in with a
 * signal if it differs, and then persists it. The lists are read once, at construction.
 */
#include "Modules/Color/ColorService.h"

#include "Platform/ColorSampler.h"
#include "Platform/Defaults.h"
#include "Platform/LogCategories.h"
#include "Services/PanelControl.h"
#include "Utilities/ProcessInstance.h"

#include <QPointer>

ColorService::ColorService(Defaults& defaults, ColorSampler& sampler, PanelProvider panel, QObject* parent)
    : QObject(parent),
      recentsSlot_(defaults, recentsKey),
      favoritesSlot_(defaults, favoritesKey),
      sampler_(sampler),
      panel_(std::move(panel))
{
    // Fills the members directly, without signals, as nothing can be connected yet.
    recents_ = load(recentsSlot_);
    favorites_ = load(favoritesSlot_);
}

ColorService& ColorService::shared()
{
    return ProcessInstance<ColorService>::get();
}

QList<SampledColor> ColorService::load(StoredValueSlot& slot)
{
    // An invalid value means nothing is stored, which is a normal empty start. Bytes that do not
    // decode, or a value of another kind, mark the slot unreadable, which persist takes into
    // account.
    const QVariant stored = slot.read();
    if (!stored.isValid())
        return {};
    if (Defaults::kindOf(stored) == Defaults::Kind::Bytes) {
        if (auto list = SampledColor::decodeList(stored.toByteArray()))
            return *list; // as stored: neither trimmed nor de-duplicated
    }
    qCWarning(lcColor, "The stored colour list %s is unreadable; it starts empty.", qUtf8Printable(slot.key()));
    slot.markUnreadable();
    return {};
}

void ColorService::setIsSampling(bool sampling)
{
    if (sampling == isSampling_)
        return;
    isSampling_ = sampling;
    Q_EMIT isSamplingChanged();
}

void ColorService::setRecents(QList<SampledColor> list)
{
    // Compared before the move empties the argument; the signal follows the assignment, so slots
    // already read the new list.
    const bool changed = list != recents_;
    recents_ = std::move(list);
    if (changed)
        Q_EMIT recentsChanged();
}

void ColorService::setFavorites(QList<SampledColor> list)
{
    const bool changed = list != favorites_;
    favorites_ = std::move(list);
    if (changed)
        Q_EMIT favoritesChanged();
}

void ColorService::sample(Completion completion)
{
    if (isSampling_)
        return;
    // Set before the sampler is shown, so a second request made meanwhile returns at the test
    // above.
    setIsSampling(true);
    // The pick is a click outside the panel: it must not close it.
    if (PanelControl* panel = panel_())
        panel->setSuppressAutoCollapse(true);
    QPointer<ColorService> self(this);
    sampler_.show([self, completion = std::move(completion)](std::optional<ColorSampler::Color> picked) {
        if (!self)
            return;
        std::optional<SampledColor> color;
        if (picked)
            color = SampledColor{picked->red, picked->green, picked->blue};
        self->answered(color, completion);
    });
}

// The flag falls first, so the completion may start another sampling. Recording comes before the
// completion, which therefore finds the colour in the recents.
void ColorService::answered(std::optional<SampledColor> color, const Completion& completion)
{
    setIsSampling(false);
    if (PanelControl* panel = panel_()) {
        panel->setSuppressAutoCollapse(false);
        panel->makeKey();
    }
    if (color)
        record(*color);
    if (completion)
        completion(color);
}

void ColorService::record(const SampledColor& color)
{
    QList<SampledColor> list = recents_;
    // Recording C into A, B, C gives C, A, B. Recording the colour that is already first leaves
    // the list equal, so no signal is sent, though it is still stored.
    list.removeAll(color);
    list.prepend(color);
    // Unlike the favourites, a longer stored list is cut to the limit at the next pick.
    if (list.size() > kRecentLimit)
        list.resize(kRecentLimit);
    setRecents(std::move(list));
    persist(recentsSlot_);
}

void ColorService::toggleFavorite(const SampledColor& color)
{
    QList<SampledColor> list = favorites_;
    // With 24 favourites a new one makes 25 and the last goes; a stored list of 30 becomes 31 and
    // then 30 again.
    if (const qsizetype i = list.indexOf(color); i >= 0) {
        list.removeAt(i);
    } else {
        list.prepend(color);
        // One entry goes, never down to the limit: a longer stored list stays as long.
        if (list.size() > kFavoriteLimit)
            list.removeLast();
    }
    setFavorites(std::move(list));
    persist(favoritesSlot_);
}

bool ColorService::isFavorite(const SampledColor& color) const
{
    return favorites_.contains(color);
}

// The slots are told apart by address, so the argument must be one of the two members, not a copy.
void ColorService::persist(const StoredValueSlot& changed)
{
    // The list that did not change is written again only when what is stored of it was unreadable:
    // rewriting a long favourites list on every pick costs its whole encoding for nothing.
    if (&changed == &recentsSlot_ || recentsSlot_.isUnreadable())
        store(recentsSlot_, recents_);
    if (&changed == &favoritesSlot_ || favoritesSlot_.isUnreadable())
        store(favoritesSlot_, favorites_);
}

void ColorService::store(StoredValueSlot& slot, const QList<SampledColor>& list)
{
    if (const auto bytes = SampledColor::encodeList(list)) {
        slot.write(*bytes);
        return;
    }
    // Only a component that is not a finite number cannot be written.
    qCWarning(lcColor, "The colour list %s holds a number JSON cannot hold; its key is removed.",
              qUtf8Printable(slot.key()));
    // An invalid QVariant stands for no value, the same state load reads as nothing stored.
    slot.write(QVariant());
}
