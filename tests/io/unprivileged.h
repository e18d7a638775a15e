#pragma once
#include <functional>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Permissions do not stop the superuser. Tests of what a user without the
// right may do run their body in a child process that has given up its
// privileges (as "nobody") when the tests run as the superuser; otherwise
// the child keeps the user's own.
constexpr uid_t kNobody = 65534;

struct ChildOutcome {
    bool ran = false;     // false: the privileges could not be given up
    std::string text;     // what the body returned
};

inline ChildOutcome RunUnprivileged(const std::function<std::string()>& body)
{
    int channel[2];
    if (pipe(channel) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(77);
        }
        const std::string text = body();
        const ssize_t written = write(channel[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(channel[1]);
    ChildOutcome outcome;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        outcome.text.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

// Hands a file or folder to the user the child runs as.
inline void GiveToChild(const std::string& path)
{
    if (geteuid() == 0) {
        [[maybe_unused]] const int ignored = chown(path.c_str(), kNobody, kNobody);
    }
}
