/*
 * Keeps the set of emulated interfaces in step with the facts files of one folder and reports each
 * difference through the callback. Start adds an inotify watch and takes a first scan as the
 * remembered map without announcing it. It then runs a PollThread that calls State::OnReadable
 * whenever the inotify descriptor is readable. When any pending event concerns a facts file or the
 * folder itself, Reconcile rescans the folder through EmulatorBackend and compares the result with
 * the remembered map by socket path. Once Start returns, only the poll thread reads or changes the
 * state.
 */
#include "devices/emulator_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <system_error>

#include "devices/emulator_backend.h"
#include "devices/emulator_facts.h"
#include "devices/interface_path.h"
#include "devices/poll_thread.h"
#include "tool/unique_fd.h"

namespace vantrel {

namespace {

// Renames and closed writes bring facts files; deletions and renames away
// take them. The folder itself going ends the watch.
constexpr std::uint32_t kWatchMask =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF;
// Events about the watch rather than a file: a queue overflow (events were dropped), the folder
// deleted or moved, or the watch removed; each forces a rescan whatever the name.
constexpr std::uint32_t kFolderEvents = IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;
constexpr std::size_t kEventBufferBytes = 4096;

// Interfaces by socket path.
using InterfaceMap = std::map<std::string, HotplugEvent>;

// Keyed by socket path, so both maps iterate in that path's order; when two entries share a path,
// emplace keeps the first.
InterfaceMap ScanFolder(const std::filesystem::path& dir) {
    InterfaceMap interfaces;
    for (const HidDeviceInfo& info : EmulatorBackend(dir).Enumerate()) {
        HotplugEvent event{.arrival = true,
                           .path = InterfacePath(info.path, info.vid, info.pid, info.interface_number),
                           .open_path = info.path};
        interfaces.emplace(info.path, std::move(event));
    }
    return interfaces;
}

bool NamesFactsFile(const inotify_event& event) {
    if (event.len == 0) return false;
    // The kernel pads the name with NULs up to len, so strnlen gives its real length; a name that
    // is only ".hid" is not counted.
    const std::string_view name(event.name, ::strnlen(event.name, event.len));
    return name.size() > kFactsExtension.size() && name.ends_with(kFactsExtension);
}

}  // namespace

struct EmulatorWatcher::State {
    std::filesystem::path dir;
    HotplugCallback callback;
    UniqueFd inotify;
    InterfaceMap known;

    // Reads every pending inotify event; the folder is compared once for
    // the lot.
    void OnReadable() {
        alignas(inotify_event) char buffer[kEventBufferBytes];
        bool changed = false;
        for (;;) {
            // The descriptor is non-blocking, so the loop ends once read finds no more events; an
            // interrupted read is retried.
            const ssize_t count = ::read(inotify.Get(), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            changed = AnyRelevant(buffer, static_cast<std::size_t>(count)) || changed;
        }
        if (changed) Reconcile();
    }

    static bool AnyRelevant(const char* buffer, std::size_t count) {
        bool relevant = false;
        // Each record is a fixed header followed by len name bytes; the bound stops before a
        // header that would run past the data read.
        for (std::size_t offset = 0; offset + sizeof(inotify_event) <= count;) {
            // The kernel pads each name so that the next event is aligned.
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            relevant = relevant || (event->mask & kFolderEvents) != 0 || NamesFactsFile(*event);
            offset += sizeof(inotify_event) + event->len;
        }
        return relevant;
    }

    void Reconcile() {
        const InterfaceMap present = ScanFolder(dir);
        for (auto it = known.begin(); it != known.end();) {
            const auto now = present.find(it->first);
            // An entry stays only while its socket is still listed and its InterfacePath, rebuilt
            // from the current facts, is unchanged. A changed entry is removed here and, no longer
            // in known, comes back as an arrival in the second loop.
            if (now != present.end() && now->second.path == it->second.path) {
                ++it;
                continue;
            }
            // The removal carries the remembered paths, not any new ones.
            callback(HotplugEvent{.arrival = false, .path = it->second.path, .open_path = it->second.open_path});
            it = known.erase(it);
        }
        for (const auto& [key, event] : present) {
            if (known.contains(key)) continue;
            known.emplace(key, event);
            callback(event);
        }
    }
};

std::unique_ptr<EmulatorWatcher> EmulatorWatcher::Start(const std::filesystem::path& dir, HotplugCallback callback) {
    std::error_code error;
    // Its error is left aside: a folder that still does not exist makes inotify_add_watch fail
    // below, so Start returns nullptr.
    std::filesystem::create_directories(dir, error);
    auto state = std::make_unique<State>();
    state->dir = dir;
    state->callback = std::move(callback);
    state->inotify = UniqueFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!state->inotify.Valid() || ::inotify_add_watch(state->inotify.Get(), dir.c_str(), kWatchMask) < 0) {
        return nullptr;
    }
    // Watching starts before the scan, so no change after the scan goes
    // unseen.
    state->known = ScanFolder(dir);
    // The lambda keeps a raw pointer. The State object does not move when the unique_ptr is handed
    // to the watcher, and the watcher destroys its thread before its state.
    State* raw = state.get();
    std::unique_ptr<PollThread> thread = PollThread::Start(raw->inotify.Get(), [raw] { raw->OnReadable(); });
    // On failure the state is freed here, before any callback has run.
    if (!thread) return nullptr;
    return std::unique_ptr<EmulatorWatcher>(new EmulatorWatcher(std::move(state), std::move(thread)));
}

EmulatorWatcher::EmulatorWatcher(std::unique_ptr<State> state, std::unique_ptr<PollThread> thread)
    : state_(std::move(state)), thread_(std::move(thread)) {}

EmulatorWatcher::~EmulatorWatcher() = default;

}  // namespace vantrel
