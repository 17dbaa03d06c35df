/*
 * Builds the environment one command runs in. The constructor reads the config, picks the
 * language, creates the data folder and prepares a DeviceSession. A handler then calls either
 * OpenMouse or OpenStore. OpenMouse prefers a running window; otherwise it takes the device lock
 * and reads the attached mouse's facts. OpenStore opens the shown model's profile database with no
 * device traffic. Both fill the profile, model and descriptor fields that the accessors return.
 */
#include "cli/cli_context.h"

#include "app/paths.h"
#include "app/system_language.h"
#include "catalogue/model_profiles.h"
#include "bus/mouse_bus_client.h"
#include "commands/mouse_operations.h"

namespace vantrel {

namespace {

constexpr int kDefaultModel = 101;
constexpr int kProfileWordText = 61;
constexpr int kLockedText = 905;

AppConfig ReadConfig(const std::filesystem::path& program_dir) { return ReadAppConfig(ConfigFile(program_dir)); }

}  // namespace

// The initialisers rely on the header's declaration order: config_ needs program_dir_, and
// registry_ needs config_.instance_name. language_, data_folder_ and session_ are filled in the
// body instead.
CliContext::CliContext(CliOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      program_dir_(ProgramDirectory()),
      config_(ReadConfig(program_dir_)),
      registry_(Registry::DefaultConfigHome(), config_.instance_name),
      view_(language_) {
    registry_.ReadLanguage();  // creates the key, as the window's start-up does
    language_ = Language(program_dir_, ChooseLanguage(registry_, config_.languages, SystemUiLanguage()));
    data_folder_ = DataFolder(config_.instance_name);
    // The db subfolder must exist before the store opens a database under data_folder_.
    CreateDirectories(data_folder_ / "db");
    // This is read before Prepare, which overwrites the registry's device type. The saved value is
    // written back afterwards and is OpenStore's second choice of model.
    saved_type_ = registry_.ReadDeviceType();
    SessionPaths paths;
    paths.program_dir = program_dir_;
    paths.data_folder = data_folder_;
    // The session is handed references to members declared before it. MakeHidBackend gets the
    // emulator folder, which stays empty unless --emulator was given.
    session_ = std::make_unique<DeviceSession>(paths, language_, registry_, store_,
                                               MakeHidBackend(options_.emulator_dir), view_);
    // No worker: the tasks run one by one on this thread, so no poll ever
    // meets a command on the wire.
    session_->Prepare();
    // Prepare puts the window's start-up model into the registry; the shown
    // model stays what it was until a device refresh says otherwise.
    if (saved_type_ > 0) registry_.WriteDeviceType(saved_type_);
}

// mouse_ goes first because a MouseOperations is built over *session_ and view_. session_ is then
// released before the registry, store and view it was given.
CliContext::~CliContext() {
    mouse_.reset();
    session_.reset();
}

int CliContext::Fail(int status, const std::string& sentence) {
    err_ << sentence << "\n";
    return status;
}

int CliContext::OpenMouse(bool need_mouse) {
    // While a window runs it holds the mouse: the command is its to run.
    if (std::unique_ptr<MouseApi> window = ConnectToRunningWindow()) {
        // The window's proxy serves the command. No lock, start-up task or facts are taken, so
        // profile_, device_type_ and descriptor_ are not filled here.
        mouse_ = std::move(window);
        return kExitOk;
    }
    if (const int status = OpenDevice(need_mouse)) return status;
    mouse_ = std::make_unique<MouseOperations>(*session_, view_);
    return kExitOk;
}

int CliContext::OpenDevice(bool need_mouse) {
    // The lock is per instance and is kept in lock_ for the rest of this CliContext. A command
    // that cannot acquire it stops with the localized locked text.
    if (!lock_.Acquire(DeviceLockFile(config_.instance_name))) return Fail(kExitFailure, language_.Text(kLockedText));
    if (options_.model > 0) registry_.WriteDeviceType(options_.model);
    session_->RunTask(task::kStartUp);
    const DeviceFacts facts = session_->Facts();
    // A present device of another model is refused: with --model 101 and a 102 attached, this
    // prints "The model 101 is not attached." With no device present, the decision is left to
    // MouseMissing.
    if (facts.device_present && options_.model > 0 && facts.device_type != options_.model) {
        return Fail(kExitFailure, "The model " + std::to_string(options_.model) + " is not attached.");
    }
    if (const std::optional<Failure> failure = MouseMissing(*session_, need_mouse)) {
        return Fail(kExitFailure, failure->sentence);
    }
    profile_ = facts.profile;
    profile_name_ = facts.profile_name;
    device_type_ = facts.device_type;
    descriptor_ = session_->CurrentDescriptor();
    return kExitOk;
}

int CliContext::OpenStore() {
    // The choice order is --model, then the type saved before Prepare, then kDefaultModel; with
    // neither set, the type is 101.
    const int type = options_.model > 0 ? options_.model : (saved_type_ > 0 ? saved_type_ : kDefaultModel);
    const DeviceModelEntry* model = session_->GetCatalogue().FindModel(type);
    if (model == nullptr) return Fail(kExitFailure, "The model " + std::to_string(type) + " is not known.");
    const ActiveProfile active = OpenModelProfiles(store_, data_folder_, program_dir_, model->device_attr,
                                                   language_.Text(kProfileWordText));
    // A non-positive id from OpenModelProfiles means no profile was opened.
    if (active.id <= 0) return Fail(kExitFailure, "The settings store could not be opened.");
    profile_ = active.id;
    profile_name_ = active.name;
    device_type_ = type;
    LoadDescriptor(DescriptorPath(program_dir_, model->device_attr), descriptor_);
    session_->EnsureLightRecords(profile_);
    return kExitOk;
}

// Only the cached id and name change; nothing is written to the registry, store or device here.
void CliContext::SetProfile(int profile, const std::string& name) {
    profile_ = profile;
    profile_name_ = name;
}

}  // namespace vantrel
