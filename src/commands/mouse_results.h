#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vantrel {

// What the mouse commands give back, the same whether the command ran here
// or in the running window.

struct DeviceRow {
    int type = 0;
    std::string name;
    std::string mode;  // "wired" or "receiver"
    bool linked = false;
    unsigned release = 0;
    std::string model_id;
};

struct DeviceList {
    std::vector<DeviceRow> rows;
    // With no row: why a supported mouse that is there is not listed (no
    // permission, no answer); empty when there is simply none.
    std::string problem;
};

using SettingPair = std::pair<std::string, std::string>;

struct ReadBack {
    int profile = 0;
    std::string name;
    std::vector<SettingPair> settings;  // in the store's own key order
};

struct LightingSet {
    int brightness = 0;
    int speed = 0;
};

struct VersionRow {
    std::string which;  // "application" or "firmware"
    int status = 0;     // 1 newer version published, 2 up to date, 3 no answer
    std::string label;
};

struct VersionReport {
    std::string firmware_version;
    std::vector<VersionRow> versions;
    // What went wrong on the way without failing the check.
    std::vector<std::string> notes;
};

struct ButtonRow {
    int key_code = 0;
    std::string name;
    std::string function;
    bool assigned = false;  // the profile gives it a function of its own
};

}  // namespace vantrel
