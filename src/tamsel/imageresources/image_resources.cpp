/*
 * Finds image paths in the one JSON block that init stores, by table and then by name, and puts
 * baseDir in front. getImage treats a miss as ordinary, trying the default table before it warns
 * and gives no value, while the fixed-table getters share lookup, which treats a miss as an error.
 * init has to run first, as there is no block to search until then.
 */
#include "tamsel/imageresources/image_resources.hpp"

#include "tamsel/assert.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/utilities/utilities.hpp"

namespace tamsel::imageresources {

using platform::member;

namespace {

constexpr const char* kTag = "image_resources";

// A missing table, a missing name and a value that is not text all give null, so callers can read
// the result as a string unchecked. The pointer refers into the given config and must not outlive
// it.
const Json* entry(const Json& config, const std::string& table, const std::string& name) {
  const Json* t = member(config, table);
  const Json* v = t ? member(*t, name) : nullptr;
  return v && v->is_string() ? v : nullptr;
}

std::string notFound(const std::string& name) { return "Image " + name + " not found. Bailing out."; }

}  // namespace

ImageResources::ImageResources(platform::Run& run) : run_(run) {}

void ImageResources::init(Json config) {
  auto& logger = run_.use<Logger>();
  if (config.is_null()) {
    const char* message = "general image config file is missing. Bailing out.";
    logger.error(kTag, message);
    // This throws, so a null block never replaces one stored earlier.
    assertionFailure(message);
  }
  config_ = std::move(config);
  logger.log(kTag, "init with options: ", config_);
}

std::optional<std::string> ImageResources::baseDir() const {
  const Json* b = member(config_, "baseDir");
  if (!b || !b->is_string()) return std::nullopt;
  return b->get<std::string>();
}

std::optional<std::string> ImageResources::getImage(const std::string& name, const std::string& scene,
                                                    const Json& skipDefault) {
  auto& logger = run_.use<Logger>();
  std::string key = utilities::Utilities::getFileExtension(scene);
  logger.debug(kTag, "Request for " + name + " and " + key);
  const Json* path = entry(config_, key, name);
  // For the name "bg" and the scene "scenes.menu", the table "menu" is searched first and then
  // "default". The null that skipDefault has by default still allows the fallback.
  if (!path && skipDefault != Json(true)) path = entry(config_, "default", name);
  auto base = baseDir();
  // A configured path without a baseDir counts as a miss as well, and ends in the warning.
  if (path && base) return *base + path->get<std::string>();
  logger.warning(kTag, notFound(name));
  return std::nullopt;
}

bool ImageResources::isImageExisting(const std::string& name, const std::string& scene) const {
  std::string key = utilities::Utilities::getFileExtension(scene);
  // The default table always counts here, so a true answer does not promise a path from getImage
  // when skipDefault is true or baseDir is absent.
  return entry(config_, key, name) || entry(config_, "default", name);
}

std::string ImageResources::lookup(const char* table, const std::string& name) {
  const Json* path = entry(config_, table, name);
  auto base = baseDir();
  if (path && base) return *base + path->get<std::string>();
  run_.use<Logger>().error(kTag, notFound(name));
  // Nothing is returned after this call because it throws; lookup relies on that to have no path
  // without a value.
  assertionFailure(notFound(name));
}

std::string ImageResources::getIcon(const std::string& name) { return lookup("icons", name); }
std::string ImageResources::getIconBg(const std::string& name) { return lookup("icon_bg", name); }
std::string ImageResources::getIconFg(const std::string& name) { return lookup("icon_fg", name); }
std::string ImageResources::getButtonBg(const std::string& name) { return lookup("button_bg", name); }
std::string ImageResources::getObject(const std::string& name) { return lookup("objects", name); }

bool ImageResources::hasObject(const std::string& name) {
  run_.use<Logger>().debug(kTag, "Trying to find image : " + name);
  // These are the two conditions lookup needs, so after a true answer getObject finds its path as
  // long as the block stays the same.
  return entry(config_, "objects", name) && baseDir();
}

bool ImageResources::isImageExistingOnFileSystem(const std::string& path, platform::Folder folder) {
  auto& rt = run_.runtime();
  if (run_.use<Globals>().onAndroid && folder == platform::Folder::Resource) {
    // Android packs resources in the app archive, where only loading tells whether one is there.
    auto image = rt.display().newImage(nullptr, path, folder);
    if (!image) return false;
    // The image was made only to test loading, so it is removed again before answering.
    image->removeSelf();
    return true;
  }
  return rt.files().exists(path, folder);
}

}  // namespace tamsel::imageresources
