// Profile export and import from the profile chooser's messages: a file
// chosen in the (replaced) file dialog carries a profile's assignments,
// lighting and settings into another profile and onto the mouse.

#include <gtest/gtest.h>

#include "lightpointer/lightpointer_test_support.h"
#include "ui/main/lighting_page_ids.h"
#include "ui/main/window_messages.h"

namespace vantrel::test {
namespace {

// These are the action values sent with message::kProfileChosen to switch to, import into or
// export a profile.
constexpr DUI::WParam kSwitch = 0;
constexpr DUI::WParam kImport = 1;
constexpr DUI::WParam kExport = 2;
// CommandCount counts this command in the emulated mouse's state, which tells the tests whether a
// key table was written.
constexpr int kKeyTableCommand = 0x09;

// The settings a profile file carries.
const char* const kCarriedSettings[] = {"dpi_flag",          "dpi_index",      "dpi_count",     "dpi_group0_value",
                                        "dpi_group0_rgb",    "dpi_group2_value", "report_rate", "liftoff_height",
                                        "button_respondtime", "sensor_flag",    "sleep_light"};

// Each file dialog request is recorded with whether it was a save dialog and the filter it showed.
struct ChooserCall {
    bool save;
    QString filter;
};

class ProfileFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        f = OpenWindow();
        ASSERT_NE(f, nullptr) << "the window never showed the emulated mouse's pages";
        // The replaced dialog returns `answer`. An empty path is the tests' way of cancelling.
        f->window->SetFileChooser([this](bool save, const QString& filter) {
            calls.push_back({save, filter});
            return answer;
        });
        std::vector<ProfileRecord> profiles;
        // At least two profiles are needed. `second` is whichever of the first two listed is not
        // the current one.
        ASSERT_GE(f->store.ListProfiles(profiles), 2);
        first = Profile();
        second = profiles[0].profile == first ? profiles[1].profile : profiles[0].profile;
    }

    int Profile() { return f->window->Session().Facts().profile; }
    void Post(DUI::WParam action, int profile) {
        f->window->PostWindowMessage(message::kProfileChosen, action, profile);
        // The message is only posted. processEvents delivers it, and Settle waits for the work it
        // starts.
        QCoreApplication::processEvents();  // the chooser's message arrives
        ASSERT_TRUE(f->Settle());
    }
    std::string Setting(int profile, const std::string& key) {
        std::string value;
        f->store.GetSetting(profile, key, value);
        return value;
    }
    std::string Name(int profile) {
        std::string name;
        f->store.GetProfileName(profile, name);
        return name;
    }

    // Profile `first` gets values of its own: a key, an effect, DPI stages
    // and options that differ from the factory ones, sent to the mouse.
    void MakeFirstProfileDistinct() {
        KeyAssignment key;
        key.profile = first;
        // Button code 2 gets the letter A. Both import tests later look up this exact row.
        key.key_code = 2;
        key.macro_type = 2;  // a keyboard key
        key.macro_value = 'A';
        key.macro_desc = "A";
        ASSERT_GT(f->store.SetKeyAssignment(key), 0);
        // Effect 2 is made active in both the session and the store, so the write below sends it.
        f->window->Session().SetLightMode(2);
        ASSERT_TRUE(f->store.SetActiveLightMode(first, 2));
        LightRecord light;
        ASSERT_TRUE(f->store.GetLight(first, 2, light));
        light.brightness = 7;
        light.speed = 11;
        // Each of the seven colours differs, e.g. i = 0 gives 0x010203 and i = 6 gives 0x070E15. A
        // wrong index or order in the import would therefore show.
        for (int i = 0; i < 7; ++i) light.color_value[i] = 0x010203 * (i + 1);
        ASSERT_TRUE(f->store.UpdateLight(first, 2, light));
        f->store.SetSetting(first, "dpi_group0_value", "750");
        f->store.SetSetting(first, "dpi_group0_rgb", "65535");
        f->store.SetSetting(first, "dpi_index", "2");
        f->store.SetSetting(first, "report_rate", "2");
        f->store.SetSetting(first, "button_respondtime", "9");
        // kWriteAll sends all of this to the emulated mouse. `sent` in the import test captures
        // that state.
        f->window->Session().AddTask(task::kWriteAll);
        ASSERT_TRUE(f->Settle());
    }

