#include "Confinement.h"

#include <seccomp.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <initializer_list>

namespace {

bool writeFile(const char* path, const char* text)
{
    FILE* f = std::fopen(path, "we");
    if (!f)
        return false;
    const bool ok = std::fputs(text, f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// Best effort: a namespace with no interfaces but loopback. Without privileges it takes a user
// namespace first, mapping this user to itself so that the user's own files stay readable.
void leaveTheNetwork()
{
    if (unshare(CLONE_NEWNET) == 0)
        return;
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return;
    char map[64];
    std::snprintf(map, sizeof map, "%u %u 1\n", unsigned(uid), unsigned(uid));
    writeFile("/proc/self/uid_map", map);
    writeFile("/proc/self/setgroups", "deny");
    std::snprintf(map, sizeof map, "%u %u 1\n", unsigned(gid), unsigned(gid));
    writeFile("/proc/self/gid_map", map);
}

bool deny(scmp_filter_ctx ctx, int syscall)
{
    // A syscall this architecture lacks (open on some) is simply not there to deny.
    const int rc = seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), syscall, 0);
    return rc == 0 || rc == -EDOM || rc == -EFAULT;
}

// open and openat are denied whenever one of the flags that can write or create is set.
bool denyOpeningForWrite(scmp_filter_ctx ctx)
{
    constexpr unsigned kWriting[] = {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND, O_TMPFILE & ~O_DIRECTORY};
    for (unsigned flag : kWriting) {
        if (seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(open), 1,
                             SCMP_A1(SCMP_CMP_MASKED_EQ, flag, flag)) != 0 ||
            seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(openat), 1,
                             SCMP_A2(SCMP_CMP_MASKED_EQ, flag, flag)) != 0)
            return false;
    }
    // openat2 carries its flags in a structure the filter cannot read.
    return deny(ctx, SCMP_SYS(openat2));
}

bool installFilter()
{
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    if (!ctx)
        return false;
    bool ok = denyOpeningForWrite(ctx);
    for (int syscall : {
             // the network, and local sockets
             SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(bind), SCMP_SYS(listen),
             SCMP_SYS(accept), SCMP_SYS(accept4),
             // other programs
             SCMP_SYS(execve), SCMP_SYS(execveat),
             // changes to files and folders
             SCMP_SYS(creat), SCMP_SYS(mkdir), SCMP_SYS(mkdirat), SCMP_SYS(mknod), SCMP_SYS(mknodat),
             SCMP_SYS(unlink), SCMP_SYS(unlinkat), SCMP_SYS(rmdir), SCMP_SYS(rename), SCMP_SYS(renameat),
             SCMP_SYS(renameat2), SCMP_SYS(link), SCMP_SYS(linkat), SCMP_SYS(symlink), SCMP_SYS(symlinkat),
             SCMP_SYS(truncate), SCMP_SYS(chmod), SCMP_SYS(fchmod), SCMP_SYS(fchmodat), SCMP_SYS(chown),
             SCMP_SYS(lchown), SCMP_SYS(fchown), SCMP_SYS(fchownat), SCMP_SYS(utime), SCMP_SYS(utimes), SCMP_SYS(utimensat), SCMP_SYS(futimesat),
             SCMP_SYS(setxattr), SCMP_SYS(lsetxattr), SCMP_SYS(fsetxattr), SCMP_SYS(removexattr),
             SCMP_SYS(lremovexattr), SCMP_SYS(fremovexattr),
             // ways around the rules above, and out of this confinement
             SCMP_SYS(io_uring_setup), SCMP_SYS(ptrace), SCMP_SYS(process_vm_writev), SCMP_SYS(unshare),
             SCMP_SYS(setns), SCMP_SYS(mount), SCMP_SYS(umount2), SCMP_SYS(pivot_root), SCMP_SYS(chroot),
             SCMP_SYS(bpf), SCMP_SYS(perf_event_open), SCMP_SYS(keyctl), SCMP_SYS(add_key),
             SCMP_SYS(request_key)}) {
        ok = ok && deny(ctx, syscall);
    }
    ok = ok && seccomp_load(ctx) == 0;
    seccomp_release(ctx);
    return ok;
}

} // namespace

namespace Confinement {

bool apply()
{
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    leaveTheNetwork();
    return installFilter();
}

} // namespace Confinement
