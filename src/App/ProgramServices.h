#pragma once

#include "App/AppDelegate.h"

#include <memory>

class MediaModule;
class NotchController;

// The program's own objects: built once, after the desktop's backends are installed, in the order they
// depend on one another, each handed what it uses. The panel is made last, so that at quit it goes
// first and none of its views outlives a service it shows.
class ProgramServices {
public:
    // `media`: the readers and thumbnails the tools use, opened in the background as soon as a tool
    // that needs them opens or a drag starts.
    explicit ProgramServices(MediaModule& media);
    ~ProgramServices();
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    // The start-up and quit steps over these objects.
    AppDelegate::Steps steps();
    // The panel's controller, the way in for whoever drives the program from outside (tests).
    NotchController& panel();

private:
    struct Objects;
    std::unique_ptr<Objects> objects_;
};
