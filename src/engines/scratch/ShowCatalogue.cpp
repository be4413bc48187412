/*
 * Reads the win shows from a JSON file once, at construction, and checks each before it can be
 * picked. A show with a bad image, position, sound, parameter set or burst is logged and left out,
 * while the others stay usable. Burst colours are read separately and checked one by one.
 * Afterwards pick hands out pointers to the stored records and colorFor gives the colour for a
 * figure's name.
 */
#include "engines/scratch/ShowCatalogue.hpp"

#include <random>

#include "tamsel/logger.hpp"

namespace engines::scratch {

using platform::Json;
using platform::member;
using platform::particles::ParticleParams;

// Places an emitter on an edge of a w x h area and turns it inwards, with 0 pointing up and angles
// growing clockwise. On 400 x 800, "bottomright" gives (399, 720) and 320. An unknown name gives
// nothing, which readShow uses as its check.
std::optional<EmitterPlacement> placementFor(const std::string& position, double w, double h) {
  if (position == "bottom") return EmitterPlacement{w / 2, h, 0};
  if (position == "top") return EmitterPlacement{w / 2, 0, 180};
  if (position == "left") return EmitterPlacement{0, h / 2, 90};
  if (position == "bottomleft") return EmitterPlacement{1, 0.9 * h, 40};
  if (position == "bottomright") return EmitterPlacement{w - 1, 0.9 * h, 320};
  if (position == "right") return EmitterPlacement{w, h / 2, 270};
  return std::nullopt;
}

namespace {

// Turns a missing or non-string value into an empty string, so callers can pass the result of
// member straight in.
std::string text(const Json* v) { return v && v->is_string() ? v->get<std::string>() : std::string(); }

// A named parameter set of the catalogue, or the reason it cannot be used.
std::optional<ParticleParams> paramSet(const Json& sets, const Json* name, platform::particles::ContentSize content,
                                       std::string& error) {
  const Json* set = member(sets, text(name));
  if (!set) {
    error = "no parameter set \"" + text(name) + "\"";
    return std::nullopt;
  }
  return platform::particles::paramsFromJson(*set, error, content);
}

// Returns a record only if every part holds; otherwise error carries the reason for the
// constructor's log.
std::optional<ShowRecord> readShow(const std::string& key, const Json& show, const Json& sets,
                                   platform::particles::ContentSize content, std::string& error) {
  ShowRecord r;
  r.key = key;
  const Json* images = member(show, "name");
  if (!images || !images->is_array() || images->empty()) {
    error = "no list of images";
    return std::nullopt;
  }
  for (auto& image : *images) {
    // The names are later appended to the show folder, so each must be a plain file name.
    if (!image.is_string() || !platform::isPlainName(image.get<std::string>())) {
      error = "an image that is not a plain file name";
      return std::nullopt;
    }
    r.images.push_back(image.get<std::string>());
  }
  auto params = paramSet(sets, member(show, "params"), content, error);
  if (!params) return std::nullopt;
  r.params = *params;
  r.position = text(member(show, "position"));
  // Only the name is tested here, so the size 1 x 1 is arbitrary.
  if (!placementFor(r.position, 1, 1)) {
    error = "unknown position \"" + r.position + "\"";
    return std::nullopt;
  }
  r.sound = text(member(show, "sound"));
  if (!platform::isPlainName(r.sound)) {
    error = "no pop sound";
    return std::nullopt;
  }
  // A burst is optional, but one that is present and faulty rejects the whole show.
  if (const Json* sub = member(show, "subParticle")) {
    std::string image = text(member(*sub, "name"));
    if (!platform::isPlainName(image)) {
      error = "a burst without a plain image name";
      return std::nullopt;
    }
    auto subParams = paramSet(sets, member(*sub, "params"), content, error);
    if (!subParams) return std::nullopt;
    r.subParticle = SubParticle{image, *subParams};
  }
  return r;
}

}  // namespace

ShowCatalogue::ShowCatalogue(platform::Run& run) : run_(run) {
  auto& logger = run.use<tamsel::Logger>();
  auto& rt = run.runtime();
  auto data = rt.files().loadTable(FILE, platform::Folder::Resource);
  if (!data || !data->is_object()) {
    logger.error(TAG, "cannot read the show catalogue", FILE);
    return;
  }
  platform::particles::ContentSize content{rt.display().contentWidth(), rt.display().contentHeight()};
  const Json* sets = member(*data, "paramSets");
  const Json* shows = member(*data, "particles");
  if (shows && shows->is_object()) {
    for (auto& [key, show] : shows->items()) {
      std::string error;
      // With no parameter sets in the file an empty object stands in, so each show fails with its
      // own logged reason.
      auto record = readShow(key, show, sets ? *sets : Json::object(), content, error);
      if (!record) {
        logger.error(TAG, "leaving out the show", key, error);
        continue;
      }
      // Listed only after the checks, so a random pick always finds a record.
      names_.push_back(key);
      shows_[key] = std::move(*record);
    }
  }
  if (const Json* colors = member(*data, "ParticleColors"); colors && colors->is_object()) {
    for (auto& [key, rgb] : colors->items()) {
      // Needs exactly three numbers; one bad colour is skipped and the rest are kept.
      if (rgb.is_array() && rgb.size() == 3 && rgb[0].is_number() && rgb[1].is_number() && rgb[2].is_number())
        colors_[key] = {rgb[0].get<double>(), rgb[1].get<double>(), rgb[2].get<double>()};
      else
        logger.error(TAG, "leaving out the burst colour", key);
    }
  }
}

// The pointer refers into the stored table, so the surface can hold it while a picture is shown
// without copying the record.
const ShowRecord* ShowCatalogue::find(const std::string& name) const {
  auto it = shows_.find(name);
  return it == shows_.end() ? nullptr : &it->second;
}

// The word "random" is reserved: a show with that key could be drawn by chance but not asked for
// by name.
const ShowRecord* ShowCatalogue::pick(const std::string& winParticle) {
  if (winParticle == "random") {
    if (names_.empty()) return nullptr;
    // Both bounds are inclusive, hence size minus one; the check for an empty list above keeps
    // that from wrapping around.
    auto i = std::uniform_int_distribution<size_t>(0, names_.size() - 1)(run_.runtime().random());
    return find(names_[i]);
  }
  const ShowRecord* show = find(winParticle);
  if (!show) run_.use<tamsel::Logger>().warning(TAG, "no win show named", winParticle, "- the picture has no show");
  return show;
}

std::optional<platform::particles::Color> ShowCatalogue::colorFor(const std::string& baseName) const {
  auto it = colors_.find(baseName);
  if (it == colors_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engines::scratch
