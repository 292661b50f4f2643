// Whole-file writes through a temporary file in the target's folder.
//
// The temporary file is named ".mw<pid>-XXXXXX", whatever the target's
// name: short, so that a target whose own name is near the file-name limit
// can still be written, and telling which process made it. A process killed
// between the temporary file and the rename leaves it behind; the next write
// into that folder removes the temporary files of processes that no longer
// run (those of a running process may be writes in progress on another
// thread or in another game).
#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char TEMP_PREFIX[] = ".mw";

// The process id a temporary file name carries: ".mw<digits>-" followed by
// six characters and nothing else; 0 for any other name.
pid_t TempOwner(const char* name) {
    if (std::strncmp(name, TEMP_PREFIX, sizeof TEMP_PREFIX - 1) != 0) return 0;
    const char* p = name + sizeof TEMP_PREFIX - 1;
    char* end = nullptr;
    const long pid = std::strtol(p, &end, 10);
    if (end == p || *end != '-' || std::strlen(end + 1) != 6 || pid <= 0) return 0;
    return static_cast<pid_t>(pid);
}

bool Running(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = readdir(dir)) {
        const pid_t owner = TempOwner(e->d_name);
        if (owner != 0 && owner != getpid() && !Running(owner)) unlinkat(dirfd(dir), e->d_name, 0);
    }
    closedir(dir);
}

}  // namespace

bool Platform_WriteFileAtomically(const char* path, const void* data, size_t size) {
    if (!path || !*path) return false;
    const std::string target = path;
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash ? slash : 1);
    RemoveStaleTemporaries(folder);
    std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + TEMP_PREFIX +
                       std::to_string(getpid()) + "-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; a saved file gets the usual mode.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    const auto* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (ok && fsync(fd) != 0) ok = false;
    if (close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), path) != 0) ok = false;
    if (!ok) {
        // The caller reports why the write failed, not why the clean-up did.
        const int why = errno;
        unlink(temp.c_str());
        errno = why;
    }
    return ok;
}
