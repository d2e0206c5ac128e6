#pragma once

// What quillbay-thumbnail renders, one kind a call. Each writes a PNG whose longer side is at most
// `size` pixels to standard output and returns 0, or returns the process's failure code.
namespace Renderers {

// A PDF or SVG page, through libvips' document loaders only.
int document(const char* path, int size);
// The first frame of an animated image (GIF), whose decoder holds a whole canvas: its canvas is
// bounded before anything is decoded.
int animated(const char* path, int size);
// One frame of a video, about a second in, through FFmpeg with the program's container list; the
// decoder refuses pictures above its pixel bound before allocating them.
int video(const char* path, int size);

} // namespace Renderers
