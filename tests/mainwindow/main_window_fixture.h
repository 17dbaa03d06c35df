#pragma once

// The main window against an emulated mouse in a private folder, with its
// own configuration, data and runtime folders, run in place from the build
// folder's program directory (data and skins beside the executables).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "app/paths.h"
#include "emu/emu_server.h"
#include "emu/presets.h"
#include "support/rejected_frames.h"
#include "support/session_fixture.h"
#include "support/test_support.h"
#include "ui/dui/manager.h"
#include "ui/main/device_main_dlg.h"
#include "ui/main/main_layout.h"

namespace vantrel::test {

inline std::filesystem::path BuildBinDir() { return VANTREL_BUILD_BIN_DIR; }

struct MouseSetup {
    int device_type = 101;
    emu::LinkMode mode = emu::LinkMode::kWired;
    bool attached = true;  // false: no emulated mouse at all
    int pace_ms = 0;       // one report per frame of this many ms
    bool deny_open = false;  // its interfaces refuse to open, as without permission
    std::function<void(emu::MouseConfig&)> adjust;
};

// A window with no emulated mouse at all.
inline MouseSetup NoMouse() {
    MouseSetup mouse;
    mouse.attached = false;
    return mouse;
}

// The V7 through its receiver.
inline MouseSetup ReceiverMouse() {
    MouseSetup mouse;
    mouse.mode = emu::LinkMode::kReceiver;
    return mouse;
}

// The controls of a type below a widget. The controls carry no meta-object
// of their own, so they are told apart by their C++ type.
template <typename T>
std::vector<T*> ChildrenOf(const QWidget& parent) {
    std::vector<T*> found;
    for (QWidget* widget : parent.findChildren<QWidget*>()) {
        if (auto* control = dynamic_cast<T*>(widget)) found.push_back(control);
    }
    return found;
}

// Waits on a condition while the window's events run.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    return QTest::qWaitFor(condition, static_cast<int>(timeout.count()));
}

class MainWindowFixture {
public:
    explicit MainWindowFixture(MouseSetup mouse_setup = {}, std::optional<bool> tray = false)
        : config_home_("XDG_CONFIG_HOME", (dir / "config").c_str()),
          data_home_("XDG_DATA_HOME", (dir / "data").c_str()),
          runtime_dir_("XDG_RUNTIME_DIR", (dir / "run").c_str()),
          emulator_("VANTREL_EMU_DIR", nullptr),
          config(ReadAppConfig(ConfigFile(BuildBinDir()))),
          registry(dir / "config", config.instance_name),
          language(BuildBinDir(), Language::kEnglish) {
        std::filesystem::create_directories(dir / "run");
        registry.ReadLanguage();  // makes the key, as start-up does
        registry.WriteLanguage(Language::kEnglish);
        std::filesystem::create_directories(data_folder() / "db");
        DUI::Manager::Instance().SetDeviceName(QString::fromStdString(config.instance_name));
        DUI::Manager::Instance().SetSkinDir(BuildBinDir() / "skins" / "default");
        DUI::Manager::Instance().SetFontName(QStringLiteral("Open Sans Semibold"));
        if (mouse_setup.attached) StartMouse(mouse_setup);
        MakeWindow(tray);
    }

    ~MainWindowFixture() {
        window.reset();
        ExpectNothingRejected(mouse.get());
        mouse.reset();
    }

    std::filesystem::path emulator_dir() const { return dir / "emu"; }
    std::filesystem::path data_folder() const { return DataFolder(dir / "data", config.instance_name); }

    // Makes the window as Run does, without its modal loop: the test's own
    // waits run the events.
    bool Open() {
        const std::uint32_t style = DUI::kStylePopup | DUI::kStyleVisible;
        const bool made = window->Create(nullptr, QString::fromStdString(config.instance_name), style, 0,
                                         QRect(0, 0, layout::kWindowWidth, layout::kWindowHeight));
        return made && QTest::qWaitForWindowExposed(window.get()) && WaitUntil([this] { return window->StartedUp(); });
    }

    // The worker has nothing left and every event it showed has reached the
    // window.
    bool Settle(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        if (!WaitUntil([this] { return window->Session().Idle(); }, timeout)) return false;
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        return window->Session().Idle();
    }

    bool OpenAndSettle() { return Open() && Settle(); }

    // Ends the window and starts a new one over the same folders and store,
    // as quitting and starting the program again does.
    bool Restart() {
        const std::optional<bool> tray = tray_;
        window.reset();
        MakeWindow(tray);
        return Open();
    }

    // Makes the window again, serving the mouse on `bus` as the program
    // does on the session bus (before Open).
    void ServeOn(QDBusConnection bus) {
        service_bus_ = std::move(bus);
        window.reset();
        MakeWindow(tray_);
    }

    // Start-up has found the mouse and shows its pages.
    bool WaitForDevicePages(int device_type = 101) {
        return WaitUntil([&] {
            return window->Home().Reachable(device_type) && window->CurrentView() == DeviceMainDlg::View::Pages;
        }) && Settle();
    }

