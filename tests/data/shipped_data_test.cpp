// The files that ship in data/ are read by the program at start-up; these
// tests hold them to the rules the readers rely on.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "app/app_config.h"
#include "app/ini_reader.h"
#include "catalogue/catalogue.h"
#include "catalogue/descriptor.h"
#include "support/test_support.h"
#include "tool/markup.h"
#include "tool/numbers.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::SourceDataDir;

// Text ids that the program's windows, messages and function lists use.
constexpr int kRequiredTextIds[] = {
    5,   6,   7,   11,  12,  17,  20,  23,  25,  31,  32,  36,  50,  51,  52,  56,  57,  58,  59,
    61,  71,  72,  73,  74,  75,  76,  106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 117, 118,
    119, 120, 121, 122, 123, 124, 127, 128, 129, 130, 131, 132, 133, 134, 139, 142, 151, 152, 153,
    154, 155, 161, 170, 171, 175, 177, 180, 181, 275, 276, 351, 355, 358, 359, 368, 386, 387, 397,
    398, 415, 416, 417, 551, 570, 571, 576, 580, 581, 582, 583, 590, 591, 592, 593};

// The texts of the buttons, macro, lighting and pointer pages.
struct TextIdRange {
    // Both ends are inclusive, as the page-text test loops with id <= last; {1000, 1018} therefore
    // asks for 19 ids.
    int first;
    int last;
};
// 19 + 30 + 30 = 79 ids, each checked in both language files; 1019 falls between the ranges and is
// not asked for.
constexpr TextIdRange kPageTextIds[] = {{1000, 1018}, {1020, 1049}, {1050, 1079}};

// A failed Load is only recorded by EXPECT_TRUE, so the caller still gets the catalogue and a loop
// over its models may then check nothing.
Catalogue LoadShippedCatalogue() {
    Catalogue catalogue;
    EXPECT_TRUE(catalogue.Load(SourceDataDir() / "config.xml", SourceDataDir() / "skins" / "default"));
    return catalogue;
}

// Maps each key of the "LAN" section of data/language/<id>.lan to its text; keys are decimal
// strings, so lookups convert ids with std::to_string.
std::map<std::string, std::string> LanguageTexts(int id) {
    return ReadIniSection(SourceDataDir() / "language" / (std::to_string(id) + ".lan"), "LAN");
}

TEST(ShippedData, EveryXmlFileIsWellFormed) {
    std::vector<fs::path> files = {SourceDataDir() / "config.xml"};
    // Every entry of data/device is taken whatever its extension, so any file there must parse as
    // XML.
    for (const auto& entry : fs::directory_iterator(SourceDataDir() / "device")) files.push_back(entry.path());
    // config.xml plus at least three device files; an empty or unreadable device folder would
    // otherwise pass with nothing checked.
    ASSERT_GE(files.size(), 4u);
    for (const auto& file : files) {
        Markup xml;
        EXPECT_TRUE(xml.LoadFile(file)) << file << ": " << xml.GetResult().kind << " " << xml.GetResult().message;
    }
}

TEST(ShippedData, ConfigNamesTheInstanceAndListsALanguageFileForEachLanguage) {
    const AppConfig config = ReadAppConfig(SourceDataDir() / "config.xml");
    EXPECT_EQ(config.instance_name, "Vantrel");
    // An exact set: a new language must be added here and in the tests below, which name 1033 and
    // 2052 directly.
    EXPECT_EQ(config.languages, (std::set<int>{1033, 2052}));
    for (int id : config.languages) {
        EXPECT_TRUE(fs::exists(SourceDataDir() / "language" / (std::to_string(id) + ".lan"))) << id;
    }
}

TEST(ShippedData, CatalogueHasThreeModelsWithUniqueTypesAndNames) {
    const Catalogue catalogue = LoadShippedCatalogue();
    // Only "at least three" is enforced; the ASSERT stops the test before the loop when the
    // catalogue is empty.
    ASSERT_GE(catalogue.Models().size(), 3u);
    std::set<int> types;
    std::set<std::string> attrs;
    for (const auto& model : catalogue.Models()) {
        EXPECT_GT(model.device_type, 0) << model.name;
        // set::insert reports false in .second when the value was already present, which is how a
        // repeated type or attribute is caught.
        EXPECT_TRUE(types.insert(model.device_type).second) << "duplicate device_type " << model.device_type;
        EXPECT_TRUE(attrs.insert(model.device_attr).second) << "duplicate device_attr " << model.device_attr;
        EXPECT_FALSE(model.name.empty());
    }
    EXPECT_NE(catalogue.FindModel(101), nullptr) << "the main window starts with type 101";
}

