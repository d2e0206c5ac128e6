/*
 * Tests a small cache of thumbnails with a background queue that runs on demand and an image
 * reader that logs its renders. A cached picture is answered inside the call to load(); otherwise
 * a job is queued and its answer returns as a posted event. The tests therefore run the pending
 * jobs first and deliver the posted events second.
 */
#include "FakeBackground.h"
#include "FakeImageReader.h"
#include "Services/RecentThumbnails.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class RecentThumbnailsTest : public ::testing::Test {
protected:
    // Loads and waits for the answer; whether the answer came at once is in `immediate`.
    QImage load(const QString& path, bool* immediate = nullptr)
    {
        // An optional tells "no answer yet" from an answer with a null image, which is what a
        // failed render gives.
        std::optional<QImage> answer;
        thumbnails.load(path, &context, [&](const QImage& image) { answer = image; });
        if (immediate)
            *immediate = answer.has_value();
        background.runPending();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(answer.has_value());
        return answer.value_or(QImage());
    }

    // The cache is built from the queue and the reader, so both come before it and outlive it.
    FakeBackground background;
    FakeImageReader reader;
    RecentThumbnails thumbnails{background, reader};
    QObject context;
};

TEST_F(RecentThumbnailsTest, RendersOffTheMainThreadAt64AndServesTheCache)
{
    bool immediate = true;
    EXPECT_EQ(load("/a.png", &immediate).size(), QSize(64, 32));
    EXPECT_FALSE(immediate);
    // On the workers for user files, never those that captures, saves and reads use.
    EXPECT_TRUE(background.priorities.isEmpty());
    EXPECT_EQ(background.userFileJobs, 1);
    EXPECT_EQ(reader.sizes, QList<int>{64});
    EXPECT_FALSE(thumbnails.cached("/a.png").isNull());

    EXPECT_FALSE(load("/a.png", &immediate).isNull());
    EXPECT_TRUE(immediate);
    EXPECT_EQ(reader.renders.size(), 1);
}

TEST_F(RecentThumbnailsTest, SeventeenthImageEvictsTheFirstStored)
{
    // The cache holds 16 pictures: after /0.png to /16.png, the first one has gone and /1.png is
    // the oldest.
    for (int i = 0; i < 17; ++i)
        load(QStringLiteral("/%1.png").arg(i));
    EXPECT_TRUE(thumbnails.cached("/0.png").isNull());
    EXPECT_FALSE(thumbnails.cached("/1.png").isNull());
    EXPECT_EQ(thumbnails.order().size(), 16);
    // A hit does not refresh: /1.png is still the oldest and goes next.
    load("/1.png");
    // Being evicted, /0.png is rendered a second time, and storing it pushes out /1.png although
    // that was asked for just before.
    load("/0.png");
    EXPECT_EQ(reader.renders.count("/0.png"), 2);
    EXPECT_TRUE(thumbnails.cached("/1.png").isNull());
}

TEST_F(RecentThumbnailsTest, AFailedRenderIsNotRemembered)
{
    reader.missing.insert("/gone.png");
    EXPECT_TRUE(load("/gone.png").isNull());
    EXPECT_TRUE(thumbnails.order().isEmpty());
    reader.missing.clear();
    EXPECT_FALSE(load("/gone.png").isNull());
    EXPECT_EQ(reader.renders.count("/gone.png"), 2);
}

TEST_F(RecentThumbnailsTest, AnswerIsDroppedWhenTheAskerIsGoneButTheImageIsKept)
{
    bool answered = false;
    {
        QObject shortLived;
        // The asker is destroyed before the job has run, so the answer has nobody to go to, while
        // the finished picture is still stored.
        thumbnails.load("/a.png", &shortLived, [&](const QImage&) { answered = true; });
    }
    background.runPending();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(answered);
    EXPECT_FALSE(thumbnails.cached("/a.png").isNull());
}

TEST_F(RecentThumbnailsTest, OverlappingLoadsOfOnePathKeepItsImage)
{
    int answers = 0;
    thumbnails.load("/same.png", &context, [&](const QImage&) { ++answers; });
    // Neither job has run yet, so the second call finds no cached picture and the path ends up
    // stored twice. Fifteen more make 17 entries and the older one goes; the picture must stay for
    // the newer.
    thumbnails.load("/same.png", &context, [&](const QImage&) { ++answers; });
    background.runPending();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(answers, 2);
    for (int i = 0; i < 15; ++i) // pushes out the older of the two entries for /same.png
        load(QStringLiteral("/%1.png").arg(i));
    EXPECT_FALSE(thumbnails.cached("/same.png").isNull());
}

} // namespace
