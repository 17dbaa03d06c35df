#pragma once

#include <optional>
#include <span>
#include <string>

#include "protocol/setting_commands.h"
#include "protocol/upload_commands.h"

namespace vantrel {

class DataStore;
class DeviceManager;

// The commands that carry a profile's settings to the current device and
// read them back. Each reads its values from the store when it runs, so a
// burst of edits sends the latest values. A false result means the mouse did
// not answer; the caller runs its link check. Nothing is retried here.

// Reads a setting as a number; `fallback` when the profile has no row.
int SettingNumber(DataStore& store, int profile, const std::string& key, int fallback = 0);

DpiStageSettings ReadDpiStageSettings(DataStore& store, int profile);
DpiColours ReadDpiColourSettings(DataStore& store, int profile);

bool WriteReportRate(DeviceManager& devices, DataStore& store, int profile);
bool WriteDpiStages(DeviceManager& devices, DataStore& store, int profile, int sensor_code);
bool WriteDpiColours(DeviceManager& devices, DataStore& store, int profile);
bool WriteLiftoffSensor(DeviceManager& devices, DataStore& store, int profile);
bool WritePowerOptions(DeviceManager& devices, DataStore& store, int profile);

// The button table (0x09), one 33-byte write.
bool WriteKeyTable(DeviceManager& devices, const KeyTable& table);
// One button's macro (0x08); every packet is sent even after a failed one.
// A macro the packet fields cannot describe is refused: false with `error`.
bool WriteMacro(DeviceManager& devices, std::uint8_t key_code, std::span<const MacroEvent> events,
                std::string* error = nullptr);

// Marks `mode` as the profile's active effect and sends its record (0x05).
// A mode the profile has no record for sends nothing and is no failure:
// true then. False only when the mouse did not take the command.
bool WriteLighting(DeviceManager& devices, DataStore& store, int profile, int mode);
// Reads the effect back (0x15): the mode becomes active and the record of
// that mode takes the brightness and speed. Returns the mode.
std::optional<int> ReadLighting(DeviceManager& devices, DataStore& store, int profile);
// The lighting step (0x0E, result not checked), then the read-back.
std::optional<int> StepLighting(DeviceManager& devices, DataStore& store, int profile);
// The restore-defaults command (0x0F); its result is not checked.
void SendRestoreDefaults(DeviceManager& devices);

// Sends the get commands 0x11 to 0x17 and stores what each answer carries;
// a failed read is skipped. Returns the light mode read back, if any.
std::optional<int> ReadBackSettings(DeviceManager& devices, DataStore& store, int profile, int sensor_code);
// The firmware version of the current device ("%X%02X"), from 0x20.
std::optional<std::string> ReadFirmwareVersion(DeviceManager& devices);

}  // namespace vantrel
