// A value or the description of why there is none.
//
// File, parse and socket operations return a Result instead of throwing; the description is the
// exact text a caller shows to a person (after its own prefix), so it is never reworded on the way
// up.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tailwick {

struct Error {
  std::string description;

  bool operator==(const Error&) const = default;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  using value_type = T;

  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only valid when ok().
  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

  // Only valid when !ok().
  const Error& error() const { return std::get<1>(state_); }
  const std::string& description() const { return error().description; }

 private:
  std::variant<T, Error> state_;
};

// The outcome of an operation that yields nothing but may fail.
struct Done {
  bool operator==(const Done&) const = default;
};
using Status = Result<Done>;

inline Status success() { return Done{}; }

}  // namespace tailwick
