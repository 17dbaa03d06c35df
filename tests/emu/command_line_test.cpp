/*
 * Exercises ParseCommandLine, which turns an argument list into a CommandLine whose kind selects
 * run, ctl, help or a usage error. A run line starts from a model preset and link mode and then
 * applies explicit options on top of it, whatever their order. A ctl line carries a folder, a
 * device name and the remaining words, which must form a valid control command. Every usage error
 * must come with a non-empty message.
 */
#include "emu/command_line.h"

#include <gtest/gtest.h>

namespace vantrel::emu {
namespace {

// Takes the vector by value so that each test can pass a braced list of words directly.
CommandLine Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

TEST(CommandLineTest, RunWithOnlyADirPlaysTheDefaultModelWired) {
    const CommandLine line = Parse({"run", "--dir", "/x"});
    ASSERT_EQ(line.kind, CommandKind::kRun) << line.error;
    EXPECT_EQ(line.run.dir, "/x");
    EXPECT_EQ(line.run.name, "mouse");
    EXPECT_EQ(line.run.mouse.identity.model_id, "V7PW");
    EXPECT_EQ(line.run.mouse.identity.pid, 0x0001);
    EXPECT_EQ(line.run.mouse.identity.mode, LinkMode::kWired);
    EXPECT_EQ(line.run.pace_ms, 0);
    EXPECT_FALSE(line.run.deny_open);
}

TEST(CommandLineTest, ReceiverModeTakesTheReceiversIds) {
    const CommandLine line = Parse({"run", "--dir", "/x", "--mode", "receiver"});
    ASSERT_EQ(line.kind, CommandKind::kRun) << line.error;
    // The product id follows the link mode: with nothing else changed, the same default preset
    // gives 1 when wired and 2 as a receiver.
    EXPECT_EQ(line.run.mouse.identity.pid, 0x0002);
    EXPECT_EQ(line.run.mouse.identity.mode, LinkMode::kReceiver);
}

TEST(CommandLineTest, OptionsOverrideThePresetWhateverTheirOrder) {
    // --vid comes before --dir and --model comes after it, so selecting the preset must not
    // overwrite values given earlier. --firmware and --battery each take the next two words.
    const CommandLine line =
        Parse({"run", "--vid", "0x248a", "--dir", "/x", "--model", "102", "--pid", "5", "--model-id", "ABCD",
               "--sensor", "0x96", "--rate-cap", "20", "--firmware", "2", "11", "--battery", "30", "1", "--pace-ms",
               "1", "--log", "/x/log", "--name", "m2", "--deny-open"});
    ASSERT_EQ(line.kind, CommandKind::kRun) << line.error;
    const MouseIdentity& id = line.run.mouse.identity;
    EXPECT_EQ(id.vid, 0x248A);
    EXPECT_EQ(id.pid, 0x0005);
    EXPECT_EQ(id.model_id, "ABCD");
    EXPECT_EQ(id.sensor, 0x96);
    // --sensor and --rate-cap are read as hex, so 20 becomes 0x20. Firmware and battery numbers
    // are decimal, so 11 stays 11 and 30 stays 30.
    EXPECT_EQ(id.rate_capability, 0x20);
    EXPECT_EQ(id.firmware_major, 2);
    EXPECT_EQ(id.firmware_minor, 11);
    EXPECT_EQ(id.battery_a, 30);
    EXPECT_EQ(id.battery_b, 1);
    EXPECT_EQ(line.run.pace_ms, 1);
    EXPECT_EQ(line.run.log_file, "/x/log");
    EXPECT_EQ(line.run.name, "m2");
    EXPECT_TRUE(line.run.deny_open);
}

TEST(CommandLineTest, ModelPickThePresetsFacts) {
    const CommandLine line = Parse({"run", "--dir", "/x", "--model", "103"});
    ASSERT_EQ(line.kind, CommandKind::kRun) << line.error;
    EXPECT_EQ(line.run.mouse.identity.model_id, "V3LT");
    EXPECT_EQ(line.run.mouse.identity.sensor, 0x05);
}

TEST(CommandLineTest, BadRunArgumentsAreUsageErrors) {
    // The cases cover a missing --dir, --dir with no value, an unknown model, receiver mode on
    // model 102 without --pid, an unknown mode, a vid above 16 bits, a three-character model id,
    // firmware with one number, a battery byte above 255, a negative pace, an unknown option, an
    // unknown verb and an empty list.
    const std::vector<std::vector<std::string>> cases = {
        {"run"},
        {"run", "--dir"},
        {"run", "--dir", "/x", "--model", "999"},
        {"run", "--dir", "/x", "--model", "102", "--mode", "receiver"},
        {"run", "--dir", "/x", "--mode", "bluetooth"},
        {"run", "--dir", "/x", "--vid", "10000"},
        {"run", "--dir", "/x", "--model-id", "ABC"},
        {"run", "--dir", "/x", "--firmware", "1"},
        {"run", "--dir", "/x", "--battery", "300", "1"},
        {"run", "--dir", "/x", "--pace-ms", "-1"},
        {"run", "--dir", "/x", "--colour"},
        {"walk"},
        {},
    };
    for (const auto& args : cases) {
        const CommandLine line = Parse(args);
        EXPECT_EQ(line.kind, CommandKind::kUsageError) << testing::PrintToString(args);
        EXPECT_FALSE(line.error.empty());
    }
}

TEST(CommandLineTest, AWiredOnlyModelPlaysAReceiverWhenGivenItsProductId) {
    // The same model and mode appear among the usage errors above; supplying --pid is what makes
    // the line valid.
    const CommandLine line = Parse({"run", "--dir", "/x", "--model", "102", "--mode", "receiver", "--pid", "9"});
    ASSERT_EQ(line.kind, CommandKind::kRun) << line.error;
    EXPECT_EQ(line.run.mouse.identity.mode, LinkMode::kReceiver);
    EXPECT_EQ(line.run.mouse.identity.pid, 0x0009);
}

TEST(CommandLineTest, CtlTakesDirNameAndACheckedCommand) {
    // Options up to the first non-option word belong to ctl; that word and the rest are kept
    // verbatim as the command.
    const CommandLine line = Parse({"ctl", "--dir", "/x", "--name", "m2", "fault", "late", "20"});
    ASSERT_EQ(line.kind, CommandKind::kCtl) << line.error;
    EXPECT_EQ(line.ctl.dir, "/x");
    EXPECT_EQ(line.ctl.name, "m2");
    EXPECT_EQ(line.ctl.words, (std::vector<std::string>{"fault", "late", "20"}));
}

TEST(CommandLineTest, BadCtlArgumentsAreUsageErrors) {
    EXPECT_EQ(Parse({"ctl", "state"}).kind, CommandKind::kUsageError);
    EXPECT_EQ(Parse({"ctl", "--dir", "/x"}).kind, CommandKind::kUsageError);
    // A bare "link" without on or off is refused here, so the command words are checked at parse
    // time and not only by the device.
    EXPECT_EQ(Parse({"ctl", "--dir", "/x", "link"}).kind, CommandKind::kUsageError);
    EXPECT_EQ(Parse({"ctl", "--dir", "/x", "--colour", "red", "state"}).kind, CommandKind::kUsageError);
}

TEST(CommandLineTest, HelpAnywhereAsksForTheUsage) {
    EXPECT_EQ(Parse({"--help"}).kind, CommandKind::kHelp);
    // --help is recognised both as the only word and after a verb.
    EXPECT_EQ(Parse({"run", "--help"}).kind, CommandKind::kHelp);
    EXPECT_NE(UsageText().find("vantrel-emu ctl"), std::string::npos);
}

}  // namespace
}  // namespace vantrel::emu
