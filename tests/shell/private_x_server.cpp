/*
 * Starts Xvfb as a child process and reads back the display it chose. It also claims the system
 * tray selection on a display as a minimal X client. The server writes its display number into a
 * pipe at descriptor 3, and the destructor stops and reaps it.
 */
#include "shell/private_x_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace vantrel::test {

namespace {

// Passed to -displayfd. The dup2 in the spawn actions puts the pipe's write end here and clears
// its close-on-exec flag, so only this descriptor of the pipe survives into Xvfb.
constexpr int kDisplayFd = 3;       // where Xvfb writes the display number it took
constexpr int kStartWaitMs = 10000;

std::string ReadDisplay(int fd) {
    std::string number;
    pollfd entry{fd, POLLIN, 0};
    char c = 0;
    while (::poll(&entry, 1, kStartWaitMs) > 0 && ::read(fd, &c, 1) == 1 && c != '\n') number += c;
    return number.empty() ? std::string() : ":" + number;
}

}  // namespace

PrivateXServer::PrivateXServer() {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], kDisplayFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(kDisplayFd), "-nolisten", "tcp",
                                     "-screen", "0", "640x480x24"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // posix_spawnp searches PATH for Xvfb; on failure pid_ is -1 and DisplayName stays empty.
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (pid_ > 0) display_ = ReadDisplay(pipe_fds[0]);
    ::close(pipe_fds[0]);
}

PrivateXServer::~PrivateXServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // After SIGTERM, waitpid reaps the server so no zombie is left.
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

StandInTrayManager::StandInTrayManager(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
    if (!x_) return;
    const int screen = DefaultScreen(x_);
    window_ = XCreateSimpleWindow(x_, RootWindow(x_, screen), 0, 0, 1, 1, 0, 0, 0);
    // The selection name carries the screen number, for example _NET_SYSTEM_TRAY_S0 for screen 0.
    const Atom selection = XInternAtom(x_, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str(), False);
    XSetSelectionOwner(x_, selection, window_, CurrentTime);
    // Reading the owner back tells whether the claim took; owns_ stays false if it did not.
    owns_ = XGetSelectionOwner(x_, selection) == window_;
    // Sends the queued requests to the server now, since nothing later in the constructor would.
    XFlush(x_);
}

StandInTrayManager::~StandInTrayManager() {
    if (!x_) return;
    XDestroyWindow(x_, window_);
    XCloseDisplay(x_);
}

}  // namespace vantrel::test
