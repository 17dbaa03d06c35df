/*
 * End-to-end tests of the vantrelctl tool, each running it as its own process against an emulated
 * mouse with private XDG config, data and runtime folders. RunProgram builds the child's arguments
 * and environment, sends stdout and stderr to files, waits for the exit and returns the status and
 * both outputs; the tests then check that text, JSON shape through JsonChecker, and the emulator's
 * state JSON to see what reached the mouse. The tests expect status 0 for success, 1 for a refused
 * or failed command and 2 for a usage error. CtlUpdateFixture runs a copy of the tool beside its
 * own data, with a model's firmware address pointing at a local HTTP server. TearDown and
 * StartMouse both check the emulator rejected no frame.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "app/paths.h"
#include "protocol/sensor_table.h"
#include "support/http_test_server.h"
#include "support/rejected_frames.h"
#include "support/session_fixture.h"
#include "support/test_support.h"
#include "update/test_zip.h"

// The test's own environment, from which the child's is built.
extern char** environ;

namespace vantrel::test {
namespace {

struct CtlResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::filesystem::path CtlProgram() {
    // vantrelctl is looked for beside the test binary, located through /proc/self/exe.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vantrelctl";
}

// An emulated mouse and private config, data and runtime folders for the
// tool, which runs as its own process as a user would start it.
class CtlFixture : public ::testing::Test {
protected:
    // Every test starts with a wired mouse of preset 101; a test wanting a receiver calls
    // StartMouse again.
    void SetUp() override { StartMouse(emu::LinkMode::kWired); }
    void TearDown() override { ExpectNothingRejected(mouse.get()); }

    void StartMouse(emu::LinkMode mode) {
        // The old emulator's rejected frames are checked before reset destroys it and its record.
        ExpectNothingRejected(mouse.get());
        mouse.reset();
        emu::EmuServerOptions options;
        options.dir = dir / "emu";
        options.mouse = *emu::ConfigFor(*emu::FindPreset(101), mode);
        mouse = std::make_unique<emu::EmuServer>(options);
        ASSERT_TRUE(mouse->Start());
    }

    CtlResult Run(std::vector<std::string> args, bool with_emulator = true) {
        return RunProgram(CtlProgram(), std::move(args), with_emulator);
    }

    CtlResult RunProgram(const std::filesystem::path& program_path, std::vector<std::string> args,
                         bool with_emulator = true) {
        // --emulator dir/emu is put first so the tool talks to the emulator; passing false keeps
        // it out where the argument list itself is under test, such as --help or a bare --model.
        if (with_emulator) args.insert(args.begin(), {"--emulator", (dir / "emu").string()});
        // The caller's XDG_*, VANTREL_EMU_DIR and session bus variables are filtered out of the
        // copied environment below, so only these values reach the child.
        std::vector<std::string> env_text = {"XDG_CONFIG_HOME=" + (dir / "config").string(),
                                             "XDG_DATA_HOME=" + (dir / "data").string(),
                                             "XDG_RUNTIME_DIR=" + (dir / "run").string(), "VANTREL_EMU_DIR="};
        // No session bus but the test's own: a window of the user's must
        // never answer for the tool under test.
        if (!bus_address.empty()) env_text.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_address);
        // When bus_address is empty the parent's bus address is still dropped, leaving the child
        // with none at all.
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("XDG_", 0) != 0 && entry.rfind("VANTREL_EMU_DIR=", 0) != 0 &&
                entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0) {
                env_text.push_back(entry);
            }
        }
        // XDG_RUNTIME_DIR points here and the device lock file lives in it, so the folder must
        // exist.
        std::filesystem::create_directories(dir / "run");
        const std::string program = program_path.string();
        // argv[0] is the program path; the pointers point into args and env_text, which live until
        // posix_spawn returns.
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& entry : env_text) envp.push_back(entry.data());
        envp.push_back(nullptr);

        const std::string out_file = (dir / "out.txt").string();
        const std::string err_file = (dir / "err.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptors 1 and 2 are reopened onto files truncated on each run, so a result holds
        // only this run's output.
        posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        CtlResult result;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // A failed spawn returns status -1 with empty output.
        if (spawned != 0) return result;
        int wait_status = 0;
        waitpid(pid, &wait_status, 0);
        // A child ended by a signal also reports -1.
        result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
        result.out = ReadFileBytes(out_file);
        result.err = ReadFileBytes(err_file);
        return result;
    }

    std::string State() { return mouse->StateJson(); }
    // English text by id from the shipped language data, to compare the tool's messages against.
    std::string Text(int id) const { return Language(SourceDataDir(), Language::kEnglish).Text(id); }

    std::filesystem::path LockFile() {
        const AppConfig config = ReadAppConfig(ConfigFile(CtlProgram().parent_path()));
        // The lock file's name comes from the app config's instance name plus "-device.lock" in
        // the runtime folder; tests take it to act as another window holding the mouse.
        return dir / "run" / (config.instance_name + "-device.lock");
    }

    TempDir dir;
    std::unique_ptr<emu::EmuServer> mouse;
    std::string bus_address;
};

// Whether `text` is one JSON value and nothing else.
class JsonChecker {
public:
    // The checker keeps a reference, so the text must outlive it.
    explicit JsonChecker(const std::string& text) : text_(text) {}
    bool Valid() {
        if (!Value()) return false;
        Blanks();
        // Valid needs one value followed only by whitespace, so "{}{}" or trailing text fails.
        return at_ == text_.size();
    }

private:
    void Blanks() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    bool Take(char c) {
        Blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Word(const std::string& word) {
        Blanks();
        // Compares at the current position; a word cut short by the end of the text fails the
        // compare.
        if (text_.compare(at_, word.size(), word) != 0) return false;
        at_ += word.size();
        return true;
    }
    bool String() {
        if (!Take('"')) return false;
        while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
        return at_ < text_.size() && text_[at_++] == '"';
    }
    bool Number() {
        Blanks();
        const std::size_t start = at_;
        // Takes an optional minus and digits only, so "1.5" stops at the dot and the text then
        // fails at the caller.
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
        return at_ > start;
    }
    bool Value() {
        Blanks();
        if (at_ >= text_.size()) return false;
        switch (text_[at_]) {
            case '{': return Members('}', true);
            case '[': return Members(']', false);
            case '"': return String();
            case 't': return Word("true");
            case 'f': return Word("false");
            case 'n': return Word("null");
            // Anything not starting an object, array, string or literal is tried as a number.
            default: return Number();
        }
    }
    bool Members(char close, bool object) {
        // Called with at_ on the opening bracket, shared by objects and arrays; an empty container
        // is accepted at once.
        ++at_;
        if (Take(close)) return true;
        do {
            // Objects need a string key and a colon before each value; a trailing comma fails
            // because the closing bracket is then read as a value.
            if (object && (!String() || !Take(':'))) return false;
            if (!Value()) return false;
        } while (Take(','));
        return Take(close);
    }
    const std::string& text_;
    std::size_t at_ = 0;
};

TEST_F(CtlFixture, DevicesListsTheAttachedModel) {
    const CtlResult result = Run({"devices"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("101"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("wired"), std::string::npos) << result.out;
}

TEST_F(CtlFixture, DevicesAsJsonIsOneObjectWithTheModel) {
    StartMouse(emu::LinkMode::kReceiver);
    const CtlResult result = Run({"--json", "devices"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(JsonChecker(result.out).Valid()) << result.out;
    // The output must be a single object whose devices list starts with a non-empty entry.
    EXPECT_EQ(result.out.rfind("{\"devices\":[{", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("\"type\":101"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"mode\":\"receiver\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"model_id\":"), std::string::npos) << result.out;
}

TEST_F(CtlFixture, DevicesWithoutAMouseListsNothingAndSucceeds) {
    mouse.reset();
    const CtlResult result = Run({"--json", "devices"});
    EXPECT_EQ(result.status, 0) << result.err;
    // With no mouse the list is empty, the status is still 0 and the output is exact, newline
    // included.
    EXPECT_EQ(result.out, "{\"devices\":[]}\n");
}

TEST_F(CtlFixture, SetDpiStageReachesTheMouseAndGetPrintsIt) {
    const CtlResult set = Run({"set", "dpi_group0_value", "1600"});
    ASSERT_EQ(set.status, 0) << set.err;
    const std::vector<long> registers = JsonNumbers(State(), "registers");
    ASSERT_FALSE(registers.empty());
    // The first register holds stage 0 in the form DpiToRegister gives for 1600 with the first
    // argument these tests pass.
    EXPECT_EQ(registers[0], DpiToRegister(0x95, 1600));

    const CtlResult get = Run({"get", "dpi_group0_value"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "1600\n");
    const CtlResult json = Run({"--json", "get", "dpi_group0_value"});
    // In JSON both key and value are strings, even for a number.
    EXPECT_EQ(json.out, "{\"key\":\"dpi_group0_value\",\"value\":\"1600\"}\n");
}

TEST_F(CtlFixture, SetReportRateStoresTheWirelessRateToo) {
    // The wireless rate is zeroed first, so reading 3 afterwards can only come from setting
    // report_rate.
    ASSERT_EQ(Run({"set", "report_rate_wireless", "0"}).status, 0);
    ASSERT_EQ(Run({"set", "report_rate", "3"}).status, 0);
    EXPECT_EQ(Run({"get", "report_rate_wireless"}).out, "3\n");
    EXPECT_EQ(JsonNumber(State(), "report_rate"), 3);
}

TEST_F(CtlFixture, SetOfAKeyTheProfileLacksIsRefused) {
    const CtlResult result = Run({"set", "no_such_key", "1"});
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(result.err.empty());
    EXPECT_EQ(Run({"get", "no_such_key"}).status, 1);
}

TEST_F(CtlFixture, KeySetOfKeyCodeZeroIsRefused) {
    // The key table is read first, so an unchanged table proves the refusal sent nothing.
    const std::string before = JsonString(State(), "key_table");
    const CtlResult result = Run({"key", "set", "0", "mouse", "1"});
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(result.err.empty());
    EXPECT_EQ(JsonString(State(), "key_table"), before);
}

TEST_F(CtlFixture, KeySetKeyboardReachesTheKeyTable) {
    const CtlResult result = Run({"key", "set", "2", "KEYBOARD", "4", "2"});
    ASSERT_EQ(result.status, 0) << result.err;
    // key_table is hex text, two characters per byte and three bytes per key, so key 2's entry
    // starts at 2*3*2 = 12 and spans 6 characters.
    EXPECT_EQ(JsonString(State(), "key_table").substr(2 * 3 * 2, 6), "700204");
    const CtlResult list = Run({"key", "list"});
    EXPECT_NE(list.out.find("Shift + A"), std::string::npos) << list.out;

    ASSERT_EQ(Run({"key", "reset", "2"}).status, 0);
    // After reset the entry no longer holds the keyboard assignment.
    EXPECT_NE(JsonString(State(), "key_table").substr(2 * 3 * 2, 6), "700204");
}

TEST_F(CtlFixture, MacroRecordsAssignedToAButtonReachTheMouse) {
    const CtlResult made = Run({"macro", "new", "Fire"});
    ASSERT_EQ(made.status, 0) << made.err;
    // macro new prints the id on its first line.
    const std::string id = made.out.substr(0, made.out.find('\n'));
    ASSERT_EQ(Run({"macro", "add-record", id, "2", "65"}).status, 0);
    ASSERT_EQ(Run({"macro", "add-record", id, "1", "30"}).status, 0);
    ASSERT_EQ(Run({"macro", "add-record", id, "3", "65"}).status, 0);
    const CtlResult shown = Run({"--json", "macro", "show", id});
    EXPECT_TRUE(JsonChecker(shown.out).Valid()) << shown.out;
    EXPECT_NE(shown.out.find("\"index\":2"), std::string::npos) << shown.out;

    const CtlResult assigned = Run({"macro", "assign", "3", id});
    ASSERT_EQ(assigned.status, 0) << assigned.err;
    const std::string state = State();
    // The emulator holds a macro for button 3, and key 3's entry, at 3*3*2 = 18, starts with the
    // byte text "90".
    EXPECT_NE(state.find("\"macros\":{\"3\":\""), std::string::npos) << state;
    EXPECT_EQ(JsonString(state, "key_table").substr(3 * 3 * 2, 2), "90");
}

TEST_F(CtlFixture, MacroAssignOfAMissingMacroIsRefused) {
    EXPECT_EQ(Run({"macro", "assign", "3", "77"}).status, 1);
}

TEST_F(CtlFixture, LightReachesTheMouseWithRedFirstColours) {
    const CtlResult result = Run({"light", "2", "10", "5", "FF0000", "00ff00"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string state = State();
    const std::size_t at = state.find("\"light\":{");
    ASSERT_NE(at, std::string::npos) << state;
    // Cuts the state from "light":{ to the first closing brace, so only the light object's fields
    // are searched.
    const std::string text = state.substr(at, state.find('}', at) - at + 1);
    EXPECT_EQ(JsonNumber(text, "mode"), 2) << text;
    EXPECT_EQ(JsonNumber(text, "brightness"), 10) << text;
    EXPECT_EQ(JsonNumber(text, "speed"), 5) << text;
    const std::vector<long> colours = JsonNumbers(text, "colors");
    ASSERT_GE(colours.size(), 2u) << text;
    // Colours given as RRGGBB text reach the mouse with red in the low byte: FF0000 becomes 0xFF
    // and 00ff00 becomes 0xFF00.
    EXPECT_EQ(colours[0], 0xFF) << text;
    EXPECT_EQ(colours[1], 0xFF00) << text;
}

TEST_F(CtlFixture, LightOutOfRangeIsAUsageError) {
    // Mode 6, brightness 16 and a colour that is not hex each give status 2.
    EXPECT_EQ(Run({"light", "6"}).status, 2);
    EXPECT_EQ(Run({"light", "1", "16", "5"}).status, 2);
    EXPECT_EQ(Run({"light", "1", "10", "5", "red"}).status, 2);
}

TEST_F(CtlFixture, ProfileExportThenImportRoundTrips) {
    ASSERT_EQ(Run({"set", "dpi_group1_value", "3000"}).status, 0);
    const std::string file = (dir / "Saved.xml").string();
    // The profile is exported, the value changed, then the file imported; the import restores
    // 3000, adds a profile named after the file stem "Saved" and sends the stage to the mouse.
    ASSERT_EQ(Run({"profile", "export", file}).status, 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(Run({"set", "dpi_group1_value", "1000"}).status, 0);

    const CtlResult imported = Run({"profile", "import", file});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(Run({"get", "dpi_group1_value"}).out, "3000\n");
    EXPECT_NE(Run({"profiles"}).out.find("Saved"), std::string::npos);
    EXPECT_EQ(JsonNumbers(State(), "registers").at(1), DpiToRegister(0x95, 3000));
}

// The effect in force inside the emulator's "light" object.
long MouseLightMode(const std::string& state) {
    // Searching from the "light" key keeps a "mode" field elsewhere in the state from being read;
    // -1 means no light object.
    const std::size_t light = state.find("\"light\":");
    return light == std::string::npos ? -1 : JsonNumber(state.substr(light), "mode");
}

TEST_F(CtlFixture, ProfileImportMakesTheFilesLightingEffectTheMousesOwn) {
    // The file holds effect 2; the mouse is moved to 4 so that reading 2 after import shows the
    // file's effect was sent.
    ASSERT_EQ(Run({"light", "2", "10", "5", "FF0000"}).status, 0);
    const std::string file = (dir / "Effect.xml").string();
    ASSERT_EQ(Run({"profile", "export", file}).status, 0);
    ASSERT_EQ(Run({"light", "4"}).status, 0);
    ASSERT_EQ(MouseLightMode(State()), 4);

    const CtlResult imported = Run({"profile", "import", file});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(MouseLightMode(State()), 2) << "the imported profile's effect goes to the mouse";
}

TEST_F(CtlFixture, AMouseThatDoesNotAnswerIsNotReportedAsMissing) {
    // With a silent mouse, read fails with message 986, while devices succeeds with no listing and
    // the same message on stderr.
    ASSERT_TRUE(mouse->SetFault(emu::Fault{emu::FaultKind::kSilent, 0}));
    const CtlResult read = Run({"read"});
    EXPECT_EQ(read.status, 1);
    EXPECT_EQ(read.err, Text(986) + "\n");
    const CtlResult devices = Run({"devices"});
    EXPECT_EQ(devices.status, 0) << devices.err;
    EXPECT_EQ(devices.out, "");
    EXPECT_EQ(devices.err, Text(986) + "\n");
}

TEST_F(CtlFixture, AReceiverWithoutItsMouseFailsAtOnceWithoutSendingAnything) {
    // A receiver whose mouse is away refuses with message 58 before any command 0x02 reaches the
    // emulator.
    StartMouse(emu::LinkMode::kReceiver);
    ASSERT_TRUE(mouse->SetLink(false));
    const CtlResult set = Run({"set", "report_rate", "4"});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.err, Text(58) + "\n");
    EXPECT_EQ(CommandCount(State(), 0x02), 0) << "no command may wait for a mouse that is away";
}

TEST_F(CtlFixture, FirmwareImageReachesTheMouse) {
    std::string image(100, '\0');
    // A 100-byte image whose byte i is i*7 taken modulo 256.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7);
    WriteFileBytes(dir / "image.bin", image);
    const CtlResult result = Run({"update", "firmware", "--image", (dir / "image.bin").string()});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string state = State();
    // The emulator counted 7 blocks for the 100 bytes and no checksum errors.
    EXPECT_EQ(JsonNumber(state, "blocks"), 7) << state;
    EXPECT_EQ(JsonNumber(state, "crc_errors"), 0) << state;
}

// vantrelctl copied beside its own data, whose firmware address for the
// default model is this test's update server.
class CtlUpdateFixture : public CtlFixture {
protected:
    // Path on the local server that replaces the shipped firmware address of v7pw.
    static constexpr char kFirmwareBase[] = "/fw/v7pw";
    static constexpr char kMouseVersion[] = "105";  // the preset's firmware 1.5

    void SetUp() override {
        CtlFixture::SetUp();
        ASSERT_TRUE(server.Running());
        const std::filesystem::path data = SourceDataDir();
        std::filesystem::create_directories(program_dir());
        // The tool, config, language and device data are copied into dir/program, where the copy
        // reads its data.
        std::filesystem::copy_file(CtlProgram(), program());
        std::filesystem::copy_file(data / "config.xml", program_dir() / "config.xml");
        std::filesystem::copy(data / "language", program_dir() / "language");
        std::filesystem::copy(data / "device", program_dir() / "device");
        const std::filesystem::path descriptor = program_dir() / "device" / "v7pw.xml";
        std::string text = ReadFileBytes(descriptor);
        const std::string shipped = "https://update.vantrel.example/fw/v7pw";
        const std::size_t at = text.find(shipped);
        ASSERT_NE(at, std::string::npos) << "the descriptor's firmware address moved";
        // The v7pw descriptor's shipped firmware address is rewritten to the local server.
        text.replace(at, shipped.size(), server.Url(kFirmwareBase));
        WriteFileBytes(descriptor, text);
    }

    std::filesystem::path program_dir() const { return dir / "program"; }
    std::filesystem::path program() const { return program_dir() / "vantrelctl"; }

    // The server offers `version`, with an archive holding a 100-byte image.
    void Offer(const std::string& version) {
        // The version route answers with the version text; the archive route serves a zip holding
        // a 100-byte image.
        server.SetRoute(std::string(kFirmwareBase) + "/mouse/version", HttpRoute::Ok(version));
        const std::filesystem::path zip = dir / ("firmware-" + version + ".zip");
        ASSERT_TRUE(WriteZip(zip, {ZipEntrySpec("firmware     -" + version + ".bin", std::string(100, '\x5A'))}));
        server.SetRoute(std::string(kFirmwareBase) + "//mouse//firmware-" + version + ".zip",
                        HttpRoute::Ok(ReadFileBytes(zip)));
    }

    // A flash counts only when it started and finished with the 7 blocks a 100-byte image gives.
    bool Flashed() { return State().find("\"firmware\":{\"started\":true,\"finished\":true,\"blocks\":7") != std::string::npos; }

    HttpTestServer server;
};

TEST_F(CtlUpdateFixture, TheFirmwareTheMouseAlreadyHasIsNotFlashedAgain) {
    Offer(kMouseVersion);
    // The offered version equals the mouse's, so the tool stops with status 1, points at --force,
    // never fetches the archive and never starts flashing.
    const CtlResult result = RunProgram(program(), {"update", "firmware"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("--force"), std::string::npos) << result.err;
    EXPECT_EQ(server.RequestCount(std::string(kFirmwareBase) + "//mouse//firmware-105.zip"), 0);
    EXPECT_NE(State().find("\"firmware\":{\"started\":false"), std::string::npos) << State();
}

TEST_F(CtlUpdateFixture, ForceFlashesTheSameVersionAgain) {
    Offer(kMouseVersion);
    const CtlResult result = RunProgram(program(), {"update", "firmware", "--force"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Flashed()) << State();
}

TEST_F(CtlUpdateFixture, ANewerVersionIsFlashedWithoutBeingForced) {
    // 106 is newer than the mouse's 105, so it is flashed without --force.
    Offer("106");
    const CtlResult result = RunProgram(program(), {"update", "firmware"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Flashed()) << State();
}

TEST_F(CtlUpdateFixture, AnOlderVersionOnTheServerIsNotFlashed) {
    // 104 is older than 105, so the tool refuses and flashing never starts.
    Offer("104");
    EXPECT_EQ(RunProgram(program(), {"update", "firmware"}).status, 1);
    EXPECT_NE(State().find("\"firmware\":{\"started\":false"), std::string::npos) << State();
}

TEST_F(CtlFixture, UsageErrorsExitWithTwo) {
    // Each case is a usage error: no command, an unknown command or option, --model with no value,
    // missing arguments, an unknown key kind, a record argument of 9 and a profile given as "two".
    EXPECT_EQ(Run({}).status, 2);
    EXPECT_EQ(Run({"frobnicate"}).status, 2);
    EXPECT_EQ(Run({"--bogus", "devices"}).status, 2);
    EXPECT_EQ(Run({"--model"}, false).status, 2);
    EXPECT_EQ(Run({"get"}).status, 2);
    EXPECT_EQ(Run({"set", "dpi_count"}).status, 2);
    EXPECT_EQ(Run({"key", "set", "2", "teleport", "1"}).status, 2);
    EXPECT_EQ(Run({"macro", "add-record", "1", "9", "1"}).status, 2);
    const CtlResult result = Run({"profile", "use", "two"});
    EXPECT_EQ(result.status, 2);
    EXPECT_FALSE(result.err.empty());
}

TEST_F(CtlFixture, HeldDeviceLockStopsMouseCommandsButNotStoreCommands) {
    // The value is stored before the lock is taken, so get can show it while the mouse is held.
    ASSERT_EQ(Run({"set", "dpi_count", "4"}).status, 0);
    std::filesystem::create_directories(dir / "run");
    const int fd = ::open(LockFile().c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // The test holds an exclusive lock on the device lock file, as another window would.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    // A command that needs the mouse fails with status 1 and this message; get reads only the
    // store and still succeeds.
    const CtlResult read = Run({"read"});
    EXPECT_EQ(read.status, 1);
    EXPECT_EQ(read.err, "Another Vantrel window is using the mouse.\n");
    const CtlResult get = Run({"get", "dpi_count"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "4\n");
    ::close(fd);
    // Closing the descriptor frees the lock, and read works again.
    EXPECT_EQ(Run({"read"}).status, 0);
}

TEST_F(CtlFixture, ReadPrintsTheActiveProfilesSettings) {
    const CtlResult result = Run({"--json", "read"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(JsonChecker(result.out).Valid()) << result.out;
    EXPECT_NE(result.out.find("\"dpi_count\":"), std::string::npos);
}

TEST_F(CtlFixture, HelpMentionsEveryCommand) {
    const CtlResult result = Run({"--help"}, false);
    EXPECT_EQ(result.status, 0);
    for (const char* command :
         {"devices", "read", "profiles", "profile use", "profile export", "profile import", "get KEY", "set KEY",
          "key list", "key set", "key reset", "macro list", "macro show", "macro new", "macro add-record",
          "macro assign", "macro export ID", "macro export-all", "macro import FILE", "macro import-all", "light MODE",
          "restore-defaults", "update check", "update firmware", "--json"}) {
        EXPECT_NE(result.out.find(command), std::string::npos) << command;
    }
}

// ---- per-application rules ----

TEST_F(CtlFixture, AppAddStoresARuleThatAppListShowsWithItsProfile) {
    // --when running sets the trigger, and the reply names the profile by number and name.
    const CtlResult add = Run({"app", "add", "--when", "running", "steam", "2"});
    ASSERT_EQ(add.status, 0) << add.err;
    EXPECT_EQ(add.out, "steam running: profile 2 Profile 2\n");
    // Without --when the trigger is focused, as the list below shows.
    ASSERT_EQ(Run({"app", "add", "Blender", "Profile 3"}).status, 0) << "a profile may be named by its name";
    const CtlResult list = Run({"app", "list"});
    EXPECT_EQ(list.status, 0);
    // The list is tab-separated, one rule per line, in the order the rules were added.
    EXPECT_EQ(list.out, "steam\trunning\t2\tProfile 2\nBlender\tfocused\t3\tProfile 3\n");
}

TEST_F(CtlFixture, AppListInJsonIsOneObjectWithEveryRule) {
    ASSERT_EQ(Run({"app", "add", "--when", "focused", "gimp", "4"}).status, 0);
    const CtlResult list = Run({"--json", "app", "list"});
    EXPECT_EQ(list.status, 0);
    // The JSON form is one object with every rule in a rules list.
    EXPECT_EQ(list.out, "{\"rules\":[{\"application\":\"gimp\",\"when\":\"focused\",\"profile\":4,"
                        "\"name\":\"Profile 4\"}]}\n");
    EXPECT_TRUE(JsonChecker(list.out).Valid());
}

TEST_F(CtlFixture, AddingAProgramAgainChangesItsRule) {
    ASSERT_EQ(Run({"app", "add", "Steam", "2"}).status, 0);
    // "steam" matches the existing "Steam" whatever the case: the rule keeps the stored spelling
    // and takes the new trigger and profile.
    const CtlResult again = Run({"--json", "app", "add", "--when", "running", "steam", "3"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "{\"application\":\"Steam\",\"when\":\"running\",\"profile\":3,\"name\":\"Profile 3\"}\n");
    EXPECT_EQ(Run({"app", "list"}).out, "Steam\trunning\t3\tProfile 3\n");
}

TEST_F(CtlFixture, AppRemoveTakesTheRuleAwayWhateverTheCase) {
    ASSERT_EQ(Run({"app", "add", "steam", "2"}).status, 0);
    // The JSON reply echoes the name as typed.
    const CtlResult removed = Run({"--json", "app", "remove", "STEAM"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, "{\"application\":\"STEAM\",\"removed\":true}\n");
    EXPECT_EQ(Run({"app", "list"}).out, "");
    // A second remove finds no rule and fails with status 1.
    const CtlResult missing = Run({"app", "remove", "steam"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "There is no rule for steam.\n");
}

TEST_F(CtlFixture, AppAddRefusesAMissingProfileAndABadTriggerOrName) {
    const CtlResult profile = Run({"app", "add", "steam", "9"});
    EXPECT_EQ(profile.status, 1);
    // A profile that does not exist gives status 1; a bad trigger, a missing profile or a blank
    // name gives 2.
    EXPECT_EQ(profile.err, "There is no profile 9.\n");
    const CtlResult trigger = Run({"app", "add", "--when", "sometimes", "steam", "2"});
    EXPECT_EQ(trigger.status, 2);
    EXPECT_EQ(trigger.err, "The option --when takes focused or running.\n");
    EXPECT_EQ(Run({"app", "add", "steam"}).status, 2);
    EXPECT_EQ(Run({"app", "add", "  ", "2"}).status, 2);
    EXPECT_EQ(Run({"app", "list"}).out, "") << "nothing refused is stored";
}

TEST_F(CtlFixture, AppCommandsRunWhileTheWindowHoldsTheMouse) {
    std::filesystem::create_directories(dir / "run");
    const int fd = ::open(LockFile().c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // App rules touch only the store, so they work while another holder keeps the device lock.
    const CtlResult add = Run({"app", "add", "steam", "2"});
    EXPECT_EQ(add.status, 0) << add.err;
    EXPECT_EQ(Run({"app", "list"}).out, "steam\tfocused\t2\tProfile 2\n");
    ::close(fd);
}

}  // namespace
}  // namespace vantrel::test
