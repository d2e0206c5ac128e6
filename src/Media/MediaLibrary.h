#pragma once

#include <memory>

class AudioMetadataReading;
class AudioOutput;
class FileThumbnailing;
class ImageReader;
class TempoDetecting;

// What the media module (FFmpeg, libvips, FFTW, lcms2, TagLib and Qt Multimedia behind our classes)
// gives the program. The program maps none of it until it is first needed (MediaModule); the module
// exports one function, kMediaLibraryEntry, returning its one library, made on the first call. The
// module holds its own copy of the layers below it, with facility slots of its own that nothing fills:
// code in it reaches no facility (`X::shared()`) and is handed what it uses instead.
class MediaLibrary {
public:
    // Moves whenever this interface changes, so that a module left from another build is refused.
    static constexpr int kVersion = 1;

    virtual ~MediaLibrary() = default;
    // Each made once, for the life of the process, and safe from any thread.
    virtual const ImageReader& images() const = 0;
    virtual const AudioMetadataReading& audio() const = 0;
    virtual const TempoDetecting& tempo() const = 0;
    virtual const FileThumbnailing& thumbnails() const = 0;
    // The preview output; main thread only.
    virtual std::unique_ptr<AudioOutput> makeOutput() const = 0;
};

// The module's entry: MediaLibrary* (int version), none when `version` is not the module's.
using MediaLibraryEntry = MediaLibrary* (*)(int version);
inline constexpr const char* kMediaLibraryEntry = "quillbay_media_library";
