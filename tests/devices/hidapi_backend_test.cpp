/*
 * Tests the Linux side of the hidapi backend against real and made-up files. It compares
 * enumeration with the kernel's hidraw list in sysfs, and checks how Open and ClassifyOpenFailure
 * sort failures into NotFound, PermissionDenied and Other. It also checks how IsHidrawNode tells
 * hidraw nodes from other files and how HidrawWriteLength sizes an output write from a report
 * descriptor. Permission cases run as another user through RunAsUnprivileged and are skipped when
 * none is available. HidrawWriteLength falls back to 65 bytes, 64 of payload plus the report
 * number, whenever the descriptor is missing, malformed or oversized.
 */
#include "devices/hidapi_backend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "devices/other_user.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

// The output report of a configuration interface: 64 bytes, no report ids.
const std::string kConfigurationDescriptor("\x05\x01\x09\x00\xA1\x01\x75\x08\x95\x40\x09\x00\x91\x02\xC0", 15);
// Numbered reports: id 1 with 8 bytes, id 2 with 32 bytes of output.
const std::string kNumberedDescriptor("\x85\x01\x75\x08\x95\x08\x91\x02\x85\x02\x95\x20\x91\x02", 14);

// The hidraw nodes the kernel has, by their device node, with the vendor
// and product ids of their HID device (HID_ID=bus:vendor:product in hex).
std::map<std::string, std::pair<unsigned, unsigned>> KernelHidrawNodes() {
    std::map<std::string, std::pair<unsigned, unsigned>> nodes;
    std::error_code error;
    // The error_code overload makes a machine without /sys/class/hidraw give an empty map instead
    // of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/hidraw", error)) {
        std::istringstream uevent(test::ReadFileBytes(entry.path() / "device" / "uevent"));
        unsigned bus = 0, vid = 0, pid = 0;
        for (std::string line; std::getline(uevent, line);) {
            // rfind from position 0 can only match at the start, so this is a prefix test, and the
            // 7 skips HID_ID=. A line such as HID_ID=0003:00001209:00000001 gives bus 3, vid
            // 0x1209 and pid 1; without such a line both ids stay 0.
            if (line.rfind("HID_ID=", 0) == 0) std::sscanf(line.c_str() + 7, "%x:%x:%x", &bus, &vid, &pid);
        }
        // Keyed as /dev/hidrawN so the keys match the paths the backend enumerates.
        nodes["/dev/" + entry.path().filename().string()] = {vid, pid};
    }
    return nodes;
}

// No hidraw node can be made on the build machines; on one that has HID
// devices this compares the enumeration with what the kernel lists.
TEST(HidapiBackend, EnumeratingThisMachineListsTheKernelsHidrawNodesEachOnce) {
    HidapiBackend backend;
    ASSERT_TRUE(backend.Initialised());
    const auto kernel = KernelHidrawNodes();
    std::set<std::string> listed;
    for (const HidDeviceInfo& info : backend.Enumerate()) {
        // set::insert reports false for a path already seen.
        EXPECT_TRUE(listed.insert(info.path).second) << info.path << " is listed twice";
        const auto node = kernel.find(info.path);
        ASSERT_NE(node, kernel.end()) << info.path << " is no hidraw node of this machine";
        EXPECT_EQ(info.vid, node->second.first) << info.path;
        EXPECT_EQ(info.pid, node->second.second) << info.path;
    }
}

TEST(HidapiBackend, OpeningAMissingPathFailsWithNotFound) {
    test::TempDir dir;
    HidapiBackend backend;
    HidOpenError error = HidOpenError::None;
    EXPECT_EQ(backend.Open((dir / "hidraw99").string(), &error), nullptr);
    EXPECT_EQ(error, HidOpenError::NotFound);
}

// A regular file exists, so the failure is Other rather than NotFound.
TEST(HidapiBackend, OpeningAFileThatIsNoHidrawNodeFailsWithOther) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "plain", "not a device");
    HidapiBackend backend;
    HidOpenError error = HidOpenError::None;
    EXPECT_EQ(backend.Open((dir / "plain").string(), &error), nullptr);
    EXPECT_EQ(error, HidOpenError::Other);
}

TEST(HidapiBackend, OpeningACharacterDeviceThatIsNoHidrawNodeFailsWithOther) {
    HidapiBackend backend;
    HidOpenError error = HidOpenError::None;
    EXPECT_EQ(backend.Open("/dev/null", &error), nullptr);
    EXPECT_EQ(error, HidOpenError::Other);
}

