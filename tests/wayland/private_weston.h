/*
 * Starts weston as a child process with a socket named after the test program's pid. Its
 * environment is the caller's, minus any inherited runtime folder and display. The constructor
 * waits up to 20 seconds for the socket file to appear and records whether it did. The destructor
 * sends SIGTERM, waits up to 10 seconds, then sends SIGKILL and reaps the child. Running reports
 * only that the socket appeared, not that weston is still alive.
 */
#pragma once

// A Wayland compositor of the test program's own: weston with its headless
// backend (drawing with pixman, so that its screen can be read back), its
// socket in a private runtime folder, ended when the object goes. Made
// before the application object, which connects to it through
// WAYLAND_DISPLAY.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vantrel::test {

class PrivateWeston {
public:
    // Size of the headless screen, handed to weston as --width and --height.
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 1000;

    explicit PrivateWeston(const std::filesystem::path& runtime_dir)
        : runtime_dir_(runtime_dir), socket_("vantrel-test-" + std::to_string(::getpid())) {
        ::chmod(runtime_dir.c_str(), 0700);  // a Wayland runtime folder is the user's alone
        std::vector<std::string> arguments = {"weston",
                                              "--backend=headless-backend.so",
                                              "--use-pixman",
                                              "--width=" + std::to_string(kWidth),
                                              "--height=" + std::to_string(kHeight),
                                              "--socket=" + socket_,
                                              "--idle-time=0",
                                              "--debug",  // lets weston-screenshooter read the screen
                                              "--log=" + (runtime_dir / "weston.log").string()};
        // The private runtime folder first, then the inherited environment with both Wayland
        // variables dropped, so weston cannot pick up the caller's session.
        std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtime_dir.string()};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (text.rfind("XDG_RUNTIME_DIR=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0) {
                environment.push_back(text);
            }
        }
        // Built before fork, so the child has nothing left to prepare before exec.
        std::vector<char*> argv = Pointers(arguments);
        std::vector<char*> envp = Pointers(environment);
        // Taken before fork, so the child can tell whether its parent had already exited before
        // PR_SET_PDEATHSIG took effect.
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // Should the test program die without ending it, weston goes too.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // A parent that died between fork and prctl will never send the signal, so the child
            // leaves at once.
            if (::getppid() != parent) ::_exit(127);
            ::execvpe("weston", argv.data(), envp.data());
            ::_exit(127);
        }
        // Fork failed: pid_ stays negative and running_ false, so the destructor does nothing.
        if (pid_ < 0) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(runtime_dir / socket_) && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // Weston exited before making its socket; reaping it here and clearing pid_ keeps the
            // destructor from signalling a pid that may be reused.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // False when the deadline passes without a socket; pid_ still holds the child, so the
        // destructor ends it.
        running_ = std::filesystem::exists(runtime_dir / socket_);
    }

    ~PrivateWeston() {
        // Covers both a failed fork and a child already reaped in the constructor.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    PrivateWeston(const PrivateWeston&) = delete;
    PrivateWeston& operator=(const PrivateWeston&) = delete;

    bool Running() const { return running_; }
    const std::string& Socket() const { return socket_; }
    const std::filesystem::path& RuntimeDir() const { return runtime_dir_; }

private:
    // The pointers point into texts, so texts must stay unchanged and alive while the result is
    // used; the trailing null ends the array as exec requires.
    static std::vector<char*> Pointers(std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        for (std::string& text : texts) pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    std::filesystem::path runtime_dir_;
    std::string socket_;
    pid_t pid_ = -1;
    bool running_ = false;
};

}  // namespace vantrel::test
