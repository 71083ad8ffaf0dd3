// Drawing text fills the font caches; emptying them once all tests have run keeps the leak
// checker's report to our own memory.
#include <gtest/gtest.h>

#include "canvas.h"

namespace tailwick {
namespace {

class FontCacheRelease : public ::testing::Environment {
 public:
  void TearDown() override { render::releaseFontCaches(); }
};

const ::testing::Environment* const kFontCacheRelease =
    ::testing::AddGlobalTestEnvironment(new FontCacheRelease);

}  // namespace
}  // namespace tailwick
