#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// The path a hot-plug event carries for matching: the interface's open path
// followed by "#VID_vvvv&PID_pppp&MI_ii" (upper-case hex; vendor and product
// id four digits, the USB interface number two), for example
// "/dev/hidraw3#VID_1209&PID_0001&MI_02". "&MI_ii" is left out when the
// interface number is not known (negative), as for a device with a single
// interface. Only the part after '#' is meant for matching; the open path
// before it is kept as it was.
std::string InterfacePath(std::string_view open_path, unsigned vid, unsigned pid, int interface_number);

}  // namespace vantrel
