#pragma once
// A value or the reason there is none. The persistence layer returns these
// instead of throwing: a bad save is an expected outcome, not an exception.

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Failure {
  std::string message;
  int code = 0;  // errno of the system call that failed, 0 when not a system error
};

template <class T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Failure failure) : state_(std::move(failure)) {}
  static Result Fail(std::string message, int code = 0) {
    return Result(Failure{std::move(message), code});
  }

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  T& Value() & {
    assert(Ok());
    return std::get<0>(state_);
  }
  const T& Value() const& {
    assert(Ok());
    return std::get<0>(state_);
  }
  T&& Value() && {
    assert(Ok());
    return std::get<0>(std::move(state_));
  }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }
  T& operator*() & { return Value(); }
  const T& operator*() const& { return Value(); }

  // Empty when Ok().
  const std::string& Error() const {
    static const std::string kNone;
    return Ok() ? kNone : std::get<1>(state_).message;
  }
  int ErrorCode() const { return Ok() ? 0 : std::get<1>(state_).code; }

 private:
  std::variant<T, Failure> state_;
};

template <>
class Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)), ok_(false) {}
  static Result Fail(std::string message, int code = 0) {
    return Result(Failure{std::move(message), code});
  }

  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& Error() const { return failure_.message; }
  int ErrorCode() const { return failure_.code; }

 private:
  Failure failure_;
  bool ok_ = true;
};

}  // namespace engine
