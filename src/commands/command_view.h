#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "app/language.h"
#include "ui/session/session_view.h"

namespace vantrel {

// What one command needs to report from the session: messages,
// firmware progress and version check results, as plain lines.
class CommandView : public SessionView {
public:
    explicit CommandView(const Language& language) : language_(language) {}

    void Show(const SessionEvent& event) override;

    std::vector<std::string> Messages() const;
    std::vector<std::string> Progress() const;
    std::vector<view::VersionStatus> Versions() const;

private:
    const Language& language_;
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
    std::vector<std::string> progress_;
    std::vector<view::VersionStatus> versions_;
};

}  // namespace vantrel
