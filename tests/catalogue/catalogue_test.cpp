/*
 * Tests of Catalogue, which reads a config XML listing mouse models, each model's connection modes
 * and the software links, and can register every mode with a ModelRegistrar. Each test writes XML
 * into a temporary folder through the fixture's LoadText and then inspects Models, Modes,
 * PresentModes, Links, FindModel and IdentityCheck. Together the tests fix the parsing rules: hex
 * ids are read in either case with or without 0x, elements are found by a forward-only search so
 * one standing too early is missed, and a failed load empties the mode lists but keeps the links.
 * Registration clears the registrar and then adds each mode in order.
 */
#include "catalogue/catalogue.h"

#include <tuple>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

using test::TempDir;
using test::WriteFileBytes;

// The arguments of one AddSupportedModel call; the defaulted == lets a whole recorded list be
// compared with one EXPECT_EQ.
struct Registration {
    unsigned vid;
    unsigned pid;
    std::string text;
    int type;
    int mode;
    std::string model_id;
    bool operator==(const Registration&) const = default;
};

// Records registrar calls instead of acting on them; clearing also empties models, so an entry put
// there before a load can only survive if no clear happened.
class RecordingRegistrar : public ModelRegistrar {
public:
    void ClearSupportedModels() override {
        ++clears;
        models.clear();
    }
    void AddSupportedModel(unsigned vid, unsigned pid, const std::string& text, int type, int mode,
                           const std::string& model_id) override {
        models.push_back({vid, pid, text, type, mode, model_id});
    }
    int clears = 0;
    std::vector<Registration> models;
};

class CatalogueTest : public ::testing::Test {
protected:
    // Writes the XML to config.xml and loads it with skins/default as the skin folder, under whose
    // device subfolder image paths are expected; a null registrar means nothing is registered.
    bool LoadText(const std::string& xml, ModelRegistrar* registrar = nullptr) {
        WriteFileBytes(dir / "config.xml", xml);
        return catalogue.Load(dir / "config.xml", dir / "skins" / "default", registrar);
    }
    TempDir dir;
    Catalogue catalogue;
};

// Alpha has two modes whose ids are written as "248A"/"248a" and "0x00fa"/"FB" to exercise hex
// parsing; Beta has no modes and a device_type that is not a number.
constexpr const char* kTwoModes = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <device>
    <mouse name="Alpha" device_type="101" device_attr="alpha" image="alpha.png">
      <mode value="0" desc="Wired" vid="248A" pid="0x00fa" dev_id="ALPH" hid_interface="MI_02"/>
      <mode value="1" desc="Receiver" vid="248a" pid="FB" dev_id="ALPH"/>
    </mouse>
    <mouse name="Beta" device_type="beta" device_attr="beta" image="beta.png"/>
  </device>
  <software caption="Vantrel" version="1.2.3">
    <website url="https://a.example/"/>
    <feedback url="https://a.example/feedback"/>
    <qa url="https://a.example/qa"/>
    <store url="https://a.example/store"/>
    <upgrade url="https://a.example/up/"/>
    <copyright info="(c) A"/>
  </software>
</config>
)";

TEST_F(CatalogueTest, TwoModesOfOneMouseShareTheModelFieldsAndCarryTheirOwnIds) {
    ASSERT_TRUE(LoadText(kTwoModes));
    ASSERT_EQ(catalogue.Models().size(), 2u);
    ASSERT_EQ(catalogue.Modes().size(), 2u);
    const auto& wired = catalogue.Modes()[0];
    const auto& receiver = catalogue.Modes()[1];
    for (const auto* mode : {&wired, &receiver}) {
        EXPECT_EQ(mode->name, "Alpha");
        EXPECT_EQ(mode->device_type, 101);
        EXPECT_EQ(mode->device_attr, "alpha");
        // The image attribute is resolved against the skin folder's device subfolder, not the
        // config file's folder.
        EXPECT_EQ(mode->image, dir / "skins" / "default" / "device" / "alpha.png");
    }
    EXPECT_EQ(wired.mode_value, 0);
    EXPECT_EQ(wired.desc, "Wired");
    // "0x00fa" and "FB" both read as hex, giving 0xFA and 0xFB.
    EXPECT_EQ(wired.pid, 0xFAu);
    EXPECT_EQ(wired.hid_interface, "MI_02");
    EXPECT_EQ(receiver.mode_value, 1);
    EXPECT_EQ(receiver.pid, 0xFBu);
    EXPECT_EQ(receiver.hid_interface, "") << "the second mode must not inherit the first one's attributes";
    // Neither field appears in the XML, so these pin their defaults of 0 and -1.
    EXPECT_EQ(wired.reserved_a, 0);
    EXPECT_EQ(wired.reserved_b, -1);
    // After a load every mode counts as present.
    EXPECT_EQ(catalogue.PresentModes().size(), 2u);
}

