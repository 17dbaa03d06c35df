// The macro file commands of the page: export and import of the selected
// macro and of all macros, through the file dialog with the macro filter.

#include "macropage/macro_page_fixture.h"

namespace vantrel::test {
namespace {

// Every test starts from one stored macro holding the rows of a left click and a delay, so an
// export has records to carry and the list holds exactly one item.
class MacroFiles : public MacroPageTest {
protected:
    void SetUp() override {
        MacroPageTest::SetUp();
        macro = NewMacro();
        ASSERT_GT(macro, 0);
        Page().RunInsertMenu(insert_menu::kLeftClick);
        Page().RunInsertMenu(insert_menu::kDelay);
    }

    // Compares the two macros' stored records position by position on desc, type, value and
    // delay_time; record_index and the macro ids are not compared, because the imported macro gets
    // an id of its own.
    void ExpectSameRecords(int first, int second) {
        const auto a = Records(first);
        const auto b = Records(second);
        // A size mismatch stops the test here, so the loop below never indexes past the shorter
        // vector.
        ASSERT_EQ(a.size(), b.size()) << "macro " << second << " has the records of macro " << first;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].desc, b[i].desc) << "record " << i;
            EXPECT_EQ(a[i].type, b[i].type) << "record " << i;
            EXPECT_EQ(a[i].value, b[i].value) << "record " << i;
            EXPECT_EQ(a[i].delay_time, b[i].delay_time) << "record " << i;
        }
    }

    // Holds the files the tests export or write; chosen_file is always built under it.
    TempDir files;
    int macro = 0;
};

TEST_F(MacroFiles, ExportThenImportGivesASecondMacroWithTheSameRecords) {
    // The fixture's file chooser returns chosen_file for every dialog, so the export and the
    // import below both use this one path.
    chosen_file = files / "one.xml";
    EXPECT_EQ(Page().RunFileCommand(macro_file_command::kExport), 1);
    ASSERT_EQ(file_requests.size(), 1u);
    EXPECT_TRUE(file_requests[0].save) << "export asks with a save dialog";
    EXPECT_EQ(file_requests[0].filter, QStringLiteral("Macro (*.xml)"));
    ASSERT_TRUE(std::filesystem::exists(chosen_file));

    // The import reads back the file just written; RunFileCommand gives 1 for a command that ran
    // and 0 for one that did nothing.
    EXPECT_EQ(Page().RunFileCommand(macro_file_command::kImport), 1);
    EXPECT_FALSE(file_requests.back().save) << "import asks with an open dialog";
    ASSERT_EQ(Page().List()->GetCount(), 2) << "the imported macro is appended to the list";
    const int imported = Page().List()->GetItemData(1);
    EXPECT_NE(imported, macro);
    // The name comes from the file, not from a new count: counting would make the second list item
    // "Custom 2".
    EXPECT_EQ(Macro(imported).name, "Custom 1");
    ExpectSameRecords(macro, imported);
}

TEST_F(MacroFiles, ExportAllThenImportAllAddsEveryMacroAgain) {
    // A second macro with a right click puts two macros in the export-all file, so import-all
    // appends two copies after the two originals, in the same order, at positions 2 and 3.
    const int second = NewMacro();
    Page().RunInsertMenu(insert_menu::kRightClick);
    chosen_file = files / "all.xml";
    EXPECT_EQ(Page().RunFileCommand(macro_file_command::kExportAll), 1);
    EXPECT_EQ(Page().RunFileCommand(macro_file_command::kImportAll), 1);
    ASSERT_EQ(Page().List()->GetCount(), 4);
    ExpectSameRecords(macro, Page().List()->GetItemData(2));
    ExpectSameRecords(second, Page().List()->GetItemData(3));
}

TEST_F(MacroFiles, ExportsNeedASelectedMacroAndCancelledDialogsDoNothing) {
    // With no macro selected, both export commands return 0 before any dialog is requested, so no
    // file is written.
    Page().SelectMacro(-1);
    chosen_file = files / "none.xml";
    EXPECT_EQ(Page().RunFileCommand(macro_file_command::kExport), 0);
    EXPECT_EQ(Page().RunFileCommand(macro_file_command::kExportAll), 0);
    EXPECT_TRUE(file_requests.empty()) << "no dialog without a selected macro";
    EXPECT_FALSE(std::filesystem::exists(chosen_file));

    // An empty path is how the fixture's chooser reports a cancelled dialog.
    chosen_file.clear();
    EXPECT_EQ(Page().RunFileCommand(macro_file_command::kImport), 0) << "a cancelled dialog gives 0";
    chosen_file = files / "missing.xml";
    EXPECT_EQ(Page().RunFileCommand(macro_file_command::kImportAll), 0) << "a file that does not exist gives 0";
    EXPECT_EQ(Page().List()->GetCount(), 1);
}

TEST_F(MacroFiles, TheFileButtonsRunTheirCommands) {
    chosen_file = files / "button.xml";
    // ClickControl sends a real left mouse click, so this checks that each button reaches its
    // command, not RunFileCommand itself.
    ClickControl(macro_id::kExport);
    ASSERT_TRUE(std::filesystem::exists(chosen_file)) << "the export button wrote the file";
    ClickControl(macro_id::kImport);
    EXPECT_EQ(Page().List()->GetCount(), 2) << "the import button read it back";
}

TEST_F(MacroFiles, ImportingAFileThatIsNotAMacroFileSaysWhyAndAddsNothing) {
    chosen_file = files / "profile.xml";
    // A well-formed XML file whose root element is profile, so it parses but holds no macro.
    WriteFileBytes(chosen_file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile><profileinfo/></profile>");
    for (int command : {macro_file_command::kImport, macro_file_command::kImportAll}) {
        // A new PopupAnswer for each command, so Seen() counts only the message of that command.
        PopupAnswer told(QStringLiteral("MessageBox"), 33);
        Page().RunFileCommand(command);
        // The message may come up after RunFileCommand returns, so the test polls for up to five
        // seconds.
        ASSERT_TRUE(WaitUntil([&] { return told.Seen() == 1; }, std::chrono::seconds(5))) << "a message";
        EXPECT_TRUE(told.SawText(QStringLiteral("profile.xml"))) << "the message names the file";
        EXPECT_TRUE(told.SawText(QStringLiteral("not a macro file"))) << "and says why";
        EXPECT_EQ(Page().List()->GetCount(), 1) << "no macro was added";
    }
}

}  // namespace
}  // namespace vantrel::test
