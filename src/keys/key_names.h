#pragma once

#include <string>

namespace vantrel {

// The name a user expects for a Windows virtual-key code ("A", "Enter",
// "Page Up", "Num 7", "Shift" for the left Shift, "RShift" for the right
// one). Every key the device can send (every key ToHidUsage maps) has a name;
// any other code gives "". The names are stored in macro records and
// exchange files, so they are the same in every UI language.
std::string KeyName(int vk);

}  // namespace vantrel
