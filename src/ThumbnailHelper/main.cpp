// quillbay-thumbnail: renders one PDF or SVG document to a small PNG on standard output.
// Usage: quillbay-thumbnail <max pixels> <absolute path>, with standard output a pipe to the program.
// Installed in lib/quillbay, off PATH: it is the program's, not a user's.
// It runs as a process of its own so that a document that crashes or hangs its renderer takes down
// nothing but this process; the program kills it when it takes too long.

#include <vips/vips.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

void limitResources()
{
    // A runaway document is stopped by the kernel too, not only by the caller's deadline.
    const rlimit cpu{10, 10};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit memory{rlim_t(1) << 31, rlim_t(1) << 31};
    setrlimit(RLIMIT_AS, &memory);
}

} // namespace

int main(int argc, char** argv)
{
    // Started by hand it says what it is for, rather than exiting silently or writing a PNG to a terminal.
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (argc != 3 || argv[2][0] != '/' || size <= 0 || size > 1024 || isatty(STDOUT_FILENO)) {
        std::fputs("quillbay-thumbnail renders PDF and SVG thumbnails for quillbay, which starts it;"
                   " it is not meant to be run by hand.\n",
                   stderr);
        return 2;
    }
    limitResources();
    if (VIPS_INIT(argv[0]) != 0)
        return 3;
    // Only the two document loaders this program exists for, whatever the file claims to be.
    vips_block_untrusted_set(TRUE);
    vips_operation_block_set("VipsForeignLoad", TRUE);
    vips_operation_block_set("VipsForeignLoadPdf", FALSE);
    vips_operation_block_set("VipsForeignLoadSvg", FALSE);

    VipsImage* out = nullptr;
    if (vips_thumbnail(argv[2], &out, size, "height", size, "size", VIPS_SIZE_DOWN, nullptr) != 0)
        return 4;
    void* buffer = nullptr;
    size_t length = 0;
    const int saved = vips_image_write_to_buffer(out, ".png", &buffer, &length, nullptr);
    g_object_unref(out);
    if (saved != 0)
        return 5;
    const bool written = fwrite(buffer, 1, length, stdout) == length && fflush(stdout) == 0;
    g_free(buffer);
    return written ? 0 : 6;
}
