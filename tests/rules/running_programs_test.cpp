/*
 * Tests reading running programs from a proc-style directory. ParseProcessStat takes the command
 * name and start time from a stat line. ProcessNames picks the names a process is known by from
 * that command name and its executable's name. ScanRunningPrograms lists one user's programs and
 * is checked against a real spawned process.
 */
#include "rules/running_programs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace vantrel {
namespace {

// A program is listed only under an exact match of its name.
bool Lists(const std::vector<RunningProgram>& programs, const std::string& name) {
    return std::any_of(programs.begin(), programs.end(),
                       [&](const RunningProgram& program) { return program.name == name; });
}

TEST(ParseProcessStat, ReadsTheNameAndTheStartTime) {
    // The name lies between the first '(' and the last ')'. The start time is the 22nd field,
    // counting the name as field 2: 987654 here.
    const auto stat = ParseProcessStat(
        "4242 (blender) S 1 4242 4242 0 -1 4194560 100 0 0 0 5 3 0 0 20 0 12 0 987654 123456 789 rest");
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->comm, "blender");
    EXPECT_EQ(stat->started, 987654u);
}

TEST(ParseProcessStat, ANameWithSpacesAndParenthesesEndsAtTheLastParenthesis) {
    // Ending the name at the last ')' keeps "a) b (c)" whole; the fields after it are counted from
    // there, so 55 is still the 22nd.
    const auto stat = ParseProcessStat("7 (a) b (c)) R 1 7 7 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 55 0 0");
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->comm, "a) b (c)");
    EXPECT_EQ(stat->started, 55u);
}

TEST(ParseProcessStat, ACutOrEmptyLineIsNoStat) {
    // An empty line, a missing ')', too few fields, or a start time that is not a number all give
    // no stat.
    EXPECT_FALSE(ParseProcessStat(""));
    EXPECT_FALSE(ParseProcessStat("12 (cut"));
    EXPECT_FALSE(ParseProcessStat("12 (short) S 1 2 3"));
    EXPECT_FALSE(ParseProcessStat("12 (bad) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 x9"));
}

TEST(ProcessNames, ANameTheKernelCutIsTakenWholeFromTheExecutable) {
    // The kernel keeps at most 15 characters of a command name. When that is a prefix of the
    // executable's name, the executable's full name replaces it.
    EXPECT_EQ(ProcessNames("gnome-calculato", "gnome-calculator"), (std::vector<std::string>{"gnome-calculator"}));
}

TEST(ProcessNames, AScriptIsKnownByItsNameAndItsInterpreter) {
    // Names that differ in any other way are both listed, command name first, so a rule can match
    // either the script or its interpreter.
    EXPECT_EQ(ProcessNames("backup", "python3.11"), (std::vector<std::string>{"backup", "python3.11"}));
}

TEST(ProcessNames, AProcessWithoutExecutableKeepsItsName) {
    // An empty executable name or a duplicate adds nothing, and an empty command name leaves only
    // the executable's name.
    EXPECT_EQ(ProcessNames("steam", ""), (std::vector<std::string>{"steam"}));
    EXPECT_EQ(ProcessNames("steam", "steam"), (std::vector<std::string>{"steam"}));
    EXPECT_EQ(ProcessNames("", "steam"), (std::vector<std::string>{"steam"}));
}

// A real process of this user under a name of the test's own: a copy of
// sleep, as a user's game would be a program of its own name.
TEST(ScanRunningPrograms, FindsAProgramOfThisUserByItsFileNameUntilItEnds) {
    test::TempDir dir;
    const std::filesystem::path program = dir / "vantrelgame";
    // A copy of sleep under a name of the test's own gives a process that is told apart by its
    // name alone.
    std::filesystem::copy_file("/bin/sleep", program);
    pid_t pid = 0;
    std::string path = program.string();
    std::string seconds = "30";
    char* argv[] = {path.data(), seconds.data(), nullptr};
    ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
    // The child may not appear in the scan at once, so the scan is polled.
    const bool found = test::PollUntil([] { return Lists(ScanRunningPrograms(::getuid()), "vantrelgame"); });
    // The child is killed and reaped before any check, so it does not outlive a failed
    // expectation. After waitpid its proc entry is gone, so the last scan must not list it.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(found);
    EXPECT_FALSE(Lists(ScanRunningPrograms(::getuid()), "vantrelgame"));
}

TEST(ScanRunningPrograms, AnotherUsersProcessesAreNotListed) {
    // Relies on no process running under this uid + 12345.
    const auto programs = ScanRunningPrograms(::getuid() + 12345);
    EXPECT_TRUE(programs.empty());
}

TEST(ScanRunningPrograms, AFolderThatIsNoProcTableGivesNothing) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "123");
    test::WriteFileBytes(dir / "123" / "stat", "garbage");
    // The second argument replaces the proc root. A directory whose only entry has an unparsable
    // stat gives an empty list, and so does a path that does not exist.
    EXPECT_TRUE(ScanRunningPrograms(::getuid(), dir.path()).empty());
    EXPECT_TRUE(ScanRunningPrograms(::getuid(), dir / "missing").empty());
}

}  // namespace
}  // namespace vantrel
