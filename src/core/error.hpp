// Errors as values: what failed and why, returned by the operation that failed.
#pragma once
#include <string>
#include <utility>
#include <variant>

namespace korvelda {

// Why an operation failed, in words a user reads ("Permission denied", "not a regular
// file"). The caller adds what it was doing ("Cannot save Jan85apt.dat: ").
struct Error {
    std::string message;
    bool operator==(const Error&) const = default;
};

// The value an operation gives, or the error that kept it from giving one.
template <typename T>
class Result {
  public:
    Result(T value) : held_(std::move(value)) {}      // NOLINT(google-explicit-constructor)
    Result(Error error) : held_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return std::holds_alternative<T>(held_); }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& operator*() { return std::get<T>(held_); }
    const T& operator*() const { return std::get<T>(held_); }
    T* operator->() { return &std::get<T>(held_); }
    const T* operator->() const { return &std::get<T>(held_); }

    // The error; only when !ok().
    const Error& error() const { return std::get<Error>(held_); }

  private:
    std::variant<T, Error> held_;
};

}  // namespace korvelda
