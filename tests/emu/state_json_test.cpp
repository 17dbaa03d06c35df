/*
 * Tests the rendering of an emulated mouse's whole state as one compact JSON object with a fixed
 * key order, through FormatStateJson and EmulatedMouse::StateJson. Mice are built from a preset's
 * config. Reports go in through HandleOutput on the configuration or update interface, and the
 * command counts, macros and firmware progress they change appear in the output. JsonReader checks
 * validity and collects the top-level keys.
 */
#include "emu/state_json.h"

#include <gtest/gtest.h>

#include "emu/emu_test_support.h"
#include "emu/mouse_core.h"
#include "emu/presets.h"
#include "emu/update_reports.h"

namespace vantrel::emu {
namespace {

using test::JsonReader;
using test::MakeCommand;
using test::MakeGet;

// The optional config is dereferenced directly, so only a type and mode that have a config may be
// passed; receiver mode for 102 or 103 would not.
EmulatedMouse Mouse(int type, LinkMode mode = LinkMode::kWired) { return EmulatedMouse(*ConfigFor(*FindPreset(type), mode)); }

TEST(StateJsonTest, AFactoryMouseGivesTheWholeObjectInItsFieldOrder) {
    const EmulatedMouse mouse = Mouse(101);
    // The whole text is compared exactly, so any change to spacing, key order or factory values
    // fails here. Before any update report, the firmware section holds false flags, zero counts
    // and an empty hash.
    EXPECT_EQ(FormatStateJson(mouse),
              "{\"model_id\":\"V7PW\",\"mode\":\"wired\",\"link\":true,"
              "\"dpi\":{\"count\":6,\"index\":1,\"registers\":[7,15,31,63,127,255]},"
              "\"colors\":[255,65280,16711680,65535,16711935,16776960],"
              "\"report_rate\":1,\"liftoff\":1,\"sensor_options\":[1,0],\"power\":[1,1,0,8],"
              "\"key_table\":\"100100100200100400100800101000400100000000000000000000\",\"macros\":{},"
              "\"light\":{\"mode\":3,\"brightness\":10,\"speed\":5,\"colors\":[255,0,0,0,0,0,0]},"
              "\"firmware\":{\"started\":false,\"finished\":false,\"blocks\":0,\"bytes\":0,\"sha256\":\"\","
              "\"crc_errors\":0},"
              "\"commands\":{},\"rejected\":0}");
}

TEST(StateJsonTest, ItParsesAndKeepsTheTopLevelOrder) {
    EmulatedMouse mouse = Mouse(102);
    // One GET makes the commands object non-empty, so the key order is checked with that section
    // populated.
    mouse.HandleOutput(kConfigurationInterface, MakeGet(0x10));
    std::vector<std::string> keys;
    const std::string json = mouse.StateJson();
    ASSERT_TRUE(JsonReader(json).Valid(&keys)) << json;
    const std::vector<std::string> expected = {"model_id", "mode",           "link",  "dpi",       "colors",
                                               "report_rate", "liftoff",     "sensor_options", "power",
                                               "key_table",   "macros",      "light", "firmware", "commands",
                                               "rejected"};
    EXPECT_EQ(keys, expected);
}

TEST(StateJsonTest, MacrosAndCommandsAreListedWithTheirKeys) {
    EmulatedMouse mouse = Mouse(101);
    // The resulting macro is listed under key "3" with all nine payload bytes as lower-case hex.
    mouse.HandleOutput(kConfigurationInterface,
                       MakeCommand(0x08, 0x01, 9, {0x03, 0x30, 0x14, 0x00, 0x04, 0xB0, 0x01, 0x00, 0x04}));
    mouse.HandleOutput(kConfigurationInterface, MakeGet(0x10));
    mouse.HandleOutput(kConfigurationInterface, MakeGet(0x10));
    const std::string json = mouse.StateJson();
    EXPECT_NE(json.find("\"macros\":{\"3\":\"0330140004b0010004\"}"), std::string::npos) << json;
    // Command counts are keyed by the command byte as a two-digit hex string: 0x08 was sent once
    // and 0x10 twice.
    EXPECT_NE(json.find("\"commands\":{\"0x08\":1,\"0x10\":2}"), std::string::npos) << json;
}

TEST(StateJsonTest, AReceiverWithoutItsMouseShowsTheLinkDown) {
    EmulatedMouse receiver = Mouse(101, LinkMode::kReceiver);
    // After SetLink(false), "link" reads false while "mode" stays "receiver".
    receiver.SetLink(false);
    const std::string json = receiver.StateJson();
    EXPECT_NE(json.find("\"mode\":\"receiver\",\"link\":false"), std::string::npos) << json;
}

TEST(StateJsonTest, FirmwareProgressShowsBlocksBytesAndHash) {
    EmulatedMouse mouse = Mouse(103);
    // A 100-byte image arrives as 7 blocks totalling 112 bytes, 16 per block, so the byte count
    // exceeds the image size.
    for (const auto& report : test::UpdateReportsFor(test::TestImage(100))) {
        mouse.HandleOutput(kUpdateInterface, report);
    }
    EXPECT_NE(mouse.StateJson().find("\"firmware\":{\"started\":true,\"finished\":true,\"blocks\":7,\"bytes\":112,"
                                     "\"sha256\":\"4f2e5ec9cb65153e912e034ea175ce2c22c6d10aaef46a2259c30382215f6fd6\","
                                     "\"crc_errors\":0}"),
              std::string::npos)
        << mouse.StateJson();
}

TEST(StateJsonTest, AModelIdWithQuotesStaysValidJson) {
    MouseConfig config = *ConfigFor(*FindPreset(101), LinkMode::kWired);
    // The quote and the backslash must both be escaped for the output to stay valid.
    config.identity.model_id = "A\"\\B";
    const EmulatedMouse mouse(config);
    EXPECT_TRUE(JsonReader(mouse.StateJson()).Valid());
}

}  // namespace
}  // namespace vantrel::emu