TEST_F(CatalogueTest, HexIdsReadTheSameInEitherCaseAndWithPrefix) {
    ASSERT_TRUE(LoadText(kTwoModes));
    EXPECT_EQ(catalogue.Modes()[0].vid, 0x248Au);
    EXPECT_EQ(catalogue.Modes()[1].vid, 0x248Au);
}

TEST_F(CatalogueTest, AMouseWithoutModesIsListedButNeverMatched) {
    ASSERT_TRUE(LoadText(kTwoModes));
    // "beta" does not parse as a number, so Beta's type is 0 and FindModel(0) reaches it.
    const DeviceModelEntry* beta = catalogue.FindModel(0);
    ASSERT_NE(beta, nullptr) << "a device_type that does not parse reads as 0";
    EXPECT_EQ(beta->name, "Beta");
    // Beta has no mode children, so it adds nothing to Modes.
    for (const auto& mode : catalogue.Modes()) EXPECT_NE(mode.name, "Beta");
}

TEST_F(CatalogueTest, FindModelGivesTheFirstModelOfAType) {
    ASSERT_TRUE(LoadText(kTwoModes));
    ASSERT_NE(catalogue.FindModel(101), nullptr);
    EXPECT_EQ(catalogue.FindModel(101)->device_attr, "alpha");
    EXPECT_EQ(catalogue.FindModel(999), nullptr);
}

TEST_F(CatalogueTest, ReadsTheVersionAndEveryLink) {
    ASSERT_TRUE(LoadText(kTwoModes));
    const SoftwareLinks& links = catalogue.Links();
    EXPECT_EQ(links.version, "1.2.3");
    EXPECT_EQ(links.website, "https://a.example/");
    EXPECT_EQ(links.feedback, "https://a.example/feedback");
    EXPECT_EQ(links.qa, "https://a.example/qa");
    EXPECT_EQ(links.store, "https://a.example/store");
    EXPECT_EQ(links.upgrade, "https://a.example/up/");
    EXPECT_EQ(links.copyright, "(c) A");
}

