#include "platform/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace {
bool DefaultLauncher(const std::string& target, const char* directory) {
    return Platform_Spawn({"xdg-open", target}, directory, false);
}

// Waits for a child that nobody else waits for, so that it leaves no zombie
// behind once it ends.
void ReapLater(pid_t pid) {
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
}  // namespace

PlatformLauncher g_PlatformLauncher = DefaultLauncher;

std::vector<std::string> Platform_SplitCommandLine(const char* text) {
    std::vector<std::string> words;
    if (!text) return words;
    std::string cur;
    bool inWord = false, quoted = false;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == '\\' && p[1] == '"') {
            cur.push_back('"');
            inWord = true;
            ++p;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur.push_back(c);
            inWord = true;
        }
    }
    if (inWord) words.push_back(cur);
    return words;
}

bool Platform_Spawn(const std::vector<std::string>& argv, const char* directory, bool wait, void (*pump)(),
                    std::string* output, int* exitCode) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    if (output && pipe2(pipeFds, O_CLOEXEC) != 0) return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (directory && *directory) posix_spawn_file_actions_addchdir_np(&actions, directory);
    if (output) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) close(pipeFds[1]);
    if (rc != 0) {
        if (output) close(pipeFds[0]);
        return false;
    }
    if (output) {
        char buf[4096];
        for (;;) {
            ssize_t n = read(pipeFds[0], buf, sizeof buf);
            if (n > 0) {
                output->append(buf, static_cast<size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
        close(pipeFds[0]);
    }
    if (!wait && !output) {
        ReapLater(pid);
        return true;
    }
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, pump ? WNOHANG : 0);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) return false;
        if (pump) {
            pump();
            usleep(50000);
        }
    }
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}