TEST(ShippedData, IdsAreInTheTestRangeWellFormedAndNoTripleRepeats) {
    const Catalogue catalogue = LoadShippedCatalogue();
    // Only the whole triple must be unique: two modes may share vid and pid if their dev_id
    // differs.
    std::set<std::tuple<unsigned, unsigned, std::string>> triples;
    for (const auto& mode : catalogue.Modes()) {
        // Every mode must use this one vid and a pid from 1 to 15 inclusive.
        EXPECT_EQ(mode.vid, 0x1209u) << mode.name;
        EXPECT_GE(mode.pid, 0x0001u) << mode.name;
        EXPECT_LE(mode.pid, 0x000Fu) << mode.name;
        // Only the length of dev_id is checked, not its characters.
        EXPECT_EQ(mode.dev_id.size(), 4u) << mode.name;
        EXPECT_TRUE(triples.insert({mode.vid, mode.pid, mode.dev_id}).second) << "duplicate ids of " << mode.name;
        EXPECT_TRUE(mode.mode_value == 0 || mode.mode_value == 1) << mode.name;
    }
}

TEST(ShippedData, TheStartModelHasAWiredAndAReceiverMode) {
    const Catalogue catalogue = LoadShippedCatalogue();
    std::set<int> modes;
    for (const auto& mode : catalogue.Modes()) {
        // The mode values of type 101 are gathered in a set, so comparing with {0, 1} demands both
        // values and no third; a repeated value collapses and goes unnoticed.
        if (mode.device_type == 101) modes.insert(mode.mode_value);
    }
    EXPECT_EQ(modes, (std::set<int>{0, 1}));
}

TEST(ShippedData, EveryModelHasADescriptorAndEveryDescriptorAModel) {
    const Catalogue catalogue = LoadShippedCatalogue();
    std::set<std::string> attrs;
    for (const auto& model : catalogue.Models()) {
        attrs.insert(model.device_attr);
        // This direction checks that each model's descriptor exists; the loop below checks the
        // reverse by file stem, so each file name without its extension must equal some model's
        // device_attr.
        EXPECT_TRUE(fs::exists(DescriptorPath(SourceDataDir(), model.device_attr))) << model.device_attr;
    }
    for (const auto& entry : fs::directory_iterator(SourceDataDir() / "device")) {
        EXPECT_TRUE(attrs.count(entry.path().stem().string())) << entry.path() << " belongs to no model";
        EXPECT_EQ(entry.path().extension(), ".xml");
    }
}

TEST(ShippedData, OneModelHasNoLightingPage) {
    const Catalogue catalogue = LoadShippedCatalogue();
    int without_light = 0;
    for (const auto& model : catalogue.Models()) {
        Descriptor d;
        ASSERT_TRUE(LoadDescriptor(DescriptorPath(SourceDataDir(), model.device_attr), d));
        // Models whose descriptor sets no lighting page are counted; at least one must exist.
        if (!d.light_page) ++without_light;
    }
    EXPECT_GE(without_light, 1);
}

TEST(ShippedData, DescriptorButtonsFitTheKeyTableAndThePicture) {
    const Catalogue catalogue = LoadShippedCatalogue();
    for (const auto& model : catalogue.Models()) {
        Descriptor d;
        ASSERT_TRUE(LoadDescriptor(DescriptorPath(SourceDataDir(), model.device_attr), d));
        EXPECT_FALSE(d.mouse_img.empty()) << model.device_attr;
        EXPECT_FALSE(d.firmware_url.empty()) << model.device_attr;
        // Fewer than five buttons stops the whole test at the first such model.
        ASSERT_GE(d.buttons.size(), 5u) << model.device_attr;
        std::set<int> codes;
        for (const auto& button : d.buttons) {
            EXPECT_GE(button.key_value, 0) << model.device_attr;
            // key_value indexes a nine-entry key table, so it must lie in 0 to 8 and appear at
            // most once per model.
            EXPECT_LE(button.key_value, 8) << model.device_attr << ": the key table carries nine buttons";
            EXPECT_TRUE(codes.insert(button.key_value).second) << model.device_attr << " repeats key " << button.key_value;
            // Button positions are checked against a 500 by 400 bound: both horizontal ends and
            // the single y.
            for (int x : {button.x1, button.x2}) {
                EXPECT_GE(x, 0);
                EXPECT_LE(x, 500) << model.device_attr;
            }
            EXPECT_GE(button.y, 0);
            EXPECT_LE(button.y, 400) << model.device_attr;
            EXPECT_GE(button.func_type, 1);
            EXPECT_LE(button.func_type, 9);
        }
        EXPECT_TRUE(codes.count(0)) << "key 0, the left button, must be listed";
    }
}

