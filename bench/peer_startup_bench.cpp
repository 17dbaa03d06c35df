// Start-up beside a peer, in one run on one X server: from starting a
// program to its first top-level window mapped on the screen, for
// `vantrel --demo` and for the best-known GTK peer (`piper`, its first page
// with no daemon to talk to), taken in turns. Starts a private Xvfb of its
// own; skips when Xvfb or the peer is not installed.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kMapLimit = 20s;

bool Installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string folders = path;
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t colon = std::min(folders.find(':', start), folders.size());
        if (::access((folders.substr(start, colon - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = colon + 1;
    }
    return false;
}

// A private X server on a free display number, ended with the object.
class PrivateXServer {
public:
    PrivateXServer() {
        for (int number = 120; number < 160 && pid_ < 0; ++number) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) continue;
            const std::string display = ":" + std::to_string(number);
            const pid_t child = fork();
            if (child == 0) {
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            pid_ = child;
            display_ = display;
            vantrel::test::PollUntil([&] { return Connect(); }, 10s);
        }
    }
    ~PrivateXServer() {
        if (connection_ != nullptr) xcb_disconnect(connection_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Ready() const { return connection_ != nullptr; }
    const std::string& Display() const { return display_; }

    // Waits for the first top-level window to be mapped; its time, or
    // nothing when none came in time.
    std::optional<Clock::time_point> WaitForMap(Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
                std::free(event);
                if (mapped) return Clock::now();
            }
            std::this_thread::sleep_for(200us);
        }
        return std::nullopt;
    }

    // Throws away the events of the program before.
    void Drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
    }

private:
    bool Connect() {
        xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        connection_ = connection;
        return true;
    }

    pid_t pid_ = -1;
    std::string display_;
    xcb_connection_t* connection_ = nullptr;
};

// One start of `argv` on the server with folders of its own; ms to the
// first mapped window, or a negative value.
double TimeToFirstWindow(PrivateXServer& server, const std::vector<std::string>& argv) {
    vantrel::test::TempDir home;
    for (const char* sub : {"config", "data", "cache", "run"}) std::filesystem::create_directories(home / sub);
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    server.Drain();
    const auto started = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", server.Display().c_str(), 1);
        setenv("HOME", home.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // No bus of this user's: neither program finds one to talk to.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (home / "no-bus").string()).c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    const std::optional<Clock::time_point> mapped = server.WaitForMap(started + kMapLimit);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return mapped ? std::chrono::duration<double, std::milli>(*mapped - started).count() : -1;
}

void BM_FirstWindowBesideThePeer(benchmark::State& state) {
    if (!Installed("Xvfb") || !Installed("piper")) {
        state.SkipWithError("Xvfb or the peer (piper) is not installed");
        return;
    }
    PrivateXServer server;
    if (!server.Ready()) {
        state.SkipWithError("the private X server did not start");
        return;
    }
    const std::string vantrel = std::string(VANTREL_BUILD_BIN_DIR) + "/vantrel";
    double ours = 0;
    double peer = 0;
    int runs = 0;
    for (auto _ : state) {
        const double vantrel_ms = TimeToFirstWindow(server, {vantrel, "--demo"});
        const double peer_ms = TimeToFirstWindow(server, {"piper"});
        if (vantrel_ms < 0 || peer_ms < 0) {
            state.SkipWithError("a program never mapped its window");
            return;
        }
        state.SetIterationTime(vantrel_ms / 1000.0);
        ours += vantrel_ms;
        peer += peer_ms;
        ++runs;
    }
    state.counters["vantrel_ms"] = ours / runs;
    state.counters["peer_ms"] = peer / runs;
    state.counters["share_of_peer"] = ours / peer;
}
BENCHMARK(BM_FirstWindowBesideThePeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
