#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "ui/dialogs/popup_dialog.h"
#include "ui/dialogs/profile_dlg.h"

namespace vantrel {

// One rule as the dialog lists it.
struct AppRuleRow {
    QString application;
    bool running = false;  // "While running"; else "When focused"
    int profile = 0;
};

// The programs with a profile of their own: the model's rules with their
// profiles; a program typed or picked from the running ones is given a
// trigger and a profile (a program that has a rule gets it changed), and a
// selected rule can be removed. The dialog holds no rules itself: it asks
// its owner through Actions after every change.
class AppRulesDlg : public PopupDialog {
public:
    struct Actions {
        std::function<std::vector<AppRuleRow>()> rules;
        // False when the name was refused (the dialog says why).
        std::function<bool(const QString& application, bool running, int profile)> put;
        std::function<void(const QString& application)> remove;
        std::function<QStringList()> running_programs;
    };

    static constexpr int kCaption = 1;
    static constexpr int kCloseButton = 2;
    static constexpr int kHint = 3;
    static constexpr int kRuleList = 4;
    static constexpr int kNameEdit = 5;
    static constexpr int kRunningList = 6;
    static constexpr int kTriggerList = 7;
    static constexpr int kProfileList = 8;
    static constexpr int kAddButton = 9;
    static constexpr int kRemoveButton = 10;
    static constexpr int kStatus = 11;

    AppRulesDlg(DialogTexts texts, std::vector<ProfileChoice> profiles, Actions actions);

    // Opens centred on `owner` and waits until it is closed.
    int Show(DUI::MWindow* owner);

    // The rows as listed (tests look at them).
    const std::vector<AppRuleRow>& Rows() const { return rows_; }

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
    void OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString RowText(const AppRuleRow& row) const;
    QString ProfileName(int profile) const;
    void FillRules();
    void FillRunning();
    void ShowRule(int row);
    void Add();
    void RemoveSelected();

    std::vector<ProfileChoice> profiles_;
    Actions actions_;
    std::vector<AppRuleRow> rows_;
};

}  // namespace vantrel
