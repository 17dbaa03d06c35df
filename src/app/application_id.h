#pragma once

namespace vantrel {

// The name the desktop knows the program by: its desktop entry
// (<id>.desktop), its autostart entry, its icons and its AppStream
// metadata, and on Wayland the app id of its windows. Reverse-DNS, so it
// cannot clash with another program's.
inline constexpr char kApplicationId[] = "io.vantrel.Vantrel";

}  // namespace vantrel
