// shared() of the facilities whose interfaces have no .cpp of their own.
#include "Platform/Application.h"
#include "Platform/AudioOutput.h"
#include "Platform/Facility.h"
#include "Platform/Feedback.h"
#include "Platform/FileDialogs.h"
#include "Platform/LoginItem.h"

// The slot is read again on each call, so a backend swapped in by ScopedInstall is seen by the
// next call, while a reference kept from before still names the former backend.
Application& Application::shared() { return Platform::get<Application>(); }
LoginItem& LoginItem::shared() { return Platform::get<LoginItem>(); }
FileDialogs& FileDialogs::shared() { return Platform::get<FileDialogs>(); }
Haptics& Haptics::shared() { return Platform::get<Haptics>(); }
Beep& Beep::shared() { return Platform::get<Beep>(); }
AudioOutput& AudioOutput::shared() { return Platform::get<AudioOutput>(); }

#include "Platform/ActiveApplication.h"
ActiveApplication& ActiveApplication::shared() { return Platform::get<ActiveApplication>(); }

#include "Platform/DragPasteboard.h"
#include "Platform/GlobalMonitors.h"
#include "Platform/PanelWindow.h"
// These bodies are out of line, so code that includes an interface header does not need the slot
// templates of Facility.h.
DragPasteboard& DragPasteboard::shared() { return Platform::get<DragPasteboard>(); }
GlobalMonitors& GlobalMonitors::shared() { return Platform::get<GlobalMonitors>(); }
PanelWindow& PanelWindow::shared() { return Platform::get<PanelWindow>(); }
