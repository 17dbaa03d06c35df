#pragma once

// The six lighting effects of the mice (light modes 0 to 5): how the page
// names them and how many of the record's colours reach the mouse with each
// (the 0x05 command carries all seven colours for the colour cycle, the
// first one for breathing, none for the others).

#include <array>
#include <cstddef>

namespace vantrel {

inline constexpr int kLightEffectModes = 6;
// Brightness and speed travel as 4 bits each.
inline constexpr int kLightLevelMax = 15;

enum class LightLook { kRainbowWave, kRainbowBreathing, kColourCycle, kBreathing, kNeon, kReactive };

struct LightEffectInfo {
    int mode;
    int colours;  // colours of the record the effect uses, from colour 1
    LightLook look;
};

inline constexpr std::array<LightEffectInfo, kLightEffectModes> kLightEffects = {{
    {0, 0, LightLook::kRainbowWave},
    {1, 0, LightLook::kRainbowBreathing},
    {2, 7, LightLook::kColourCycle},
    {3, 1, LightLook::kBreathing},
    {4, 0, LightLook::kNeon},
    {5, 0, LightLook::kReactive},
}};

// The effect of a light mode; null for a mode the mice do not have.
inline const LightEffectInfo* FindLightEffect(int mode) {
    if (mode < 0 || mode >= kLightEffectModes) return nullptr;
    return &kLightEffects[static_cast<std::size_t>(mode)];
}

// Colours of the record a mode uses (0 for an unknown mode).
inline int LightColoursUsed(int mode) {
    const LightEffectInfo* effect = FindLightEffect(mode);
    return effect ? effect->colours : 0;
}

}  // namespace vantrel
