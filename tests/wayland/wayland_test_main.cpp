// The main of the Wayland window tests: a headless weston of the program's
// own, then one QApplication on Qt's wayland platform connected to it, then
// the GoogleTest cases. Where weston cannot start, the application runs off
// screen and the tests say they were skipped.
#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "wayland/private_weston.h"

namespace {

bool ListingOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Asked before GoogleTest takes its own flags out of the arguments: a
    // build that only lists the cases starts no compositor.
    const bool listing = ListingOnly(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    vantrel::test::TempDir runtime;
    std::unique_ptr<vantrel::test::PrivateWeston> weston;
    if (!listing) weston = std::make_unique<vantrel::test::PrivateWeston>(runtime.path());
    if (weston && weston->Running()) {
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        // The whole path: the window tests give each window a runtime
        // folder of its own, and weston's socket must still be found.
        setenv("WAYLAND_DISPLAY", (runtime.path() / weston->Socket()).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        unsetenv("DISPLAY");
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
