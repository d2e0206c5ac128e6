#pragma once

#include <QLoggingCategory>

// Every quillbay.* log category, declared here and defined once in LogCategories.cpp. Turn one on
// with QT_LOGGING_RULES, e.g. QT_LOGGING_RULES="quillbay.thumbnails.debug=true"; the man page
// (docs/quillbay.1.in) lists them for users.

Q_DECLARE_LOGGING_CATEGORY(lcApp)              // quillbay.app: start-up steps, "ready", the quit
Q_DECLARE_LOGGING_CATEGORY(lcLock)             // quillbay.lock: the single-instance lock
Q_DECLARE_LOGGING_CATEGORY(lcSettings)         // quillbay.settings: stored preferences and About
Q_DECLARE_LOGGING_CATEGORY(lcLists)            // quillbay.lists: the list files (shelf, projects)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)           // quillbay.update: the update check
Q_DECLARE_LOGGING_CATEGORY(lcAppearance)       // quillbay.appearance: the desktop's light/dark scheme
Q_DECLARE_LOGGING_CATEGORY(lcWorkspace)        // quillbay.workspace: opening and revealing files
Q_DECLARE_LOGGING_CATEGORY(lcAudioOutput)      // quillbay.audio.output: the preview's sound output
Q_DECLARE_LOGGING_CATEGORY(lcHotKeys)          // quillbay.hotkeys: global hot-key grabs
Q_DECLARE_LOGGING_CATEGORY(lcSampler)          // quillbay.sampler: the colour sampler's screen grab
Q_DECLARE_LOGGING_CATEGORY(lcClipboard)        // quillbay.clipboard: reading the clipboard, the history file
Q_DECLARE_LOGGING_CATEGORY(lcColor)            // quillbay.color: the colour tool
Q_DECLARE_LOGGING_CATEGORY(lcShelf)            // quillbay.shelf: the asset shelf
Q_DECLARE_LOGGING_CATEGORY(lcProjects)         // quillbay.projects: the projects tool
Q_DECLARE_LOGGING_CATEGORY(lcImageInspector)   // quillbay.imageinfo: the image info tool
Q_DECLARE_LOGGING_CATEGORY(lcAudioInspector)   // quillbay.audioinfo: the audio info tool
Q_DECLARE_LOGGING_CATEGORY(lcOnboarding)       // quillbay.onboarding: the tour window (info), its first frame (debug)
Q_DECLARE_LOGGING_CATEGORY(lcThumbnails)       // quillbay.thumbnails: thumbnails and the thumbnail helper
Q_DECLARE_LOGGING_CATEGORY(lcVips)             // quillbay.image: libvips (warnings shown by default)
Q_DECLARE_LOGGING_CATEGORY(lcMedia)            // quillbay.media: opening audio and video files
Q_DECLARE_LOGGING_CATEGORY(lcMediaModule)      // quillbay.media.module: loading the media module on first use
Q_DECLARE_LOGGING_CATEGORY(lcPreviewDecoder)   // quillbay.media.preview: decoding for the play preview
