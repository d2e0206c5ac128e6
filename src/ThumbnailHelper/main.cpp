// quillbay-thumbnail: renders one file to a small PNG on standard output.
// Usage: quillbay-thumbnail <max pixels> <absolute path> [document|animated|video]
// It runs as a process of its own so that a file that crashes, hangs or floods its decoder takes down
// nothing but this process; the program kills it when it takes too long.

#include "Renderers.h"

#include <sys/resource.h>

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
    if ((argc != 3 && argc != 4) || argv[2][0] != '/')
        return 2;
    const int size = std::atoi(argv[1]);
    if (size <= 0 || size > 1024)
        return 2;
    const char* kind = argc == 4 ? argv[3] : "document";
    limitResources();
    if (std::strcmp(kind, "document") == 0)
        return Renderers::document(argv[2], size);
    if (std::strcmp(kind, "animated") == 0)
        return Renderers::animated(argv[2], size);
    if (std::strcmp(kind, "video") == 0)
        return Renderers::video(argv[2], size);
    return 2;
}
