/*
 * Checks the udev rule that tags the catalogue's hidraw devices with uaccess. The built rules file
 * must hold exactly one rule line per distinct vendor and product id in the catalogue, spelled as
 * ExpectedLine spells it here, apart from the generator. Its file name must sort before the seat
 * rules. The generator program must write the rule for the catalogue it is given. It must exit 1
 * and leave no output file when the catalogue is missing, cannot be read, or has no ids, and exit
 * 2 on wrong arguments. CatalogueWith and kSharedIdsMice build the small catalogues these cases
 * need.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "packaging/child_process.h"
#include "support/test_support.h"
#include "udev_rules.h"

namespace vantrel::test {
namespace {

// The line udev needs for one device, spelled out here independently of
// the generator.
std::string ExpectedLine(unsigned vid, unsigned pid) {
    // The fixed text is under 100 characters and each id adds four digits for values up to 0xFFFF,
    // so 160 bytes hold the line.
    char line[160];
    // %04x gives four lower-case digits, so 0xEF becomes "00ef" and 0xABCD becomes "abcd".
    std::snprintf(line, sizeof line,
                  "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", TAG+=\"uaccess\"",
                  vid, pid);
    return line;
}

// The lines of a rules file that udev reads as rules (not comments or blanks).
std::vector<std::string> RuleLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Empty lines and lines starting with '#' are dropped. A line of blanks only, or an
        // indented comment, would count as a rule.
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

// Wraps the given mouse entries in a minimal catalogue: one language, a device list and a software
// element with a version.
std::string CatalogueWith(const std::string& mice) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <language.info default_lan=\"1033\">\n"
           "    <lan value=\"1033\"/>\n  </language.info>\n  <device>\n" +
           mice + "  </device>\n  <software caption=\"Vantrel\" version=\"1.0.0\"/>\n</config>\n";
}

// Four modes: both wired modes use ABCD/00EF, A's receiver writes the vendor as "abcd" with
// product 0100, and B's receiver has no pid.
const std::string kSharedIdsMice =
    "    <mouse name=\"A\" device_type=\"201\" device_attr=\"a\" image=\"a.png\">\n"
    "      <mode value=\"0\" desc=\"Wired\" vid=\"ABCD\" pid=\"00EF\" dev_id=\"AAAA\" hid_interface=\"MI_02\"/>\n"
    "      <mode value=\"1\" desc=\"Receiver\" vid=\"abcd\" pid=\"0100\" dev_id=\"AAAA\" hid_interface=\"MI_02\"/>\n"
    "    </mouse>\n"
    "    <mouse name=\"B\" device_type=\"202\" device_attr=\"b\" image=\"b.png\">\n"
    "      <mode value=\"0\" desc=\"Wired\" vid=\"ABCD\" pid=\"00EF\" dev_id=\"BBBB\" hid_interface=\"MI_02\"/>\n"
    "      <mode value=\"1\" desc=\"Receiver\" vid=\"ABCD\" dev_id=\"BBBB\" hid_interface=\"MI_02\"/>\n"
    "    </mouse>\n";

TEST(UdevRules, TheBuiltRuleHasALineForEveryCatalogueModeAndNothingElse) {
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.Load(SourceDataDir() / "config.xml", {}));
    ASSERT_FALSE(catalogue.Modes().empty());
    std::set<std::string> expected;
    // Built from every mode. The set merges modes that share ids, as the rule is meant to.
    for (const DeviceModelEntry& mode : catalogue.Modes()) expected.insert(ExpectedLine(mode.vid, mode.pid));

    const std::vector<std::string> lines = RuleLines(ReadFileBytes(VANTREL_UDEV_RULES_FILE));
    const std::set<std::string> written(lines.begin(), lines.end());
    // Duplicates collapse in the set, so a smaller set than line count means some line is written
    // twice.
    EXPECT_EQ(written.size(), lines.size()) << "a device has more than one line in " << VANTREL_UDEV_RULES_FILE;
    EXPECT_EQ(written, expected) << "the rule does not match the catalogue's vendor and product ids";
}

TEST(UdevRules, TheRuleFileSortsBeforeTheSeatRulesThatApplyTheUaccessTag) {
    const std::string name = std::filesystem::path(VANTREL_UDEV_RULES_FILE).filename().string();
    EXPECT_EQ(name, "70-vantrel.rules");
    // '0' sorts before '3', so this file is read before 73-seat-late.rules, and its tag is already
    // set when those rules act on it.
    EXPECT_LT(name, std::string("73-seat-late.rules"));
}

TEST(UdevRules, IdsAreFourLowerCaseHexDigitsAsSysfsSpellsThem) {
    EXPECT_EQ(UdevRuleLine({0xABCD, 0xEF}),
              "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"abcd\", ATTRS{idProduct}==\"00ef\", TAG+=\"uaccess\"");
}

TEST(UdevRules, ModesThatShareIdsGiveOneLineAndAModeWithoutAProductIdNone) {
    TempDir dir;
    WriteFileBytes(dir / "config.xml", CatalogueWith(kSharedIdsMice));
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.Load(dir / "config.xml", {}));
    // The mode without a pid still counts as a mode here. Only the id list leaves it out.
    ASSERT_EQ(catalogue.Modes().size(), 4u);

    const std::vector<UsbId> ids = CatalogueUsbIds(catalogue);
    const std::vector<UsbId> expected = {{0xABCD, 0x00EF}, {0xABCD, 0x0100}};
    // A vector comparison, so both the merging and the order matter. "abcd" and "ABCD" give one
    // id, B's receiver gives none, and 0x00EF comes before 0x0100.
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(RuleLines(UdevRulesText(ids)),
              (std::vector<std::string>{ExpectedLine(0xABCD, 0x00EF), ExpectedLine(0xABCD, 0x0100)}));
}

TEST(UdevRulesGenerator, WritesTheRuleForTheCatalogueItIsGiven) {
    TempDir dir;
    WriteFileBytes(dir / "config.xml", CatalogueWith(kSharedIdsMice));
    ProcessOptions options;
    options.output_dir = dir.path();
    const ProcessResult result = RunProgram(VANTREL_UDEV_RULES_GENERATOR,
                                            {(dir / "config.xml").string(), (dir / "out.rules").string()}, options);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(RuleLines(ReadFileBytes(dir / "out.rules")),
              (std::vector<std::string>{ExpectedLine(0xABCD, 0x00EF), ExpectedLine(0xABCD, 0x0100)}));
}

TEST(UdevRulesGenerator, ACatalogueThatCannotBeReadFailsAndLeavesNoFile) {
    TempDir dir;
    WriteFileBytes(dir / "broken.xml", "<config><device><mouse");
    ProcessOptions options;
    options.output_dir = dir.path();
    // The same output path serves both cases, so a file left by the first would also fail the
    // second.
    for (const char* config : {"missing.xml", "broken.xml"}) {
        const ProcessResult result =
            RunProgram(VANTREL_UDEV_RULES_GENERATOR, {(dir / config).string(), (dir / "out.rules").string()}, options);
        EXPECT_EQ(result.status, 1) << config;
        EXPECT_NE(result.err.find("could not be read"), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.rules")) << config;
    }
}

TEST(UdevRulesGenerator, ACatalogueWithoutIdsFailsRatherThanWritingAnEmptyRule) {
    TempDir dir;
    // An empty string gives a catalogue with no mice and so no ids at all.
    WriteFileBytes(dir / "config.xml", CatalogueWith(""));
    ProcessOptions options;
    options.output_dir = dir.path();
    const ProcessResult result = RunProgram(VANTREL_UDEV_RULES_GENERATOR,
                                            {(dir / "config.xml").string(), (dir / "out.rules").string()}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.rules"));
}

TEST(UdevRulesGenerator, WrongArgumentsAreAUsageError) {
    TempDir dir;
    ProcessOptions options;
    options.output_dir = dir.path();
    const ProcessResult result = RunProgram(VANTREL_UDEV_RULES_GENERATOR, {"only-one"}, options);
    // Exit status 2 marks a usage error, apart from the 1 given for a bad catalogue.
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("usage"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace vantrel::test
