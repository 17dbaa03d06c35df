// What an idle window costs a laptop: the built `vantrel` hidden in the tray
// with an emulated mouse attached (paced like a full-speed USB device), read
// back and left alone. Wake-ups are the context switches of all its threads
// (what powertop and the kernel's per-task counters count), per second.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "emu/emu_server.h"
#include "emu/presets.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;

long CommandsSeen(const std::string& state, const char* code) {
    const std::string key = std::string("\"") + code + "\":";
    const std::size_t at = state.find(key);
    return at == std::string::npos ? 0 : std::strtol(state.c_str() + at + key.size(), nullptr, 10);
}

// Voluntary and involuntary context switches of every thread of `pid`.
long ContextSwitches(pid_t pid) {
    long total = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (std::filesystem::directory_iterator it(tasks, error), end; !error && it != end; it.increment(error)) {
        std::ifstream status(it->path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.find("ctxt_switches:") != std::string::npos) total += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

// The hidden window against the mouse in `emu_dir`, with folders of its own.
pid_t StartHiddenWindow(const vantrel::test::TempDir& home, const std::filesystem::path& emu_dir) {
    for (const char* sub : {"config", "data", "run"}) std::filesystem::create_directories(home / sub);
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        unsetenv("VANTREL_EMU_DIR");
        const std::string exe = std::string(VANTREL_BUILD_BIN_DIR) + "/vantrel";
        execl(exe.c_str(), exe.c_str(), "-hide", "--emulator", emu_dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

void EndWindow(pid_t child) {
    kill(child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(child, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(100ms);
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
}

void BM_IdleWindowWakeUps(benchmark::State& state) {
    vantrel::test::TempDir home;
    vantrel::emu::EmuServerOptions options;
    options.dir = home / "emu";
    options.mouse = *vantrel::emu::ConfigFor(*vantrel::emu::FindPreset(101), vantrel::emu::LinkMode::kWired);
    options.pace_ms = 1;
    vantrel::emu::EmuServer mouse(options);
    if (!mouse.Start()) {
        state.SkipWithError("the emulated mouse did not start");
        return;
    }
    const pid_t window = StartHiddenWindow(home, options.dir);
    // Start-up is over once the mouse was read back (its lighting asked for)
    // and the window had a moment to settle.
    if (!vantrel::test::PollUntil([&] { return CommandsSeen(mouse.StateJson(), "0x20") > 0; }, 60s)) {
        EndWindow(window);
        state.SkipWithError("the window never read the mouse back");
        return;
    }
    std::this_thread::sleep_for(2s);
    const auto window_length = std::chrono::seconds(state.range(0));
    double per_second = 0;
    for (auto _ : state) {
        const long before = ContextSwitches(window);
        std::this_thread::sleep_for(window_length);
        per_second = static_cast<double>(ContextSwitches(window) - before) / static_cast<double>(window_length.count());
    }
    EndWindow(window);
    state.counters["wakeups_per_s"] = per_second;
}
BENCHMARK(BM_IdleWindowWakeUps)->ArgName("seconds")->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
