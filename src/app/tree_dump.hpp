#pragma once
// The display tree as JSON, for the headless runner's "dump" steps.
#include "platform/display/object.hpp"
#include "platform/json.hpp"

namespace app {

// Per object type, name, text, image, content bounds, alpha, visible, hit-testable and children.
platform::Json dumpTree(platform::DisplayObject& root);

}  // namespace app
