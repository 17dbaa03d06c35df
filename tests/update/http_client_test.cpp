/*
 * Tests HttpClient against a loopback test::HttpTestServer whose routes answer with a body, a
 * status, a redirect, a stall or a drip. GetText cases cover headers, body framings, UTF-8 repair,
 * the text cap, redirect limits and refused protocols. Time-out cases use short HttpLimits from
 * TestLimits to check the low-speed limit and the overall deadlines. DownloadFile cases check the
 * posted progress percents, the size cap, replacing a file, and that failures and cancellations
 * leave no file or temporary file. Close, Reopen and Cancel are checked for how they stop requests
 * and whether a later request still runs.
 */
#include "update/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/http_test_server.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::HttpFraming;
using test::HttpRoute;

// The progress unit of DownloadFile: with an announced length, the expected percents are 10 +
// 90·k/n after whole piece k of n, e.g. 40, 70 and 100 for three pieces.
constexpr std::size_t kPiece = 10240;

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // Byte i is (7·i + i/251) mod 256, so a lost or shifted run of bytes changes the file
    // comparison.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

std::size_t EntriesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    // Counts only the folder's direct entries, so a leftover temporary file beside the target
    // shows as an extra entry.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

// Short time-outs, so the stall cases end quickly.
HttpLimits TestLimits() {
    HttpLimits limits;
    // A connection is given up after two seconds, and a transfer when it runs below 100 bytes a
    // second for one second.
    limits.connect_timeout = 2000ms;
    limits.low_speed_bytes = 100;
    limits.low_speed_time = 1s;
    return limits;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.Running()); }

    int Download(const std::string& target, const std::filesystem::path& file) {
        // Cleared on every call, so progress_ holds the percents of the latest download only.
        progress_.clear();
        return client_.DownloadFile(server_.Url(target), file, [this](int percent) { progress_.push_back(percent); });
    }

    // The loopback server must be reached directly, whatever proxy the machine has.
    test::ScopedEnv no_proxy_{"no_proxy", "*"};
    // Both spellings are set, since programs differ in which of the two they read.
    test::ScopedEnv no_proxy_upper_{"NO_PROXY", "*"};
    test::TempDir dir_;
    test::HttpTestServer server_;
    // Built with the short limits; cases that need other limits build their own client.
    HttpClient client_{TestLimits()};
    std::vector<int> progress_;
};

// --- GetText ---------------------------------------------------------------

TEST_F(HttpClientTest, GetTextReturnsTheBody) {
    server_.SetRoute("/version", HttpRoute::Ok("5.6"));
    std::string text = "old";
    // The prior "old" content is replaced, not appended to.
    EXPECT_EQ(client_.GetText(server_.Url("/version"), text), kHttpSuccess);
    EXPECT_EQ(text, "5.6");
}

