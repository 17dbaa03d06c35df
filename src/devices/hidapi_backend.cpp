/*
 * Reaches Linux hidraw interfaces through hidapi. HidapiBackend keeps hidapi set up for its
 * lifetime, lists interfaces with one entry per path, and opens only paths that are hidraw
 * character devices. Each opened device's write length comes from the node's report descriptor in
 * sysfs. For waits, HidapiDevice pairs hidapi's handle with a second, non-blocking descriptor on
 * the same node. InputReady drains that descriptor and polls hidapi once, holding any report for
 * the next Read. A failed read marks the device gone, after which InputFd gives -1.
 */
#include "devices/hidapi_backend.h"

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <optional>

#include "devices/interface_dedup.h"
#include "devices/output_padding.h"
#include "devices/report_descriptor.h"
#include "devices/wide_text.h"

namespace vantrel {

namespace {

constexpr const char* kHidrawClassDir = "/sys/class/hidraw";
constexpr const char* kCharDeviceDir = "/sys/dev/char";
constexpr const char* kHidrawSubsystem = "hidraw";
constexpr std::size_t kProductChars = 512;  // room the device list keeps for a product string
constexpr std::size_t kMaxDescriptorBytes = 4096;  // HID_MAX_DESCRIPTOR_SIZE of the kernel
constexpr std::size_t kMaxInputReportBytes = 4096;  // HID_MAX_BUFFER_SIZE of the kernel

// Throws away the report copies queued on the watching descriptor.
void DrainWatch(int fd) {
    // Sized to the kernel's largest report, so each read takes one whole queued copy; the loop
    // ends once the non-blocking read returns nothing or fails.
    std::uint8_t report[kMaxInputReportBytes];
    while (::read(fd, report, sizeof report) > 0) {
    }
}

std::string Utf8OrEmpty(const wchar_t* text) { return text ? WideToUtf8(text) : std::string(); }

// Null path and product pointers from hidapi become empty strings.
HidDeviceInfo ToInfo(const hid_device_info& record) {
    HidDeviceInfo info;
    info.path = record.path ? record.path : "";
    info.vid = record.vendor_id;
    info.pid = record.product_id;
    info.release = record.release_number;
    info.usage_page = record.usage_page;
    info.usage = record.usage;
    info.interface_number = record.interface_number;
    info.product = Utf8OrEmpty(record.product_string);
    return info;
}

std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    char c = 0;
    while (bytes.size() <= kMaxDescriptorBytes && in.get(c)) bytes.push_back(static_cast<std::uint8_t>(c));
    if (bytes.size() > kMaxDescriptorBytes || in.bad()) return std::nullopt;
    return bytes;
}

int RemainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A deadline already passed gives 0, which Read takes as a time out.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

bool IsHidrawNode(const std::string& path) {
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return false;
    // Example: a node with device number 241:3 is checked through "/sys/dev/char/241:3/subsystem",
    // whose link target must end in "hidraw"; a failed stat or link read answers false.
    const std::filesystem::path subsystem = std::filesystem::path(kCharDeviceDir) /
                                            (std::to_string(major(status.st_rdev)) + ":" +
                                             std::to_string(minor(status.st_rdev))) /
                                            "subsystem";
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(subsystem, error);
    return !error && target.filename() == kHidrawSubsystem;
}

std::filesystem::path HidrawDescriptorFile(const std::string& devnode) {
    return std::filesystem::path(kHidrawClassDir) / std::filesystem::path(devnode).filename() / "device" /
           "report_descriptor";
}

std::size_t HidrawWriteLength(const std::filesystem::path& descriptor_file) {
    const std::optional<std::vector<std::uint8_t>> descriptor = ReadSmallFile(descriptor_file);
    if (!descriptor) return OutputWriteLength(std::nullopt);
    return OutputWriteLength(LargestOutputReportBytes(*descriptor));
}

HidOpenError ClassifyOpenFailure(const std::string& path) {
    if (::access(path.c_str(), F_OK) != 0) {
        // F_OK fails with EACCES when a folder on the way cannot be searched, which counts as a
        // permission problem; any other reason counts as not found.
        return errno == EACCES ? HidOpenError::PermissionDenied : HidOpenError::NotFound;
    }
    // The file exists, but this user may not both read and write it.
    if (::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES) return HidOpenError::PermissionDenied;
    return HidOpenError::Other;
}

HidapiDevice::HidapiDevice(hid_device_* device, std::string path, std::size_t write_length)
    : device_(device),
      path_(std::move(path)),
      write_length_(write_length),
      watch_(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}

HidapiDevice::~HidapiDevice() { hid_close(device_); }

int HidapiDevice::Write(const std::uint8_t* data, std::size_t length) {
    // Null data or a zero length is refused before any padding.
    if (data == nullptr || length == 0) return -1;
    const std::vector<std::uint8_t> report = PadOutputReport(data, length, write_length_);
    return hid_write(device_, report.data(), report.size());
}

// The watching descriptor is drained first and hidapi asked second: a
// report that arrives in between is then either read here or leaves its
// copy on the watching descriptor, so the wait that follows cannot miss it.
bool HidapiDevice::InputReady() {
    if (held_) return true;
    if (gone_ || !watch_.Valid()) return false;
    DrainWatch(watch_.Get());
    // Room for the largest report, then cut to what was read, so a zero-length result leaves
    // nothing held.
    held_report_.resize(kMaxInputReportBytes);
    const int result = hid_read_timeout(device_, held_report_.data(), held_report_.size(), 0);
    // A hidapi error marks the device gone, so InputFd gives -1 from then on.
    if (result < 0) {
        gone_ = true;
        return false;
    }
    held_report_.resize(static_cast<std::size_t>(result));
    held_ = result > 0;
    return held_;
}

int HidapiDevice::Read(std::uint8_t* data, std::size_t length, int timeout_ms) {
    if (data == nullptr) return -1;
    if (held_) {
        held_ = false;
        // A held report longer than `length` is cut to fit, and the rest is lost; the held report
        // is used up either way.
        const std::size_t count = std::min(length, held_report_.size());
        std::copy_n(held_report_.begin(), count, data);
        return static_cast<int>(count);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int wait_ms = timeout_ms;
    for (;;) {
        // Cleared so a stale EINTR from an earlier call cannot make a real failure look like an
        // interruption.
        errno = 0;
        const int result = hid_read_timeout(device_, data, length, wait_ms);
        if (result >= 0) return result;
        if (errno != EINTR) {
            gone_ = true;
            return result;
        }
        // Example: a 500 ms read interrupted after 200 ms resumes with 300 ms, and once the
        // deadline has passed it returns 0. A negative time-out is passed on unchanged, so the
        // read keeps waiting.
        if (timeout_ms >= 0) {
            wait_ms = RemainingMs(deadline);
            if (wait_ms == 0) return 0;
        }
    }
}

std::string HidapiDevice::ProductString() {
    // One wide character more than hidapi is told to fill, forced to the terminator, so the text
    // ends even when hidapi fills the whole buffer.
    wchar_t text[kProductChars + 1] = {};
    if (hid_get_product_string(device_, text, kProductChars) != 0) return {};
    text[kProductChars] = L'\0';
    return WideToUtf8(text);
}

// After a failed hid_init, Enumerate returns nothing and Open fails with Other.
HidapiBackend::HidapiBackend() : initialised_(hid_init() == 0) {}

HidapiBackend::~HidapiBackend() {
    if (initialised_) hid_exit();
}

std::vector<HidDeviceInfo> HidapiBackend::Enumerate() {
    if (!initialised_) return {};
    // Vendor and product 0 ask for every device; the records are copied before the list is freed,
    // so none outlives this call.
    hid_device_info* records = hid_enumerate(0, 0);
    std::vector<HidDeviceInfo> entries;
    for (const hid_device_info* record = records; record != nullptr; record = record->next) {
        entries.push_back(ToInfo(*record));
    }
    hid_free_enumeration(records);
    return OnePerPath(std::move(entries));
}

std::unique_ptr<HidDevice> HidapiBackend::Open(const std::string& path, HidOpenError* error) {
    HidOpenError reason = HidOpenError::Other;
    std::unique_ptr<HidDevice> device;
    // The path is checked before hidapi sees it; the reason for refusing it comes from the file
    // itself.
    if (initialised_ && !IsHidrawNode(path)) {
        // hidapi must not see anything else: it mishandles a file that
        // refuses its descriptor requests.
        reason = ClassifyOpenFailure(path);
    } else if (initialised_) {
        if (hid_device* handle = hid_open_path(path.c_str())) {
            // The write length comes from the sysfs report descriptor of this node.
            device = std::make_unique<HidapiDevice>(handle, path, HidrawWriteLength(HidrawDescriptorFile(path)));
            reason = HidOpenError::None;
        } else {
            reason = ClassifyOpenFailure(path);
        }
    }
    if (error) *error = reason;
    return device;
}

}  // namespace vantrel
