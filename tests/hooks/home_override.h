// Points $HOME somewhere else for the length of a test, so location tests see a known home.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace tailwick::hooks::testing {

class HomeOverride {
 public:
  explicit HomeOverride(const std::string& home) {
    if (const char* old = ::getenv("HOME")) previous_ = old;
    ::setenv("HOME", home.c_str(), 1);
  }
  ~HomeOverride() {
    if (previous_) {
      ::setenv("HOME", previous_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  HomeOverride(const HomeOverride&) = delete;
  HomeOverride& operator=(const HomeOverride&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace tailwick::hooks::testing
