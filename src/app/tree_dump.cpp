/*
 * Walks the display tree depth-first and turns each object into a JSON object.
 */
#include "app/tree_dump.hpp"

#include <cmath>

namespace app {

using platform::Json;

Json dumpTree(platform::DisplayObject& o) {
  Json j = Json::object();
  o.describe(j);
  auto b = o.contentBounds();
  // Rounds to two decimals: 12.346 becomes 12.35.
  auto r = [](float v) { return std::round(v * 100.0f) / 100.0f; };
  j["bounds"] = {r(b.xMin), r(b.yMin), r(b.xMax), r(b.yMax)};
  j["alpha"] = r(o.alpha);
  j["visible"] = o.isVisible;
  j["hitTestable"] = o.isHitTestable;
  // An empty group gets an empty list; other objects get no "children" key.
  if (auto g = dynamic_cast<platform::Group*>(&o)) {
    Json kids = Json::array();
    for (auto& c : g->children()) kids.push_back(dumpTree(*c));
    j["children"] = kids;
  }
  return j;
}

}  // namespace app
