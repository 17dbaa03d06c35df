/*
 * Connects the settings store to the device. Most Write functions read the profile's current
 * values from DataStore when called, pass them to an encoder and send the finished command through
 * DeviceManager. The read functions send a get command, decode the answer and, except for the
 * firmware version, write what it carries back into the store as decimal text. Nothing is kept
 * between calls; the store is the only shared state. ReadBackSettings chains the single reads in a
 * fixed order, and StepLighting relies on ReadLighting to learn the mode the step produced.
 */
#include "protocol/device_commands.h"

#include <chrono>
#include <thread>

#include "devices/device_manager.h"
#include "store/datastore.h"
#include "tool/numbers.h"

namespace vantrel {

namespace {

// StepLighting waits this long after the step command before it sends the read-back.
constexpr int kLightingStepPauseMs = 100;

// Builds a per-stage settings key: stage 2 with "_value" gives "dpi_group2_value", and stage 0
// with "_rgb" gives "dpi_group0_rgb".
std::string StageKey(int stage, const char* suffix) { return "dpi_group" + std::to_string(stage) + suffix; }

// Returns DeviceManager's result, so false when the device did not take the command; every send in
// this file passes true as the third argument.
bool Send(DeviceManager& devices, OutgoingCommand command) {
    return devices.SendCommand(command.buffer, command.write_length, true);
}

// Sends a get command and returns the answer (the read buffer, no report
// number) when the mouse gave one.
std::optional<ReportBuffer> Get(DeviceManager& devices, CommandCode code) {
    // The buffer starts zeroed with only the command code set and goes out with the short write
    // length. On success it is returned as the answer, so SendCommand is relied on to leave the
    // read bytes in it.
    ReportBuffer buffer{};
    buffer[kCodePos] = static_cast<std::uint8_t>(code);
    if (!devices.SendCommand(buffer, kShortWrite, true)) return std::nullopt;
    return buffer;
}

// Every setting is stored as decimal text: 1000 becomes "1000", and SettingNumber parses it back.
void Store(DataStore& store, int profile, const std::string& key, int value) {
    const std::string text = FormatDecimal(value);
    store.SetSetting(profile, key, text);
}

// The stage count goes to both "dpi_flag" and "dpi_count". A stage whose decoded value is empty
// was read back below kLowestStoredDpi and is skipped, so its stored value stays.
void StoreDpiStages(DataStore& store, int profile, const DpiStagesReadBack& stages) {
    Store(store, profile, "dpi_flag", stages.dpi_count);
    Store(store, profile, "dpi_count", stages.dpi_count);
    Store(store, profile, "dpi_index", stages.dpi_index);
    for (int stage = 0; stage < kDpiStageCount; ++stage) {
        if (stages.dpi_values[stage]) Store(store, profile, StageKey(stage, "_value"), *stages.dpi_values[stage]);
    }
}

void StoreLightingReadBack(DataStore& store, int profile, const LightingReadBack& light) {
    store.SetActiveLightMode(profile, light.mode);
    LightRecord record;
    // The mode is made active before the lookup, so an unknown mode still becomes active, but no
    // record is changed.
    if (!store.GetLight(profile, light.mode, record)) return;
    record.brightness = light.brightness;
    record.speed = light.speed;
    store.UpdateLight(profile, light.mode, record);
}

}  // namespace

// Only a missing row gives fallback, which is 0 by default; a present row is always parsed.
int SettingNumber(DataStore& store, int profile, const std::string& key, int fallback) {
    std::string value;
    return store.GetSetting(profile, key, value) ? ParseDecimal(value) : fallback;
}

// Missing rows become 0 here. EncodeDpiStages clamps them later: the count to 1..6, each DPI to
// the sensor's range.
DpiStageSettings ReadDpiStageSettings(DataStore& store, int profile) {
    DpiStageSettings settings;
    settings.dpi_count = SettingNumber(store, profile, "dpi_count");
    settings.dpi_index = SettingNumber(store, profile, "dpi_index");
    for (int stage = 0; stage < kDpiStageCount; ++stage) {
        settings.dpi_values[stage] = SettingNumber(store, profile, StageKey(stage, "_value"));
    }
    return settings;
}

DpiColours ReadDpiColourSettings(DataStore& store, int profile) {
    DpiColours colours{};
    for (int stage = 0; stage < kDpiStageCount; ++stage) {
        colours[stage] = SettingNumber(store, profile, StageKey(stage, "_rgb"));
    }
    return colours;
}

// The store is read at send time, so the latest stored code goes out; a missing row sends code 0.
bool WriteReportRate(DeviceManager& devices, DataStore& store, int profile) {
    return Send(devices, EncodeReportRate(SettingNumber(store, profile, "report_rate")));
}

// sensor_code picks the DPI-to-register conversion, so one stored DPI gives different bytes per
// sensor. For example, 1600 DPI becomes register 32 on 0x11 (1600 / 50) but 16 on 0x04 (1600 /
// 100).
bool WriteDpiStages(DeviceManager& devices, DataStore& store, int profile, int sensor_code) {
    return Send(devices, EncodeDpiStages(ReadDpiStageSettings(store, profile), sensor_code));
}

bool WriteDpiColours(DeviceManager& devices, DataStore& store, int profile) {
    return Send(devices, EncodeDpiColours(ReadDpiColourSettings(store, profile)));
}

bool WriteLiftoffSensor(DeviceManager& devices, DataStore& store, int profile) {
    LiftoffSensorSettings settings;
    settings.liftoff_height = SettingNumber(store, profile, "liftoff_height");
    // sensor_flag is a bit set; the encoder turns bits 8 and 4 into two separate 1/0 bytes.
    settings.sensor_flag = SettingNumber(store, profile, "sensor_flag");
    return Send(devices, EncodeLiftoffSensor(settings));
}

bool WritePowerOptions(DeviceManager& devices, DataStore& store, int profile) {
    PowerSettings settings;
    settings.sleep_light = SettingNumber(store, profile, "sleep_light");
    settings.move_wakeup = SettingNumber(store, profile, "move_wakeup");
    settings.move_closelight = SettingNumber(store, profile, "move_closelight");
    settings.button_respondtime = SettingNumber(store, profile, "button_respondtime");
    return Send(devices, EncodePowerOptions(settings));
}

bool WriteKeyTable(DeviceManager& devices, const KeyTable& table) { return Send(devices, EncodeKeyTable(table)); }

bool WriteMacro(DeviceManager& devices, std::uint8_t key_code, std::span<const MacroEvent> events,
                std::string* error) {
    // The macro may take several packets. One the encoder refuses is rejected before any packet is
    // sent.
    MacroPackets upload = EncodeMacro(key_code, events);
    if (!upload.Ok()) {
        if (error) *error = upload.error;
        return false;
    }
    bool all_sent = true;
    // Send runs before the &&, so a failed packet does not keep the later ones from going out;
    // all_sent only records that one failed.
    for (OutgoingCommand& packet : upload.packets) all_sent = Send(devices, packet) && all_sent;
    return all_sent;
}

bool WriteLighting(DeviceManager& devices, DataStore& store, int profile, int mode) {
    // The mode is marked active before the record lookup, so it is active even when no record
    // exists and nothing is sent.
    store.SetActiveLightMode(profile, mode);
    LightRecord record;
    if (!store.GetLight(profile, mode, record)) return true;
    return Send(devices, EncodeLighting(mode, record));
}

std::optional<int> ReadLighting(DeviceManager& devices, DataStore& store, int profile) {
    const auto answer = Get(devices, CommandCode::kGetLighting);
    // Without an answer, or with one too short to decode, the store is left unchanged.
    if (!answer) return std::nullopt;
    const auto light = DecodeLighting(*answer);
    if (!light) return std::nullopt;
    StoreLightingReadBack(store, profile, *light);
    return light->mode;
}

std::optional<int> StepLighting(DeviceManager& devices, DataStore& store, int profile) {
    // The step's own result is ignored. Only the read-back decides the outcome, so a successful
    // read returns the current mode even if the step was refused.
    Send(devices, EncodeLightingStep());
    std::this_thread::sleep_for(std::chrono::milliseconds(kLightingStepPauseMs));
    return ReadLighting(devices, store, profile);
}

void SendRestoreDefaults(DeviceManager& devices) { Send(devices, EncodeRestoreDefaults()); }

std::optional<int> ReadBackSettings(DeviceManager& devices, DataStore& store, int profile, int sensor_code) {
    // Sent first, and its answer discarded.
    Get(devices, CommandCode::kPrepareRead);
    // Each group is independent. A failed get or an undecodable answer skips only that group, and
    // the store keeps its old values for it.
    if (const auto answer = Get(devices, CommandCode::kGetReportRate)) {
        if (const auto rate = DecodeReportRate(*answer)) {
            Store(store, profile, "report_rate", *rate);
            // The single rate read back is stored under both the wired key and the wireless key.
            Store(store, profile, "report_rate_wireless", *rate);
        }
    }
    if (const auto answer = Get(devices, CommandCode::kGetDpiStages)) {
        if (const auto stages = DecodeDpiStages(*answer, sensor_code)) StoreDpiStages(store, profile, *stages);
    }
    if (const auto answer = Get(devices, CommandCode::kGetDpiColours)) {
        if (const auto colours = DecodeDpiColours(*answer)) {
            for (int stage = 0; stage < kDpiStageCount; ++stage) {
                Store(store, profile, StageKey(stage, "_rgb"), (*colours)[stage]);
            }
        }
    }
    // The mode is kept for the return value. The reads after it run whether or not it succeeded.
    const std::optional<int> light_mode = ReadLighting(devices, store, profile);
    if (const auto answer = Get(devices, CommandCode::kGetLiftoffSensor)) {
        if (const auto liftoff = DecodeLiftoffSensor(*answer)) {
            Store(store, profile, "liftoff_height", liftoff->liftoff_height);
            Store(store, profile, "sensor_flag", liftoff->sensor_flag);
        }
    }
    if (const auto answer = Get(devices, CommandCode::kGetPowerOptions)) {
        if (const auto power = DecodePowerOptions(*answer)) {
            Store(store, profile, "sleep_light", power->sleep_light);
            Store(store, profile, "move_wakeup", power->move_wakeup);
            Store(store, profile, "move_closelight", power->move_closelight);
            Store(store, profile, "button_respondtime", power->button_respondtime);
        }
    }
    return light_mode;
}

std::optional<std::string> ReadFirmwareVersion(DeviceManager& devices) {
    const auto answer = Get(devices, CommandCode::kGetFirmwareVersion);
    if (!answer) return std::nullopt;
    // None when the answer is too short; major 0x1A with minor 0x05 gives "1A05".
    return DecodeFirmwareVersion(*answer);
}

}  // namespace vantrel
