#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

// One HID interface as enumeration reports it.
struct HidDeviceInfo {
    std::string path;           // what Open takes; opaque to callers
    unsigned vid = 0;
    unsigned pid = 0;
    unsigned release = 0;       // the device's release (version) number
    unsigned usage_page = 0;
    unsigned usage = 0;
    int interface_number = -1;  // USB interface, -1 when unknown
    std::string product;
};

// An open HID interface. Reports travel as hidapi hands them over: a write
// starts with the report number (0x00 for devices without numbered reports)
// and is padded to the interface's output report length; a read returns the
// report without a report number. Once the device is gone every call fails
// at once; none blocks beyond its time-out.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    HidDevice() = default;
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    // Writes one output report. Returns the number of bytes taken (at least
    // `length` on success) or -1 on failure.
    virtual int Write(const std::uint8_t* data, std::size_t length) = 0;
    // Reads one input report into `data`, waiting at most `timeout_ms`
    // milliseconds. Returns its length, 0 when nothing came in time, -1 on
    // failure (for example a device that was unplugged).
    virtual int Read(std::uint8_t* data, std::size_t length, int timeout_ms) = 0;
    // The product string the device reports, or "" when it has none.
    virtual std::string ProductString() = 0;
    virtual const std::string& Path() const = 0;

    // For a wait on several sources at once: a descriptor that reads as
    // readable (or failed) when an input report may have arrived; -1 when
    // the device cannot be watched that way and must be read in time slices.
    virtual int InputFd() const { return -1; }
    // Called just before such a wait: true when a report is already held
    // and the wait must not block.
    virtual bool InputReady() { return false; }
    // True once the device has gone for good: its reads and writes fail and
    // a wait on it would never end for a report.
    virtual bool Gone() const { return false; }
};

// Why an Open failed.
enum class HidOpenError { None, NotFound, PermissionDenied, Other };

// The machine's HID interfaces: real ones through hidapi (hidraw), or the
// emulator's socket folder.
class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Every HID interface, each path once.
    virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    // Opens an interface by path; nullptr on failure, with the reason in
    // `error` when it is given.
    virtual std::unique_ptr<HidDevice> Open(const std::string& path, HidOpenError* error = nullptr) = 0;
};

// The emulator folder the program talks to: `emulator_dir` when it is not
// empty, else $VANTREL_EMU_DIR when it is set and not empty, else none
// (empty: real devices through hidapi).
std::filesystem::path ChosenEmulatorDir(const std::filesystem::path& emulator_dir = {});

// The backend the program uses: the emulator folder `emulator_dir` when it is
// not empty, else $VANTREL_EMU_DIR when set, else hidapi.
std::unique_ptr<HidBackend> MakeHidBackend(const std::filesystem::path& emulator_dir = {});

}  // namespace vantrel
