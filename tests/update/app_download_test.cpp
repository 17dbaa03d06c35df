/*
 * Checks DownloadApplication against a local HTTP server: each test publishes a zip under a route,
 * calls the download with a progress callback, and inspects the returned setup path, the temporary
 * folder and the requests the server saw. A success needs a setup named after the version inside
 * the archive; the archive is removed once unpacked and is kept when it cannot be unpacked.
 */
#include "update/app_download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/http_test_server.h"
#include "support/test_support.h"
#include "update/test_zip.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::HttpRoute;

class AppDownloadTest : public ::testing::Test {
protected:
    // Asserting here fails every test up front when the local server could not start.
    void SetUp() override { ASSERT_TRUE(server_.Running()); }

    // Serves `entries` zipped as the setup archive of `version`.
    void Publish(const std::string& version, const std::vector<test::ZipEntrySpec>& entries) {
        const fs::path zip = dir_ / "published.zip";
        ASSERT_TRUE(test::WriteZip(zip, entries));
        // The route holds a doubled slash between the base path and the file name, the exact
        // target the download asks for.
        server_.SetRoute("/up//Mouse-Setup-" + version + ".zip", HttpRoute::Ok(test::ReadFileBytes(zip)));
    }

    std::optional<fs::path> Download(const std::string& version) {
        // The callback records every percent reported, so tests can check the first and last
        // values.
        return DownloadApplication(client_, server_.Url("/up"), version, temp_,
                                   [this](int percent) { progress_.push_back(percent); });
    }

    // Declared first so the variable is set before the server and client are built, letting
    // requests to the local server skip any proxy.
    test::ScopedEnv no_proxy_{"no_proxy", "*"};
    test::TempDir dir_;
    // Declared after `dir_` because its initialiser reads it; members are built in declaration
    // order.
    fs::path temp_ = dir_ / "Vantrel Files" / "temp";
    test::HttpTestServer server_;
    HttpClient client_;
    std::vector<int> progress_;
};

TEST_F(AppDownloadTest, DownloadsUnpacksAndReturnsTheSetup) {
    Publish("5.6", {{"Mouse-Setup-5.6.exe", "setup program"}, {"readme.txt", "notes"}});
    const auto setup = Download("5.6");
    ASSERT_TRUE(setup);
    EXPECT_EQ(*setup, temp_ / "Mouse-Setup-5.6.exe");
    EXPECT_EQ(test::ReadFileBytes(*setup), "setup program");
    EXPECT_FALSE(fs::exists(temp_ / "Mouse-Setup-5.6.zip")) << "the archive goes once unpacked";
    EXPECT_EQ(progress_.front(), 0);
    EXPECT_EQ(progress_.back(), 100);
}

TEST_F(AppDownloadTest, AsksForTheArchiveWithTheDoubledSlash) {
    Publish("5.6", {{"Mouse-Setup-5.6.exe", "x"}});
    ASSERT_TRUE(Download("5.6"));
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].target, "/up//Mouse-Setup-5.6.zip");
}

TEST_F(AppDownloadTest, AFailedDownloadGivesNoSetup) {
    EXPECT_FALSE(Download("5.6"));
    EXPECT_TRUE(fs::is_directory(temp_)) << "the temporary folder is made";
    EXPECT_TRUE(fs::is_empty(temp_));
}

TEST_F(AppDownloadTest, AnArchiveWithoutTheSetupGivesNone) {
    Publish("5.6", {{"Mouse-Setup-5.5.exe", "the wrong one"}});
    EXPECT_FALSE(Download("5.6"));
    EXPECT_FALSE(fs::exists(temp_ / "Mouse-Setup-5.6.zip"));
}

TEST_F(AppDownloadTest, AnArchiveThatDoesNotUnpackIsKept) {
    server_.SetRoute("/up//Mouse-Setup-5.6.zip", HttpRoute::Ok("not a zip"));
    EXPECT_FALSE(Download("5.6"));
    // Nothing was unpacked, so the downloaded bytes stay on disk under the archive name.
    EXPECT_EQ(test::ReadFileBytes(temp_ / "Mouse-Setup-5.6.zip"), "not a zip");
}

TEST_F(AppDownloadTest, AnOldCopyOfTheArchiveIsReplaced) {
    fs::create_directories(temp_);
    test::WriteFileBytes(temp_ / "Mouse-Setup-5.6.zip", "stale download");
    Publish("5.6", {{"Mouse-Setup-5.6.exe", "fresh"}});
    const auto setup = Download("5.6");
    ASSERT_TRUE(setup);
    // The stale file of the same name is overwritten by the fresh download.
    EXPECT_EQ(test::ReadFileBytes(*setup), "fresh");
}

TEST_F(AppDownloadTest, AVersionThatIsNoFileNameIsRefusedWithoutARequest) {
    // A version holding path separators is refused before any request is sent.
    EXPECT_FALSE(Download("../../x"));
    EXPECT_TRUE(server_.Requests().empty());
}

}  // namespace
}  // namespace vantrel