TEST(ShippedData, DescriptorDpiDefaultsAreCompleteAndConsistent) {
    const Catalogue catalogue = LoadShippedCatalogue();
    for (const auto& model : catalogue.Models()) {
        Markup xml;
        ASSERT_TRUE(xml.LoadFile(DescriptorPath(SourceDataDir(), model.device_attr)));
        // EnterElement descends into the element FindNext last found, so this chain must run in
        // this order: find mouse, enter it, find mouse_info, enter it, and only then look for
        // dpi_info.
        ASSERT_TRUE(xml.FindNext("mouse") && xml.EnterElement() && xml.FindNext("mouse_info") && xml.EnterElement());
        ASSERT_TRUE(xml.FindNext("dpi_info")) << model.device_attr;
        const int count = ParseDecimal(xml.GetAttribute("dpi_count"));
        // default_dpi is a zero-based index into the stages, so with dpi_count 4 it may be 0 to 3.
        const int index = ParseDecimal(xml.GetAttribute("default_dpi"));
        EXPECT_GE(count, 1);
        EXPECT_LE(count, 6);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, count) << model.device_attr;
        xml.EnterElement();
        // All six stages dpi_1 to dpi_6 must be present, in this order, even when dpi_count is
        // smaller, since FindNext only moves forward.
        for (int stage = 1; stage <= 6; ++stage) {
            ASSERT_TRUE(xml.FindNext("dpi_" + std::to_string(stage))) << model.device_attr << " stage " << stage;
            EXPECT_GE(ParseDecimal(xml.GetAttribute("value")), 50);
            // Only the colour's length, seven characters, is checked.
            EXPECT_EQ(xml.GetAttribute("color").size(), 7u);
        }
        // Returning to the mouse_info level makes report_rate a sibling that must come after
        // dpi_info.
        xml.LeaveElement();
        EXPECT_TRUE(xml.FindNext("report_rate")) << model.device_attr;
    }
}

TEST(ShippedData, BothLanguageFilesHoldTheSameIds) {
    const auto english = LanguageTexts(1033);
    const auto chinese = LanguageTexts(2052);
    // English must hold more than 90 texts; only the key sets are compared below, not the texts.
    ASSERT_GT(english.size(), 90u);
    std::set<std::string> english_ids, chinese_ids;
    for (const auto& [id, text] : english) english_ids.insert(id);
    for (const auto& [id, text] : chinese) chinese_ids.insert(id);
    EXPECT_EQ(english_ids, chinese_ids);
}

TEST(ShippedData, EveryTextTheProgramUsesIsPresentAndNotEmpty) {
    for (int language : {1033, 2052}) {
        const auto texts = LanguageTexts(language);
        for (int id : kRequiredTextIds) {
            const auto it = texts.find(std::to_string(id));
            // A missing id stops the test with the language and id named; an empty text is
            // recorded and the loop goes on.
            ASSERT_NE(it, texts.end()) << language << " lacks " << id;
            EXPECT_FALSE(it->second.empty()) << language << " " << id;
        }
    }
}

TEST(ShippedData, EveryTextOfThePagesIsPresentAndNotEmpty) {
    for (int language : {1033, 2052}) {
        const auto texts = LanguageTexts(language);
        for (const TextIdRange& range : kPageTextIds) {
            for (int id = range.first; id <= range.last; ++id) {
                const auto it = texts.find(std::to_string(id));
                ASSERT_NE(it, texts.end()) << language << " lacks " << id;
                EXPECT_FALSE(it->second.empty()) << language << " " << id;
            }
        }
    }
}

// Exact strings are compared, so rewording either text in either language fails here.
TEST(ShippedData, TheCustomAndCopyWordsAreTheOnesMacroNamesAreMatchedWith) {
    EXPECT_EQ(LanguageTexts(1033).at("351"), "Custom");
    EXPECT_EQ(LanguageTexts(2052).at("351"), "自定义");
    EXPECT_EQ(LanguageTexts(1033).at("31"), "Copy");
    EXPECT_EQ(LanguageTexts(2052).at("31"), "复制");
}

TEST(ShippedData, EveryTextIdOfADescriptorIsInEveryLanguage) {
    const Catalogue catalogue = LoadShippedCatalogue();
    for (int language : {1033, 2052}) {
        const auto texts = LanguageTexts(language);
        for (const auto& model : catalogue.Models()) {
            Descriptor d;
            ASSERT_TRUE(LoadDescriptor(DescriptorPath(SourceDataDir(), model.device_attr), d));
            for (const auto& button : d.buttons) {
                // Each button's name_id and func_desc_id must be keys in every language file;
                // unlike the required ids, empty texts pass.
                EXPECT_TRUE(texts.count(std::to_string(button.name_id))) << model.device_attr << " " << button.name_id;
                EXPECT_TRUE(texts.count(std::to_string(button.func_desc_id)))
                    << model.device_attr << " " << button.func_desc_id;
            }
        }
    }
}

}  // namespace
}  // namespace vantrel
