#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devices/hid_backend.h"
#include "tool/unique_fd.h"

struct hid_device_;

namespace vantrel {

// The sysfs file holding the report descriptor of a hidraw node
// ("/dev/hidraw3" → "/sys/class/hidraw/hidraw3/device/report_descriptor").
std::filesystem::path HidrawDescriptorFile(const std::string& devnode);

// The length every write to the interface is padded to, from its report
// descriptor file: the report number byte plus the largest output report,
// or plus 64 bytes when the file cannot be read or parsed.
std::size_t HidrawWriteLength(const std::filesystem::path& descriptor_file);

// Whether `path` is a character device of the hidraw subsystem (by its
// device number in /sys/dev/char).
bool IsHidrawNode(const std::string& path);

// Why opening `path` failed, told from the file itself since hidapi keeps
// no errno: a missing file, one this user may not read and write, or
// something else (for example a file that is no hidraw node).
HidOpenError ClassifyOpenFailure(const std::string& path);

// One open hidraw interface; closed with the object.
//
// hidapi keeps its descriptor to itself, so for waits the device opens the
// node a second time, read-only. Every open hidraw file gets its own copy of
// each input report: the second one only says that something arrived, and
// the copies it collects are thrown away before each wait.
class HidapiDevice final : public HidDevice {
public:
    HidapiDevice(hid_device_* device, std::string path, std::size_t write_length);
    ~HidapiDevice() override;

    // Pads to the interface's write length; returns the bytes written.
    int Write(const std::uint8_t* data, std::size_t length) override;
    // A read that a signal interrupts is resumed for the time that is left;
    // a negative time-out waits without end. A report taken by InputReady
    // comes first.
    int Read(std::uint8_t* data, std::size_t length, int timeout_ms) override;
    std::string ProductString() override;
    const std::string& Path() const override { return path_; }
    int InputFd() const override { return gone_ ? -1 : watch_.Get(); }
    bool InputReady() override;
    bool Gone() const override { return gone_ && !held_; }

private:
    hid_device_* device_;
    std::string path_;
    std::size_t write_length_;
    UniqueFd watch_;
    std::vector<std::uint8_t> held_report_;
    bool held_ = false;
    bool gone_ = false;
};

// Real HID interfaces through hidapi's hidraw backend. The library is set
// up for the life of the object; devices it opened should be closed before
// it goes.
class HidapiBackend final : public HidBackend {
public:
    HidapiBackend();
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend&) = delete;
    HidapiBackend& operator=(const HidapiBackend&) = delete;

    // False when hidapi could not be set up; every enumeration is then empty.
    bool Initialised() const { return initialised_; }

    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path, HidOpenError* error = nullptr) override;

private:
    bool initialised_ = false;
};

}  // namespace vantrel
