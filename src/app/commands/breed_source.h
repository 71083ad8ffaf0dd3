// What the drawing commands share: finding the spec directory, reading the breeds document on its
// own (the vector dog needs no other document), picking a breed, reading palette overrides and a
// pose file, and writing the picture.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "tailwick/look/breed_preset.h"
#include "tailwick/pet/pet_pose.h"
#include "tailwick/platform/result.h"
#include "tailwick/render/rgba_image.h"

namespace tailwick::app {

// `specDir` when given, else the loader's own search. Fails with the loader's text.
Result<std::filesystem::path> specDirectory(const std::optional<std::string>& specDir);

// The breeds of "breeds.json" in `directory`, in document order. Fails with
// "Cannot read <path>: <reason>", "breeds.json: <reader's text>" or
// "breeds.json: the breed list is empty".
Result<std::vector<BreedPreset>> readBreeds(const std::filesystem::path& directory);

// The breed with `id`; without an id the "shiba", else the first. Fails for an unknown id with
// "unknown breed 'x' (known: a, b, c)".
Result<BreedPreset> chooseBreed(const std::vector<BreedPreset>& breeds,
                                const std::optional<std::string>& id);

// "--override" values "L=#RRGGBB": fails with "--override needs LETTER=COLOUR: 'x'" or
// "--override colour is not hex colour text: 'x'".
Result<std::map<std::string, std::string>> parseOverrides(const std::vector<std::string>& values);

// The pose in the JSON file at `path`, over the defaults of a fresh pose; the default pose without
// a path. Fails with "Cannot read <path>: <reason>" or "<path>: <reader's text>".
Result<PetPose> readPose(const std::optional<std::string>& path);

// Writes `image` as a PNG at `out` and says so on `streams.out` ("Wrote <out> (W x H pixels)");
// the command's exit status: 0, or 1 with the writer's error text on `streams.err`.
int writePicture(const RGBAImage& image, const std::string& out, CommandStreams& streams);

}  // namespace tailwick::app
