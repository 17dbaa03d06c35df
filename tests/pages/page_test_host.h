#pragma once

// A window that hosts the DPI page as the main window does: it implements
// PageHost over a real device session against an emulated mouse (in
// process, on a private socket folder), and marshals the session's events to
// its own thread before the page sees them.

#include <QCoreApplication>
#include <QRect>
#include <QTest>
#include <QString>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/language.h"
#include "app/registry.h"
#include "devices/hid_backend.h"
#include "emu/emu_server.h"
#include "emu/presets.h"
#include "store/datastore.h"
#include "support/rejected_frames.h"
#include "support/test_support.h"
#include "ui/dui/controls.h"
#include "ui/dui/mdialog.h"
#include "ui/main/dpi_page.h"
#include "ui/main/page_host.h"
#include "ui/session/device_session.h"
#include "ui/session/session_view.h"

namespace vantrel::test {

// Private XDG folders for everything a test host starts.
class PrivateDesktop {
public:
    PrivateDesktop();

    TempDir dir;
    ScopedEnv config_home;
    ScopedEnv data_home;
    ScopedEnv runtime_dir;
};

struct MessageBoxCall {
    int body_id;
    int caption_id;
    int type;
};

class PageTestHost : public DUI::MDialog, public PageHost, public SessionView {
public:
    static constexpr QRect kPageRect{0, 0, 700, 600};

    explicit PageTestHost(int device_type = 101);
    ~PageTestHost() override;

    // Shows the window and starts the session; true once the start-up
    // read-back has reached the page.
    bool StartAndSettle();
    // True once the worker is idle and every event it raised has reached
    // the page.
    bool Settle(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The emulated mouse's state JSON.
    std::string State() { return mouse_->StateJson(); }
    // A setting of the current profile ("" when absent).
    std::string Setting(const std::string& key);
    void SetSetting(const std::string& key, const std::string& value);

    DpiPage& Page() { return page_; }
    emu::EmuServer& Mouse() { return *mouse_; }
    Language& Texts() { return language_; }
    QWidget* PageArea() const { return area_; }
    template <typename T>
    T* Control(int id) const {
        return Get<T>(id);
    }

    // PageHost
    DUI::MDialog& Window() override { return *this; }
    DeviceSession& Session() override { return *session_; }
    DataStore& Store() override { return store_; }
    Registry& Keys() override { return registry_; }
    QString Text(int text_id) const override { return QString::fromStdString(language_.Text(text_id)); }
    int CurrentProfile() const override;
    bool DeviceConnected() const override { return session_->Facts().device_connected; }
    void ShowSavedHint() override { ++saved_hints; }
    int MessageBox(int body_id, int caption_id, int type) override;
    int MessageBoxText(const QString& body, const QString& caption, int type) override {
        (void)body, (void)caption;
        message_boxes.push_back({0, 0, type});
        return message_box_answer;
    }
    void SelectTab(int position) override { (void)position; }
    std::filesystem::path ChooseFile(bool save, const QString& filter, const QString& proposed_name) override {
        (void)save;
        (void)filter;
        (void)proposed_name;
        return chosen_file;
    }
    void MacrosChanged() override {}

    // SessionView: called on the worker thread.
    void Show(const SessionEvent& event) override;

    // What the page asked of the host.
    int saved_hints = 0;
    std::vector<MessageBoxCall> message_boxes;
    int message_box_answer = DUI::kIdOk;
    // Replaces the current profile the page sees (0: none).
    std::optional<int> profile_override;
    int page_reloads = 0;
    // What the file dialog answers.
    std::filesystem::path chosen_file;

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
    void OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) override;

private:
    void Deliver(const SessionEvent& event);

