// quillbay-thumbnail: renders one file to a small PNG on standard output.
// Usage: quillbay-thumbnail <max pixels> <absolute path> [document|animated|video], with standard
// output a pipe to the program. Installed in lib/quillbay, off PATH: it is the program's, not a user's.
// It runs as a process of its own so that a file that crashes, hangs or floods its decoder takes down
// nothing but this process; the program kills it when it takes too long. Before it reads the file it
// is confined (Confinement.h): no network, no writes, no other programs.

#include "Confinement.h"
#include "Renderers.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void limitResources()
{
    // A runaway file is stopped by the kernel too, not only by the caller's deadline.
    const rlimit cpu{10, 10};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit memory{rlim_t(1) << 31, rlim_t(1) << 31};
    setrlimit(RLIMIT_AS, &memory);
}

} // namespace

int main(int argc, char** argv)
{
    // Started by hand it says what it is for, rather than exiting silently or writing a PNG to a terminal.
    const int size = argc == 3 || argc == 4 ? std::atoi(argv[1]) : 0;
    if ((argc != 3 && argc != 4) || argv[2][0] != '/' || size <= 0 || size > 1024 || isatty(STDOUT_FILENO)) {
        std::fputs("quillbay-thumbnail renders document, animated image and video thumbnails for quillbay,"
                   " which starts it; it is not meant to be run by hand.\n",
                   stderr);
        return 2;
    }
    const char* kind = argc == 4 ? argv[3] : "document";
    limitResources();
    // A renderer that cannot be confined does not read the file.
    if (!Confinement::apply())
        return 7;
    if (std::strcmp(kind, "document") == 0)
        return Renderers::document(argv[2], size);
    if (std::strcmp(kind, "animated") == 0)
        return Renderers::animated(argv[2], size);
    if (std::strcmp(kind, "video") == 0)
        return Renderers::video(argv[2], size);
    return 2;
}
