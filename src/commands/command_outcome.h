#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vantrel {

// Why a mouse command did not do what it was asked. The kinds are what a
// caller on the bus can tell apart; the sentence is what a person reads.
enum class FailureKind { InvalidArgument, NoDevice, Busy, Failed };

struct Failure {
    FailureKind kind = FailureKind::Failed;
    std::string sentence;
};

struct Done {};

// A command's result, or the failure that stopped it.
template <typename T>
class Outcome {
public:
    Outcome(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    Outcome(Failure failure) : failure_(std::move(failure)) {}  // NOLINT(google-explicit-constructor)

    explicit operator bool() const { return !failure_; }
    const T& Value() const { return value_; }
    const T* operator->() const { return &value_; }
    const Failure& Error() const { return *failure_; }

private:
    T value_{};
    std::optional<Failure> failure_;
};

inline Failure InvalidArgument(std::string sentence) { return {FailureKind::InvalidArgument, std::move(sentence)}; }
inline Failure Failed(std::string sentence) { return {FailureKind::Failed, std::move(sentence)}; }

}  // namespace vantrel
