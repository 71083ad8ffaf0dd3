#include "window_position_file.h"

#include "tailwick/json/json.h"
#include "tailwick/json/record_reader.h"
#include "tailwick/platform/atomic_file.h"
#include "tailwick/platform/paths.h"

namespace tailwick::app {
namespace {

// Far beyond any desktop, and well inside an int.
constexpr std::int64_t kMaxCoordinate = 1'000'000;

Result<std::int64_t> readCoordinate(const Json& value, const std::string& path) {
  Result<std::int64_t> number = json::readInteger(value, path);
  if (!number.ok()) return number;
  if (*number < -kMaxCoordinate || *number > kMaxCoordinate) {
    return Error{"The value " + std::to_string(*number) + " for key \"" + path +
                 "\" is not a position on a desktop."};
  }
  return number;
}

}  // namespace

std::filesystem::path defaultWindowPositionPath() {
  return platform::stateDirectory() / "Tailwick" / "window.json";
}

Result<std::optional<Point>> readWindowPosition(const std::filesystem::path& path) {
  Result<std::optional<std::string>> bytes = platform::readWholeFile(path);
  if (!bytes.ok()) return bytes.error();
  if (!*bytes) return std::optional<Point>();
  Result<Json> document = json::parseObject(**bytes);
  if (!document.ok()) return Error{path.string() + ": " + document.description()};
  json::RecordReader reader(*document, "");
  const std::int64_t x = reader.required("centerX", readCoordinate);
  const std::int64_t y = reader.required("bottomY", readCoordinate);
  Result<std::optional<Point>> point =
      reader.finish(std::optional<Point>(Point{static_cast<int>(x), static_cast<int>(y)}));
  if (!point.ok()) return Error{path.string() + ": " + point.description()};
  return point;
}

Status writeWindowPosition(const std::filesystem::path& path, Point feet) {
  Result<std::string> text = json::formatFile(Json{{"centerX", feet.x}, {"bottomY", feet.y}});
  if (!text.ok()) return text.error();
  if (Status folder = platform::createDirectories(path.parent_path()); !folder.ok()) return folder;
  return platform::replaceFileAtomically(path, *text);
}

}  // namespace tailwick::app
