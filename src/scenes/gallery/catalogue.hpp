#pragma once
// The mode gallery's catalogue: one entry per host scene, in the order the gallery lists them
// (grouped by section, sections in the order they first appear). See catalogue.cpp for how to
// add a host.
#include <memory>
#include <string>
#include <vector>

#include "platform/run.hpp"
#include "platform/scenes.hpp"

namespace scenes::gallery {

struct Entry {
  std::string id;       // the host is "scenes.gallery.<id>", its button "gallery_<id>"
  std::string label;    // the button's text
  std::string section;  // the heading it is listed under ("Toolkit", "Painting", ...)
  std::unique_ptr<platform::Scene> (*make)(platform::Run&);
};

const std::vector<Entry>& catalogue();

inline std::string hostSceneName(const std::string& id) { return "scenes.gallery." + id; }
inline std::string buttonName(const std::string& id) { return "gallery_" + id; }

}  // namespace scenes::gallery
