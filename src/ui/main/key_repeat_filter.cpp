#include "ui/main/key_repeat_filter.h"

namespace vantrel {

KeyRepeatFilter::KeyRepeatFilter(Sink sink, std::function<std::uint64_t()> clock)
    : sink_(std::move(sink)), clock_(std::move(clock)) {
    release_timer_.setSingleShot(true);
    release_timer_.setInterval(kPairWaitMs);
    connect(&release_timer_, &QTimer::timeout, this, [this] { Flush(); });
}

void KeyRepeatFilter::Take(const RawKeyboardEvent& event) {
    const Heard heard{event, clock_()};
    const bool up = event.up != 0;
    if (!up && release_ && release_->event.vk == event.vk && event.timestamp != 0 &&
        release_->event.timestamp == event.timestamp) {
        release_.reset();  // a release and press pair of one moment: the key is still held
        release_timer_.stop();
        return;
    }
    Flush();
    if (!up) {
        if (!down_.insert(event.vk).second) return;  // pressed again while down: a repeat
        Pass(heard);
        return;
    }
    down_.erase(event.vk);
    if (event.timestamp == 0) {
        Pass(heard);  // without a time no pair can be told apart
        return;
    }
    release_ = heard;
    release_timer_.start();
}

void KeyRepeatFilter::Flush() {
    release_timer_.stop();
    if (!release_) return;
    const Heard heard = *release_;
    release_.reset();
    Pass(heard);
}

void KeyRepeatFilter::Reset() {
    release_timer_.stop();
    release_.reset();
    down_.clear();
}

void KeyRepeatFilter::Pass(const Heard& heard) {
    if (sink_) sink_(heard.event, heard.tick);
}

}  // namespace vantrel
