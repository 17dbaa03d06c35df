/*
 * Tests KeyName, which gives the display text of a virtual key. Modifiers and some system keys
 * have fixed names, and the other keys follow the English layout. Two sweeps over the code range
 * tie names to ToHidUsage: a key has a name exactly when it has a usage, and no name is used
 * twice.
 */
#include "keys/key_names.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "keys/key_function.h"

namespace vantrel {
namespace {

struct NameCase {
    int vk;
    const char* name;
};

TEST(KeyName, ModifiersAndSystemKeysHaveTheirFixedNames) {
    const NameCase cases[] = {
        {160, "Shift"},        {161, "RShift"},   {162, "Ctrl"},     {163, "RCtrl"},
        {164, "Alt"},          {165, "RAlt"},     {91, "Windows"},   {92, "RWindows"},
        {93, "Application"},   {44, "Print Screen"}, {19, "Pause"},  {144, "Num Lock"},
        {108, "Num Enter"},    {137, "\xEF\xBF\xA5"},
    };
    // Left modifiers have the plain names and right ones an R prefix, so all eight modifiers keep
    // distinct names.
    for (const NameCase& c : cases) {
        EXPECT_EQ(KeyName(c.vk), c.name) << "virtual key " << c.vk;
    }
}

TEST(KeyName, OtherKeysHaveTheirEnglishLayoutNames) {
    const NameCase cases[] = {
        {65, "A"},          {90, "Z"},           {48, "0"},          {49, "1"},
        {57, "9"},          {13, "Enter"},       {27, "Esc"},        {8, "Backspace"},
        {9, "Tab"},         {32, "Space"},       {112, "F1"},        {123, "F12"},
        {124, "F13"},       {135, "F24"},        {33, "Page Up"},    {34, "Page Down"},
        {36, "Home"},       {35, "End"},         {45, "Insert"},     {46, "Delete"},
        {37, "Left"},       {39, "Right"},       {38, "Up"},         {40, "Down"},
        {20, "Caps Lock"},  {145, "Scroll Lock"}, {96, "Num 0"},     {103, "Num 7"},
        {105, "Num 9"},     {106, "Num *"},      {107, "Num +"},     {109, "Num -"},
        {111, "Num /"},     {110, "Num Del"},    {189, "-"},         {187, "="},
        {219, "["},         {221, "]"},          {220, "\\"},        {186, ";"},
        {222, "'"},         {192, "`"},          {188, ","},         {190, "."},
        {191, "/"},         {301, "Wheel Down"}, {302, "Wheel Up"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(KeyName(c.vk), c.name) << "virtual key " << c.vk;
    }
}

TEST(KeyName, ExactlyTheKeysTheDeviceCanSendHaveNames) {
    for (int vk = -5; vk <= 1000; ++vk) {
        // The sweep from -5 to 1000 checks both ways: every key with a usage has a name, and no
        // key that ToHidUsage maps to 0 has one.
        EXPECT_EQ(KeyName(vk).empty(), ToHidUsage(vk) == 0) << "virtual key " << vk;
    }
}

TEST(KeyName, NoTwoKeysShareAName) {
    std::map<std::string, int> owners;
    for (int vk = 0; vk <= 1000; ++vk) {
        const std::string name = KeyName(vk);
        if (name.empty()) continue;
        // On a duplicate, emplace keeps the first owner and returns it, so the message names both
        // virtual keys.
        const auto [it, inserted] = owners.emplace(name, vk);
        EXPECT_TRUE(inserted) << "\"" << name << "\" names " << it->second << " and " << vk;
    }
}

TEST(KeyName, UnknownKeysHaveNoName) {
    // Generic Shift, Ctrl and Alt (16 to 18) have no name, though their left and right forms do.
    for (const int vk : {0, 12, 16, 17, 18, 95, 255, 303, 100000, -1}) {
        EXPECT_EQ(KeyName(vk), "") << "virtual key " << vk;
    }
}

}  // namespace
}  // namespace vantrel
