// Pictures of the dialogs as the user sees them, in both languages. They go
// to a temporary folder (or to $VANTREL_DIALOG_GRAB_DIR when set, to look
// at them); each must show more than a flat panel.
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <cstdlib>

#include "dialogs/dialog_test_support.h"
#include "ui/dialogs/about_dlg.h"
#include "ui/dialogs/app_rules_dlg.h"
#include "ui/dialogs/cui_message_box.h"
#include "ui/dialogs/dpi_msg_dlg.h"
#include "ui/dialogs/mouse_palette_dlg.h"
#include "ui/dialogs/profile_dlg.h"
#include "ui/dialogs/save_wait_dlg.h"
#include "ui/dialogs/update_process_dlg.h"
#include "ui/dialogs/update_tip_dlg.h"
#include "ui/dialogs/wait_dlg.h"

namespace vantrel::test {
namespace {

// Each instance gets a language id from the instantiation at the end, so every dialog is grabbed
// once per language and each file name carries that id.
class DialogGrabTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        UseBuiltSkin();
        const char* keep = std::getenv("VANTREL_DIALOG_GRAB_DIR");
        // With VANTREL_DIALOG_GRAB_DIR unset, the pictures go to this fixture's own temporary
        // folder.
        folder_ = keep ? std::filesystem::path(keep) : temp_.path();
        // A folder named by the variable may not exist yet; create_directories makes it and does
        // nothing to one that already does.
        std::filesystem::create_directories(folder_);
    }
    int Language() const { return GetParam(); }
    DialogTexts Texts() const { return ShippedTexts(Language()); }

    // Grabs `dialog` to <name>-<language>.png and checks it is not blank.
    void Grab(QWidget& dialog, const std::string& name) {
        // Lets pending show, layout and paint events run, so the grab sees the finished dialog.
        QCoreApplication::processEvents();
        const QImage image = dialog.grab().toImage();
        ASSERT_FALSE(image.isNull()) << name;
        // The grab is in device pixels: a 300 x 130 dialog on a screen with ratio 2 must give a
        // 600 x 260 picture.
        EXPECT_EQ(image.size(), dialog.size() * image.devicePixelRatio()) << name;
        QSet<QRgb> colours;
        // Sampling every second pixel in each direction reads a quarter of the image; a bare panel
        // with its border yields only a few colours, so more than 8 distinct ones means text or
        // pictures were drawn.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 8) << name << " looks blank";
        const auto file = folder_ / (name + "-" + std::to_string(Language()) + ".png");
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
    }
    // Grabs a modal dialog titled `title` while `run` waits on it.
    void GrabModal(const QString& title, const std::string& name, const std::function<void()>& run) {
        // The watcher is set up before `run` because the dialog's show call blocks in its modal
        // loop; closing from the callback is what lets `run` return.
        WhenShown when(title, [&](DUI::MDialog& dialog) {
            Grab(dialog, name);
            dialog.close();
        });
        run();
        EXPECT_TRUE(when.Ran()) << name << " was never shown";
    }

    // The shown window every dialog here is opened over.
    RecordingOwner owner;

private:
    TempDir temp_;
    std::filesystem::path folder_;
};

TEST_P(DialogGrabTest, ModalDialogsDrawTheirContent) {
    const DialogTexts texts = Texts();
    GrabModal(QStringLiteral("MessageBox"), "message-box", [&] {
        CUIMessageBox::Show(&owner, texts(570), texts(571), CUIMessageBox::kTypeTwoButtons, texts);
    });
    GrabModal(QStringLiteral("PaletteDlg"), "palette", [&] {
        MousePaletteDlg palette(texts);
        palette.Show(&owner, 0x3080FF);
    });
    GrabModal(QStringLiteral("ProfileDlg"), "profiles", [&] {
        // Four profiles, the third named, with profile 2 as the current one.
        ProfileDlg chooser(texts, {{1, {}}, {2, {}}, {3, QStringLiteral("FPS")}, {4, {}}}, 2);
        chooser.ShowAt(&owner, QRect(200, 120, 180, 36));
    });
    GrabModal(QStringLiteral("AppRulesDlg"), "app-rules", [&] {
        AppRulesDlg::Actions actions;
        actions.rules = [] {
            return std::vector<AppRuleRow>{{QStringLiteral("steam"), true, 2}, {QStringLiteral("Blender"), false, 3}};
        };
        actions.running_programs = [] { return QStringList{QStringLiteral("steam"), QStringLiteral("blender")}; };
        AppRulesDlg rules(texts, {{1, {}}, {2, {}}, {3, QStringLiteral("FPS")}, {4, {}}}, actions);
        rules.Show(&owner);
    });
    GrabModal(QStringLiteral("About Window"), "about", [&] {
        AboutDlg about(texts, QStringLiteral("1.0.0"));
        about.Show(&owner);
    });
}

TEST_P(DialogGrabTest, ModelessDialogsDrawTheirContent) {
    const DialogTexts texts = Texts();
    DPIMsgDlg dpi(texts);
    // A modeless dialog shows nothing until Open succeeds, so each one is opened before it is
    // filled and grabbed.
    ASSERT_TRUE(dpi.Open(&owner));
    dpi.SetMaximum(26000);
    // 3200 against a maximum of 26000 leaves the bar about an eighth full, so both the value and a
    // partial bar are in the picture.
    dpi.Show(3200);
    Grab(dpi, "dpi-tip");
    SaveWaitDlg saved(texts);
    ASSERT_TRUE(saved.Open(&owner));
    saved.ShowTip();
    Grab(saved, "saved-tip");
    WaitDlg wait(texts);
    ASSERT_TRUE(wait.Open(&owner));
    Grab(wait, "wait");
    UpdateTipDlg firmware(texts);
    ASSERT_TRUE(firmware.Open(&owner));
    // Sets a progress value together with one of the shipped texts, so the picture shows a message
    // beside the bar.
    firmware.SetProgress(64, texts(592));
    Grab(firmware, "firmware-update");
    UpdateProcessDlg download(texts);
    ASSERT_TRUE(download.Open(&owner));
    download.SetProgress(42);
    Grab(download, "download");
}

// kEnglish and kChinese are the language ids of the two shipped language files.
INSTANTIATE_TEST_SUITE_P(BothLanguages, DialogGrabTest, ::testing::Values(kEnglish, kChinese));

}  // namespace
}  // namespace vantrel::test
