#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace vantrel::test {

// Exit status of RunAsUnprivileged when the child could not become an
// unprivileged user.
constexpr int kNoUnprivilegedUser = 77;

// Runs `probe` in a child process that file permissions apply to: as the
// user "nobody" (65534) when the tests run as root, else as the current
// user. Returns the child's exit status (its `probe` result), or -1 when it
// did not exit normally.
inline int RunAsUnprivileged(const std::function<int()>& probe) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(kNoUnprivilegedUser);
        ::_exit(probe());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace vantrel::test
