// Cold start of the window: from starting `vantrel --demo` to its first
// painted main window, and the resident memory once the demo mouse has been
// read back. Runs the built executable on the offscreen platform with
// private folders; the program's start-up probe reports both.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_support.h"

namespace {

struct StartResult {
    double painted_ms = -1;
    long rss_kb = -1;
    // The program's own timeline: each start-up step's end, in ms since the
    // launch, in the order the steps ended.
    std::vector<std::pair<std::string, double>> steps;
};

// Runs one start in a child with its own folders; reads the probe's lines.
StartResult StartOnce() {
    vantrel::test::TempDir home;
    for (const char* sub : {"config", "data", "run"}) std::filesystem::create_directories(home / sub);
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    int out[2];
    if (pipe(out) != 0) return {};
    const auto started = std::chrono::steady_clock::now();
    const std::string launched_ns = std::to_string(
        std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count());
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("VANTREL_STARTUP_PROBE", launched_ns.c_str(), 1);
        const std::string exe = std::string(VANTREL_BUILD_BIN_DIR) + "/vantrel";
        execl(exe.c_str(), exe.c_str(), "--demo", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    StartResult result;
    FILE* lines = fdopen(out[0], "r");
    char line[128];
    while (lines != nullptr && std::fgets(line, sizeof line, lines) != nullptr) {
        const std::string text(line);
        if (text.rfind("painted", 0) == 0) {
            result.painted_ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        } else if (text.rfind("step ", 0) == 0) {
            const std::size_t space = text.find(' ', 5);
            if (space != std::string::npos) {
                result.steps.emplace_back(text.substr(5, space - 5), std::strtod(text.c_str() + space + 1, nullptr));
            }
        } else if (text.rfind("rss_kb ", 0) == 0) {
            result.rss_kb = std::strtol(text.c_str() + 7, nullptr, 10);
            break;
        }
    }
    if (lines != nullptr) std::fclose(lines);
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == 0) {
        usleep(200 * 1000);
        if (waitpid(child, &status, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
    }
    return result;
}

void BM_ColdStartToFirstPaint(benchmark::State& state) {
    double rss_total = 0;
    int runs = 0;
    for (auto _ : state) {
        const StartResult result = StartOnce();
        if (result.painted_ms < 0 || result.rss_kb < 0) {
            state.SkipWithError("the window did not report its first paint and memory");
            return;
        }
        state.SetIterationTime(result.painted_ms / 1000.0);
        rss_total += static_cast<double>(result.rss_kb);
        ++runs;
    }
    if (runs > 0) state.counters["rss_MB_after_start"] = rss_total / runs / 1024.0;
}
BENCHMARK(BM_ColdStartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Where the time of a start goes: the mean end of each step, in ms since
// the launch (main reached, the application object, the language and the
// skin's set-up, the window object with its session, the window built and
// shown, the first paint, the mouse read back).
void BM_StartUpSteps(benchmark::State& state) {
    std::map<std::string, double> totals;
    int runs = 0;
    for (auto _ : state) {
        const StartResult result = StartOnce();
        if (result.steps.empty()) {
            state.SkipWithError("the window did not report its start-up steps");
            return;
        }
        for (const auto& [step, ms] : result.steps) totals[step] += ms;
        state.SetIterationTime(result.painted_ms / 1000.0);
        ++runs;
    }
    for (const auto& [step, total] : totals) state.counters[step + "_ms"] = total / runs;
}
BENCHMARK(BM_StartUpSteps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
