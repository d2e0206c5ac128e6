/*
 * Writes the given items to a clipboard.json in a temporary folder, then builds a ClipboardService
 * on that file, with fakes for its surroundings.
 */
#pragma once

#include "FakeActiveApplication.h"
#include "FakeBackground.h"
#include "FakeClock.h"
#include "FakePasteboard.h"
#include "Modules/Clipboard/ClipboardService.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A clipboard history on fakes whose file starts with `items`.
struct FakeClipboardHistory {
    explicit FakeClipboardHistory(SettingsStore& settings, const QList<ClipItem>& items = {})
    {
        const QString path = dir.filePath(QStringLiteral("clipboard.json"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(ClipItem::encodeHistory(items));
        // Closing flushes the items to disk before the service gets the path.
        f.close();
        service = std::make_unique<ClipboardService>(settings, pasteboard, app, clock, background, path);
    }

    QTemporaryDir dir;
    FakePasteboard pasteboard;
    FakeActiveApplication app;
    FakeClock clock;
    FakeBackground background;
    // Declared last, so it is destroyed first, before the fakes and the folder.
    std::unique_ptr<ClipboardService> service;
};
