/*
 * Checks how gdbus call output is parsed (a one-element tuple holding a variant, with either a
 * quoted string array or a boolean inside) and how KWinInputDevices behaves. With the session bus
 * pointed at a socket path that does not exist, it finds no mice and every call fails. A device
 * name that cannot be a single path element is refused.
 */
#include "app/kwin_input_devices.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

TEST(ParseGdbusStringArray, ReadsTheNamesOfAPrintedList) {
    EXPECT_EQ(ParseGdbusStringArray("(<['event0', 'event12', 'mouse_3']>,)\n"),
              (std::vector<std::string>{"event0", "event12", "mouse_3"}));
    EXPECT_EQ(ParseGdbusStringArray("(<['event5']>,)"), (std::vector<std::string>{"event5"}));
}

TEST(ParseGdbusStringArray, AnEmptyListIsEmpty) {
    // "@as []" is the typed form gdbus prints for an empty array; it yields an engaged but empty
    // vector, which is not the same as the disengaged result for output that is no list.
    EXPECT_EQ(ParseGdbusStringArray("(<@as []>,)\n"), std::vector<std::string>{});
}

TEST(ParseGdbusStringArray, AnythingElseIsNoList) {
    EXPECT_FALSE(ParseGdbusStringArray(""));
    EXPECT_FALSE(ParseGdbusStringArray("(<true>,)"));
    // Names must be single-quoted; bare words inside the brackets make the whole answer
    // unparsable.
    EXPECT_FALSE(ParseGdbusStringArray("(<[event0]>,)"));
    EXPECT_FALSE(ParseGdbusStringArray("Error: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown"));
}

TEST(ParseGdbusBool, ReadsTrueAndFalseOnly) {
    EXPECT_EQ(ParseGdbusBool("(<true>,)\n"), true);
    EXPECT_EQ(ParseGdbusBool("(<false>,)"), false);
    EXPECT_FALSE(ParseGdbusBool("(<1>,)"));
    EXPECT_FALSE(ParseGdbusBool("()"));
}

TEST(KWinInputDevices, WithoutABusThereAreNoMiceAndNothingIsSet) {
    test::TempDir dir;
    const test::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str());
    KWinInputDevices kwin;
    EXPECT_FALSE(kwin.Mice());
    EXPECT_FALSE(kwin.Set("event3", "pointerAcceleration", "<0.5>"));
    EXPECT_FALSE(kwin.TellMouseSettingsChanged());
}

TEST(KWinInputDevices, ADeviceNameThatIsNoPathElementIsNeverSent) {
    // The program is /bin/true, which would succeed if it were run, so the false results show that
    // the name check refuses "../other" and "" before anything is run.
    KWinInputDevices kwin("/bin/true");
    EXPECT_FALSE(kwin.Set("../other", "pointerAcceleration", "<0.5>"));
    EXPECT_FALSE(kwin.Set("", "pointerAcceleration", "<0.5>"));
}

}  // namespace
}  // namespace vantrel
