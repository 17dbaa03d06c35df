#pragma once

#include <QPointer>
#include <QRect>
#include <string>
#include <vector>

#include "catalogue/descriptor.h"
#include "keys/macro_uses.h"
#include "ui/dui/controls.h"
#include "ui/main/key_repeat_filter.h"
#include "ui/main/macro_recorder.h"
#include "ui/main/macro_rows.h"
#include "ui/main/page_host.h"

namespace vantrel {

class KeyboardListener;
struct RawKeyboardEvent;

// The macro page: the macro list (new, copy, delete, settings), recording
// through the keyboard listener, the record list with its menus, and the
// macro files. Macros belong to the model, not to a profile. Every change
// of the record list is saved to the shown macro at once.
class MacroPage {
public:
    explicit MacroPage(PageHost& host);
    ~MacroPage();
    MacroPage(const MacroPage&) = delete;
    MacroPage& operator=(const MacroPage&) = delete;

    // Creates the page's controls inside the page area.
    void InitUI(QWidget* area);
    // Lays the page out in `area_rect` (area coordinates).
    void UISize(const QRect& area_rect);
    // True when `control_id` is one of the page's controls.
    bool OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam);
    void ApplyDescriptor(const Descriptor& descriptor);
    // The macro list again from the store, the shown macro kept when it
    // still exists.
    void Reload();
    void ReloadTexts();

    // Recording: the record button's toggle, and the stop that a pop-up
    // closing or the device going calls (nothing when not recording).
    void ToggleRecording();
    void StopRecording();
    bool Recording() const { return recorder_.Recording(); }

    // The menus' commands, one path for the menus and for tests: the record
    // list menu (100 to 104), the insert menu (101 key, 103 delay, 105 to
    // 107 clicks), the macro files (101, 102, 105, 106).
    void RunRecordMenu(int id);
    void RunInsertMenu(int id);
    int RunFileCommand(int command);
    // Opens the menus as pop-ups (the insert menu only below 200 rows,
    // else its message) at `global`.
    void OpenRecordMenu(const QPoint& global);
    void OpenInsertMenu(const QPoint& global);

    // The macro list operations.
    void NewMacro();
    void CopyMacro();
    // Asks first when buttons carry the macro (naming them); those buttons
    // then go back to their factory function, in the store and on the mouse.
    void DeleteMacro();
    // Opens the macro at `row` of the list for renaming, and takes the name
    // typed there (the store's rename; the buttons carrying it follow).
    void BeginRename(int row);
    void FinishRename(int row);
    void SaveSettings();
    // Shows the macro at `row` of the macro list (settings and records).
    void SelectMacro(int row);
    // The event-button list's choice for the selected row's click: 1 LB,
    // 3 RB, 2 MB, 5 Forward, 6 Backward, 7 Scroll Up, 8 Scroll Down. Both
    // rows that carry the row's stamp are rewritten, then saved.
    void ChangeButton(int number);

    // The macro shown, 0 when none.
    int ShownMacro() const { return shown_macro_; }
    DUI::MacroList* List() const { return macros_; }
    DUI::CRecordList* Records() const { return records_; }

private:
    void MakeListCard(QWidget* area);
    void MakeEventsCard(QWidget* area);
    void MakeSettingsCard(QWidget* area);
    void LayoutListCard(const QRect& card);
    void LayoutEventsCard(const QRect& card);
    void LayoutSettingsCard(const QRect& card);

    // Macro list.
    void OnMacroListMessage(int code, DUI::WParam wparam, DUI::LParam lparam);
    QString ListName(const std::string& stored_name) const;
    void AddToList(const MacroInfo& macro, bool select);
    void ShowMacro(int macro_id);
    void ShowSettings(const MacroInfo& macro);
    void ShowRows(const std::vector<MacroRow>& rows);
    void ShowNothing();
    int SelectedMacro() const;
    void UpdateCommands();

    // Settings.
    int PlayType() const;
    DelayMode RecordingDelayMode() const;
    int FieldNumber(DUI::NumberEdit* field, const char* empty_text, int highest);
    void OnFieldMessage(int control_id, int code);
    void EnableFields();

    // Record list.
    void AppendRow(const MacroRow& row);
    void InsertRows(const std::vector<MacroRow>& rows, int at);
    std::vector<MacroRow> ListRows() const;
    void SaveRecords();
    void OnRecordListClick(DUI::WParam row, DUI::LParam how);
    void ShowClickButton();
    int AskForKey(std::string& name);

    // The question before deleting a macro that buttons carry; true to go on.
    bool ConfirmDeletion(const std::string& name, const std::vector<MacroUse>& uses);
    QString ButtonName(int key_code) const;

    // Recording.
    void StartRecording();
    void OnRecordedKey(const RawKeyboardEvent& event, std::uint64_t tick);
    void ShowRecordButton();
    void ShowEventsStatus();

    PageHost& host_;
    std::vector<DescriptorButton> buttons_;
    MacroRecorder recorder_;
    KeyRepeatFilter repeats_;
    InsertStamps insert_stamps_;
    QPointer<KeyboardListener> listener_;
    int listener_generation_ = 0;
    int shown_macro_ = 0;

    DUI::CArea* list_card_ = nullptr;
    DUI::MacroList* macros_ = nullptr;
    DUI::MButton* new_ = nullptr;
    DUI::MButton* copy_ = nullptr;
    DUI::MButton* delete_ = nullptr;
    DUI::MText* files_caption_ = nullptr;
    DUI::MButton* import_ = nullptr;
    DUI::MButton* export_ = nullptr;
    DUI::MButton* import_all_ = nullptr;
    DUI::MButton* export_all_ = nullptr;

    DUI::CArea* events_card_ = nullptr;
    DUI::MButton* record_ = nullptr;
    DUI::MText* events_status_ = nullptr;
    DUI::CRecordList* records_ = nullptr;
    DUI::MText* events_hint_ = nullptr;
    DUI::MButton* insert_ = nullptr;
    DUI::MButton* arrange_ = nullptr;

    DUI::CArea* settings_card_ = nullptr;
    DUI::CRadioButton* play_times_ = nullptr;
    DUI::CRadioButton* play_hold_ = nullptr;
    DUI::CRadioButton* play_toggle_ = nullptr;
    DUI::NumberEdit* play_count_ = nullptr;
    DUI::MText* times_label_ = nullptr;
    DUI::MText* delay_caption_ = nullptr;
    DUI::CRadioButton* delay_none_ = nullptr;
    DUI::CRadioButton* delay_recorded_ = nullptr;
    DUI::CRadioButton* delay_fixed_ = nullptr;
    DUI::NumberEdit* delay_value_ = nullptr;
    DUI::MText* ms_label_ = nullptr;
    DUI::MText* click_caption_ = nullptr;
    DUI::MComboBox* click_button_ = nullptr;
    DUI::MText* click_hint_ = nullptr;
};

}  // namespace vantrel
