#pragma once

// Where the running window serves the mouse on the session bus.
namespace vantrel::bus {

inline constexpr char kService[] = "io.vantrel.Vantrel";
inline constexpr char kPath[] = "/io/vantrel/Vantrel";
inline constexpr char kInterface[] = "io.vantrel.Vantrel1";

inline constexpr char kErrorInvalidArgument[] = "io.vantrel.Vantrel1.Error.InvalidArgument";
inline constexpr char kErrorNoDevice[] = "io.vantrel.Vantrel1.Error.NoDevice";
inline constexpr char kErrorBusy[] = "io.vantrel.Vantrel1.Error.Busy";
inline constexpr char kErrorFailed[] = "io.vantrel.Vantrel1.Error.Failed";

}  // namespace vantrel::bus