TEST_F(CatalogueTest, ALinkBeforeAnEarlierFoundOneIsPassedOverAndAMissingOneDoesNotMoveTheSearch) {
    // store stands before website, so the search for store (which starts
    // after qa) does not find it; feedback is missing, which must not stop
    // qa from being found after website.
    ASSERT_TRUE(LoadText(R"(<config><software version="2">
        <store url="S"/><website url="W"/><qa url="Q"/><upgrade url="U"/></software></config>)"));
    // Trace: website is found at the second child; feedback is absent and the position stays after
    // website; qa is found next; store is then searched only after qa and misses the first child;
    // upgrade is found last.
    const SoftwareLinks& links = catalogue.Links();
    EXPECT_EQ(links.website, "W");
    EXPECT_EQ(links.qa, "Q");
    EXPECT_EQ(links.upgrade, "U");
    EXPECT_EQ(links.store, "");
    EXPECT_EQ(links.feedback, "");
}

TEST_F(CatalogueTest, SoftwareBeforeDeviceIsNotFound) {
    ASSERT_TRUE(LoadText(R"(<config><software version="9"/><device>
        <mouse name="A" device_type="1"><mode vid="1" pid="2" dev_id="ABCD"/></mouse></device></config>)"));
    // The device list is still read, but the software search starts after device and never sees
    // the earlier element, so version stays empty.
    EXPECT_EQ(catalogue.Modes().size(), 1u);
    EXPECT_EQ(catalogue.Links().version, "");
}

TEST_F(CatalogueTest, AMissingOrMalformedFileGivesAnEmptyCatalogueButKeepsTheLinks) {
    ASSERT_TRUE(LoadText(kTwoModes));
    // A failed load clears models, modes and present modes, while the links read by the earlier
    // successful load stay.
    EXPECT_FALSE(catalogue.Load(dir / "absent.xml", dir.path()));
    EXPECT_TRUE(catalogue.Models().empty());
    EXPECT_TRUE(catalogue.Modes().empty());
    EXPECT_TRUE(catalogue.PresentModes().empty());
    EXPECT_EQ(catalogue.Links().website, "https://a.example/");

    // A root other than config, or XML that does not close, makes Load return false.
    EXPECT_FALSE(LoadText("<other/>"));
    EXPECT_FALSE(LoadText("<config><device>"));
    EXPECT_TRUE(catalogue.Modes().empty());
}

TEST_F(CatalogueTest, IdentityCheckComparesTheFirstFourCharactersOfTheModelId) {
    ASSERT_TRUE(LoadText(R"(<config><device>
        <mouse device_type="1"><mode vid="10" pid="20" dev_id="ABCDE"/></mouse>
        <mouse device_type="2"><mode vid="10" pid="21" dev_id="XYZ"/></mouse>
        </device></config>)"));
    // "ABCDE" passes on its first four characters ABCD; the fifth is never compared.
    EXPECT_TRUE(catalogue.IdentityCheck(0x10, 0x20, {'A', 'B', 'C', 'D'}));
    EXPECT_FALSE(catalogue.IdentityCheck(0x10, 0x20, {'A', 'B', 'C', 'E'}));
    EXPECT_FALSE(catalogue.IdentityCheck(0x10, 0x21, {'A', 'B', 'C', 'D'}));
    EXPECT_FALSE(catalogue.IdentityCheck(0x10, 0x21, {'X', 'Y', 'Z', 0})) << "three characters never pass";
}

// "\xC3\x84" is the UTF-8 of U+00C4: one character, whose code is the byte 0xC4.
TEST_F(CatalogueTest, IdentityCheckCountsAndComparesCharactersNotUtf8Bytes) {
    // The dev_id is compared as decoded characters, so "\xC3\x84BCD" is four characters with codes
    // 0xC4, 'B', 'C', 'D'; its raw bytes C3 84 42 43 do not match.
    ASSERT_TRUE(LoadText("<config><device>"
                         "<mouse device_type=\"1\"><mode vid=\"10\" pid=\"20\" dev_id=\"\xC3\x84" "BCD\"/></mouse>"
                         "<mouse device_type=\"2\"><mode vid=\"10\" pid=\"21\" dev_id=\"\xC3\x84\xC3\x96\"/></mouse>"
                         "</device></config>"));
    EXPECT_TRUE(catalogue.IdentityCheck(0x10, 0x20, {0xC4, 'B', 'C', 'D'}));
    EXPECT_FALSE(catalogue.IdentityCheck(0x10, 0x20, {0xC3, 0x84, 'B', 'C'}));
    EXPECT_FALSE(catalogue.IdentityCheck(0x10, 0x21, {0xC3, 0x84, 0xC3, 0x96}))
        << "two characters never pass, whatever their bytes";
}

TEST_F(CatalogueTest, RegistersEveryModeInOrderAfterClearing) {
    RecordingRegistrar registrar;
    // The OLD entry must vanish, showing ClearSupportedModels runs before any AddSupportedModel.
    registrar.models.push_back({1, 1, "", 1, 1, "OLD"});
    ASSERT_TRUE(LoadText(kTwoModes, &registrar));
    EXPECT_EQ(registrar.clears, 1);
    // Each mode gives one registration: vid and pid as numbers, empty text, the model's
    // device_type 101 and the mode's value 0 or 1.
    const std::vector<Registration> expected = {{0x248A, 0xFA, "", 101, 0, "ALPH"}, {0x248A, 0xFB, "", 101, 1, "ALPH"}};
    EXPECT_EQ(registrar.models, expected);

    RecordingRegistrar again;
    // RegisterWith repeats the same registrations later without reloading the file.
    catalogue.RegisterWith(again);
    EXPECT_EQ(again.models, expected);
}

TEST_F(CatalogueTest, ClearingThePresentModesKeepsTheModeList) {
    ASSERT_TRUE(LoadText(kTwoModes));
    // ClearPresentModes empties only the present list; the loaded modes stay.
    catalogue.ClearPresentModes();
    EXPECT_TRUE(catalogue.PresentModes().empty());
    EXPECT_EQ(catalogue.Modes().size(), 2u);
}

}  // namespace
}  // namespace vantrel
