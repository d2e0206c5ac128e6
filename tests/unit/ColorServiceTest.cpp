/*
 * Tests how ColorService keeps recent and favorite colours and how it runs a screen sampling. The
 * lists are planted as encoded values in an in-memory defaults store, loaded by the constructor
 * and read back from the same store after a change. Samplings go through a fake sampler that holds
 * the completion until the test answers or cancels, while a recording panel logs the calls made on
 * it. Stored values must therefore be in place before a service is built.
 */
#include "FakeColorSampler.h"
#include "MemoryDefaults.h"
#include "Modules/Color/ColorService.h"
#include "RecordingPanel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// Equal arguments give bit-identical components, so these colours can be compared exactly in the
// lists.
SampledColor grey(int i)
{
    return {i / 255.0, i / 255.0, i / 255.0};
}

QList<SampledColor> greys(int from, int count)
{
    QList<SampledColor> out;
    for (int i = 0; i < count; ++i)
        out.append(grey(from + i));
    return out;
}

// The service is declared after the fakes it uses, so it is destroyed before them.
class ColorServiceTest : public ::testing::Test {
protected:
    ColorService& service()
    {
        // Built on first use, because the lists are loaded at construction: a test calls store()
        // first and service() afterwards.
        if (!service_)
            service_ = std::make_unique<ColorService>(defaults, sampler, [this] { return &panel; });
        return *service_;
    }
    void store(const QString& key, const QList<SampledColor>& list)
    {
        // Puts the value in directly, so the log of writes stays empty for tests that check it.
        // The list must be encodable, as the result is dereferenced unchecked.
        defaults.values.insert(key, *SampledColor::encodeList(list));
    }
    QList<SampledColor> stored(const QString& key) const
    {
        const auto list = SampledColor::decodeList(defaults.values.value(key).toByteArray());
        // A missing key and an undecodable value both come back as an empty list, so tests that
        // care about the difference look at defaults.values.
        return list ? *list : QList<SampledColor>{};
    }
    // A sampling of `color` (none: cancelled), counting the completions.
    std::optional<SampledColor> pick(std::optional<ColorSampler::Color> color)
    {
        std::optional<SampledColor> answer;
        service().sample([&](std::optional<SampledColor> c) {
            answer = c;
            ++completions;
        });
        // The completion runs inside this call. It has to, because it captures the local answer by
        // reference and that is returned right after.
        sampler.answer(color);
        return answer;
    }

    MemoryDefaults defaults;
    FakeColorSampler sampler;
    RecordingPanel panel;
    int completions = 0;
    std::unique_ptr<ColorService> service_;
};

} // namespace

