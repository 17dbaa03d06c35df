#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "ui/dialogs/popup_dialog.h"

namespace vantrel {

// One row of the profile chooser: the profile id and its name (empty: the
// chooser names it "Profile <id>").
struct ProfileChoice {
    int profile = 0;
    QString name;
};

// The profile drop-down under the main window's profile button: the
// profiles of the model and the import and export actions. Each action
// posts message 1705 to the owner (wparam 0 switch, 1 import, 2 export, 3
// the applications' profiles;
// lparam the selected profile) and closes the chooser. F2, or a double click
// on the profile in force, opens a profile's name for renaming; the renamer
// decides whether the typed name is taken.
class ProfileDlg : public PopupDialog {
public:
    static constexpr int kProfileChosenMessage = 1705;
    static constexpr int kSwitch = 0;
    static constexpr int kImport = 1;
    static constexpr int kExport = 2;
    static constexpr int kApplications = 3;  // the programs with a profile of their own
    static constexpr int kList = 31;
    static constexpr int kImportButton = 32;
    static constexpr int kExportButton = 33;
    static constexpr int kApplicationsButton = 34;

    ProfileDlg(DialogTexts texts, std::vector<ProfileChoice> profiles, int current);

    // Takes a typed name for a profile: true when it was stored (the row
    // then shows it). Without one, names cannot be edited.
    using Renamer = std::function<bool(int profile, const QString& name)>;
    void SetRenamer(Renamer renamer) { renamer_ = std::move(renamer); }

    // Opens the chooser just below `below_global` (screen coordinates; the
    // chooser is at least as wide), kept on the screen, and waits until an
    // action was taken or the chooser was closed (Escape, a click elsewhere).
    void ShowAt(DUI::MWindow* owner, const QRect& below_global);

    // The row name of `choice` as shown.
    QString RowName(const ProfileChoice& choice) const;

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
    void OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int Rows() const;
    int SelectedProfile() const;
    // Posts the action's messages for the selected profile and closes.
    void Act(int action);
    void BeginRename(int row);
    void FinishRename(int row);

    std::vector<ProfileChoice> profiles_;
    int current_;
    Renamer renamer_;
    // Set once the user selects a profile other than the current one: an
    // import or export then switches to it first.
    bool list_changed_ = false;
    bool was_active_ = false;
};

}  // namespace vantrel
