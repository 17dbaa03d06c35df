/*
 * Fixes the rules ParseCommandLine applies and checks that UsageText lists exactly the options it
 * accepts. The tests show -hide found as text anywhere in an argument, even inside an option's
 * value, while matching case exactly. -autorun is accepted with no effect, --demo and --emulator
 * exclude each other, --emulator takes its folder from the next argument or after an equals sign,
 * and an unknown option is an error whose text names it. The argc/argv form skips the program
 * name, so a program path containing the text does not set hide.
 */
#include "ui/shell/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Lets tests pass brace lists to the vector overload; the argv overload is tested separately.
CommandLine Parse(std::vector<std::string> arguments) { return ParseCommandLine(arguments); }

TEST(ParseCommandLine, NothingShowsTheWindowAgainstRealMice) {
    const CommandLine line = Parse({});
    EXPECT_TRUE(line.Ok());
    EXPECT_FALSE(line.hide);
    EXPECT_FALSE(line.demo);
    EXPECT_FALSE(line.help);
    EXPECT_TRUE(line.emulator_dir.empty());
}

TEST(ParseCommandLine, HideStartsHidden) {
    const CommandLine line = Parse({"-hide"});
    EXPECT_TRUE(line.Ok()) << line.error;
    EXPECT_TRUE(line.hide);
}

TEST(ParseCommandLine, HideInsideAnotherWordStillHides) {
    // x-hidey contains -hide, so hide is set and the rest of the word raises no error.
    const CommandLine line = Parse({"x-hidey"});
    EXPECT_TRUE(line.Ok()) << line.error;
    EXPECT_TRUE(line.hide);
}

TEST(ParseCommandLine, HideIsFoundInAnOptionsValueToo) {
    // The folder path contains -hide, which sets hide besides filling emulator_dir.
    const CommandLine line = Parse({"--emulator", "/tmp/my-hide-out"});
    EXPECT_TRUE(line.Ok()) << line.error;
    EXPECT_TRUE(line.hide);
    EXPECT_EQ(line.emulator_dir, "/tmp/my-hide-out");
}

TEST(ParseCommandLine, HideIsCaseSensitive) {
    // Neither -autorun nor --demo contains the text; -HIDE is not matched and, being no known
    // option, fails.
    const CommandLine line = Parse({"-autorun", "--demo"});
    EXPECT_FALSE(line.hide);
    EXPECT_FALSE(Parse({"-HIDE"}).hide);
    EXPECT_FALSE(Parse({"-HIDE"}).Ok());
}

TEST(ParseCommandLine, AutorunIsAcceptedAndChangesNothing) {
    const CommandLine line = Parse({"-autorun"});
    EXPECT_TRUE(line.Ok()) << line.error;
    EXPECT_FALSE(line.hide);
    EXPECT_FALSE(line.demo);
}

TEST(ParseCommandLine, DemoAndHideTogether) {
    const CommandLine line = Parse({"--demo", "-hide"});
    EXPECT_TRUE(line.Ok()) << line.error;
    EXPECT_TRUE(line.demo);
    EXPECT_TRUE(line.hide);
}

TEST(ParseCommandLine, EmulatorTakesTheNextArgumentAsItsFolder) {
    const CommandLine line = Parse({"--emulator", "/run/emu", "-autorun"});
    EXPECT_TRUE(line.Ok()) << line.error;
    EXPECT_EQ(line.emulator_dir, "/run/emu");
}

TEST(ParseCommandLine, EmulatorAlsoTakesItsFolderAfterAnEqualsSign) {
    const CommandLine line = Parse({"--emulator=/run/emu"});
    EXPECT_TRUE(line.Ok()) << line.error;
    EXPECT_EQ(line.emulator_dir, "/run/emu");
}

TEST(ParseCommandLine, EmulatorWithoutAFolderIsAnError) {
    EXPECT_FALSE(Parse({"--emulator"}).Ok());
    // An empty folder counts as missing whether given as its own argument or after the equals
    // sign.
    EXPECT_FALSE(Parse({"--emulator", ""}).Ok());
    EXPECT_FALSE(Parse({"--emulator="}).Ok());
}

TEST(ParseCommandLine, DemoAndAnEmulatorFolderExcludeEachOther) {
    EXPECT_FALSE(Parse({"--demo", "--emulator", "/run/emu"}).Ok());
}

TEST(ParseCommandLine, HelpIsRecognised) {
    const CommandLine line = Parse({"--help"});
    EXPECT_TRUE(line.Ok());
    EXPECT_TRUE(line.help);
}

TEST(ParseCommandLine, UnknownOptionsAreErrorsThatNameTheOption) {
    const CommandLine line = Parse({"--demo", "--verbose"});
    EXPECT_FALSE(line.Ok());
    EXPECT_NE(line.error.find("--verbose"), std::string::npos) << line.error;
    EXPECT_FALSE(Parse({"stray"}).Ok());
    // Single-dash -demo is rejected: only the double-dash form is known.
    EXPECT_FALSE(Parse({"-demo"}).Ok());
}

TEST(ParseCommandLine, TheProgramNameIsNotPartOfTheLine) {
    // Only argv[1] onward is parsed; the path's x-hide would otherwise set hide.
    const char* argv[] = {"/opt/x-hide/vantrel", "--demo"};
    const CommandLine line = ParseCommandLine(2, argv);
    EXPECT_TRUE(line.Ok()) << line.error;
    EXPECT_TRUE(line.demo);
    EXPECT_FALSE(line.hide);
}

// The options the usage lists, one per line starting with two blanks.
std::set<std::string> UsageOptions() {
    std::set<std::string> options;
    std::istringstream lines(UsageText());
    for (std::string line; std::getline(lines, line);) {
        // Only lines starting with two blanks and a dash are option lines; from "  --emulator DIR
        // ..." the first word, --emulator, is kept.
        if (!line.starts_with("  -")) continue;
        std::istringstream words(line);
        std::string option;
        words >> option;
        options.insert(option);
    }
    return options;
}

TEST(UsageText, ListsEveryOptionOnItsOwnLine) {
    EXPECT_EQ(UsageOptions(), (std::set<std::string>{"-hide", "-autorun", "--demo", "--emulator", "--help"}));
    // The folder placeholder must follow --emulator on the same line.
    EXPECT_NE(UsageText().find("  --emulator DIR "), std::string::npos);
}

TEST(UsageText, EveryListedOptionIsAccepted) {
    for (const std::string& option : UsageOptions()) {
        std::vector<std::string> arguments{option};
        // --emulator alone is an error, so it is given a folder.
        if (option == "--emulator") arguments.push_back("/run/emu");
        EXPECT_TRUE(Parse(arguments).Ok()) << option;
    }
}

}  // namespace
}  // namespace vantrel
