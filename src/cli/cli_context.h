#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "app/app_config.h"
#include "app/device_lock.h"
#include "app/language.h"
#include "app/registry.h"
#include "catalogue/descriptor.h"
#include "commands/command_view.h"
#include "commands/mouse_api.h"
#include "cli/cli_options.h"
#include "store/datastore.h"
#include "ui/session/device_session.h"

namespace vantrel {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Everything one command runs against: the program's files, the registry,
// the store and the session, and the model and profile in force.
class CliContext {
public:
    CliContext(CliOptions options, std::ostream& out, std::ostream& err);
    ~CliContext();
    CliContext(const CliContext&) = delete;
    CliContext& operator=(const CliContext&) = delete;

    // For commands that talk to a mouse: through the running window when
    // it serves the session bus, else takes the device lock, finds the mice
    // and reads the shown model's settings back. kExitOk, or the exit status
    // after the reason went to standard error. With `need_mouse` false a
    // missing mouse is no failure (the device list).
    int OpenMouse(bool need_mouse = true);
    // The way to the mouse after OpenMouse.
    MouseApi& Mouse() { return *mouse_; }
    // For commands that only touch the store: opens the shown model's
    // database without any device traffic.
    int OpenStore();

    // Writes `sentence` to standard error and returns `status`.
    int Fail(int status, const std::string& sentence);
    int Usage(const std::string& sentence) { return Fail(kExitUsage, sentence); }

    bool Json() const { return options_.json; }
    std::ostream& Out() { return out_; }
    std::ostream& Err() { return err_; }
    DeviceSession& Session() { return *session_; }
    DataStore& Store() { return store_; }
    const Language& Texts() const { return language_; }
    int Profile() const { return profile_; }
    const std::string& ProfileName() const { return profile_name_; }
    int DeviceType() const { return device_type_; }
    const Descriptor& ModelDescriptor() const { return descriptor_; }
    // Switches the profile in force after `profile use`.
    void SetProfile(int profile, const std::string& name);

private:
    int OpenDevice(bool need_mouse);

    CliOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    std::filesystem::path program_dir_;
    AppConfig config_;
    Registry registry_;
    Language language_;
    std::filesystem::path data_folder_;
    DataStore store_;
    CommandView view_;
    std::unique_ptr<DeviceSession> session_;
    int saved_type_ = 0;
    DeviceLock lock_;
    int profile_ = 0;
    std::string profile_name_;
    int device_type_ = 0;
    Descriptor descriptor_;
    std::unique_ptr<MouseApi> mouse_;
};

}  // namespace vantrel
