/*
 * Tests InstanceServer over its Unix socket. SocketPath must place the socket in the runtime
 * folder. "show\n" must run the callback and be answered with "shown\n", and other or overlong
 * requests must be dropped while the server goes on. A stale socket, Stop, an empty name and an
 * overlong path each have a test. Each request goes through SendAndCollect on a worker thread,
 * while the test thread runs the Qt event loop on which the server serves.
 */
#include "ui/main/instance_server.h"

#include <sys/stat.h>

#include <QTest>
#include <atomic>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "shell/local_client.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::Exchange;
using test::ScopedEnv;
using test::TempDir;

class InstanceServerTest : public testing::Test {
protected:
    // The exchange runs on its own thread while this one serves the socket.
    Exchange Send(const std::string& request) {
        // The request is captured by value because the lambda runs on another thread.
        auto pending = std::async(std::launch::async, [this, request] { return test::SendAndCollect(Socket(), request); });
        // qWaitFor processes Qt events between checks, and that lets the server on this thread
        // accept and answer; without it the client would sit until its own timeout.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.wait_for(0s) == std::future_status::ready; }, 15000))
            << "the client never finished";
        return pending.get();
    }
    std::filesystem::path Socket() const { return runtime / "Vantrel.socket"; }

    TempDir runtime;
    ScopedEnv runtime_env{"XDG_RUNTIME_DIR", runtime.path().c_str()};
    // Declared after runtime_env, so the server is destroyed first, before the variable is
    // restored and the folder removed.
    InstanceServer server;
    int shows = 0;
};

TEST_F(InstanceServerTest, TheSocketIsNamedAfterTheInstanceInTheRuntimeFolder) {
    EXPECT_EQ(InstanceServer::SocketPath("Vantrel"), Socket());
}

TEST(InstanceServerSocketPath, WithoutARuntimeFolderItCarriesTheUser) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(InstanceServer::SocketPath("Vantrel"),
              std::filesystem::path("/tmp/Vantrel-" + std::to_string(::getuid()) + ".socket"));
}

TEST_F(InstanceServerTest, AShowRequestRunsTheCallbackAndIsConfirmed) {
    ASSERT_TRUE(server.Start("Vantrel", [this] { ++shows; }));
    EXPECT_TRUE(server.Listening());
    const Exchange exchange = Send("show\n");
    EXPECT_TRUE(exchange.connected);
    EXPECT_EQ(exchange.answer, "shown\n");
    // The server closes the connection after its answer.
    EXPECT_TRUE(exchange.closed_by_peer);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(server.ShowRequests(), 1);
}

TEST_F(InstanceServerTest, EveryStartAfterTheFirstShowsTheWindowAgain) {
    ASSERT_TRUE(server.Start("Vantrel", [this] { ++shows; }));
    EXPECT_EQ(Send("show\n").answer, "shown\n");
    EXPECT_EQ(Send("show\n").answer, "shown\n");
    EXPECT_EQ(shows, 2);
}

TEST_F(InstanceServerTest, AnotherRequestIsDroppedWithoutEffect) {
    ASSERT_TRUE(server.Start("Vantrel", [this] { ++shows; }));
    const Exchange exchange = Send("quit\n");
    EXPECT_TRUE(exchange.closed_by_peer);
    EXPECT_EQ(exchange.answer, "");
    EXPECT_EQ(shows, 0);
}

TEST_F(InstanceServerTest, AnEndlessLineIsCutOff) {
    ASSERT_TRUE(server.Start("Vantrel", [this] { ++shows; }));
    // 4096 bytes with no newline; the server closes the connection instead of waiting for the line
    // to end.
    const Exchange exchange = Send(std::string(4096, 's'));
    EXPECT_TRUE(exchange.closed_by_peer);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(Send("show\n").answer, "shown\n") << "the server must go on serving after a bad client";
}

TEST_F(InstanceServerTest, ASocketLeftByADeadInstanceIsReplaced) {
    {
        // The bound socket file stays behind after the descriptor closes at the end of the block,
        // as a crashed instance leaves it.
        const UniqueFd stale = test::BindOnly(Socket(), false);
        ASSERT_TRUE(stale.Valid());
    }
    ASSERT_TRUE(std::filesystem::exists(Socket()));
    ASSERT_TRUE(server.Start("Vantrel", [this] { ++shows; }));
    EXPECT_EQ(Send("show\n").answer, "shown\n");
    EXPECT_EQ(shows, 1);
}

TEST_F(InstanceServerTest, OnlyTheUserMayConnect) {
    ASSERT_TRUE(server.Start("Vantrel", [] {}));
    struct stat info {};
    ASSERT_EQ(::stat(Socket().c_str(), &info), 0);
    // 077 masks the group and other permission bits, which must all be clear; on failure the mode
    // is printed in octal.
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;
}

TEST_F(InstanceServerTest, StopTakesTheSocketAway) {
    ASSERT_TRUE(server.Start("Vantrel", [this] { ++shows; }));
    server.Stop();
    EXPECT_FALSE(server.Listening());
    // With the socket gone, the client cannot connect at all.
    EXPECT_FALSE(Send("show\n").connected);
    EXPECT_EQ(shows, 0);
}

TEST_F(InstanceServerTest, AnInstanceWithoutANameHasNoServer) {
    EXPECT_FALSE(server.Start("", [this] { ++shows; }));
    EXPECT_FALSE(server.Listening());
}

TEST_F(InstanceServerTest, ASocketPathTooLongForTheSystemFailsQuietly) {
    // A 150-character folder name makes the socket path longer than sockaddr_un's sun_path can
    // hold, so Start must return false.
    const std::string deep(150, 'd');
    std::filesystem::create_directories(runtime / deep);
    ScopedEnv long_runtime("XDG_RUNTIME_DIR", (runtime.path() / deep).c_str());
    EXPECT_FALSE(server.Start("Vantrel", [] {}));
}

}  // namespace
}  // namespace vantrel
