// The sprite document ("sprites.json"): named pixel-art sprites in six layers. A sprite is a list
// of rows from top to bottom; each character of a row is one pixel from left to right, "." is
// transparent and any other character is a palette letter. A plain immutable value.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tailwick/json/json.h"
#include "tailwick/platform/result.h"

namespace tailwick {

using Sprite = std::vector<std::string>;
using SpriteMap = std::map<std::string, Sprite, std::less<>>;

struct SpriteBank {
  std::int64_t version = 0;  // stored, never compared
  SpriteMap bodies;
  SpriteMap heads;
  SpriteMap ears;
  SpriteMap tails;
  SpriteMap faces;
  SpriteMap fx;

  bool operator==(const SpriteBank&) const = default;
};

// Every key is required; each map is an object of arrays of strings. Fails with a text naming the
// key path of the first violation.
Result<SpriteBank> readSpriteBank(const Json& document);
Result<SpriteBank> decodeSpriteBank(std::string_view bytes);
Json toJson(const SpriteBank& bank);

}  // namespace tailwick
