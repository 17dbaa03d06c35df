#pragma once

// Starts the built or installed programs as a user would: their own
// process, their own environment, standard output and error kept in files.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "packaging/file_access.h"
#include "support/test_support.h"

extern char** environ;

namespace vantrel::test {

// Exit status of a child that could not take away its permission override.
constexpr int kNoPermissionChecks = 78;
// Exit status of a child whose program could not be started.
constexpr int kNotStarted = 127;

struct ProcessOptions {
    std::vector<std::string> environment;  // NAME=VALUE, replacing what the test has
    bool permission_checks = false;        // file permissions apply even to root
    std::filesystem::path output_dir;      // where the output files go; required
};

struct ProcessResult {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

namespace child_process_detail {

inline std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

inline std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries = overrides;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& own : overrides) replaced = replaced || NameOf(own) == NameOf(entry);
        if (!replaced) entries.push_back(entry);
    }
    return entries;
}

inline std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Forks and execs; the child's output goes to `out_file` and `err_file`.
inline pid_t Spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const ProcessOptions& options, const std::string& out_file, const std::string& err_file) {
    std::vector<std::string> argv_text = {program.string()};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<std::string> env_text = Environment(options.environment);
    std::vector<char*> argv = Pointers(argv_text);
    std::vector<char*> envp = Pointers(env_text);
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(kNotStarted);
    if (options.permission_checks && !DropPermissionOverrideForExec()) ::_exit(kNoPermissionChecks);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(kNotStarted);
}

inline int ExitStatus(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

}  // namespace child_process_detail

// The program `name` as the shell would find it on PATH, or empty.
inline std::filesystem::path FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Runs `program` to its end.
inline ProcessResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                                const ProcessOptions& options) {
    const std::string out_file = (options.output_dir / "run.out").string();
    const std::string err_file = (options.output_dir / "run.err").string();
    ProcessResult result;
    const pid_t child = child_process_detail::Spawn(program, args, options, out_file, err_file);
    if (child < 0) return result;
    int wait_status = 0;
    if (::waitpid(child, &wait_status, 0) != child) return result;
    result.status = child_process_detail::ExitStatus(wait_status);
    result.out = ReadFileBytes(out_file);
    result.err = ReadFileBytes(err_file);
    return result;
}

// A program that runs beside the test until it is stopped (SIGTERM) or the
// object goes.
class BackgroundProgram {
public:
    BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const ProcessOptions& options)
        : out_file_((options.output_dir / "background.out").string()),
          err_file_((options.output_dir / "background.err").string()) {
        pid_ = child_process_detail::Spawn(program, args, options, out_file_, err_file_);
    }
    ~BackgroundProgram() { Stop(); }
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    // True while the program has not ended.
    bool Running() {
        if (pid_ <= 0) return false;
        int wait_status = 0;
        const pid_t done = ::waitpid(pid_, &wait_status, WNOHANG);
        if (done == 0) return true;
        pid_ = -1;
        return false;
    }
    // Ends the program and returns its exit status (-1 when it had to be killed).
    int Stop() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int wait_status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::waitpid(pid_, &wait_status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &wait_status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid_ = -1;
        return child_process_detail::ExitStatus(wait_status);
    }
    std::string Errors() const { return ReadFileBytes(err_file_); }

private:
    std::string out_file_;
    std::string err_file_;
    pid_t pid_ = -1;
};

// Waits until `condition` holds, at most `timeout`.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return PollUntil(condition, timeout);
}

}  // namespace vantrel::test