    std::unique_ptr<MainWindowFixture> f;
    std::vector<ChooserCall> calls;
    std::filesystem::path answer;
    int first = 0;
    int second = 0;
};

TEST_F(ProfileFilesTest, AnExportedProfileImportedIntoAnotherGivesTheSameProfileOnTheMouse) {
    MakeFirstProfileDistinct();
    const std::string sent = f->State();
    answer = f->dir / "Tournament.xml";
    Post(kExport, first);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].save) << "a save dialog";
    EXPECT_EQ(calls[0].filter, QStringLiteral("Profile (*.xml)"));
    ASSERT_TRUE(std::filesystem::exists(answer)) << "the export wrote the file";
    // The name is searched as a quoted attribute in the raw file text.
    EXPECT_NE(ReadFileBytes(answer).find("name=\"" + Name(first) + "\""), std::string::npos)
        << "the file carries the name the window shows";
    EXPECT_NE(ReadFileBytes(answer).find("<Lightitems"), std::string::npos) << "the V7 has lighting";

    Post(kSwitch, second);
    ASSERT_EQ(Profile(), second);
    // Choosing effect 0 on the second profile puts something different on the mouse before the
    // import. This way, equality later proves that the import itself wrote.
    f->window->Get<DUI::ReporteCtrl>(lighting_id::kEffects)->SelectIndex(0);  // the rainbow wave
    ASSERT_TRUE(f->Settle());
    ASSERT_EQ(LightOf(f->State()).mode, 0);
    // The key tables must differ before the import, or the equality check at the end would prove
    // nothing.
    ASSERT_NE(JsonString(f->State(), "key_table"), JsonString(sent, "key_table"))
        << "the other profile's factory assignments reached the mouse first";

    Post(kImport, second);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[1].save) << "an open dialog";
    EXPECT_EQ(calls[1].filter, QStringLiteral("MouseKey (*.xml)"));

    // The profile takes the file's stem, so Tournament.xml names it "Tournament".
    EXPECT_EQ(Name(second), "Tournament") << "the profile is named after the file";
    EXPECT_EQ(f->window->Session().Facts().profile_name, "Tournament") << "the window shows the new name";
    KeyAssignment key;
    ASSERT_TRUE(f->store.GetKeyAssignment(second, 0, 2, key));
    EXPECT_EQ(key.macro_type, 2);
    EXPECT_EQ(key.macro_value, 'A');
    for (const char* setting : kCarriedSettings) {
        EXPECT_EQ(Setting(second, setting), Setting(first, setting)) << setting;
    }
    EXPECT_EQ(f->store.GetActiveLightMode(second), 2);
    // Modes 0 to 5 are compared in the store, not only the active one.
    for (int mode = 0; mode < 6; ++mode) {
        LightRecord mine;
        LightRecord theirs;
        ASSERT_TRUE(f->store.GetLight(second, mode, mine));
        ASSERT_TRUE(f->store.GetLight(first, mode, theirs));
        EXPECT_EQ(mine.brightness, theirs.brightness) << "mode " << mode;
        EXPECT_EQ(mine.speed, theirs.speed) << "mode " << mode;
        EXPECT_TRUE(std::equal(std::begin(mine.color_value), std::end(mine.color_value), std::begin(theirs.color_value)))
            << "mode " << mode;
    }

    const std::string now = f->State();
    EXPECT_EQ(JsonString(now, "key_table"), JsonString(sent, "key_table")) << "the mouse has the imported buttons";
    // The DPI stages are compared through the mouse's registers.
    EXPECT_EQ(JsonNumbers(now, "registers"), JsonNumbers(sent, "registers")) << "and the imported DPI stages";
    EXPECT_EQ(JsonNumber(now, "report_rate"), JsonNumber(sent, "report_rate"));
    const LightState light = LightOf(now);
    EXPECT_EQ(light.mode, 2) << "and the imported effect";
    EXPECT_EQ(light.brightness, 7);
    EXPECT_EQ(light.speed, 11);
    EXPECT_EQ(light.colours, LightOf(sent).colours);
    EXPECT_EQ(f->window->Get<DUI::ReporteCtrl>(lighting_id::kEffects)->GetSelKey(), 2) << "the lighting page shows the imported effect";
}