    PrivateDesktop desktop_;
    Registry registry_;
    Language language_;
    DataStore store_;
    std::unique_ptr<emu::EmuServer> mouse_;
    std::unique_ptr<DeviceSession> session_;
    DpiPage page_;
    DUI::CArea* area_ = nullptr;
    std::atomic<int> raised_{0};
    int delivered_ = 0;
};

// ---------------------------------------------------------------------------
namespace page_host_detail {

inline std::filesystem::path ProgramDir() { return VANTREL_BUILD_BIN_DIR; }

inline std::unique_ptr<emu::EmuServer> StartMouse(const std::filesystem::path& dir, int device_type) {
    emu::EmuServerOptions options;
    options.dir = dir;
    if (const emu::MousePreset* preset = emu::FindPreset(device_type)) {
        options.mouse = *emu::ConfigFor(*preset, emu::LinkMode::kWired);
    }
    auto mouse = std::make_unique<emu::EmuServer>(options);
    mouse->Start();
    return mouse;
}

}  // namespace page_host_detail

inline PrivateDesktop::PrivateDesktop()
    : config_home("XDG_CONFIG_HOME", (dir / "config").c_str()),
      data_home("XDG_DATA_HOME", (dir / "data").c_str()),
      runtime_dir("XDG_RUNTIME_DIR", (dir / "run").c_str()) {
    for (const char* folder : {"config", "data", "run"}) std::filesystem::create_directories(dir / folder);
}

inline PageTestHost::PageTestHost(int device_type)
    : registry_(desktop_.dir / "config", "Vantrel"),
      language_(page_host_detail::ProgramDir(), Language::kEnglish),
      mouse_(page_host_detail::StartMouse(desktop_.dir / "emu", device_type)),
      page_(*this) {
    registry_.ReadLanguage();
    SessionPaths paths;
    paths.program_dir = page_host_detail::ProgramDir();
    paths.data_folder = desktop_.dir / "data" / "Vantrel Files";
    std::filesystem::create_directories(paths.data_folder / "db");
    session_ = std::make_unique<DeviceSession>(paths, language_, registry_, store_,
                                               MakeHidBackend(desktop_.dir / "emu"), *this);
}

inline PageTestHost::~PageTestHost() {
    // The worker raises events on this window; it stops before the window goes.
    session_->Stop();
    session_.reset();
    ExpectNothingRejected(mouse_.get());
    mouse_.reset();
}

inline bool PageTestHost::StartAndSettle() {
    Create(nullptr, QStringLiteral("PageTestHost"), DUI::kStylePopup, 0,
           QRect(0, 0, kPageRect.width() + 32, kPageRect.height() + 32));
    EnsureInitialised();
    show();
    activateWindow();
    // Focus changes reach the page's fields only in the active window.
    if (!QTest::qWaitForWindowActive(this)) return false;
    if (!mouse_->Running()) return false;
    session_->Start();
    return Settle() && session_->Facts().device_connected;
}

inline bool PageTestHost::Settle(std::chrono::milliseconds timeout) {
    return QTest::qWaitFor(
        [this] {
            QCoreApplication::processEvents();
            return session_->Idle() && delivered_ == raised_.load();
        },
        static_cast<int>(timeout.count()));
}

inline std::string PageTestHost::Setting(const std::string& key) {
    std::string value;
    store_.GetSetting(session_->Facts().profile, key, value);
    return value;
}

inline void PageTestHost::SetSetting(const std::string& key, const std::string& value) {
    store_.SetSetting(session_->Facts().profile, key, value);
}

inline int PageTestHost::CurrentProfile() const { return profile_override.value_or(session_->Facts().profile); }

inline int PageTestHost::MessageBox(int body_id, int caption_id, int type) {
    message_boxes.push_back({body_id, caption_id, type});
    return message_box_answer;
}

inline void PageTestHost::Show(const SessionEvent& event) {
    ++raised_;
    QMetaObject::invokeMethod(this, [this, event] { Deliver(event); }, Qt::QueuedConnection);
}

// What the main window's event marshalling does for the DPI page.
inline void PageTestHost::Deliver(const SessionEvent& event) {
    ++delivered_;
    if (std::holds_alternative<view::ReloadPages>(event) || std::holds_alternative<view::ReloadDpiPage>(event)) {
        ++page_reloads;
        page_.Reload();
    } else if (std::holds_alternative<view::ModelLoaded>(event)) {
        page_.ApplyDescriptor(session_->CurrentDescriptor());
    } else if (const auto* stage = std::get_if<view::DpiStage>(&event)) {
        page_.ShowStage(stage->index, stage->dpi, stage->slider);
    } else if (const auto* count = std::get_if<view::DpiCount>(&event)) {
        page_.ShowCount(count->count);
    }
}

inline void PageTestHost::InitUI() {
    area_ = CreateArea(-90, QRect(16, 16, kPageRect.width(), kPageRect.height()), this);
    page_.InitUI(area_);
}

inline void PageTestHost::UISize(const QRect& client) {
    (void)client;
    if (area_) area_->SetRect(QRect(16, 16, kPageRect.width(), kPageRect.height()));
    page_.UISize(kPageRect);
}

inline void PageTestHost::OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) {
    page_.OnMessage(control_id, code, wparam, lparam);
}

}  // namespace vantrel::test
