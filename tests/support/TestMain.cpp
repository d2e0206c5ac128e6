#include "NullBackends.h"

#include <QApplication>
#include <QIcon>

#include <gtest/gtest.h>

namespace {

// Whatever a test left to deleteLater() dies at the end of that test, so that no test meets another's
// leftovers (or their pointers to fakes long gone) in its own event loop.
class DeferredDeleteFlush : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeleteFlush);
    const NullBackends nulls;
    return RUN_ALL_TESTS();
}
