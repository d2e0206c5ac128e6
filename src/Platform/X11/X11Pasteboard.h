#pragma once

#include "Platform/Linux/QtPasteboard.h"

#include <memory>

class Background;

// The clipboard on X11. The change count and our own writes go through Qt (QtPasteboard); another
// owner's contents are read on a worker, over an xcb connection of the reader's own, within one time
// budget per read, so an owner that answers slowly or never cannot hold up the main thread. Our own
// contents are read from memory on the main thread.
class X11Pasteboard final : public QtPasteboard {
    Q_OBJECT

public:
    static constexpr int kReadBudgetMs = 1000;
    // The most a text or a file list may take; images carry their own limit.
    static constexpr qsizetype kTextLimit = 256 * 1024 * 1024;
    static constexpr qsizetype kListLimit = 16 * 1024 * 1024;

    explicit X11Pasteboard(Background& background, QObject* parent = nullptr);
    ~X11Pasteboard() override;

    void read(ReadWork work, QObject* receiver, std::function<void()> done) override;

    class Session;

private:
    Background& background_;
    // Shared with reads under way, which may end after this object is gone.
    std::shared_ptr<Session> session_;
};
