#pragma once

#include "FakeAudioOutput.h"
#include "FakeAudioReaders.h"
#include "FakeBackground.h"
#include "FakeClock.h"
#include "FakeImageReader.h"
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Modules/AudioInfo/AudioInspector.h"
#include "Modules/ImageInfo/ImageInspector.h"
#include "Modules/ModuleContext.h"
#include "Services/AudioPreviewService.h"
#include "Services/RecentThumbnails.h"

#include <QCoreApplication>

// Both inspectors, the preview player and the recents thumbnails on fakes, for views and the panel.
struct FakeInspectors {
    explicit FakeInspectors(SettingsStore& settings)
        : preview(output, beep, haptics, settings),
          audio(audioReader, detector, preview, settings, haptics, clock, background, defaults),
          image(imageReader, settings, haptics, clock, background, defaults),
          thumbnails(background, imageReader)
    {
    }

    // These stand in for the shared instances in everything built with `context`.
    void provideTo(ModuleContext& context)
    {
        context.provide(&audio);
        context.provide(&preview);
        context.provide(&image);
        context.provide(&thumbnails);
    }

    // Runs background work and the deliveries it posts until both are done.
    void settle()
    {
        for (int i = 0; i < 10; ++i) {
            background.runPending();
            QCoreApplication::sendPostedEvents();
            if (background.pendingWork() == 0)
                break;
        }
    }

    FakeClock clock;
    FakeBackground background;
    MemoryDefaults defaults;
    FakeAudioOutput output;
    FakeBeep beep;
    FakeHaptics haptics;
    AudioPreviewService preview;
    FakeAudioReader audioReader;
    FakeTempoDetector detector;
    AudioInspector audio;
    FakeImageReader imageReader;
    ImageInspector image;
    RecentThumbnails thumbnails;
};