    std::string State() { return mouse ? mouse->StateJson() : std::string(); }

    // Drives the emulated mouse as a user of vantrel-emu would ("battery 15
    // 0", "dpi-button"); the exit status of `vantrel-emu ctl`, -1 when it did
    // not end.
    int Ctl(const QStringList& command) {
        QProcess ctl;
        ctl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ctl.start(QString::fromStdString((BuildBinDir() / "vantrel-emu").string()),
                  QStringList{QStringLiteral("ctl"), QStringLiteral("--dir"),
                              QString::fromStdString(emulator_dir().string())} +
                      command);
        return ctl.waitForFinished(10000) && ctl.exitStatus() == QProcess::NormalExit ? ctl.exitCode() : -1;
    }

    // A click as the control would report it.
    void Click(int control_id, DUI::WParam wparam = 0) {
        DUI::MControl* control = window->GetControl(control_id);
        ASSERT_NE(control, nullptr) << "control " << control_id << " exists";
        window->Notify(*control, DUI::notify::kClick, wparam, 0);
    }

    TempDir dir;

private:
    void MakeWindow(std::optional<bool> tray) {
        tray_ = tray;
        MainWindowSetup setup;
        setup.program_dir = BuildBinDir();
        setup.data_folder = data_folder();
        setup.config = config;
        setup.backend = MakeHidBackend(emulator_dir());
        setup.watch_dir = emulator_dir();
        setup.tray_available = tray;
        setup.service_bus = service_bus_;
        window = std::make_unique<DeviceMainDlg>(std::move(setup), registry, language, store);
        window->SetExitHandler([this](int code) { exits.push_back(code); });
        window->SetUrlOpener([this](const QUrl& url) { opened.push_back(url); });
        // Desktop notifications go nowhere unless a test gives a bus of its own.
        window->Notices().UseBus([] { return QDBusConnection(QStringLiteral("no bus")); });
    }

    void StartMouse(const MouseSetup& mouse_setup) {
        emu::EmuServerOptions options;
        options.dir = emulator_dir();
        options.mouse = *emu::ConfigFor(*emu::FindPreset(mouse_setup.device_type), mouse_setup.mode);
        options.deny_open = mouse_setup.deny_open;
        options.pace_ms = mouse_setup.pace_ms;
        if (mouse_setup.adjust) mouse_setup.adjust(options.mouse);
        mouse = std::make_unique<emu::EmuServer>(options);
        mouse_started = mouse->Start();
    }

    ScopedEnv config_home_;
    ScopedEnv data_home_;
    ScopedEnv runtime_dir_;
    ScopedEnv emulator_;
    std::optional<bool> tray_;
    std::optional<QDBusConnection> service_bus_;

public:
    AppConfig config;
    Registry registry;
    Language language;
    DataStore store;
    std::unique_ptr<emu::EmuServer> mouse;
    bool mouse_started = false;
    std::unique_ptr<DeviceMainDlg> window;
    std::vector<int> exits;
    std::vector<QUrl> opened;
};

// Answers every pop-up with a title while it lives: records that it
// appeared and the texts it showed, then closes it or clicks one of its
// controls. Message boxes are modal, so only a timer can reach them.
class PopupAnswer {
public:
    explicit PopupAnswer(QString title = QStringLiteral("MessageBox"), int click_control = 0)
        : title_(std::move(title)), click_control_(click_control) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(10);
    }

    int Seen() const { return static_cast<int>(texts_.size()); }
    // Every text of every pop-up answered, joined per pop-up.
    const std::vector<QString>& Texts() const { return texts_; }
    bool SawText(const QString& text) const {
        for (const QString& joined : texts_) {
            if (joined.contains(text)) return true;
        }
        return false;
    }

private:
    void Poll() {
        for (DUI::MWindow* window : DUI::MWindow::FindWindows(title_)) {
            if (!window->isVisible() || Answered(window)) continue;
            answered_.emplace_back(window);
            QString joined;
            for (DUI::MText* text : ChildrenOf<DUI::MText>(*window)) joined += text->GetTitle() + QLatin1Char('\n');
            texts_.push_back(joined);
            auto* dialog = dynamic_cast<DUI::MDialog*>(window);
            DUI::MControl* control = dialog && click_control_ ? dialog->GetControl(click_control_) : nullptr;
            if (control) {
                dialog->Notify(*control, DUI::notify::kClick, 0, 0);
            } else {
                window->close();
            }
        }
    }

    bool Answered(DUI::MWindow* window) const {
        for (const QPointer<DUI::MWindow>& seen : answered_) {
            if (seen == window) return true;
        }
        return false;
    }

    QString title_;
    int click_control_;
    QTimer timer_;
    std::vector<QPointer<DUI::MWindow>> answered_;
    std::vector<QString> texts_;
};

}  // namespace vantrel::test
