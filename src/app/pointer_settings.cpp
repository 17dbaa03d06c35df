#include "app/pointer_settings.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace vantrel {

namespace {

// ---- the desktop's keys --------------------------------------------------

constexpr char kProgramName[] = "gsettings";
constexpr char kMouseSchema[] = "org.gnome.desktop.peripherals.mouse";
constexpr char kSpeedKey[] = "speed";                // double, -1 to 1
constexpr char kAccelKey[] = "accel-profile";        // enum 'default', 'flat', 'adaptive'
constexpr char kDoubleClickKey[] = "double-click";   // int, milliseconds
constexpr char kAccelOn[] = "default";
constexpr char kAccelOff[] = "flat";

// GNOME speed = (speed - kSpeedCentre) / kSpeedScale.
constexpr int kSpeedCentre = 10;
constexpr double kSpeedScale = 10.0;

// Double-click slider: 900 ms at position 0, 70 ms less per step, to 200 ms.
constexpr int kDoubleClickSlowest = 900;
constexpr int kDoubleClickStep = 70;
constexpr int kDoubleClickPositions = 10;

// gsettings prints one short value; anything beyond this is not its answer.
constexpr std::size_t kMaxOutput = 64 * 1024;
constexpr auto kReapInterval = std::chrono::milliseconds(5);
constexpr char kFallbackPath[] = "/usr/bin:/bin";

// ---- running a program ---------------------------------------------------

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    void Reset() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

class SpawnActions {
public:
    SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions() {
        if (ok_) posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    // The child reads nothing, writes its answer into `out` and its
    // complaints nowhere.
    bool Prepare(int out) {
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

struct RunResult {
    bool finished = false;  // ended by itself within the time-out
    int exit_code = -1;
    std::string out;
};

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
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
        if (ready <= 0) return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return true;
        const std::size_t room = kMaxOutput - std::min(out.size(), kMaxOutput);
        out.append(buffer, std::min(static_cast<std::size_t>(got), room));
    }
}

RunResult Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
              std::chrono::milliseconds timeout) {
    RunResult result;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return result;
    }
    UniqueFd read_end(ends[0]);
    UniqueFd write_end(ends[1]);
    SpawnActions actions;
    if (!actions.Prepare(write_end.get())) {
        return result;
    }
    std::string name = program.string();
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{name.data()};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, name.c_str(), actions.get(), nullptr, argv.data(), environ) != 0) {
        return result;
    }
    Child child(pid);
    write_end.Reset();
    const Clock::time_point deadline = Clock::now() + timeout;
    if (!ReadUntilClosed(read_end.get(), deadline, result.out)) {
        return result;
    }
    while (!child.TryReap(result.exit_code)) {
        if (Clock::now() >= deadline) return result;
        std::this_thread::sleep_for(kReapInterval);
    }
    result.finished = true;
    return result;
}

bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// A name without a slash is looked up on PATH, as a shell would.
std::filesystem::path Locate(const std::filesystem::path& program) {
    const std::string name = program.empty() ? kProgramName : program.string();
    if (name.find('/') != std::string::npos) {
        return IsExecutableFile(name) ? std::filesystem::path(name) : std::filesystem::path();
    }
    const char* path_variable = std::getenv("PATH");
    const std::string_view search = path_variable ? path_variable : kFallbackPath;
    std::size_t start = 0;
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

// ---- reading gsettings' answers ------------------------------------------

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The printed value without a type annotation ("int32 400") or quotes.
std::string_view BareValue(std::string_view printed) {
    std::string_view value = Trim(printed);
    const std::size_t space = value.rfind(' ');
    if (space != std::string_view::npos) value = value.substr(space + 1);
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

template <typename Number>
bool ParseWhole(std::string_view text, Number& number) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end && !text.empty();
}

// Locale-independent, so a desktop with a decimal comma still gets "-0.9".
std::string FormatGnomeSpeed(double value) {
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return error == std::errc() ? std::string(buffer, end) : std::string("0.0");
}

}  // namespace

