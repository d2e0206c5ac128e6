// The first drop after start: one MP3 and one PNG handed to the two inspectors of a fresh process,
// with their real readers. Prints, in milliseconds, from the drop: the audio properties shown, its
// tempo shown, the image's properties shown (read on the main thread); and how long opening the media
// layer took. Built twice: bench_first_drop opens the media module as the program does (a drag's start
// opens it ahead of the drop unless --cold), bench_first_drop_linked has the media code linked in, as
// the program had it before the module.
// Usage: bench_first_drop [--cold] MP3 PNG   (bench/first_drop.sh makes the files and runs it)
#include "Media/MediaLibrary.h"
#include "Media/MediaModule.h"
#include "MemoryDefaults.h"
#include "FakePlatform.h"
#include "Modules/AudioInfo/AudioInspector.h"
#include "Modules/ImageInfo/ImageInspector.h"
#include "Platform/Facility.h"
#include "Platform/Linux/QtClock.h"
#include "Platform/Linux/ThreadPoolBackground.h"
#include "Services/AudioPreviewService.h"
#include "Services/SettingsStore.h"

#ifdef QB_MEDIA_LINKED
#include "Media/MediaComponents.h"
#else
#include "App/PlatformSetup.h"
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {

MediaLibrary* openLibrary()
{
#ifdef QB_MEDIA_LINKED
    return &MediaComponents::instance();
#else
    return PlatformSetup::openMediaModule(QCoreApplication::applicationDirPath() + QStringLiteral("/../quillbay-media.so"));
#endif
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    const bool cold = args.removeAll(QStringLiteral("--cold")) > 0;
    if (args.size() != 2)
        return 2;

    QtClock clock;
    Platform::ScopedInstall<Clock> installClock{&clock};
    ThreadPoolBackground background;
    double openMs = -1;
    QElapsedTimer openTimer;
    MediaModule media([&]() {
        openTimer.start();
        MediaLibrary* library = openLibrary();
        openMs = ms(openTimer);
        return library;
    }, background);
    MemoryDefaults defaults;
    SettingsStore settings(defaults);
    FakeBeep beep;
    FakeHaptics haptics;
    AudioPreviewService preview(media.output(), beep, haptics, settings);
    AudioInspector audio(media.audio(), media.tempo(), preview, settings, haptics, clock, background, defaults);
    ImageInspector image(media.images(), settings, haptics, clock, background, defaults);

    // A drag takes a moment from its start to its drop: the module opens meanwhile.
    if (!cold) {
        media.prepare();
        QEventLoop drag;
        QTimer::singleShot(300, &drag, &QEventLoop::quit);
        drag.exec();
    }

    QElapsedTimer timer;
    QEventLoop loop;
    double shown = -1, tempo = -1;
    QObject::connect(&audio, &AudioInspector::infoChanged, &loop, [&] {
        if (audio.info() && shown < 0)
            shown = ms(timer);
    });
    QObject::connect(&audio, &AudioInspector::tempoChanged, &loop, [&] {
        if (audio.info() && !audio.isDetectingBPM()) {
            tempo = ms(timer);
            loop.quit();
        }
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    timer.start();
    audio.load(QUrl::fromLocalFile(args.at(0)));
    loop.exec();

    QElapsedTimer imageTimer;
    imageTimer.start();
    const bool imageShown = image.load(QUrl::fromLocalFile(args.at(1)));
    const double imageMs = ms(imageTimer);
    background.waitForAll();
    if (shown < 0 || tempo < 0 || !imageShown)
        return 1;
    printf("%.2f %.2f %.2f %.2f\n", shown, tempo, imageMs, openMs);
    return 0;
}
