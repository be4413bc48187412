#pragma once
// tamsel.imageresources.image_resources: logical image names to file paths in the resource
// folder, from the `images` block of the application configuration handed to init(). Every
// path answered is the block's `baseDir` followed by the configured path.
#include <optional>
#include <string>

#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::imageresources {

using platform::Json;

class ImageResources {
 public:
  explicit ImageResources(platform::Run& run);

  // Holds the images block. A null block logs an error and throws AssertionError.
  void init(Json config);
  // The scene's image (the scene key is the part of the name after its last dot), else the
  // `default` table's unless skipDefault is exactly true; no value (with a warning) when none.
  std::optional<std::string> getImage(const std::string& name, const std::string& scene, const Json& skipDefault = Json());
  // True when the scene's table or `default` has the name (baseDir not needed).
  bool isImageExisting(const std::string& name, const std::string& scene) const;
  // Lookups in `icons`, `icon_bg`, `icon_fg`, `button_bg` and `objects`; a missing name logs an
  // error and throws AssertionError("Image <name> not found. Bailing out.").
  std::string getIcon(const std::string& name);
  std::string getIconBg(const std::string& name);
  std::string getIconFg(const std::string& name);
  std::string getButtonBg(const std::string& name);
  std::string getObject(const std::string& name);
  // True when `objects` has the name and baseDir is set.
  bool hasObject(const std::string& name);
  // Whether the file exists in the folder (on Android, for resources: whether it loads as an image).
  bool isImageExistingOnFileSystem(const std::string& path, platform::Folder folder = platform::Folder::Resource);

  const Json& config() const { return config_; }

 private:
  std::string lookup(const char* table, const std::string& name);
  std::optional<std::string> baseDir() const;

  platform::Run& run_;
  Json config_;
};

}  // namespace tamsel::imageresources
