#pragma once

namespace vantrel::emu {

// A misbehaviour the emulated mouse can be told to show.
enum class FaultKind {
    kNone,
    kSilent,       // commands are taken (and acknowledged) but never answered
    kStatus1,      // every answer carries status 1
    kLate,         // answers leave `value` ms late
    kUnplugAfter,  // the device unplugs after `value` further output packets
};

struct Fault {
    FaultKind kind = FaultKind::kNone;
    int value = 0;  // ms for kLate, packets for kUnplugAfter
};

}  // namespace vantrel::emu
