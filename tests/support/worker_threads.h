#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vantrel::test {

// The ids of this process's threads named "vantrel-worker": empty once the
// session's worker has ended.
inline std::vector<std::string> WorkerThreads() {
    std::vector<std::string> found;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "vantrel-worker") found.push_back(task.path().filename());
    }
    return found;
}

}  // namespace vantrel::test
