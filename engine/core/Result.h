#pragma once
// The one error shape for engine operations that can fail with a reason
// (opening the store, reading content): a value, or a one-line message that
// says what went wrong. Reading the value of a failed result is a misuse.
//
//   Result<std::string> text = ReadContentText("ui/Win_X", ".json");
//   if (!text) return Log::Error(text.error());
//   Use(*text);

#include <optional>
#include <string>
#include <utility>

#include "engine/log/Check.h"

namespace eng {

// Success, or failure with its message.
class Status {
  public:
    Status() = default;  // success
    static Status Fail(std::string message) { return Status(std::move(message)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    const std::string& error() const { return error_; }

  private:
    explicit Status(std::string message) : error_(std::move(message)), failed_(true) {}
    std::string error_;
    bool failed_ = false;
};

template <class T>
class Result {
  public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts to success
    Result(Status failure) : error_(failure.error()) {
        ENG_CHECK(!failure.ok(), "a Result is made from a value or from a failed Status");
    }
    static Result Fail(std::string message) { return Result(Status::Fail(std::move(message))); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    Status status() const { return ok() ? Status() : Status::Fail(error_); }

    T& value() & {
        ENG_CHECK(ok(), "test the result (if (r)) before reading its value");
        return *value_;
    }
    const T& value() const& {
        ENG_CHECK(ok(), "test the result (if (r)) before reading its value");
        return *value_;
    }
    T&& value() && {
        ENG_CHECK(ok(), "test the result (if (r)) before reading its value");
        return std::move(*value_);
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T value_or(T fallback) const& { return ok() ? *value_ : std::move(fallback); }
    T value_or(T fallback) && { return ok() ? std::move(*value_) : std::move(fallback); }

  private:
    std::optional<T> value_;
    std::string error_;
};

}  // namespace eng
