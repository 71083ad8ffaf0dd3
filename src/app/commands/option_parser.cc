#include "option_parser.h"

#include <charconv>
#include <cmath>

namespace tailwick::app {
namespace {

bool isOption(std::string_view text) { return text.size() > 2 && text.starts_with("--"); }

}  // namespace

OptionParser::OptionParser(const Arguments& arguments) {
  bool afterDashes = false;
  for (std::size_t index = 1; index < arguments.size(); ++index) {
    const std::string& text = arguments[index];
    if (!afterDashes && text == "--") {
      afterDashes = true;
      continue;
    }
    items_.push_back({text, false, afterDashes});
  }
}

std::optional<std::string> OptionParser::value(std::string_view name) {
  std::vector<std::string> all = values(name);
  if (all.empty()) return std::nullopt;
  return std::move(all.back());
}

std::vector<std::string> OptionParser::values(std::string_view name) {
  std::vector<std::string> found;
  for (std::size_t index = 0; index < items_.size(); ++index) {
    Item& item = items_[index];
    if (item.consumed || item.afterDashes) continue;
    if (item.text == name) {
      item.consumed = true;
      if (index + 1 < items_.size() && !items_[index + 1].afterDashes) {
        items_[index + 1].consumed = true;
        found.push_back(items_[index + 1].text);
        ++index;
      } else if (!problem_) {
        problem_ = std::string(name) + " needs a value";
      }
    } else if (item.text.size() > name.size() && item.text.starts_with(name) &&
               item.text[name.size()] == '=') {
      item.consumed = true;
      found.push_back(item.text.substr(name.size() + 1));
    }
  }
  return found;
}

bool OptionParser::flag(std::string_view name) {
  bool given = false;
  for (Item& item : items_) {
    if (!item.consumed && !item.afterDashes && item.text == name) {
      item.consumed = true;
      given = true;
    }
  }
  return given;
}

std::vector<std::string> OptionParser::positionals() {
  std::vector<std::string> words;
  for (Item& item : items_) {
    if (item.consumed || (!item.afterDashes && isOption(item.text))) continue;
    item.consumed = true;
    words.push_back(item.text);
  }
  return words;
}

Status OptionParser::finish() const {
  if (problem_) return Error{*problem_};
  for (const Item& item : items_) {
    if (item.consumed) continue;
    if (!item.afterDashes && isOption(item.text)) {
      return Error{"unknown option '" + item.text + "'"};
    }
    return Error{"unexpected argument '" + item.text + "'"};
  }
  return success();
}

Result<double> parseNumber(std::string_view text, std::string_view what) {
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(number)) {
    return Error{std::string(what) + " must be a number: '" + std::string(text) + "'"};
  }
  return number;
}

Result<std::int64_t> parseInteger(std::string_view text, std::string_view what) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return Error{std::string(what) + " must be a whole number: '" + std::string(text) + "'"};
  }
  return number;
}

}  // namespace tailwick::app
