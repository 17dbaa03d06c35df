#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "emu/fault.h"
#include "emu/firmware_receiver.h"
#include "emu/macro_assembler.h"
#include "emu/mouse_config.h"

namespace vantrel::emu {

// USB interfaces of every emulated device.
constexpr int kPointerInterface = 0;        // usage page 1, usage 2
constexpr int kConfigurationInterface = 2;  // usage page 1, usage 0: commands and notifications
constexpr int kUpdateInterface = 3;         // usage page 0xFFEF, usage 0: firmware update channel

constexpr std::size_t kCommandSize = 65;      // report number 0x00 + 64 payload bytes, as written
constexpr std::size_t kInputReportSize = 64;  // as read: no report number

using InputBytes = std::array<std::uint8_t, kInputReportSize>;

// One input report leaving the device on an interface.
struct InputReport {
    int interface_number = kConfigurationInterface;
    InputBytes bytes{};
};

// What one output report makes the device do.
struct OutputResult {
    std::vector<InputReport> reports;  // answers, in order
    int delay_ms = 0;                  // the answers leave this much later (late fault)
    bool unplug = false;               // the unplug-after fault ran out with this packet
    std::string rejected;              // why the mouse refused the report (frame_check.h); empty when taken
};

// The mouse (or its receiver with the mouse behind it) as a pure state
// machine: output reports in, input reports out, nothing else. Every
// command is answered from the mouse's own state; a get reads back what the
// matching set stored, in the mouse's encoding (answer data byte k at
// position 4 + k mirrors the set's data byte k at position 5 + k).
//
// Answers carry the command code at position 0 and the status at position 1
// (0 done, 1 refused); a set's answer echoes the set, a get's answer has the
// packet field 0x01 at position 2 and its data length at position 3.
//
// The mouse is strict, as a real one: a report that breaks any field the
// protocol fixes (CheckCommandFrame, CheckUpdateFrame), a macro packet out of
// order, a firmware block out of order or with a bad CRC, and any output on
// the pointer interface are refused and counted as rejected; a refused
// command is answered with status 1 and stores nothing (a bad checksum is
// counted on its own too). The update channel answers nothing either way.
class EmulatedMouse {
public:
    explicit EmulatedMouse(MouseConfig config);

    // One output report on an interface, bytes exactly as written: on the
    // configuration interface the 65-byte command (report number first;
    // shorter reads as zero-padded), on the update channel the 64-byte
    // update report. Output on the pointer interface is taken and ignored.
    OutputResult HandleOutput(int interface_number, std::span<const std::uint8_t> packet);

    // The DPI button: `stage` (from 0) selects that stage, none the next one,
    // wrapping. Gives the 0xC2 report; none while a receiver has no link
    // (the stage still changes). Nothing at all for a stage the mouse has not.
    std::optional<std::vector<InputReport>> DpiButton(std::optional<int> stage);
    // The radio link of a receiver; gives the 0xC0 report. Nothing for a
    // wired mouse, which has no radio link.
    std::optional<std::vector<InputReport>> SetLink(bool connected);
    // New battery values; a receiver also sends 0xC0 with them.
    std::vector<InputReport> SetBattery(std::uint8_t a, std::uint8_t b);

    void SetFault(Fault fault);
    Fault CurrentFault() const { return fault_; }

    // The state as one JSON object (field order fixed, see state_json.h).
    std::string StateJson() const;

    const MouseIdentity& Identity() const { return identity_; }
    const MouseSettings& Settings() const { return settings_; }
    bool Linked() const { return linked_; }
    const std::map<int, std::vector<std::uint8_t>>& Macros() const { return macros_.Macros(); }
    FirmwareProgress Firmware() const { return firmware_.Progress(); }
    // Command code to the number of times it arrived (bad checksums included).
    const std::map<int, int>& CommandCounts() const { return command_counts_; }
    int ChecksumErrors() const { return checksum_errors_; }
    // Output reports refused on any interface.
    int Rejected() const { return rejected_; }

private:
    using Command = std::array<std::uint8_t, kCommandSize>;

    std::optional<InputBytes> HandleCommand(std::span<const std::uint8_t> packet, std::string& rejected);
    std::string TakeUpdate(std::span<const std::uint8_t> packet);
    std::uint8_t Dispatch(const Command& command, InputBytes& answer);
    std::uint8_t SetReportRate(const Command& command);
    std::uint8_t SetDpi(const Command& command);
    std::uint8_t SetStageColours(const Command& command);
    std::uint8_t SetLighting(const Command& command);
    std::uint8_t SetSensor(const Command& command);
    std::uint8_t SetPower(const Command& command);
    std::uint8_t SetMacro(const Command& command);
    std::uint8_t SetKeyTable(const Command& command);
    std::uint8_t StepLighting();
    std::uint8_t RestoreFactory();
    void AnswerDeviceInfo(InputBytes& answer) const;
    void AnswerReportRate(InputBytes& answer) const;
    void AnswerDpi(InputBytes& answer) const;
    void AnswerStageColours(InputBytes& answer) const;
    void AnswerLighting(InputBytes& answer) const;
    void AnswerSensor(InputBytes& answer) const;
    void AnswerPower(InputBytes& answer) const;
    void AnswerFirmwareVersion(InputBytes& answer) const;
    bool CountTowardsUnplug();
    InputReport LinkReport() const;

    MouseIdentity identity_;
    MouseSettings factory_;
    MouseSettings settings_;
    bool linked_ = true;
    MacroAssembler macros_;
    FirmwareReceiver firmware_;
    Fault fault_;
    std::map<int, int> command_counts_;
    int checksum_errors_ = 0;
    int rejected_ = 0;
};

}  // namespace vantrel::emu
