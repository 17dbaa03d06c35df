#include "devices/hidapi_backend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "devices/other_user.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

// The output report of a configuration interface: 64 bytes, no report ids.
const std::string kConfigurationDescriptor("\x05\x01\x09\x00\xA1\x01\x75\x08\x95\x40\x09\x00\x91\x02\xC0", 15);
// Numbered reports: id 1 with 8 bytes, id 2 with 32 bytes of output.
const std::string kNumberedDescriptor("\x85\x01\x75\x08\x95\x08\x91\x02\x85\x02\x95\x20\x91\x02", 14);

TEST(HidapiBackend, EnumeratingThisMachineListsEachPathOnceWithoutError) {
    HidapiBackend backend;
    ASSERT_TRUE(backend.Initialised());
    const std::vector<HidDeviceInfo> interfaces = backend.Enumerate();
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        EXPECT_FALSE(interfaces[i].path.empty());
        for (std::size_t j = i + 1; j < interfaces.size(); ++j) EXPECT_NE(interfaces[i].path, interfaces[j].path);
    }
}

TEST(HidapiBackend, OpeningAMissingPathFailsWithNotFound) {
    test::TempDir dir;
    HidapiBackend backend;
    HidOpenError error = HidOpenError::None;
    EXPECT_EQ(backend.Open((dir / "hidraw99").string(), &error), nullptr);
    EXPECT_EQ(error, HidOpenError::NotFound);
}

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
    EXPECT_FALSE(IsHidrawNode((dir / "hidraw0").string()));
    EXPECT_FALSE(IsHidrawNode(dir.path().string()));
    EXPECT_FALSE(IsHidrawNode((dir / "missing").string()));
    EXPECT_FALSE(IsHidrawNode("/dev/null"));
}

TEST(HidapiBackend, OpenWithoutAnErrorOutputStillFailsQuietly) {
    test::TempDir dir;
    HidapiBackend backend;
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
        return !opened && error == HidOpenError::PermissionDenied && ClassifyOpenFailure(node.string()) == error
                   ? 0
                   : 1;
    });
    if (status == test::kNoUnprivilegedUser) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(status, 0);
}

TEST(ClassifyOpenFailure, AFileInAFolderThisUserMayNotEnterIsPermissionDenied) {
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
    EXPECT_EQ(HidrawDescriptorFile("/dev/hidraw3"),
              std::filesystem::path("/sys/class/hidraw/hidraw3/device/report_descriptor"));
}

TEST(HidrawWriteLength, IsTheReportNumberAndTheOutputReportOfTheDescriptor) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "report_descriptor", kConfigurationDescriptor);
    EXPECT_EQ(HidrawWriteLength(dir / "report_descriptor"), 65u);
}

TEST(HidrawWriteLength, TakesTheLargestOfSeveralNumberedReports) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "report_descriptor", kNumberedDescriptor);
    EXPECT_EQ(HidrawWriteLength(dir / "report_descriptor"), 33u);
}

TEST(HidrawWriteLength, AMissingDescriptorGivesSixtyFourPayloadBytes) {
    test::TempDir dir;
    EXPECT_EQ(HidrawWriteLength(dir / "report_descriptor"), 65u);
}

TEST(HidrawWriteLength, AMalformedDescriptorGivesSixtyFourPayloadBytes) {
    test::TempDir dir;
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
