#include "devices/udev_watcher.h"

#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "devices/event_log.h"
#include "tool/unique_fd.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

constexpr unsigned kUdevGroup = 2;  // the multicast group udev passes events on in, after its rules ran

// libudev listens for udev's events only where udev runs or /dev is a
// devtmpfs; elsewhere (most containers) its monitor hears nothing.
bool UdevMonitorsHearEvents() {
    if (::access("/run/udev/control", F_OK) == 0) return true;
    std::ifstream mounts("/proc/self/mountinfo");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string field, mount_point;
        for (int i = 0; i < 5 && fields >> field; ++i) {
            if (i == 4) mount_point = field;
        }
        if (mount_point == "/dev" && line.find(" - devtmpfs ") != std::string::npos) return true;
    }
    return false;
}

// No hidraw node can be made on the build machines, but udev's events can:
// a watcher and a sender in a network namespace of the test's own, where
// the sender plays udev and no other program hears it.
class UdevWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!UdevMonitorsHearEvents()) GTEST_SKIP() << "libudev hears no events on this machine";
        bool isolated = false;
        // unshare moves only the calling thread; the sockets made there stay
        // in the new namespace after the thread ends.
        std::thread([&] {
            isolated = ::unshare(CLONE_NEWNET) == 0;
            if (!isolated) return;
            watcher_ = UdevWatcher::Start(events_.Callback());
            second_ = UdevWatcher::Start(second_events_.Callback());
            sender_.Reset(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT));
        }).join();
        if (!isolated) GTEST_SKIP() << "no network namespace of the test's own (needs CAP_SYS_ADMIN)";
        ASSERT_NE(watcher_, nullptr);
        ASSERT_TRUE(sender_.Valid());
        sockaddr_nl self{};
        self.nl_family = AF_NETLINK;
        ASSERT_EQ(::bind(sender_.Get(), reinterpret_cast<sockaddr*>(&self), sizeof self), 0);
    }

    // One event as udev passes it on: "ACTION@DEVPATH" and the properties.
    bool Send(const std::string& action, const std::string& node, const std::string& subsystem = "hidraw") {
        const std::string devpath = "/devices/virtual/" + subsystem + "/" + node;
        std::string message = action + "@" + devpath;
        message.push_back('\0');
        for (const std::string& property : {"ACTION=" + action, "DEVPATH=" + devpath, "SUBSYSTEM=" + subsystem,
                                            "DEVNAME=" + node, "SEQNUM=" + std::to_string(++seqnum_)}) {
            message += property;
            message.push_back('\0');
        }
        sockaddr_nl group{};
        group.nl_family = AF_NETLINK;
        group.nl_groups = kUdevGroup;
        return ::sendto(sender_.Get(), message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&group),
                        sizeof group) == static_cast<ssize_t>(message.size());
    }

    test::EventLog events_;
    test::EventLog second_events_;
    std::unique_ptr<UdevWatcher> watcher_;
    std::unique_ptr<UdevWatcher> second_;
    UniqueFd sender_;
    int seqnum_ = 0;
};

TEST_F(UdevWatcherTest, AnArrivingHidrawNodeIsAnnouncedWithItsDeviceNode) {
    ASSERT_TRUE(Send("add", "hidraw77"));
    const auto arrived = events_.Take(1);
    ASSERT_EQ(arrived.size(), 1u) << "no event came";
    EXPECT_TRUE(arrived[0].arrival);
    EXPECT_EQ(arrived[0].open_path, "/dev/hidraw77");
}

TEST_F(UdevWatcherTest, ARemovalCarriesWhatItsArrivalSaid) {
    ASSERT_TRUE(Send("add", "hidraw78"));
    const auto arrived = events_.Take(1);
    ASSERT_EQ(arrived.size(), 1u);
    ASSERT_TRUE(Send("remove", "hidraw78"));
    const auto removed = events_.Take(1);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_FALSE(removed[0].arrival);
    EXPECT_EQ(removed[0].path, arrived[0].path);
    EXPECT_EQ(removed[0].open_path, "/dev/hidraw78");
}

TEST_F(UdevWatcherTest, EventsOfOtherSubsystemsAndOtherActionsAreNotAnnounced) {
    ASSERT_TRUE(Send("add", "input42", "input"));
    ASSERT_TRUE(Send("change", "hidraw79"));
    ASSERT_TRUE(Send("add", "hidraw80"));
    const auto announced = events_.Take(2, 2s);
    ASSERT_EQ(announced.size(), 1u) << "only the hidraw arrival";
    EXPECT_EQ(announced[0].open_path, "/dev/hidraw80");
}

TEST_F(UdevWatcherTest, TwoWatchersSideBySideBothHearEveryEvent) {
    ASSERT_NE(second_, nullptr);
    ASSERT_TRUE(Send("add", "hidraw81"));
    EXPECT_EQ(events_.Take(1).size(), 1u);
    EXPECT_EQ(second_events_.Take(1).size(), 1u);
}

TEST_F(UdevWatcherTest, AStoppedWatcherAnnouncesNothingMore) {
    watcher_.reset();
    ASSERT_TRUE(Send("add", "hidraw82"));
    EXPECT_EQ(second_events_.Take(1).size(), 1u) << "the event was sent";
    EXPECT_EQ(events_.Count(), 0u);
}

}  // namespace
}  // namespace vantrel