TEST(IsHidrawNode, FilesFoldersAndOtherDevicesAreNoHidrawNodes) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "hidraw0", "");
    // A name like hidraw0 alone does not make a node. A regular file, a folder, a missing path and
    // another character device are all refused.
    EXPECT_FALSE(IsHidrawNode((dir / "hidraw0").string()));
    EXPECT_FALSE(IsHidrawNode(dir.path().string()));
    EXPECT_FALSE(IsHidrawNode((dir / "missing").string()));
    EXPECT_FALSE(IsHidrawNode("/dev/null"));
}

TEST(HidapiBackend, OpenWithoutAnErrorOutputStillFailsQuietly) {
    test::TempDir dir;
    HidapiBackend backend;
    // No error pointer is passed, so Open must fail without writing through one.
    EXPECT_EQ(backend.Open((dir / "hidraw99").string()), nullptr);
}

TEST(HidapiBackend, TwoBackendsOneAfterTheOtherBothWork) {
    { HidapiBackend first; EXPECT_TRUE(first.Initialised()); }
    HidapiBackend second;
    EXPECT_TRUE(second.Initialised());
    second.Enumerate();
}

TEST(ClassifyOpenFailure, AMissingFileIsNotFound) {
    test::TempDir dir;
    EXPECT_EQ(ClassifyOpenFailure((dir / "hidraw7").string()), HidOpenError::NotFound);
}

TEST(ClassifyOpenFailure, AFileThisUserMayNotReadAndWriteIsPermissionDenied) {
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::filesystem::path node = dir / "hidraw5";
    test::WriteFileBytes(node, "");
    ::chmod(node.c_str(), 0444);  // readable, not writable, like a node without the uaccess rule
    const int status = test::RunAsUnprivileged([&] {
        HidapiBackend backend;
        HidOpenError error = HidOpenError::None;
        const bool opened = backend.Open(node.string(), &error) != nullptr;
        // The child returns 0 only if Open failed, reported PermissionDenied, and
        // ClassifyOpenFailure gives that same answer.
        return !opened && error == HidOpenError::PermissionDenied && ClassifyOpenFailure(node.string()) == error
                   ? 0
                   : 1;
    });
    if (status == test::kNoUnprivilegedUser) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(status, 0);
}

TEST(ClassifyOpenFailure, AFileInAFolderThisUserMayNotEnterIsPermissionDenied) {
    // The temporary folder is then owned by root, and only root can run as someone else who cannot
    // enter it.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as a user who does not own the folder";
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0700);
    const std::filesystem::path node = dir / "hidraw5";
    test::WriteFileBytes(node, "");
    const int status = test::RunAsUnprivileged(
        [&] { return ClassifyOpenFailure(node.string()) == HidOpenError::PermissionDenied ? 0 : 1; });
    if (status == test::kNoUnprivilegedUser) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(status, 0);
}

TEST(HidrawDescriptorFile, PointsIntoTheNodesSysfsFolder) {
    // The device node's name, hidraw3, picks the sysfs folder.
    EXPECT_EQ(HidrawDescriptorFile("/dev/hidraw3"),
              std::filesystem::path("/sys/class/hidraw/hidraw3/device/report_descriptor"));
}

TEST(HidrawWriteLength, IsTheReportNumberAndTheOutputReportOfTheDescriptor) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "report_descriptor", kConfigurationDescriptor);
    // 64 bytes of output report plus one leading report-number byte gives 65.
    EXPECT_EQ(HidrawWriteLength(dir / "report_descriptor"), 65u);
}

TEST(HidrawWriteLength, TakesTheLargestOfSeveralNumberedReports) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "report_descriptor", kNumberedDescriptor);
    // The larger report, 32 bytes under id 2, plus the report number gives 33.
    EXPECT_EQ(HidrawWriteLength(dir / "report_descriptor"), 33u);
}

TEST(HidrawWriteLength, AMissingDescriptorGivesSixtyFourPayloadBytes) {
    test::TempDir dir;
    EXPECT_EQ(HidrawWriteLength(dir / "report_descriptor"), 65u);
}

TEST(HidrawWriteLength, AMalformedDescriptorGivesSixtyFourPayloadBytes) {
    test::TempDir dir;
    // A truncated descriptor cannot be parsed, so the 64-byte default holds.
    test::WriteFileBytes(dir / "report_descriptor", std::string("\x75\x08\x95", 3));
    EXPECT_EQ(HidrawWriteLength(dir / "report_descriptor"), 65u);
}

TEST(HidrawWriteLength, AnOversizedDescriptorGivesSixtyFourPayloadBytes) {
    test::TempDir dir;
    std::string huge;
    while (huge.size() < 5000) huge += std::string("\x75\x08\x95\x01\x91\x02", 6);
    test::WriteFileBytes(dir / "report_descriptor", huge);
    EXPECT_EQ(HidrawWriteLength(dir / "report_descriptor"), 65u);
}

}  // namespace
}  // namespace vantrel
