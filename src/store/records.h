#pragma once

#include <string>

namespace vantrel {

// One row of t_profile_data.
struct ProfileRecord {
    int profile = 0;
    std::string name;
    std::string app;
    int type = 0;
    int status = 0;
};

// The function of one button in one profile: one row of t_key_macro_data.
// No row for (profile, fn_layer, key_code) means the model's default.
struct KeyAssignment {
    int key_id = 0;
    int profile = 0;
    int fn_layer = 0;
    int key_code = 0;
    int layout_value = 0;
    std::string layout_desc;
    int macro_type = 0;  // KeyFunctionKind
    int macro_value = 0;
    int macro_value2 = 0;
    int macro_value3 = 0;
    std::string macro_desc;
};

// One row of t_macro_data. Macros are shared by every profile of a model.
struct MacroInfo {
    int macro_id = 0;
    std::string name;
    int play_type = 0;
    int play_times = 0;
    int delay_type = 0;
    int delay_time = 0;
};

// One row of t_macrorecord. `delay_time` holds the record's stamp, not a delay.
struct MacroRecord {
    int record_id = 0;
    int macro_id = 0;
    int type = 0;
    int record_index = 0;
    int value = 0;
    int delay_time = 0;
    std::string desc;
};

// One row of t_light_data: one lighting effect (mode) of one profile.
struct LightRecord {
    int light_id = 0;
    int profile = 0;
    std::string name;
    int mode = 0;
    int brightness = 0;
    int speed = 0;
    int direction = 0;
    int colorful = 0;
    int colorindex = 0;
    int color_value[7] = {0, 0, 0, 0, 0, 0, 0};
    int config_func = 0;
    int reserved = 0;
    int status = 0;
};

// One row of t_app_rule: a program and the profile it wants. `trigger` is
// "focused" (its window has the keyboard focus) or "running" (a process of
// it runs); the store keeps whatever text a row holds, readers decide what
// they understand.
struct AppRuleRecord {
    int rule_id = 0;
    std::string application;
    std::string trigger;
    int profile = 0;
};

}  // namespace vantrel
