// The system's own JSON spellings, written by hand because nlohmann's dump cannot give
// `"key" : value`, keeps "6.0" for an integral double and escapes differently.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "tailwick/json/json.h"
#include "tailwick/text/utf8.h"

namespace tailwick::json {
namespace {

struct Layout {
  bool pretty;
};

// One writer for both value kinds: it writes objects in the order they iterate.
template <typename Value>
class Writer {
 public:
  explicit Writer(Layout layout) : layout_(layout) {}

  // False when the value has no JSON spelling; `failure_` then says why.
  bool write(const Value& value, int depth) {
    switch (value.type()) {
      case Value::value_t::null:
        out_ += "null";
        return true;
      case Value::value_t::boolean:
        out_ += value.template get<bool>() ? "true" : "false";
        return true;
      case Value::value_t::number_integer:
        return writeInteger(value.template get<std::int64_t>());
      case Value::value_t::number_unsigned:
        return writeInteger(value.template get<std::uint64_t>());
      case Value::value_t::number_float:
        return writeDouble(value.template get<double>());
      case Value::value_t::string:
        return writeString(value.template get_ref<const std::string&>());
      case Value::value_t::array:
        return writeArray(value, depth);
      case Value::value_t::object:
        return writeObject(value, depth);
      case Value::value_t::binary:
      case Value::value_t::discarded:
        break;
    }
    return fail("The value has no JSON form.");
  }

  std::string take() { return std::move(out_); }
  const std::string& failure() const { return failure_; }

 private:
  bool fail(std::string why) {
    failure_ = std::move(why);
    return false;
  }

  template <typename Integer>
  bool writeInteger(Integer number) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    out_.append(buffer, end);
    return true;
  }

  // Shortest text that reads back as the same double; integral values get no fraction.
  bool writeDouble(double number) {
    if (!std::isfinite(number))
      return fail("Unable to encode " + describe(number) + " directly in JSON.");
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    out_.append(buffer, end);
    return true;
  }

  static std::string describe(double number) {
    if (std::isnan(number)) return "Double.nan";
    return number > 0 ? "Double.infinity" : "-Double.infinity";
  }

  bool writeString(const std::string& text) {
    if (!text::isValidUTF8(text)) return fail("Unable to encode a string that is not valid UTF-8.");
    out_ += '"';
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\b':
          out_ += "\\b";
          break;
        case '\f':
          out_ += "\\f";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        default:
          if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out_ += escape;
          } else {
            out_ += c;
          }
      }
    }
    out_ += '"';
    return true;
  }

  void newline(int depth) {
    if (!layout_.pretty) return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth) * 2, ' ');
  }

  bool writeArray(const Value& array, int depth) {
    if (array.empty()) {
      out_ += "[]";
      return true;
    }
    out_ += '[';
    bool first = true;
    for (const Value& element : array) {
      if (!first) out_ += ',';
      first = false;
      newline(depth + 1);
      if (!write(element, depth + 1)) return false;
    }
    newline(depth);
    out_ += ']';
    return true;
  }

  // nlohmann's default object is a std::map, so a Json's members come in byte order of the keys;
  // an OrderedJson's come in the order it holds them.
  bool writeObject(const Value& object, int depth) {
    if (object.empty()) {
      out_ += "{}";
      return true;
    }
    out_ += '{';
    bool first = true;
    for (const auto& [key, element] : object.items()) {
      if (!first) out_ += ',';
      first = false;
      newline(depth + 1);
      if (!writeString(key)) return false;
      out_ += layout_.pretty ? " : " : ":";
      if (!write(element, depth + 1)) return false;
    }
    newline(depth);
    out_ += '}';
    return true;
  }

  Layout layout_;
  std::string out_;
  std::string failure_;
};

template <typename Value>
Result<std::string> format(const Value& value, Layout layout) {
  Writer<Value> writer(layout);
  if (!writer.write(value, 0)) return Error{writer.failure()};
  std::string text = writer.take();
  if (layout.pretty) text += '\n';
  return text;
}

}  // namespace

Result<std::string> formatFile(const Json& value) { return format(value, Layout{.pretty = true}); }

Result<std::string> formatFile(const OrderedJson& value) {
  return format(value, Layout{.pretty = true});
}

Result<std::string> formatCompact(const Json& value) {
  return format(value, Layout{.pretty = false});
}

}  // namespace tailwick::json
