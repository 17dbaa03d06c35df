/*
 * Checks the firmware and application version lookups against a local HTTP test server. Each
 * helper installs a route answering the given version text, then calls the check with the
 * fixture's client and an English Language. The test then inspects the returned UpdateOffer, or
 * its absence. The offer's status, server text and label follow the comparison rules of
 * versions.h, and texts that are too long, empty or unreachable give no offer.
 */
#include "update/version_check.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/language.h"
#include "support/http_test_server.h"
#include "support/test_support.h"
#include "update/http_client.h"
#include "update/versions.h"

namespace vantrel {
namespace {

using test::HttpRoute;

class VersionCheckTest : public ::testing::Test {
protected:
    // Every test needs the server listening; an ASSERT in SetUp stops the test before its body
    // runs.
    void SetUp() override { ASSERT_TRUE(server_.Running()); }

    // The check appends /mouse/version to the base it is given, so this route path and the Url
    // base must stay in step.
    std::optional<UpdateOffer> Firmware(const std::string& server_text, const std::string& mouse = "105") {
        server_.SetRoute("/fw/mouse/version", HttpRoute::Ok(server_text));
        return CheckFirmwareVersion(client_, server_.Url("/fw"), mouse, english_);
    }

    // The application base ends in a slash and the check joins version straight onto it, with no
    // mouse part.
    std::optional<UpdateOffer> Application(const std::string& server_text, const std::string& local = "5.5") {
        server_.SetRoute("/up/version", HttpRoute::Ok(server_text));
        return CheckApplicationVersion(client_, server_.Url("/up/"), local, english_);
    }

    // Declared first, so it is in effect before the server and client are constructed; the
    // wildcard keeps requests to the local server away from any proxy set in the environment.
    test::ScopedEnv no_proxy_{"no_proxy", "*"};
    test::HttpTestServer server_;
    HttpClient client_;
    Language english_{test::SourceDataDir(), Language::kEnglish};
};

TEST_F(VersionCheckTest, FirmwareOfTheSameVersionIsUpToDate) {
    const auto offer = Firmware("105");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->status, kVersionUpToDate);
    EXPECT_EQ(offer->server_version, "105");
    EXPECT_EQ(offer->label_text_id, kTextUpToDate);
    EXPECT_EQ(offer->label, "Up to date");
}

TEST_F(VersionCheckTest, ANewerFirmwareIsOfferedWithItsDottedVersion) {
    const auto offer = Firmware("106");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->status, kVersionNewer);
    EXPECT_EQ(offer->server_version, "106");
    EXPECT_EQ(offer->label_text_id, kTextNewVersion);
    EXPECT_EQ(offer->label, "New version: V1.06");
}

TEST_F(VersionCheckTest, AnOlderFirmwareOnTheServerIsUpToDate) {
    const auto offer = Firmware("104");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->status, kVersionUpToDate);
}

// Two parts against the mouse's one make CompareVersions give 2, which the check reports as newer;
// the label applies the firmware rule (first character, dot, last two) to 1.05 and gets V1.05.
TEST_F(VersionCheckTest, AServerFirmwareWithAnotherPartCountCountsAsNewer) {
    const auto offer = Firmware("1.05");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->status, kVersionNewer);
    EXPECT_EQ(offer->label, "New version: V1.05");
}

// For firmware text the limit falls between nine characters, which are accepted, and ten, which
// are refused.
TEST_F(VersionCheckTest, AFirmwareTextOfTenCharactersIsIgnored) {
    EXPECT_FALSE(Firmware("1234567890"));
    const auto nine = Firmware("123456789");
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->server_version, "123456789");
}

TEST_F(VersionCheckTest, TheTextLimitCountsCharactersNotBytes) {
    // Nine characters in 18 bytes: still a usable length.
    const auto offer = Firmware("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->status, kVersionUpToDate);  // no digits: part 0 against 105
}

TEST_F(VersionCheckTest, AnEmptyFirmwareTextGivesNoResult) { EXPECT_FALSE(Firmware("")); }

// An empty local mouse version gives no offer even though the server answers.
TEST_F(VersionCheckTest, AMouseWithoutAVersionGivesNoResult) { EXPECT_FALSE(Firmware("106", "")); }

TEST_F(VersionCheckTest, AFailedFirmwareRequestGivesNoResult) {
    // No route is set for this path, so the request fails and no offer comes back.
    EXPECT_FALSE(CheckFirmwareVersion(client_, server_.Url("/elsewhere"), "105", english_));
}

TEST_F(VersionCheckTest, TheFirmwareVersionIsAskedBelowTheBaseAddress) {
    ASSERT_TRUE(Firmware("105"));
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/fw/mouse/version");
}

// The application limit is ten characters, one more than the firmware limit.
TEST_F(VersionCheckTest, AnApplicationTextOfTenCharactersIsUsed) {
    const auto offer = Application("5.5.0.1234");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->server_version, "5.5.0.1234");
    EXPECT_EQ(offer->status, kVersionNewer);  // four parts against two
    // Application labels use a lower-case v and the text as the server sent it, not the dotted
    // firmware form.
    EXPECT_EQ(offer->label, "New version: v5.5.0.1234");
}

TEST_F(VersionCheckTest, AnApplicationTextOfElevenCharactersIsIgnored) {
    EXPECT_FALSE(Application("5.5.0.12345"));
}

TEST_F(VersionCheckTest, TheSameApplicationVersionIsUpToDate) {
    const auto offer = Application("5.5");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->status, kVersionUpToDate);
    EXPECT_EQ(offer->label, "Up to date");
}

TEST_F(VersionCheckTest, TheApplicationVersionIsJoinedDirectlyToTheBase) {
    ASSERT_TRUE(Application("5.6"));
    EXPECT_EQ(server_.Requests().at(0).target, "/up/version");
}

TEST_F(VersionCheckTest, AFailedApplicationRequestGivesNoResult) {
    server_.SetRoute("/up/version", HttpRoute::Status(404));
    EXPECT_FALSE(CheckApplicationVersion(client_, server_.Url("/up/"), "5.5", english_));
}

}  // namespace
}  // namespace vantrel
