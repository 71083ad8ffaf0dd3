#include "tailwick/pet/sprite_bank.h"

#include "tailwick/json/record_reader.h"

namespace tailwick {
namespace {

// The six layers in document order, with the member each one fills.
struct SpriteLayer {
  std::string_view key;
  SpriteMap SpriteBank::*map;
};

constexpr SpriteLayer kLayers[] = {
    {"bodies", &SpriteBank::bodies}, {"heads", &SpriteBank::heads}, {"ears", &SpriteBank::ears},
    {"tails", &SpriteBank::tails},   {"faces", &SpriteBank::faces}, {"fx", &SpriteBank::fx},
};

Result<Sprite> readSprite(const Json& value, const std::string& path) {
  return json::readArray(value, path, json::readString);
}

Result<SpriteMap> readSpriteMap(const Json& value, const std::string& path) {
  Result<std::map<std::string, Sprite>> read = json::readMap(value, path, readSprite);
  if (!read.ok()) return read.error();
  return SpriteMap(std::make_move_iterator(read->begin()), std::make_move_iterator(read->end()));
}

}  // namespace

Result<SpriteBank> readSpriteBank(const Json& document) {
  json::RecordReader record(document, "");
  SpriteBank bank;
  bank.version = record.required("version", json::readInteger);
  for (const SpriteLayer& layer : kLayers)
    bank.*layer.map = record.required(layer.key, readSpriteMap);
  return record.finish(std::move(bank));
}

Result<SpriteBank> decodeSpriteBank(std::string_view bytes) {
  Result<Json> document = json::parse(bytes);
  if (!document.ok()) return document.error();
  return readSpriteBank(*document);
}

Json toJson(const SpriteBank& bank) {
  Json document = {{"version", bank.version}};
  for (const SpriteLayer& layer : kLayers) {
    Json sprites = Json::object();
    for (const auto& [name, rows] : bank.*layer.map) sprites[name] = rows;
    document[std::string(layer.key)] = std::move(sprites);
  }
  return document;
}

}  // namespace tailwick
