/*
 * Parses udev's HID_ID property and bInterfaceNumber attribute into numbers and passes them to
 * InterfacePath to form a hidraw node's matching path. ParseHexField does the digit checks for
 * both. A bad HID_ID drops the whole id suffix, while a bad interface number only drops the
 * interface part.
 */
#include "devices/udev_mapping.h"

#include "devices/interface_path.h"

namespace vantrel {

namespace {

// Eight hex digits fit a 32-bit unsigned, so the accumulation in ParseHexField cannot overflow.
constexpr std::size_t kMaxIdDigits = 8;
constexpr std::size_t kMaxInterfaceDigits = 2;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<unsigned> ParseHexField(std::string_view text, std::size_t max_digits) {
    if (text.empty() || text.size() > max_digits) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        // No sign, prefix or spaces are accepted; "1209" gives 0x1209.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

}  // namespace

std::optional<UdevHidIds> ParseHidId(std::string_view hid_id) {
    const std::size_t first = hid_id.find(':');
    if (first == std::string_view::npos) return std::nullopt;
    // A third ':' would fall into the product field and fail its hex check there.
    const std::size_t second = hid_id.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto bus = ParseHexField(hid_id.substr(0, first), kMaxIdDigits);
    const auto vid = ParseHexField(hid_id.substr(first + 1, second - first - 1), kMaxIdDigits);
    const auto pid = ParseHexField(hid_id.substr(second + 1), kMaxIdDigits);
    if (!bus || !vid || !pid) return std::nullopt;
    return UdevHidIds{.bus = *bus, .vid = *vid, .pid = *pid};
}

int ParseInterfaceNumber(std::string_view text) {
    // sysfs attributes end in a line feed unless udev has stripped it.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    const std::optional<unsigned> number = ParseHexField(text, kMaxInterfaceDigits);
    // "02\n" gives 2; an empty or bad value gives -1, which InterfacePath treats as unknown.
    return number ? static_cast<int>(*number) : -1;
}

std::string InterfacePathFromUdev(std::string_view devnode, std::string_view hid_id,
                                  std::string_view interface_number) {
    const std::optional<UdevHidIds> ids = ParseHidId(hid_id);
    if (!ids) return std::string(devnode);
    return InterfacePath(devnode, ids->vid, ids->pid, ParseInterfaceNumber(interface_number));
}

}  // namespace vantrel
