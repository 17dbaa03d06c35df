/*
 * Sets up an emulated mouse in a private temporary folder, with a DeviceSession wired to it
 * through a HID backend that points at that folder. RecordingView keeps each event the session
 * shows under a mutex and wakes threads waiting in WaitFor. The Json helpers read values from the
 * emulator's state text by finding the first `"key":` and parsing what follows. SessionFixture
 * builds its members in declaration order, so the temporary folder exists before the registry, the
 * data folders and the emulator use it.
 */
#pragma once

// An emulated mouse on a private socket folder and a device session against
// it, as the main window would run it.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/language.h"
#include "app/registry.h"
#include "emu/emu_server.h"
#include "emu/presets.h"
#include "store/datastore.h"
#include "support/test_support.h"
#include "ui/session/device_session.h"

namespace vantrel::test {

// Keeps every event the session shows.
class RecordingView : public SessionView {
public:
    // notify_all wakes every WaitFor so each one rechecks the new event.
    void Show(const SessionEvent& event) override {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        changed_.notify_all();
    }

    // Copies the events of type T in the order they were shown.
    template <typename T>
    std::vector<T> All() const {
        std::lock_guard lock(mutex_);
        std::vector<T> found;
        for (const auto& event : events_) {
            if (const T* e = std::get_if<T>(&event)) found.push_back(*e);
        }
        return found;
    }

    // seen survives spurious and real wakeups, so each event is tested once. The scan starts at 0,
    // so events shown before the call can match too. Returns false on timeout.
    template <typename T>
    bool WaitFor(const std::function<bool(const T&)>& match, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        std::size_t seen = 0;
        return changed_.wait_for(lock, timeout, [&] {
            for (; seen < events_.size(); ++seen) {
                if (const T* e = std::get_if<T>(&events_[seen]); e && match(*e)) return true;
            }
            return false;
        });
    }

    // After this, WaitFor no longer matches earlier events.
    void Clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SessionEvent> events_;
};

// Reads numbers out of the emulator's state JSON (flat search by key; the
// keys the tests read are unique in it).
inline std::size_t JsonValueAt(const std::string& json, const std::string& key) {
    // Returns the index just past the colon of the first match, or npos. It expects no space
    // between the colon and the value.
    const std::string quoted = "\"" + key + "\":";
    const std::size_t at = json.find(quoted);
    return at == std::string::npos ? std::string::npos : at + quoted.size();
}

inline long JsonNumber(const std::string& json, const std::string& key) {
    const std::size_t at = JsonValueAt(json, key);
    // A missing key gives -1, which CommandCount maps to 0.
    if (at == std::string::npos) return -1;
    return std::strtol(json.c_str() + at, nullptr, 10);
}

// For `"k":[1,2,3]` this gives {1, 2, 3}. A missing key or a value other than an array gives an
// empty vector, and so does "[]", since the loop never runs.
inline std::vector<long> JsonNumbers(const std::string& json, const std::string& key) {
    std::vector<long> values;
    std::size_t at = JsonValueAt(json, key);
    if (at == std::string::npos || json[at] != '[') return values;
    const std::size_t end = json.find(']', at);
    for (++at; at < end;) {
        char* next = nullptr;
        values.push_back(std::strtol(json.c_str() + at, &next, 10));
        at = static_cast<std::size_t>(next - json.c_str());
        // Anything other than a comma after a number ends the list.
        if (at < end && json[at] == ',') ++at;
        else break;
    }
    return values;
}

// Returns the text between the opening quote and the next quote, or "" if the key is missing or
// its value is not a string.
inline std::string JsonString(const std::string& json, const std::string& key) {
    const std::size_t at = JsonValueAt(json, key);
    if (at == std::string::npos || json[at] != '"') return "";
    return json.substr(at + 1, json.find('"', at + 1) - at - 1);
}

inline long CommandCount(const std::string& json, int code) {
    char key[8];
    // Code 5 gives the key "0x05", and 0xab gives "0xab".
    std::snprintf(key, sizeof key, "0x%02x", code);
    const long n = JsonNumber(json, key);
    return n < 0 ? 0 : n;
}

class SessionFixture {
public:
    explicit SessionFixture(int device_type = 101, emu::LinkMode mode = emu::LinkMode::kWired, int pace_ms = 0)
        : registry(dir / "config", "Vantrel"), language(SourceDataDir(), 1033) {
        registry.ReadLanguage();  // creates the key, as start-up does
        std::filesystem::create_directories(data_folder() / "db");
        emu::EmuServerOptions options;
        options.dir = emulator_dir();
        // The preset and its config are dereferenced unchecked, so device_type must name a known
        // preset.
        options.mouse = *emu::ConfigFor(*emu::FindPreset(device_type), mode);
        options.pace_ms = pace_ms;
        mouse = std::make_unique<emu::EmuServer>(options);
        // The session below is built even if the emulator failed to start. Tests read started to
        // tell the two apart.
        started = mouse->Start();
        SessionPaths paths;
        paths.program_dir = SourceDataDir();
        paths.data_folder = data_folder();
        session = std::make_unique<DeviceSession>(paths, language, registry, store, MakeHidBackend(emulator_dir()),
                                                  view);
    }
    ~SessionFixture() {
        // The session is destroyed before the emulator it talks to.
        session.reset();
        mouse.reset();
    }

    std::filesystem::path emulator_dir() const { return dir / "emu"; }
    std::filesystem::path data_folder() const { return dir / "data" / "Vantrel Files"; }

    bool StartAndSettle() {
        session->Start();
        // True if the session went idle within 20 s.
        return session->WaitIdle(std::chrono::seconds(20));
    }
    bool RunAndSettle(int task) {
        session->AddTask(task);
        return session->WaitIdle(std::chrono::seconds(20));
    }
    std::string State() { return mouse->StateJson(); }
    // Reads the key from the current session profile's settings. value starts empty.
    std::string Setting(const std::string& key) {
        std::string value;
        store.GetSetting(session->Facts().profile, key, value);
        return value;
    }

    // Declared first, so it is built first and removed last.
    TempDir dir;
    Registry registry;
    Language language;
    DataStore store;
    RecordingView view;
    std::unique_ptr<emu::EmuServer> mouse;
    bool started = false;
    std::unique_ptr<DeviceSession> session;
};

}  // namespace vantrel::test
