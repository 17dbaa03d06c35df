/*
 * Checks the packaged desktop entry file from the packaging source folder in two ways. It runs
 * desktop-file-validate on the file, and that test is skipped when the tool is not on PATH. It
 * also reads the keys of the [Desktop Entry] group with EntryKeys and compares the name, type,
 * command, icon and categories.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "packaging/child_process.h"
#include "support/test_support.h"

namespace vantrel::test {
namespace {

const std::filesystem::path kDesktopEntry =
    std::filesystem::path(VANTREL_PACKAGING_SOURCE_DIR) / "io.vantrel.Vantrel.desktop";

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> EntryKeys(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    bool in_entry = false;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and comment lines are skipped, and a group header turns collection on only
        // for [Desktop Entry], so keys in later groups are ignored.
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            in_entry = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t equals = line.find('=');
        // Everything after the first equals sign is the value, and a repeated key keeps its last
        // value.
        if (in_entry && equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

TEST(DesktopEntry, PassesDesktopFileValidate) {
    const std::filesystem::path validator = FindOnPath("desktop-file-validate");
    if (validator.empty()) GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
    TempDir dir;
    ProcessOptions options;
    options.output_dir = dir.path();
    const ProcessResult result = RunProgram(validator, {kDesktopEntry.string()}, options);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    // The validator must also print nothing, so warnings that leave the status at 0 still fail the
    // test.
    EXPECT_EQ(result.out + result.err, "") << "desktop-file-validate has remarks on " << kDesktopEntry;
}

TEST(DesktopEntry, StartsTheWindowFromTheSettingsMenuWithTheIconOfTheApplicationId) {
    const std::map<std::string, std::string> keys = EntryKeys(ReadFileBytes(kDesktopEntry));
    // A missing key compares as an empty string instead of throwing from at().
    EXPECT_EQ(keys.count("Name") ? keys.at("Name") : "", "Vantrel");
    EXPECT_FALSE(keys.count("Comment") == 0 || keys.at("Comment").empty()) << "the entry has no Comment";
    EXPECT_EQ(keys.count("Type") ? keys.at("Type") : "", "Application");
    EXPECT_EQ(keys.count("Exec") ? keys.at("Exec") : "", "vantrel");
    EXPECT_EQ(keys.count("Icon") ? keys.at("Icon") : "", "io.vantrel.Vantrel");
    EXPECT_EQ(keys.count("Categories") ? keys.at("Categories") : "", "Settings;HardwareSettings;");
}

}  // namespace
}  // namespace vantrel::test
