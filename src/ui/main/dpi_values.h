#pragma once

// The DPI values the DPI page lets a stage take. A mouse cannot run every
// integer DPI: its sensor takes register values whose DPI grid is coarser
// than one and changes pitch in places (0x11 counts in 50 DPI up to 10000,
// in 100 up to 12000 and in 1000 from 13000 on). The page keeps every stage
// on the grid its slider can show, so a typed value, the slider and what the
// mouse runs agree.

namespace vantrel {

// The DPI range a stage may take: the sensor's step (also its lowest DPI)
// and its highest DPI, as the device facts give them.
struct DpiLimits {
    int step = 50;
    int highest = 26000;
};

// A typed stage value made one the stage can take: limited to
// [limits.step, limits.highest], then moved to the nearest multiple of the
// step that a slider position of the sensor stands for (SliderToDpi). On a
// tie the lower value wins. Never below the step nor above the highest DPI.
int RoundStageDpi(int sensor_code, const DpiLimits& limits, int typed_dpi);

// The DPI a slider position stands for, never above `limits.highest` nor
// below `limits.step`.
int SliderDpi(int sensor_code, const DpiLimits& limits, int position);

}  // namespace vantrel
