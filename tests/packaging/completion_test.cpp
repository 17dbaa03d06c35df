// The shell completions of vantrelctl, asked by the real shells, against
// what the built vantrelctl --help lists: every command and option the help
// names is offered, and nothing else.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "packaging/child_process.h"
#include "support/test_support.h"

namespace vantrel::test {
namespace {

namespace fs = std::filesystem;
using Words = std::set<std::string>;

// A command word is non-empty, made only of lower-case letters and hyphens, and does not start
// with a hyphen: "profile" passes, while "--json", "dpi_count" and "FILE" do not.
bool IsCommandWord(const std::string& word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
               return std::islower(static_cast<unsigned char>(c)) || c == '-';
           }) && word.front() != '-';
}

// What --help lists: the global options and each command's words.
struct HelpListing {
    Words options;
    std::map<std::string, Words> commands;  // first word -> its second words (none for a one-word command)
};

// Only lines that start with exactly two blanks followed by text are read. The "Options:" line
// switches on option mode, and the next empty line switches it off.
HelpListing ReadHelp(const std::string& help) {
    HelpListing listing;
    std::istringstream in(help);
    bool in_options = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "Options:") in_options = true;
        if (line.empty()) in_options = false;
        if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ') continue;
        // The synopsis ends where two blanks lead to the description.
        std::istringstream words(line.substr(2, line.find("  ", 2) - 2));
        std::string first, second;
        words >> first;
        // Only words starting with "--" count as options, so a line beginning "-h, --help" adds
        // nothing.
        if (in_options && first.rfind("--", 0) == 0) listing.options.insert(first);
        if (in_options || !IsCommandWord(first)) continue;
        // operator[] creates the entry even when no second word follows, which is how a one-word
        // command gets an empty set.
        Words& seconds = listing.commands[first];
        // A second word that is not a command word, such as a placeholder in capitals, is left
        // out.
        if (words >> second && IsCommandWord(second)) seconds.insert(second);
    }
    return listing;
}

Words FirstWords(const HelpListing& listing) {
    Words words;
    for (const auto& [first, seconds] : listing.commands) words.insert(first);
    return words;
}

Words Lines(const std::string& text) {
    Words lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Fish prints a candidate, a tab and a description, so only the text before the tab is
        // kept; duplicates collapse in the set.
        if (!line.empty()) lines.insert(line.substr(0, line.find('\t')));
    }
    return lines;
}

class Completion : public ::testing::Test {
protected:
    void SetUp() override {
        options_.output_dir = dir_.path();
        const ProcessResult help =
            RunProgram(fs::path(VANTREL_BUILD_BIN_DIR) / "vantrelctl", {"--help"}, options_);
        ASSERT_EQ(help.status, 0) << help.err;
        help_ = ReadHelp(help.out);
        ASSERT_GT(help_.commands.size(), 5u) << "no commands found in vantrelctl --help";
        ASSERT_GT(help_.options.size(), 2u) << "no options found in vantrelctl --help";
    }

    // What bash's completion offers for a command line whose last word is
    // being typed (`words` after "vantrelctl", the last one possibly empty),
    // run in the test's folder.
    Words Bash(const std::vector<std::string>& words) {
        const fs::path bash = FindOnPath("bash");
        // The script runs in the test's folder, so file name completion sees the files a test
        // writes there.
        std::string script = "cd '" + dir_.path().string() + "' && source '" VANTREL_BASH_COMPLETION_FILE "' && ";
        script += "COMP_WORDS=(vantrelctl";
        for (const std::string& word : words) script += " '" + word + "'";
        // COMP_CWORD equals the number of words because index 0 is vantrelctl: for {"key", ""} it
        // is 2, the empty word being typed.
        script += ") && COMP_CWORD=" + std::to_string(words.size()) +
                  " && _vantrelctl && printf '%s\\n' \"${COMPREPLY[@]}\"";
        // --norc and --noprofile keep the user's own bash start-up files from adding or changing
        // completions.
        const ProcessResult result = RunProgram(bash, {"--norc", "--noprofile", "-c", script}, options_);
        EXPECT_EQ(result.status, 0) << result.err;
        return Lines(result.out);
    }

    // The same asked of fish (`line` as typed so far).
    Words Fish(const std::string& line) {
        const fs::path fish = FindOnPath("fish");
        const std::string script = "cd '" + dir_.path().string() + "'; source '" VANTREL_FISH_COMPLETION_FILE
                                   "'; complete -C '" + line + "'";
        // --no-config keeps the user's fish configuration out of the results in the same way.
        const ProcessResult result = RunProgram(fish, {"--no-config", "-c", script}, options_);
        EXPECT_EQ(result.status, 0) << result.err;
        return Lines(result.out);
    }

    TempDir dir_;
    ProcessOptions options_;
    HelpListing help_;
};

TEST_F(Completion, BashOffersExactlyTheCommandsOfTheHelp) {
    EXPECT_EQ(Bash({""}), FirstWords(help_));
}

TEST_F(Completion, BashOffersExactlyTheSecondWordsOfTheHelpAfterEachFirstWord) {
    for (const auto& [first, seconds] : help_.commands) {
        // One-word commands have no second words to offer, so they are skipped.
        if (seconds.empty()) continue;
        EXPECT_EQ(Bash({first, ""}), seconds) << "after \"" << first << "\"";
    }
}

TEST_F(Completion, BashOffersTheGlobalOptionsOfTheHelp) {
    EXPECT_EQ(Bash({"--"}), help_.options);
    EXPECT_EQ(Bash({"--json", "--"}), help_.options) << "an option before does not change them";
}

TEST_F(Completion, BashSkipsOptionValuesWhenCountingTheCommandWords) {
    // The option values emu and 101 must not be counted as command words, or key would not be
    // taken as the first word.
    EXPECT_EQ(Bash({"--emulator", "emu", "--model", "101", "key", ""}), help_.commands.at("key"));
}

TEST_F(Completion, BashCompletesFilesSettingKeysKindsAndTheImageOption) {
    WriteFileBytes(dir_ / "profile-one.xml", "<profile/>");
    EXPECT_EQ(Bash({"profile", "import", "profile-o"}), Words{"profile-one.xml"});
    EXPECT_EQ(Bash({"get", "dpi_cou"}), Words{"dpi_count"});
    EXPECT_EQ(Bash({"key", "set", "3", "key"}), Words{"keyboard"});
    const Words firmware_options = Bash({"update", "firmware", "--"});
    EXPECT_TRUE(firmware_options.count("--image")) << "update firmware takes --image FILE";
    EXPECT_FALSE(Bash({"devices", "--"}).count("--image")) << "--image belongs to update firmware only";
    EXPECT_EQ(Bash({"update", "firmware", "--image", "profile-o"}), Words{"profile-one.xml"});
}

TEST_F(Completion, FishOffersTheCommandsSecondWordsAndOptionsOfTheHelp) {
    // Unlike bash, fish is optional, so this test is skipped when fish is not on PATH.
    if (FindOnPath("fish").empty()) GTEST_SKIP() << "fish is not installed";
    EXPECT_EQ(Fish("vantrelctl "), FirstWords(help_));
    for (const auto& [first, seconds] : help_.commands) {
        if (seconds.empty()) continue;
        EXPECT_EQ(Fish("vantrelctl " + first + " "), seconds) << "after \"" << first << "\"";
    }
    EXPECT_EQ(Fish("vantrelctl --"), help_.options);
    EXPECT_EQ(Fish("vantrelctl --json set dpi_cou"), Words{"dpi_count"});
}

}  // namespace
}  // namespace vantrel::test
