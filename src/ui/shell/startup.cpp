#include "ui/shell/startup.h"
#include "ui/shell/startup_probe.h"
#include "ui/shell/startup_timeline.h"

#include <QApplication>
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/app_config.h"
#include "app/application_id.h"
#include "app/autorun_entry.h"
#include "app/device_lock.h"
#include "app/language.h"
#include "app/paths.h"
#include "app/registry.h"
#include "app/system_language.h"
#include "bus/session_bus.h"
#include "devices/hid_backend.h"
#include "store/datastore.h"
#include "ui/dialogs/cui_message_box.h"
#include "ui/dui/manager.h"
#include "ui/main/device_main_dlg.h"
#include "ui/main/window_messages.h"
#include "ui/shell/command_line.h"
#include "ui/shell/demo_home.h"
#include "ui/shell/demo_mouse.h"
#include "ui/shell/instance_lock.h"
#include "ui/shell/screen_probe.h"
#include "ui/process/termination_signals.h"

namespace vantrel {

namespace {

constexpr int kExitSecondStart = 0;
constexpr int kExitHelp = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr int kShowWindow = 1;
constexpr int kStartHidden = 0;

constexpr const char* kSkinTheme = "default";
constexpr const char* kFontName = "Open Sans Semibold";
constexpr const char* kProgramName = "vantrel";

constexpr int kDeviceLockTakenText = 905;
constexpr int kStartingWithoutMiceText = 980;

// A command of the command-line tool takes well under this.
constexpr std::chrono::milliseconds kDeviceLockPatience{2000};
constexpr std::chrono::milliseconds kDeviceLockRetry{50};
// How long a second start waits for the first to confirm that it shows.
constexpr std::chrono::milliseconds kShowRequestTimeout{2000};

// The HID access of a window that may not talk to mice: the command-line
// tool held the device lock at start-up.
class NoDeviceBackend : public HidBackend {
public:
    std::vector<HidDeviceInfo> Enumerate() override { return {}; }
    std::unique_ptr<HidDevice> Open(const std::string&, HidOpenError* error) override {
        if (error != nullptr) *error = HidOpenError::NotFound;
        return nullptr;
    }
};

// The window draws at physical pixels when the start-up decides so; Qt reads
// the setting when the application object is made.
void DecideDpiAwareness() {
    if (StartsDpiAware(ProbePrimaryScreen())) ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
}

// The single-instance rule. True when this process goes on as the instance;
// false for a second start, which has asked the first to show itself (or
// found it still starting). An instance without a name, or one whose lock
// file cannot be made, runs without the rule.
bool TakeInstance(const std::string& instance_name, InstanceLock& lock) {
    if (instance_name.empty()) return true;
    if (lock.Acquire(InstanceLockFile(instance_name)) != InstanceLock::Result::kHeld) return true;
    AskRunningInstanceToShow(instance_name, kShowRequestTimeout);
    return false;
}

Language ChooseUiLanguage(const std::filesystem::path& program_dir, const Registry& registry,
                          const AppConfig& config) {
    registry.ReadLanguage();  // makes the key on a first run
    return Language(program_dir, ChooseLanguage(registry, config.languages, SystemUiLanguage()));
}

void SetUpUiLibrary(const std::filesystem::path& program_dir, const AppConfig& config) {
    DUI::Manager& manager = DUI::Manager::Instance();
    manager.SetDeviceName(QString::fromStdString(config.instance_name));
    manager.SetInstance(nullptr);
    manager.SetSkinDir(SkinDirectory(program_dir, kSkinTheme));
    manager.SetFontName(QString::fromUtf8(kFontName));
}

// The largest pictures the first paint shows (the window's background and
// the models' pictures on the home page), decoded on a thread of their own
// while the window is being built.
void PrefetchFirstPictures() {
    QStringList names{QStringLiteral("main_bkg.png")};
    std::error_code error;
    const std::filesystem::path device_dir = DUI::Manager::Instance().GetTheme() / "device";
    for (std::filesystem::directory_iterator it(device_dir, error), end; !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        if (it->path().extension() == ".png" && file.find("@2x") == std::string::npos) {
            names << QStringLiteral("device/") + QString::fromStdString(file);
        }
    }
    DUI::Manager::Instance().Prefetch(names);
}

void TellStartingWithoutMice(const Language& language, const AppConfig& config) {
    const DialogTexts texts = [&language](int id) { return QString::fromStdString(language.Text(id)); };
    const QString body = texts(kDeviceLockTakenText) + "\n" + texts(kStartingWithoutMiceText);
    CUIMessageBox::Show(nullptr, body, QString::fromStdString(config.instance_name), CUIMessageBox::kTypeOneButton,
                        texts);
}

// Everything the start-up has made that must live as long as the window.
struct Startup {
    StartupTimeline timeline{StartupTimeline::LaunchFromEnvironment()};
    CommandLine command_line;
    std::filesystem::path program_dir;
    AppConfig config;
    InstanceLock instance_lock;
    DemoHome demo_home;
    DemoMouse demo;
    DeviceLock device_lock;
};

std::filesystem::path EmulatorFolder(const Startup& startup) {
    return startup.command_line.demo ? startup.demo.Folder() : startup.command_line.emulator_dir;
}

MainWindowSetup WindowSetup(const Startup& startup, const std::filesystem::path& data_folder) {
    MainWindowSetup setup;
    setup.program_dir = startup.program_dir;
    setup.data_folder = data_folder;
    setup.config = startup.config;
    const std::filesystem::path emulator = EmulatorFolder(startup);
    if (startup.device_lock.Held()) {
        setup.backend = MakeHidBackend(emulator);
    } else {
        setup.backend = std::make_unique<NoDeviceBackend>();
    }
    setup.watch_dir = ChosenEmulatorDir(emulator);
    if (SessionBusConfigured()) setup.service_bus = QDBusConnection::sessionBus();
    return setup;
}

// From the language to the end of the window's run.
int RunWindow(Startup& startup, int argc, char** argv) {
    int qt_argc = 1;  // the options are ours; Qt takes its own from the environment
    char* qt_argv[] = {argc > 0 ? argv[0] : const_cast<char*>(kProgramName), nullptr};
    QApplication application(qt_argc, qt_argv);
    startup.timeline.Mark("qapplication");
    QApplication::setQuitOnLastWindowClosed(false);  // the window lives on hidden in the tray
    // On Wayland this is the windows' app id: the desktop finds the entry,
    // its name and its icon by it.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(kApplicationId));
    QCoreApplication::setApplicationName(QString::fromStdString(startup.config.instance_name));
    // An autostart entry of an earlier version keeps starting the program,
    // under the name the settings page looks for.
    MigrateAutorunEntry(startup.config.instance_name);

    Registry registry(Registry::DefaultConfigHome(), startup.config.instance_name);
    Language language = ChooseUiLanguage(startup.program_dir, registry, startup.config);
    SetUpUiLibrary(startup.program_dir, startup.config);
    PrefetchFirstPictures();
    startup.timeline.Mark("language_and_skin");
    const std::filesystem::path data_folder = DataFolder(startup.config.instance_name);
    CreateDirectories(data_folder / "db");
    if (!AcquireDeviceLock(startup.device_lock, DeviceLockFile(startup.config.instance_name), kDeviceLockPatience)) {
        TellStartingWithoutMice(language, startup.config);
    }
    const int show = startup.command_line.hide ? kStartHidden : kShowWindow;
    DeviceMainDlg window(WindowSetup(startup, data_folder), registry, language, DataStore::Instance());
    startup.timeline.Mark("window_object");
    // A logout or Ctrl+C ends the program like the tray's exit command.
    const TerminationSignals termination(
        [&window] { window.PostWindowMessage(message::kQuit, 0, message::kQuitCode); });
    std::unique_ptr<StartupProbe> probe;
    if (StartupProbe::Wanted()) probe = std::make_unique<StartupProbe>(window, startup.timeline);
    return window.Run(show);
}

}  // namespace

bool AcquireDeviceLock(DeviceLock& lock, const std::filesystem::path& file, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!lock.Acquire(file)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kDeviceLockRetry);
    }
    return true;
}

int RunVantrel(int argc, char** argv) {
    Startup startup;
    startup.command_line = ParseCommandLine(argc, argv);
    if (!startup.command_line.Ok()) {
        std::cerr << "vantrel: " << startup.command_line.error << "\n\n" << UsageText();
        return kExitUsage;
    }
    if (startup.command_line.help) {
        std::cout << UsageText();
        return kExitHelp;
    }
    startup.timeline.Mark("main");
    DecideDpiAwareness();
    startup.program_dir = ProgramDirectory();
    startup.config = ReadAppConfig(ConfigFile(startup.program_dir));
    if (!TakeInstance(startup.config.instance_name, startup.instance_lock)) return kExitSecondStart;
    if (startup.command_line.demo && !startup.demo_home.Start()) {
        std::cerr << "vantrel: the demo's private folder could not be made\n";
        return kExitFailure;
    }
    if (startup.command_line.demo && !startup.demo.Start()) {
        std::cerr << "vantrel: the demo mouse could not be started\n";
        return kExitFailure;
    }
    return RunWindow(startup, argc, argv);
}

}  // namespace vantrel
