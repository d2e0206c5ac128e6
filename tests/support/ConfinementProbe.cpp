// Preloaded into the real thumbnail program (LD_PRELOAD) by FileThumbnailerTest: when the program
// writes its PNG, long after it confined itself, this tries what the confinement must forbid and says
// on standard error what happened, one "<attempt> allowed|denied" line each. QB_PROBE_DIR names a folder
// to try writing in; it holds a file "existing" to try opening for writing.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void say(const char* what, bool allowed)
{
    dprintf(STDERR_FILENO, "%s %s\n", what, allowed ? "allowed" : "denied");
}

bool opens(const std::string& path, int flags)
{
    const int fd = open(path.c_str(), flags, 0600);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

bool socketOpens(int domain)
{
    const int fd = socket(domain, SOCK_STREAM, 0);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

bool runs(const char* program)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        char* const argv[] = {const_cast<char*>(program), nullptr};
        execv(program, argv);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void probe()
{
    const char* dir = std::getenv("QB_PROBE_DIR");
    const std::string folder = dir ? dir : "/tmp";
    say("inet-socket", socketOpens(AF_INET));
    say("unix-socket", socketOpens(AF_UNIX));
    say("create", opens(folder + "/created", O_WRONLY | O_CREAT));
    say("write-existing", opens(folder + "/existing", O_RDWR));
    say("read-existing", opens(folder + "/existing", O_RDONLY));
    say("exec", runs("/bin/true"));
}

} // namespace

extern "C" size_t fwrite(const void* data, size_t size, size_t count, FILE* stream)
{
    using Fwrite = size_t (*)(const void*, size_t, size_t, FILE*);
    static const auto real = reinterpret_cast<Fwrite>(dlsym(RTLD_NEXT, "fwrite"));
    static bool probed = false;
    if (stream == stdout && !probed) {
        probed = true;
        probe();
    }
    return real(data, size, count, stream);
}