TEST_F(HttpClientTest, GetTextSendsTheClientsHeaders) {
    server_.SetRoute("/version", HttpRoute::Ok("1"));
    std::string text;
    ASSERT_EQ(client_.GetText(server_.Url("/version"), text), kHttpSuccess);
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& head = requests[0].head;
    // The request line and each header are matched with their CRLF, so a header must end exactly
    // there.
    EXPECT_NE(head.find("GET /version HTTP/1.1\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("User-Agent: IIC2.0/PC 5.5.0000\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("Accept: */*\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("Cache-Control: no-cache\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("Pragma: no-cache\r\n"), std::string::npos) << head;
}

TEST_F(HttpClientTest, GetTextReadsBodiesWithoutALength) {
    const std::string body = Pattern(3 * kPiece + 17);
    const std::string text_body(body.size(), 'v');
    // Chunked framing and a connection closed after the body both carry no length; both are read
    // to the end.
    server_.SetRoute("/chunked", HttpRoute::Ok(text_body, HttpFraming::kChunked));
    server_.SetRoute("/close", HttpRoute::Ok(text_body, HttpFraming::kClose));
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/chunked"), text), kHttpSuccess);
    EXPECT_EQ(text, text_body);
    EXPECT_EQ(client_.GetText(server_.Url("/close"), text), kHttpSuccess);
    EXPECT_EQ(text, text_body);
}

TEST_F(HttpClientTest, GetTextReplacesInvalidUtf8) {
    server_.SetRoute("/version", HttpRoute::Ok("1\xFF" "2\xC3\xA9"));
    std::string text;
    ASSERT_EQ(client_.GetText(server_.Url("/version"), text), kHttpSuccess);
    // The lone 0xFF becomes U+FFFD, encoded as EF BF BD, while the valid two-byte é stays.
    EXPECT_EQ(text, "1\xEF\xBF\xBD" "2\xC3\xA9");
}

TEST_F(HttpClientTest, GetTextOfAMissingPageFails) {
    std::string text = "old";
    EXPECT_EQ(client_.GetText(server_.Url("/nothing"), text), kHttpFailed);
    // A failed request leaves the text empty instead of keeping its old content.
    EXPECT_EQ(text, "");
    server_.SetRoute("/broken", HttpRoute::Status(500));
    EXPECT_EQ(client_.GetText(server_.Url("/broken"), text), kHttpFailed);
}

TEST_F(HttpClientTest, GetTextOfAClosedPortFails) {
    std::string url;
    {
        // The server lives only in this block, so its URL names a port it no longer listens on.
        test::HttpTestServer gone;
        url = gone.Url("/version");
    }
    std::string text;
    EXPECT_EQ(client_.GetText(url, text), kHttpFailed);
}

TEST_F(HttpClientTest, GetTextTakesTextsUpToTheCap) {
    const std::size_t cap = HttpLimits{}.max_text_bytes;
    server_.SetRoute("/full", HttpRoute::Ok(std::string(cap, 'a')));
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/full"), text), kHttpSuccess);
    // A body of exactly the cap is accepted.
    EXPECT_EQ(text.size(), cap);
}

TEST_F(HttpClientTest, GetTextRefusesTextsBeyondTheCap) {
    const std::size_t cap = HttpLimits{}.max_text_bytes;
    server_.SetRoute("/long", HttpRoute::Ok(std::string(cap + 1, 'a')));
    server_.SetRoute("/long-chunked", HttpRoute::Ok(std::string(cap + 1, 'a'), HttpFraming::kChunked));
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/long"), text), kHttpFailed);
    // The chunked body announces no length, so the client must refuse it by counting bytes as they
    // arrive.
    EXPECT_EQ(client_.GetText(server_.Url("/long-chunked"), text), kHttpFailed);  // no length announced
}

// --- Redirects and protocols --------------------------------------------

TEST_F(HttpClientTest, FollowsFiveRedirects) {
    // /r1 to /r5 redirect onward, so reaching /r6 takes five redirects.
    for (int i = 1; i <= 5; ++i) {
        server_.SetRoute("/r" + std::to_string(i), HttpRoute::Redirect("/r" + std::to_string(i + 1)));
    }
    server_.SetRoute("/r6", HttpRoute::Ok("arrived"));
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/r1"), text), kHttpSuccess);
    EXPECT_EQ(text, "arrived");
}

TEST_F(HttpClientTest, RefusesASixthRedirect) {
    for (int i = 0; i <= 5; ++i) {
        server_.SetRoute("/r" + std::to_string(i), HttpRoute::Redirect("/r" + std::to_string(i + 1)));
    }
    server_.SetRoute("/r6", HttpRoute::Ok("arrived"));
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/r0"), text), kHttpFailed);
    // Starting at /r0 adds a sixth redirect, and /r6 is never requested.
    EXPECT_EQ(server_.RequestCount("/r6"), 0);
}

TEST_F(HttpClientTest, ARedirectLoopEnds) {
    server_.SetRoute("/loop", HttpRoute::Redirect("/loop", 307));
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/loop"), text), kHttpFailed);
    // The client stops after the fifth redirect of a loop, giving six requests in all.
    EXPECT_EQ(server_.RequestCount("/loop"), 6);  // the first request and five redirects
}

TEST_F(HttpClientTest, RefusesRedirectsToOtherProtocols) {
    const std::filesystem::path secret = dir_ / "secret.txt";
    test::WriteFileBytes(secret, "local file");
    server_.SetRoute("/to-file", HttpRoute::Redirect("file://" + secret.string()));
    // The ftp address points at this same server's port, so any attempt to follow it would show up
    // as a request.
    server_.SetRoute("/to-ftp", HttpRoute::Redirect("ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/x"));
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/to-file"), text), kHttpFailed);
    EXPECT_EQ(text, "");
    EXPECT_EQ(client_.GetText(server_.Url("/to-ftp"), text), kHttpFailed);
    // Only the two HTTP requests arrived.
    EXPECT_EQ(server_.Requests().size(), 2u);  // nothing went to the ftp address
}

TEST_F(HttpClientTest, RefusesAddressesOfOtherProtocols) {
    const std::filesystem::path secret = dir_ / "secret.txt";
    test::WriteFileBytes(secret, "local file");
    std::string text;
    EXPECT_EQ(client_.GetText("file://" + secret.string(), text), kHttpFailed);
    EXPECT_EQ(text, "");
}

TEST_F(HttpClientTest, ARedirectWithoutATargetIsNoBody) {
    // A 302 without a Location header fails rather than returning its empty body.
    server_.SetRoute("/moved", HttpRoute::Status(302));  // no Location: the client cannot follow
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/moved"), text), kHttpFailed);
}

// --- Time-outs ---------------------------------------------------------------

TEST_F(HttpClientTest, AStalledServerTimesOut) {
    // The server accepts the request and never answers.
    server_.SetRoute("/stall", HttpRoute::Stall());
    const auto started = std::chrono::steady_clock::now();
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/stall"), text), kHttpFailed);
    // Well below the server's own connection life: the client's time-out ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, test::HttpTestServer::kConnectionLife / 2);
}

TEST_F(HttpClientTest, ADripBelowTheLowSpeedLimitTimesOut) {
    // One byte every 100 ms is 10 bytes a second, below the limit of 100.
    server_.SetRoute("/drip", HttpRoute::Drip(std::string(400, 'x'), 1, 100ms));  // 10 bytes/s, limit 100
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/drip"), text), kHttpFailed);
}

TEST_F(HttpClientTest, ASlowButSteadyServerIsWaitedFor) {
    // 500 bytes every 50 ms is 10000 bytes a second, above the limit, so the whole 4000 bytes
    // arrive.
    server_.SetRoute("/drip", HttpRoute::Drip(std::string(4000, 'x'), 500, 50ms));  // 10000 bytes/s
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/drip"), text), kHttpSuccess);
    EXPECT_EQ(text.size(), 4000u);
}

// A server that keeps just above the low-speed limit must still not hold
// the worker for ever: whole requests end by their deadline.
TEST_F(HttpClientTest, AVersionTextThatTricklesEndsByItsDeadline) {
    HttpLimits limits = TestLimits();
    // The whole text request must end within 1.5 s, whatever its speed.
    limits.text_deadline = 1500ms;
    HttpClient client(limits);
    // 200 bytes a second, above the limit of 100, for 20 seconds.
    server_.SetRoute("/drip", HttpRoute::Drip(std::string(4000, 'x'), 20, 100ms));
    std::string text;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(client.GetText(server_.Url("/drip"), text), kHttpFailed);
    // The drip would take 20 s; ending well before 10 s shows the deadline cut it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "the trickle was waited for to its end";
}

TEST_F(HttpClientTest, ADownloadThatTricklesEndsByADeadlineScaledToItsSizeCap) {
    HttpLimits limits = TestLimits();
    limits.download_deadline_base = 1000ms;
    limits.max_download_bytes = 4 * kPiece;
    limits.download_floor_rate = 4 * kPiece;  // the cap takes one more second
    // Base 1000 ms plus max_download_bytes over download_floor_rate, 40960 / 40960 = 1 s, gives
    // 2000 ms.
    EXPECT_EQ(limits.DownloadDeadline(), 2000ms);
    HttpClient client(limits);
    // 200 bytes every 100 ms is 2000 bytes a second, above the low-speed limit, so 20480 bytes
    // would take about 10 s; only the deadline ends it.
    server_.SetRoute("/file.zip", HttpRoute::Drip(Pattern(2 * kPiece), 200, 100ms));  // 2000 bytes/s, 10 s
    const auto file = dir_ / "file.zip";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(client.DownloadFile(server_.Url("/file.zip"), file, {}), kHttpFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
    EXPECT_FALSE(std::filesystem::exists(file)) << "a download cut by its deadline leaves no file";
}

TEST_F(HttpClientTest, AClosedClientRefusesEveryRequestUntilReopened) {
    server_.SetRoute("/version", HttpRoute::Ok("1.2.3"));
    // After Close every request returns kHttpCancelled without contacting the server.
    client_.Close();
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/version"), text), kHttpCancelled);
    EXPECT_EQ(server_.RequestCount("/version"), 0) << "a closed client asks no server";
    // Reopen undoes Close, and the next request runs normally.
    client_.Reopen();
    EXPECT_EQ(client_.GetText(server_.Url("/version"), text), kHttpSuccess);
    EXPECT_EQ(text, "1.2.3");
}

// --- DownloadFile --------------------------------------------------------

TEST_F(HttpClientTest, DownloadWithALengthPostsProgressPerPiece) {
    const std::string body = Pattern(3 * kPiece);
    server_.SetRoute("/file.zip", HttpRoute::Ok(body));
    const auto file = dir_ / "file.zip";
    EXPECT_EQ(Download("/file.zip", file), kHttpSuccess);
    // 0, 2, 8 and 10 come before the body, then one percent per whole piece.
    EXPECT_EQ(progress_, (std::vector<int>{0, 2, 8, 10, 40, 70, 100}));
    EXPECT_EQ(test::ReadFileBytes(file), body);
    // The client also remembers the last percent it posted.
    EXPECT_EQ(client_.LastPostedProgress(), 100);
}

TEST_F(HttpClientTest, DownloadInDripsPostsEachPieceOnce) {
    const std::string body = Pattern(3 * kPiece);
    // 1024-byte drips deliver about ten reads per piece, yet each piece's percent is posted only
    // once.
    server_.SetRoute("/file.zip", HttpRoute::Drip(body, 1024, 2ms));
    const auto file = dir_ / "file.zip";
    EXPECT_EQ(Download("/file.zip", file), kHttpSuccess);
    EXPECT_EQ(progress_, (std::vector<int>{0, 2, 8, 10, 40, 70, 100}));
    EXPECT_EQ(test::ReadFileBytes(file), body);
}

TEST_F(HttpClientTest, DownloadCountsOnlyWholePiecesOfTheAnnouncedLength) {
    // 25000 bytes hold two whole pieces, so the steps are 10 + 90·1/2 = 55 and then 100.
    const std::string body = Pattern(25000);  // two whole pieces and a short one
    server_.SetRoute("/file.zip", HttpRoute::Ok(body));
    EXPECT_EQ(Download("/file.zip", dir_ / "file.zip"), kHttpSuccess);
    EXPECT_EQ(progress_, (std::vector<int>{0, 2, 8, 10, 55, 100}));
}

TEST_F(HttpClientTest, DownloadWithoutALengthPostsNoIntermediateProgress) {
    const std::string body = Pattern(3 * kPiece);
    // Both framings lack a length, so only the fixed steps and the final 100 are posted.
    server_.SetRoute("/chunked.zip", HttpRoute::Ok(body, HttpFraming::kChunked));
    server_.SetRoute("/close.zip", HttpRoute::Ok(body, HttpFraming::kClose));
    EXPECT_EQ(Download("/chunked.zip", dir_ / "a.zip"), kHttpSuccess);
    EXPECT_EQ(progress_, (std::vector<int>{0, 2, 8, 10, 100}));
    EXPECT_EQ(test::ReadFileBytes(dir_ / "a.zip"), body);
    EXPECT_EQ(Download("/close.zip", dir_ / "b.zip"), kHttpSuccess);
    EXPECT_EQ(progress_, (std::vector<int>{0, 2, 8, 10, 100}));
    EXPECT_EQ(test::ReadFileBytes(dir_ / "b.zip"), body);
}

TEST_F(HttpClientTest, DownloadShorterThanAPiecePostsNoIntermediateProgress) {
    server_.SetRoute("/small", HttpRoute::Ok(Pattern(kPiece - 1)));
    EXPECT_EQ(Download("/small", dir_ / "small"), kHttpSuccess);
    // One byte short of a piece holds no whole piece, so no intermediate percent is posted.
    EXPECT_EQ(progress_, (std::vector<int>{0, 2, 8, 10, 100}));
    EXPECT_EQ(test::ReadFileBytes(dir_ / "small").size(), kPiece - 1);
}

TEST_F(HttpClientTest, DownloadOfAnEmptyBodyMakesAnEmptyFile) {
    server_.SetRoute("/empty", HttpRoute::Ok(""));
    const auto file = dir_ / "empty";
    // An empty body still posts the full sequence and creates a file of size zero.
    EXPECT_EQ(Download("/empty", file), kHttpSuccess);
    EXPECT_EQ(progress_, (std::vector<int>{0, 2, 8, 10, 100}));
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(HttpClientTest, DownloadReplacesAnExistingFile) {
    const auto file = dir_ / "file.zip";
    test::WriteFileBytes(file, std::string(50000, 'o'));
    server_.SetRoute("/file.zip", HttpRoute::Ok("new"));
    EXPECT_EQ(Download("/file.zip", file), kHttpSuccess);
    EXPECT_EQ(test::ReadFileBytes(file), "new");
    // Only the target remains in the folder, so no temporary file is left beside it.
    EXPECT_EQ(EntriesIn(dir_.path()), 1u);
}

TEST_F(HttpClientTest, DownloadOfAMissingFileFailsAndWritesNothing) {
    EXPECT_EQ(Download("/missing.zip", dir_ / "missing.zip"), kHttpFailed);
    // A missing page stops after the 2 step, before anything is written.
    EXPECT_EQ(progress_, (std::vector<int>{0, 2}));
    EXPECT_EQ(EntriesIn(dir_.path()), 0u);
}

TEST_F(HttpClientTest, DownloadIntoAMissingFolderFails) {
    server_.SetRoute("/file.zip", HttpRoute::Ok("data"));
    // The download fails, and the missing folder is not created.
    EXPECT_EQ(Download("/file.zip", dir_ / "no" / "file.zip"), kHttpFailed);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "no"));
}

TEST_F(HttpClientTest, DownloadBeyondTheCapFailsAndLeavesNoFile) {
    HttpLimits limits = TestLimits();
    limits.max_download_bytes = 2 * kPiece;
    HttpClient small(limits);
    server_.SetRoute("/announced", HttpRoute::Ok(Pattern(3 * kPiece)));
    server_.SetRoute("/unannounced", HttpRoute::Ok(Pattern(3 * kPiece), HttpFraming::kChunked));
    server_.SetRoute("/fits", HttpRoute::Ok(Pattern(2 * kPiece), HttpFraming::kChunked));
    // The announced length of three pieces exceeds the two-piece cap.
    EXPECT_EQ(small.DownloadFile(server_.Url("/announced"), dir_ / "a", {}), kHttpFailed);
    // Without a length the excess is found while counting, and the partial file is removed.
    EXPECT_EQ(small.DownloadFile(server_.Url("/unannounced"), dir_ / "b", {}), kHttpFailed);
    EXPECT_EQ(EntriesIn(dir_.path()), 0u);
    // A body of exactly the cap is accepted, so the cap is inclusive.
    EXPECT_EQ(small.DownloadFile(server_.Url("/fits"), dir_ / "c", {}), kHttpSuccess);
    EXPECT_EQ(test::ReadFileBytes(dir_ / "c").size(), 2 * kPiece);
}

TEST_F(HttpClientTest, DownloadThatStallsMidwayFailsAndLeavesNoFile) {
    // The server sends two pieces, then falls silent without closing.
    server_.SetRoute("/stalls", HttpRoute::StallAfter(Pattern(3 * kPiece), 2 * kPiece));
    // A high speed floor, so the burst before the silence is averaged away quickly.
    HttpLimits limits = TestLimits();
    limits.low_speed_bytes = 50000;
    HttpClient client(limits);
    const auto file = dir_ / "stalls.zip";
    EXPECT_EQ(client.DownloadFile(server_.Url("/stalls"), file, [this](int percent) { progress_.push_back(percent); }),
              kHttpFailed);
    // Progress reaches 70 for the two pieces that arrived, then the download fails without 100.
    EXPECT_EQ(progress_, (std::vector<int>{0, 2, 8, 10, 40, 70}));
    EXPECT_EQ(EntriesIn(dir_.path()), 0u);
}

TEST_F(HttpClientTest, CancellingFromAnotherThreadStopsTheDownload) {
    const std::string body = Pattern(40 * kPiece);
    server_.SetRoute("/slow.zip", HttpRoute::Drip(body, 1024, 20ms));  // about 8 s in all
    const auto file = dir_ / "slow.zip";
    std::promise<void> body_started;
    std::vector<int> posted;
    int result = 0;
    // The download runs on its own thread so this thread can cancel it while the body arrives.
    std::thread worker([&] {
        result = client_.DownloadFile(server_.Url("/slow.zip"), file, [&](int percent) {
            posted.push_back(percent);
            // Percent 10 comes right before the body and is posted once, so set_value is called
            // only once.
            if (percent == 10) body_started.set_value();
        });
    });
    body_started.get_future().wait();
    // Lets some of the body arrive before cancelling.
    std::this_thread::sleep_for(100ms);
    client_.Cancel();
    worker.join();
    EXPECT_EQ(result, kHttpCancelled);
    // After Cancel, Continuing reports false.
    EXPECT_FALSE(client_.Continuing());
    EXPECT_EQ(EntriesIn(dir_.path()), 0u) << "neither the file nor its temporary file stays";
    ASSERT_FALSE(posted.empty());
    // The last posted percent stays below 100, so the download was stopped partway.
    EXPECT_LT(posted.back(), 100);
}

TEST_F(HttpClientTest, CancellingEndsAWaitOnASilentServer) {
    server_.SetRoute("/stall", HttpRoute::Stall());
    HttpLimits patient = TestLimits();
    // A 30 s low-speed window, so only Cancel can end the wait within the test.
    patient.low_speed_time = 30s;
    HttpClient client(patient);
    std::string text;
    int result = 0;
    std::thread worker([&] { result = client.GetText(server_.Url("/stall"), text); });
    while (server_.RequestCount("/stall") == 0) std::this_thread::sleep_for(5ms);
    // Cancel is called only after the server has seen the request, so it ends a wait already in
    // progress.
    client.Cancel();
    worker.join();
    EXPECT_EQ(result, kHttpCancelled);
}

TEST_F(HttpClientTest, ANewRequestStartsAfterACancellation) {
    server_.SetRoute("/version", HttpRoute::Ok("7"));
    // Unlike Close, a Cancel made before any request does not block the next request.
    client_.Cancel();
    std::string text;
    EXPECT_EQ(client_.GetText(server_.Url("/version"), text), kHttpSuccess);
    EXPECT_EQ(text, "7");
}

}  // namespace
}  // namespace vantrel