TEST_F(ColorServiceTest, RecentsRules)
{
    struct Case {
        const char* name;
        QList<SampledColor> before;
        SampledColor recorded;
        QList<SampledColor> after;
    };
    const SampledColor nearBlack{1e-9, 0, 0};
    // Recording puts the colour first, removes an equal one further down and cuts the list to 18.
    // From greys 0 to 17 plus 99, grey 17 drops out; from 30 stored, greys 17 to 29 all go at
    // once.
    const Case cases[] = {
        {"equal to the third moves to the front", greys(0, 5), grey(2), {grey(2), grey(0), grey(1), grey(3), grey(4)}},
        {"the 19th distinct drops the oldest", greys(0, 18), grey(99), QList<SampledColor>{grey(99)} + greys(0, 17)},
        {"1e-9 apart is another colour", {SampledColor{}}, nearBlack, {nearBlack, SampledColor{}}},
        {"30 stored are trimmed to 18 on the next recording", greys(0, 30), grey(99),
         QList<SampledColor>{grey(99)} + greys(0, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(ColorService::recentsKey, c.before);
        ColorService s(defaults, sampler, [this] { return &panel; });
        EXPECT_EQ(s.recents(), c.before); // loaded as stored
        QSignalSpy changed(&s, &ColorService::recentsChanged);
        s.record(c.recorded);
        EXPECT_EQ(s.recents(), c.after);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(stored(ColorService::recentsKey), c.after);
    }
    // Both show the same hex, yet the case above keeps them as two entries: equality goes by the
    // components, not by the displayed form.
    EXPECT_EQ(SampledColor{}.hex(), nearBlack.hex());
}

TEST_F(ColorServiceTest, FavoritesRules)
{
    store(ColorService::favoritesKey, greys(0, 24));
    ColorService& s = service();
    // 24 is the cap, so adding to a full list pushes out the last entry, grey 23, and keeps grey
    // 22.
    s.toggleFavorite(grey(99)); // the 25th
    EXPECT_EQ(s.favorites().size(), 24);
    EXPECT_EQ(s.favorites().first(), grey(99));
    EXPECT_FALSE(s.isFavorite(grey(23)));
    EXPECT_TRUE(s.isFavorite(grey(22)));

    s.toggleFavorite(grey(5)); // off
    EXPECT_FALSE(s.isFavorite(grey(5)));
    s.toggleFavorite(grey(5)); // and on again: now first
    EXPECT_EQ(s.favorites().first(), grey(5));
    EXPECT_EQ(stored(ColorService::favoritesKey), s.favorites());

    // 30 stored: adding one drops a single entry.
    store(ColorService::favoritesKey, greys(0, 30));
    // A new service is needed to load the replaced value. Unlike the recents, an overlong
    // favorites list is not trimmed to its cap: 30 plus 1 minus 1 stays 30, and grey 28 becomes
    // the last.
    ColorService thirty(defaults, sampler, [this] { return &panel; });
    thirty.toggleFavorite(grey(99));
    EXPECT_EQ(thirty.favorites().size(), 30);
    EXPECT_EQ(thirty.favorites().last(), grey(28));
}

TEST_F(ColorServiceTest, UnreadableStoredListLoadsEmptyAndIsRewrittenOnTheNextChange)
{
    struct Case {
        const char* name;
        QVariant recents;
    };
    // The last case holds valid JSON as a string instead of a byte array, and the type alone makes
    // it unreadable.
    const Case cases[] = {
        {"not JSON", QByteArray("not json")},
        {"an element without b", QByteArray(R"([{"r":1,"g":0,"b":0},{"r":1,"g":0}])")},
        {"not bytes", QStringLiteral(R"([{"r":1,"g":0,"b":0}])")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.values.clear();
        defaults.writes.clear();
        defaults.values.insert(ColorService::recentsKey, c.recents);
        store(ColorService::favoritesKey, greys(3, 2));
        ColorService s(defaults, sampler, [this] { return &panel; });
        EXPECT_TRUE(s.recents().isEmpty());
        EXPECT_EQ(s.favorites(), greys(3, 2));
        EXPECT_TRUE(defaults.writes.isEmpty()); // the bytes stay until a change
        // Changing the favorites saves both lists, which is why the unreadable recents turn into
        // an empty list here.
        s.toggleFavorite(grey(9));
        EXPECT_EQ(defaults.values.value(ColorService::recentsKey), QVariant(QByteArray("[]")));
        EXPECT_EQ(stored(ColorService::favoritesKey).size(), 3);
        // The damaged value is kept beside, not lost to the change; the readable list has no copy.
        EXPECT_EQ(defaults.values.value(ColorService::recentsKey + QStringLiteral(".unreadable")), c.recents);
        EXPECT_FALSE(defaults.values.contains(ColorService::favoritesKey + QStringLiteral(".unreadable")));
    }
}

TEST_F(ColorServiceTest, AHugeStoredComponentReadsClampedAndIsWrittenBackAsStored)
{
    // 1e308 × 255 overflows to infinity inside the forms; Qt refuses 1e400 outright (unreadable list).
    defaults.values.insert(ColorService::recentsKey, QByteArray(R"([{"r":1e308,"g":-1e20,"b":0}])"));
    defaults.values.insert(ColorService::favoritesKey, QByteArray(R"([{"r":1e400,"g":0,"b":0}])"));
    ColorService& s = service();
    ASSERT_EQ(s.recents().size(), 1);
    // For display, 1e308 is clamped to 1 and -1e20 to 0, which gives pure red. The stored
    // components keep their values, as the check after the change shows.
    EXPECT_EQ(s.recents().first().hex(), QStringLiteral("#FF0000"));
    EXPECT_EQ(s.recents().first().hslString(), QStringLiteral("0°, 100%, 50%"));
    EXPECT_TRUE(s.favorites().isEmpty());
    s.toggleFavorite(grey(1));
    EXPECT_EQ(stored(ColorService::recentsKey), (QList<SampledColor>{{1e308, -1e20, 0}}));
    EXPECT_EQ(stored(ColorService::favoritesKey), QList<SampledColor>{grey(1)});
    EXPECT_EQ(defaults.values.value(ColorService::favoritesKey + QStringLiteral(".unreadable")),
              QVariant(QByteArray(R"([{"r":1e400,"g":0,"b":0}])")));

    // A list JSON cannot hold removes its key; the other list is still written.
    s.record({std::numeric_limits<double>::infinity(), 0, 0});
    // The key itself is checked, since stored() would also return an empty list for a value that
    // is present but empty.
    EXPECT_FALSE(defaults.values.contains(ColorService::recentsKey));
    EXPECT_EQ(stored(ColorService::favoritesKey), QList<SampledColor>{grey(1)});
}

TEST_F(ColorServiceTest, APickIsRecordedAndAnswered)
{
    const auto answer = pick(ColorSampler::Color{0.2, 0.4, 0.6});
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (SampledColor{0.2, 0.4, 0.6}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(service().recents(), QList<SampledColor>{*answer});
    EXPECT_EQ(stored(ColorService::recentsKey), service().recents());
    // The order matters: the hold taken for the sampling is released before the panel is made key.
    EXPECT_EQ(panel.log(), (QStringList{"hold 1", "hold 0", "key"}));
    EXPECT_FALSE(service().isSampling());
}

TEST_F(ColorServiceTest, CancelRecordsNothingReleasesTheHoldAndMakesThePanelKey)
{
    store(ColorService::recentsKey, greys(0, 2));
    service().sample([&](std::optional<SampledColor> c) {
        EXPECT_FALSE(c);
        ++completions;
    });
    EXPECT_TRUE(service().isSampling());
    EXPECT_TRUE(panel.held);
    sampler.cancel();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(service().isSampling());
    EXPECT_FALSE(panel.held);
    EXPECT_EQ(panel.log(), (QStringList{"hold 1", "hold 0", "key"}));
    EXPECT_EQ(service().recents(), greys(0, 2));
    // A cancelled sampling must not save, not even an unchanged list.
    EXPECT_TRUE(defaults.writes.isEmpty());
}

TEST_F(ColorServiceTest, ASecondSampleWhileOneIsUpGetsNoSamplerAndNoCompletion)
{
    int first = 0, second = 0;
    service().sample([&](std::optional<SampledColor>) { ++first; });
    // Ignored while the first is up: its completion is dropped for good and not queued, so the
    // pick below raises first alone.
    service().sample([&](std::optional<SampledColor>) { ++second; });
    EXPECT_EQ(sampler.shows, 1);
    sampler.pick(1, 0, 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(panel.log(), (QStringList{"hold 1", "hold 0", "key"}));
    // Afterwards a new sampling runs again.
    service().sample([&](std::optional<SampledColor>) { ++second; });
    EXPECT_EQ(sampler.shows, 2);
}

TEST_F(ColorServiceTest, AnAnswerAfterTheServiceIsGoneIsDropped)
{
    service().sample([&](std::optional<SampledColor>) { ++completions; });
    // The sampler still holds its callback when the service goes. Answering it must not reach the
    // caller's completion.
    service_.reset();
    sampler.pick(1, 0, 0);
    EXPECT_EQ(completions, 0);
}
