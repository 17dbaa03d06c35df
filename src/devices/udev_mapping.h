#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// The ids in udev's HID_ID property of a "hid" device, "BBBB:VVVVVVVV:PPPPPPPP"
// (bus, vendor, product; hex), for example "0003:00001209:00000001".
struct UdevHidIds {
    unsigned bus = 0;
    unsigned vid = 0;
    unsigned pid = 0;
};

// Nothing unless the text is exactly three non-empty hex fields of at most
// eight digits, separated by ':'.
std::optional<UdevHidIds> ParseHidId(std::string_view hid_id);

// The USB interface number from the "bInterfaceNumber" attribute (two hex
// digits, "02"; a trailing line feed is ignored); -1 when it is empty or not
// one or two hex digits.
int ParseInterfaceNumber(std::string_view text);

// The matching path of a hidraw node (see InterfacePath) from the udev
// facts of its parents: "/dev/hidraw3", "0003:00001209:00000001", "02" give
// "/dev/hidraw3#VID_1209&PID_0001&MI_02". Without a readable HID_ID the
// result is the device node alone, which matches no model.
std::string InterfacePathFromUdev(std::string_view devnode, std::string_view hid_id,
                                  std::string_view interface_number);

}  // namespace vantrel