TEST_F(ProfileFilesTest, CancellingTheExportWritesNothing) {
    // An empty answer cancels the save dialog.
    answer.clear();
    Post(kExport, first);
    ASSERT_EQ(calls.size(), 1u) << "the dialog was asked";
    std::size_t xml_files = 0;
    // The whole temporary folder is searched, so a file written under any name or subfolder would
    // be counted.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(f->dir.path())) {
        xml_files += entry.path().extension() == ".xml" ? 1 : 0;
    }
    EXPECT_EQ(xml_files, 0u) << "no profile file anywhere";
}

TEST_F(ProfileFilesTest, CancellingTheImportOrChoosingAMissingFileChangesNothing) {
    MakeFirstProfileDistinct();
    const std::string name = Name(first);
    const long tables = CommandCount(f->State(), kKeyTableCommand);
    // One pass cancels and one names a file that does not exist. Each pass asks the dialog once,
    // giving the two calls checked at the end.
    for (const std::filesystem::path& chosen : {std::filesystem::path(), f->dir / "missing.xml"}) {
        answer = chosen;
        Post(kImport, first);
        EXPECT_EQ(Name(first), name) << "the profile keeps its name";
        KeyAssignment key;
        EXPECT_TRUE(f->store.GetKeyAssignment(first, 0, 2, key)) << "and its assignments";
        // An unchanged count of key table commands shows that nothing reached the mouse during the
        // failed import.
        EXPECT_EQ(CommandCount(f->State(), kKeyTableCommand), tables) << "nothing is written to the mouse";
    }
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ProfileFilesTest, AFileThatIsNotAProfileChangesNothing) {
    MakeFirstProfileDistinct();
    answer = f->dir / "macro.xml";
    WriteFileBytes(answer, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro><item/></macro>");
    const std::string name = Name(first);
    // The popup is answered automatically so the error message cannot block the test. It is alive
    // only while the import runs.
    PopupAnswer told(QStringLiteral("MessageBox"), 33);  // the message that says why
    Post(kImport, first);
    EXPECT_EQ(Name(first), name);
    KeyAssignment key;
    EXPECT_TRUE(f->store.GetKeyAssignment(first, 0, 2, key));
}

TEST_F(ProfileFilesTest, AFileThatIsNotAProfileIsNamedInAMessageThatSaysWhy) {
    MakeFirstProfileDistinct();
    const std::string name = Name(first);
    struct Case {
        const char* file;
        const char* content;
        const char* reason;
    };
    const Case cases[] = {
        {"macro.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro><item/></macro>", "not a profile file"},
        {"notes.xml", "just some words", "not an XML document"},
    };
    for (const Case& c : cases) {
        answer = f->dir / c.file;
        WriteFileBytes(answer, c.content);
        PopupAnswer told(QStringLiteral("MessageBox"), 33);
        Post(kImport, first);
        // The message may arrive after Settle, so the test waits up to five seconds for exactly
        // one popup.
        ASSERT_TRUE(WaitUntil([&] { return told.Seen() == 1; }, std::chrono::seconds(5))) << c.file << ": a message";
        // Each case needs both the file's name and its own reason: one is valid XML that is not a
        // profile, the other is not XML.
        EXPECT_TRUE(told.SawText(QString::fromLatin1(c.file))) << "the message names the file";
        EXPECT_TRUE(told.SawText(QString::fromLatin1(c.reason))) << "and says why: " << c.reason;
        EXPECT_EQ(Name(first), name) << "the profile keeps its name";
        KeyAssignment key;
        EXPECT_TRUE(f->store.GetKeyAssignment(first, 0, 2, key)) << "and its assignments";
    }
}

}  // namespace
}  // namespace vantrel::test
