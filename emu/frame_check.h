#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vantrel::emu {

// The checks a real mouse makes before it acts on an output report: every
// field whose value the protocol fixes must hold it, or the report is
// refused. Fields that carry settings are the mouse's to interpret and are
// not checked here.
// A refusal names its reason in one word, as the packet log writes it:
//   write-length    the report is not the interface's full output report
//   report-number   the first byte is not the interface's report number
//   status          a command's status byte is not 0
//   code            a command or update code the mouse does not know
//   packet-field    the packet field does not fit the command
//   length          the data length does not fit the command (or its data)
//   argument        a byte whose values the protocol fixes holds another one
//   data            a data byte past what the command carries is not 0
//   checksum        the checksum at position 32 is wrong
//   padding         a byte after the checksum is not 0
//   channel         the update report's channel byte is not 0x02
//   reserved        the update report's byte 3 is not 0
//   fill            an unused byte of an update report is not 0xFF
// The checks are stateless; the order of macro packets and of firmware
// blocks ("sequence") and the blocks' CRCs ("crc") are checked where they
// are put together, and output on the pointer interface, which has no
// output report, is refused as "interface". An empty reason: the mouse
// takes the report.

// A report written to the configuration interface, report number first.
std::string_view CheckCommandFrame(std::span<const std::uint8_t> packet);

// A report written to the update channel, its report number 0x05 first.
std::string_view CheckUpdateFrame(std::span<const std::uint8_t> packet);

}  // namespace vantrel::emu
