#include "support/TestSupport.h"

#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

// What a test body hands to deleteLater() must die while the test's fakes still exist, not in the
// first later test that happens to run an event loop.
TEST(TestSupport, DrainEventsDeliversDeleteLaterFromTheTestBody)
{
    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    drainEvents();
    EXPECT_TRUE(doomed.isNull());
}
