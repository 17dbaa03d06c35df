// `vantrel --demo` end to end: the demo keeps its settings in a private
// folder of its own, removed when it ends, and never writes the user's
// configuration or data folders.

#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

using test::TempDir;

// Limit in milliseconds for starting the demo and again for its whole run.
constexpr int kRunTimeoutMs = 90000;

class DemoPrivateHome : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"config", "data", "runtime", "tmp", "home"}) {
            std::filesystem::create_directories(root / folder);
        }
        ::chmod((root / "runtime").c_str(), 0700);
    }

    void TearDown() override {
        // A demo still running is killed so it cannot keep writing while the temporary folders are
        // removed.
        if (demo.state() == QProcess::NotRunning) return;
        demo.kill();
        demo.waitForFinished(kRunTimeoutMs);
    }

    // The user's own folders; the probe ends the demo once its mouse is read.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString((root / "home").string()));
        // The program serves no bus of the user's.
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
        env.insert("XDG_DATA_HOME", QString::fromStdString((root / "data").string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((root / "runtime").string()));
        env.insert("TMPDIR", QString::fromStdString((root / "tmp").string()));
        // offscreen, with DISPLAY and WAYLAND_DISPLAY removed, lets the window start with no
        // display server.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VANTREL_STARTUP_PROBE", "1");
        env.insert("LANGUAGE", "en_US");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        // Removed so settings from the caller's environment cannot steer the run.
        env.remove("VANTREL_EMU_DIR");
        env.remove("GSETTINGS_BACKEND");
        return env;
    }

    // Runs the demo to its end; its output.
    std::string RunDemo() {
        demo.setProcessEnvironment(Environment());
        demo.setProgram(QString::fromStdString((std::filesystem::path(VANTREL_BUILD_BIN_DIR) / "vantrel").string()));
        demo.setArguments({"--demo"});
        demo.start();
        EXPECT_TRUE(demo.waitForStarted(kRunTimeoutMs)) << demo.errorString().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return demo.state() == QProcess::NotRunning; }, kRunTimeoutMs))
            << "the demo did not end after its probe";
        // Both streams are joined so the probe's line is found whichever one carries it.
        return (demo.readAllStandardOutput() + demo.readAllStandardError()).toStdString();
    }

    static std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder) {
        // Lists folders as well as files; a missing or unreadable folder yields what was gathered
        // so far, since the error code ends the loop without throwing.
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            files.push_back(it->path());
        }
        return files;
    }

    TempDir root;
    QProcess demo;
};

TEST_F(DemoPrivateHome, TheDemoWritesNothingIntoTheUsersFolders) {
    // The user's own settings of a model-101 mouse, which the demo must not touch.
    const std::filesystem::path db = root / "data" / "Vantrel Files" / "db";
    std::filesystem::create_directories(db);
    // Seeded before the run: a demo that wrote the user's database would change this line.
    std::ofstream(db / "v7pw_data.db") << "the user's profiles";

    const std::string output = RunDemo();
    // rss_kb in the output is taken as the probe's report, showing the demo reached its mouse.
    ASSERT_NE(output.find("rss_kb"), std::string::npos) << "the demo ran and read its mouse: " << output;
    EXPECT_EQ(demo.exitCode(), 0) << output;

    std::ifstream kept(db / "v7pw_data.db");
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "the user's profiles") << "the user's database is untouched";
    // 3 entries: the "Vantrel Files" and db folders and the seeded file, since FilesBelow counts
    // folders too.
    EXPECT_EQ(FilesBelow(root / "data").size(), 3u) << "nothing new below the user's data folder";
    EXPECT_TRUE(FilesBelow(root / "config").empty()) << "nothing written to the user's configuration";
    EXPECT_TRUE(FilesBelow(root / "home").empty()) << "nor to the home folder";
}

TEST_F(DemoPrivateHome, ThePrivateFoldersGoWhenTheDemoEnds) {
    const std::string output = RunDemo();
    ASSERT_NE(output.find("rss_kb"), std::string::npos) << output;
    // The test expects the demo's private folders under TMPDIR, so an empty tmp shows they were
    // removed.
    EXPECT_TRUE(FilesBelow(root / "tmp").empty()) << "the demo's private folders are removed";
}

}  // namespace
}  // namespace vantrel
