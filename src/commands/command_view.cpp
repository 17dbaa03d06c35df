/*
 * Gathers what a session shows into three lists under one mutex, so the session's thread can
 * append while a command's thread copies them out; event kinds other than the four handled are
 * ignored.
 */
#include "commands/command_view.h"

namespace vantrel {

void CommandView::Show(const SessionEvent& event) {
    std::lock_guard lock(mutex_);
    if (const auto* message = std::get_if<view::Message>(&event)) {
        std::string line = language_.Text(message->body_id);
        // An empty body text leaves just the detail; with both present the line reads body, colon,
        // detail.
        if (!message->detail.empty()) line += line.empty() ? message->detail : ": " + message->detail;
        messages_.push_back(line);
    } else if (const auto* progress = std::get_if<view::FirmwareProgress>(&event)) {
        progress_.push_back(language_.Text(progress->text_id) + " " + std::to_string(progress->percent) + "%");
    } else if (const auto* status = std::get_if<view::VersionStatus>(&event)) {
        versions_.push_back(*status);
    } else if (std::holds_alternative<view::CommandFailed>(event)) {
        // One sentence however many writes of the task failed.
        const std::string line = "The mouse did not take the command; the setting is kept and sent again later.";
        // Compared only with the last message, so a run of failed writes adds one line, but the
        // same line appears again after any other message.
        if (messages_.empty() || messages_.back() != line) messages_.push_back(line);
    }
}

std::vector<std::string> CommandView::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<std::string> CommandView::Progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
}

std::vector<view::VersionStatus> CommandView::Versions() const {
    std::lock_guard lock(mutex_);
    return versions_;
}

}  // namespace vantrel
