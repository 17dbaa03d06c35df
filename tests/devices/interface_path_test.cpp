/*
 * Checks the suffix InterfacePath appends to an open path after '#': vid, pid and, when the
 * interface is not negative, the interface number, all in upper-case hex.
 */
#include "devices/interface_path.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(InterfacePath, AppendsIdsAndInterfaceInUpperCaseHex) {
    EXPECT_EQ(InterfacePath("/dev/hidraw3", 0x1209, 0x00af, 2), "/dev/hidraw3#VID_1209&PID_00AF&MI_02");
    EXPECT_EQ(InterfacePath("/run/emu/mouse-10.sock", 0xabcd, 0x1, 10),
              "/run/emu/mouse-10.sock#VID_ABCD&PID_0001&MI_0A");
}

TEST(InterfacePath, LeavesTheInterfaceOutWhenItIsNotKnown) {
    EXPECT_EQ(InterfacePath("/dev/hidraw0", 0x1209, 0x0001, -1), "/dev/hidraw0#VID_1209&PID_0001");
}

TEST(InterfacePath, KeepsTheOpenPathAsItIs) {
    EXPECT_EQ(InterfacePath("/tmp/Emu Dir/mouse-2.sock", 0x1209, 0x0001, 2),
              "/tmp/Emu Dir/mouse-2.sock#VID_1209&PID_0001&MI_02");
}

TEST(InterfacePath, IdsAreCutToSixteenBitsAndInterfacesToEight) {
    // 0x11209 keeps its low 16 bits as 1209, 0xF0001 gives 0001, and interface 0x102 keeps its low
    // 8 bits as 02.
    EXPECT_EQ(InterfacePath("x", 0x11209, 0xF0001, 0x102), "x#VID_1209&PID_0001&MI_02");
}

}  // namespace
}  // namespace vantrel
