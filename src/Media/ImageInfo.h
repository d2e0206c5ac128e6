#pragma once

#include <QString>

#include <optional>

// The properties of an image that the Image info tool shows.
struct ImageInfo {
    QString name;        // the file's last path component
    int pixelWidth = 0;  // of the first image, as stored (orientation not applied)
    int pixelHeight = 0;
    QString format;      // upper case: "JPEG", "PNG", "HEIC", ...
    qint64 byteSize = 0; // 0 when the size could not be read
    std::optional<QString> colorSpace; // the ICC profile's description, else the colour model
    std::optional<int> bitDepth;       // bits per sample
    std::optional<int> dpi;            // horizontal, rounded; none when the file records none
    bool hasAlpha = false;

    friend bool operator==(const ImageInfo&, const ImageInfo&) = default;
};