// ---- mappings --------------------------------------------------------------

int SpeedForSliderPosition(int position) {
    return std::clamp(position + 1, kMinPointerSpeed, kMaxPointerSpeed);
}

int DoubleClickTimeForSliderPosition(int position) {
    return kDoubleClickSlowest - kDoubleClickStep * std::clamp(position, 0, kDoubleClickPositions);
}

int SliderPositionForDoubleClickTime(int milliseconds) {
    const double steps = static_cast<double>(kDoubleClickSlowest - static_cast<double>(milliseconds)) /
                         kDoubleClickStep;
    return static_cast<int>(std::lround(std::clamp(steps, 0.0, double{kDoubleClickPositions})));
}

double GnomeSpeedFor(int speed) {
    return (std::clamp(speed, kMinPointerSpeed, kMaxPointerSpeed) - kSpeedCentre) / kSpeedScale;
}

int SpeedFromGnome(double gnome_speed) {
    if (!std::isfinite(gnome_speed)) return kSpeedCentre;
    const double speed = std::clamp(gnome_speed * kSpeedScale + kSpeedCentre,
                                    double{kMinPointerSpeed}, double{kMaxPointerSpeed});
    return static_cast<int>(std::lround(speed));
}

// ---- the backend -----------------------------------------------------------

PointerSettings::PointerSettings(std::filesystem::path program, std::chrono::milliseconds timeout)
    : program_(std::move(program)), timeout_(timeout) {}

bool PointerSettings::Available() {
    // The worker applies settings while the window asks whether it can.
    std::lock_guard lock(probe_mutex_);
    if (!available_) {
        const std::filesystem::path located = Locate(program_);
        bool usable = false;
        if (!located.empty()) {
            const RunResult probe = Run(located, {"list-keys", kMouseSchema}, timeout_);
            usable = probe.finished && probe.exit_code == 0;
        }
        program_ = usable ? located : program_;
        available_ = usable;
    }
    return *available_;
}

PointerApply PointerSettings::Set(const char* key, const std::string& value) {
    if (!Available()) return PointerApply::kUnavailable;
    const RunResult run = Run(program_, {"set", kMouseSchema, key, value}, timeout_);
    return run.finished && run.exit_code == 0 ? PointerApply::kApplied : PointerApply::kFailed;
}

bool PointerSettings::Get(const char* key, std::string& value) {
    value.clear();
    if (!Available()) return false;
    RunResult run = Run(program_, {"get", kMouseSchema, key}, timeout_);
    if (!run.finished || run.exit_code != 0) return false;
    value = std::string(BareValue(run.out));
    return !value.empty();
}

PointerApply PointerSettings::ApplySpeed(int speed) {
    return Set(kSpeedKey, FormatGnomeSpeed(GnomeSpeedFor(speed)));
}

PointerApply PointerSettings::ApplyPrecision(bool enhanced) {
    return Set(kAccelKey, enhanced ? kAccelOn : kAccelOff);
}

PointerApply PointerSettings::ApplyDoubleClickTime(int milliseconds) {
    if (milliseconds < 1) return PointerApply::kFailed;
    return Set(kDoubleClickKey, std::to_string(milliseconds));
}

PointerApply PointerSettings::ApplyWheelLines(int /*lines*/) { return PointerApply::kNotSupported; }

bool PointerSettings::ReadSpeed(int& speed) {
    std::string text;
    double value = 0.0;
    if (!Get(kSpeedKey, text) || !ParseWhole(text, value)) return false;
    speed = SpeedFromGnome(value);
    return true;
}

bool PointerSettings::ReadPrecision(bool& enhanced) {
    std::string text;
    if (!Get(kAccelKey, text)) return false;
    enhanced = text != kAccelOff;
    return true;
}

bool PointerSettings::ReadDoubleClickTime(int& milliseconds) {
    std::string text;
    int value = 0;
    if (!Get(kDoubleClickKey, text) || !ParseWhole(text, value)) return false;
    milliseconds = value;
    return true;
}

}  // namespace vantrel
