// qb-faultfs: a read-only FUSE mirror of a folder whose files fail the way broken disks and vanished
// network shares do, chosen by a word in the file's name:
//   *.eio.*    opens and stats fine; every read fails with EIO (a failing disk)
//   *.gone.*   stats, opens and reads fine once; after its first read every stat and read of the
//              file fails with EIO (a share that went away while the file was being read)
//   *.hang.*   stat, open and read never answer until the server stops (a hung share)
// Anything else reads as the file in the folder. Usage: qb-faultfs FOLDER MOUNTPOINT (runs in the
// foreground until SIGTERM or SIGINT, then unmounts). Attributes are never cached, so every stat
// reaches the server.

#define FUSE_USE_VERSION 31
#include <fuse3/fuse.h>
#include <fuse3/fuse_lowlevel.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::string g_root;

enum class Fault { none, eio, gone, hang };

Fault faultOf(const char* path)
{
    const std::string name = path;
    if (name.find(".eio.") != std::string::npos)
        return Fault::eio;
    if (name.find(".gone.") != std::string::npos)
        return Fault::gone;
    if (name.find(".hang.") != std::string::npos)
        return Fault::hang;
    return Fault::none;
}

std::string real(const char* path)
{
    return g_root + path;
}

// Blocks the calling request for as long as the server runs.
int hang()
{
    fuse_session* session = fuse_get_session(fuse_get_context()->fuse);
    while (!fuse_session_exited(session))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return -EIO;
}

// The files of the `gone` kind that have been read once: from then on the share is gone for them.
std::mutex g_goneLock;
std::set<std::string> g_gone;

bool isGone(const char* path)
{
    const std::lock_guard lock(g_goneLock);
    return g_gone.count(path) > 0;
}

int getAttr(const char* path, struct stat* st, fuse_file_info*)
{
    const Fault fault = faultOf(path);
    if (fault == Fault::hang)
        return hang();
    if (fault == Fault::gone && isGone(path))
        return -EIO;
    if (::lstat(real(path).c_str(), st) != 0)
        return -errno;
    st->st_mode &= ~mode_t(0222);
    return 0;
}

int readDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    DIR* dir = ::opendir(real(path).c_str());
    if (!dir)
        return -errno;
    while (const dirent* entry = ::readdir(dir))
        fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags(0));
    ::closedir(dir);
    return 0;
}

int openFile(const char* path, fuse_file_info* info)
{
    if ((info->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    const Fault fault = faultOf(path);
    if (fault == Fault::hang)
        return hang();
    const int fd = ::open(real(path).c_str(), O_RDONLY);
    if (fd < 0)
        return -errno;
    info->fh = uint64_t(fd);
    // Every read reaches us, never the page cache.
    info->direct_io = 0;
    info->keep_cache = 0;
    return 0;
}

int readFile(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* info)
{
    switch (faultOf(path)) {
    case Fault::eio:
        return -EIO;
    case Fault::gone: {
        const std::lock_guard lock(g_goneLock);
        if (!g_gone.insert(path).second)
            return -EIO;
        break;
    }
    case Fault::hang:
        return hang();
    case Fault::none:
        break;
    }
    const ssize_t n = ::pread(int(info->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}

int releaseFile(const char*, fuse_file_info* info)
{
    ::close(int(info->fh));
    return 0;
}

void* init(fuse_conn_info*, fuse_config* config)
{
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    config->negative_timeout = 0;
    config->kernel_cache = 0;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || argv[1][0] != '/') {
        std::fprintf(stderr, "usage: qb-faultfs /FOLDER MOUNTPOINT\n");
        return 2;
    }
    g_root = argv[1];
    // A test that crashes must not leave its mount behind: the server stops (and unmounts) with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    fuse_operations ops{};
    ops.getattr = getAttr;
    ops.readdir = readDir;
    ops.open = openFile;
    ops.read = readFile;
    ops.release = releaseFile;
    ops.init = init;
    char* args[] = {argv[0], const_cast<char*>("-f"), const_cast<char*>("-o"),
                    const_cast<char*>("ro,default_permissions,fsname=qb-faultfs,max_threads=16"), argv[2]};
    return fuse_main(5, args, &ops, nullptr);
}
