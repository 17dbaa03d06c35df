#pragma once

// Control and text ids of the lighting page, in the range the main window
// routes to it.
namespace vantrel {

namespace lighting_id {
constexpr int kEffects = 197;       // ReporteCtrl: the model's effects, keys the light modes
constexpr int kBrightness = 201;    // LightSlider: the record's brightness, 0 to 15
constexpr int kSpeed = 204;         // LightSlider: the record's speed, 0 to 15
constexpr int kReset = 207;         // steps the mouse's own effect and reads it back (task 17)
constexpr int kFirstColour = 209;   // CColorButton: colour 1 of the record; 209 to 215 colours 1 to 7
constexpr int kColourCount = 7;
}  // namespace lighting_id

// Captions, hints and cards nobody looks up again: ids below zero, away
// from the other pages' (-1 to -99 and -200 to -299); the pointer page
// has -710 onward.
namespace lighting_static_id {
constexpr int kEffectCard = -700;
constexpr int kDescription = -701;
constexpr int kColourCard = -702;
constexpr int kColourHint = -703;
constexpr int kPreview = -704;
}  // namespace lighting_static_id

namespace lighting_text {
constexpr int kResetQuestion = 275;
constexpr int kResetCaption = 276;  // also the reset control's text
constexpr int kEffect = 1050;
constexpr int kFirstEffectName = 1051;         // 1051 to 1056: the names of modes 0 to 5
constexpr int kFirstEffectDescription = 1057;  // 1057 to 1062: what modes 0 to 5 look like
constexpr int kBrightness = 1063;
constexpr int kSpeed = 1064;
constexpr int kColours = 1065;
constexpr int kColourHint = 1066;
constexpr int kOwnColours = 1067;
}  // namespace lighting_text

}  // namespace vantrel
