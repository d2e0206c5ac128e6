/*
 * Keeps the panel's window calls in memory so tests can check their order and results. Rectangles
 * and regions are stored per window with the latest value winning, while counters record how often
 * a call came.
 */
#pragma once

#include "Platform/PanelWindow.h"

#include <QHash>
#include <QWindow>

// Records what the panel asked of the desktop; the keyboard moves only through the calls (or the test).
class FakePanelWindow final : public PanelWindow {
public:
    void prepare(QWindow* window) override
    {
        prepared.append(window);
        shownWhenPrepared = window->isVisible();
    }
    void setInputRect(QWindow* window, const QRect& rect) override
    {
        inputRects[window] = rect;
        ++inputRectCalls;
        // Stays true once a rectangle has arrived for a hidden window, even if later ones come
        // while it is visible.
        if (!window->isVisible())
            inputRectBeforeShow = true;
    }
    void setVisibleRegion(QWindow* window, const QRegion& region) override { visibleRegions[window] = region; }
    void raise(QWindow*) override { ++raises; }
    void takeKeyboard(QWindow* window) override
    {
        keyWindow = window;
        ++keyboardTakes;
    }
    void returnKeyboard(QWindow* window) override
    {
        // Only the window holding the keyboard can give it back; a call for another window changes
        // nothing and is not counted.
        if (keyWindow == window) {
            keyWindow = nullptr;
            ++keyboardReturns;
        }
    }
    // The null check matters because keyWindow is null when nobody holds the keyboard, and a null
    // window would then match.
    bool hasKeyboard(const QWindow* window) const override { return window && keyWindow == window; }
    bool compositorRuns() const override { return compositor; }

    QList<QWindow*> prepared;
    bool shownWhenPrepared = false;
    bool inputRectBeforeShow = false;
    QHash<QWindow*, QRect> inputRects;
    QHash<QWindow*, QRegion> visibleRegions;
    int inputRectCalls = 0;
    int raises = 0;
    int keyboardTakes = 0;
    int keyboardReturns = 0;
    const QWindow* keyWindow = nullptr;
    bool compositor = false;
};
