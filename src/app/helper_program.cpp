/*
 * Runs an external program directly with posix_spawn and collects what it writes to standard
 * output. RunHelperProgram creates a close-on-exec pipe, uses SpawnActions to route the child's
 * standard streams and hands the started process to Child. It then reads the pipe until end of
 * file and polls for the exit status, both against one deadline. Child's destructor kills and
 * reaps any process not yet reaped, so every early return ends the program. FindHelperProgram
 * turns a bare name into a path first, since posix_spawn does not search PATH.
 */
#include "app/helper_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>

#include "tool/unique_fd.h"

extern char** environ;

namespace vantrel {

namespace {

// A tool prints a short answer; anything beyond this is not its answer.
constexpr std::size_t kMaxOutput = 64 * 1024;
// Pause between non-blocking exit-status checks once the output has closed.
constexpr auto kReapInterval = std::chrono::milliseconds(5);
// Used only when PATH is not set at all; a set but empty PATH is searched as it is.
constexpr char kFallbackPath[] = "/usr/bin:/bin";

class SpawnActions {
public:
    // A failed init leaves ok_ false, which makes Prepare fail and keeps the destructor from
    // destroying an uninitialised object.
    SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions() {
        if (ok_) posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    // The child reads nothing, writes its answer into `out` and its
    // complaints nowhere.
    bool Prepare(int out) {
        // Each action is added only if the previous one succeeded; duplicating `out` onto
        // descriptor 1 gives the child a copy without close-on-exec, while the pipe's original
        // descriptors close at exec.
        return ok_ && posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_adddup2(&actions_, out, 1) == 0 &&
               posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0) == 0;
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

// A started child that is killed and reaped when it goes, whatever happened.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() {
        // pid_ is -1 after a successful TryReap, so only a child never seen to end is killed; the
        // blocking waitpid then collects it so no zombie remains.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // True once the child has ended; `exit_code` is its status, -1 for a signal.
    bool TryReap(int& exit_code) {
        int status = 0;
        pid_t done;
        do {
            // WNOHANG makes waitpid return 0 while the child still runs, which the check below
            // treats as not yet ended.
            done = ::waitpid(pid_, &status, WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done != pid_) {
            return false;
        }
        pid_ = -1;
        exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }

private:
    pid_t pid_;
};

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Clamped at zero so a passed deadline makes poll return at once instead of waiting forever on
    // a negative time-out.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Reads the child's output until it closes it or the deadline passes.
// False on the deadline.
bool ReadUntilClosed(int fd, Clock::time_point deadline, std::string& out) {
    char buffer[4096];
    for (;;) {
        pollfd watch{fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        // A zero from poll is the deadline passing; any other error also ends reading as a
        // failure.
        if (ready <= 0) return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // Zero bytes is end of file: every copy of the write end is closed, normally because the
        // child exited.
        if (got <= 0) return true;
        // Output past kMaxOutput is still read and dropped, so a chatty child is not left blocked
        // on a full pipe; with out already at the limit, room is 0 and nothing is appended.
        const std::size_t room = kMaxOutput - std::min(out.size(), kMaxOutput);
        out.append(buffer, std::min(static_cast<std::size_t>(got), room));
    }
}

bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

HelperResult RunHelperProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                              std::chrono::milliseconds timeout) {
    HelperResult result;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return result;
    }
    UniqueFd read_end(ends[0]);
    UniqueFd write_end(ends[1]);
    SpawnActions actions;
    if (!actions.Prepare(write_end.Get())) {
        return result;
    }
    std::string name = program.string();
    // Copies of the name and arguments supply the mutable char pointers that argv needs; argv[0]
    // is the program path itself and the list ends with a null pointer.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{name.data()};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // `name` is used as a path without any PATH search, and the child inherits this process's
    // environment.
    if (posix_spawn(&pid, name.c_str(), actions.get(), nullptr, argv.data(), environ) != 0) {
        return result;
    }
    Child child(pid);
    // The parent's write end must close here; otherwise the pipe would never report end of file
    // and every run would wait for the deadline.
    write_end.Reset();
    const Clock::time_point deadline = Clock::now() + timeout;
    if (!ReadUntilClosed(read_end.Get(), deadline, result.out)) {
        return result;
    }
    // The child may still be exiting after closing its output, so its status is polled until the
    // same deadline; giving up leaves finished false and Child's destructor kills it.
    while (!child.TryReap(result.exit_code)) {
        if (Clock::now() >= deadline) return result;
        std::this_thread::sleep_for(kReapInterval);
    }
    result.finished = true;
    return result;
}

std::filesystem::path FindHelperProgram(const std::filesystem::path& name_or_path) {
    const std::string name = name_or_path.string();
    if (name.empty()) return {};
    // A name with a slash is checked as given, relative to the working directory when it is not
    // absolute.
    if (name.find('/') != std::string::npos) {
        return IsExecutableFile(name) ? std::filesystem::path(name) : std::filesystem::path();
    }
    const char* path_variable = std::getenv("PATH");
    const std::string_view search = path_variable ? path_variable : kFallbackPath;
    std::size_t start = 0;
    // Using <= also visits the empty element after a trailing colon: with PATH "/usr/bin:", the
    // first pass checks /usr/bin, the second finds no colon from position 9, takes the empty
    // folder and checks ".", then start becomes 10 and the loop ends.
    while (start <= search.size()) {
        const std::size_t end = std::min(search.find(':', start), search.size());
        const std::string_view folder = search.substr(start, end - start);
        const std::filesystem::path candidate =
            std::filesystem::path(folder.empty() ? "." : std::string(folder)) / name;
        if (IsExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}


}  // namespace vantrel
