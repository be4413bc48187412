#pragma once
// The win shows of the scratch game, read from the data module configuration.ParticleConfig
// (resources/configuration/ParticleConfig.json): per show its figure images, the parameter set
// they fly with, where their emitter stands, the pop sound and the burst; and the burst
// colours by figure.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/particles/params.hpp"
#include "platform/run.hpp"

namespace engines::scratch {

// The burst that a show figure leaves where it ends.
struct SubParticle {
  std::string image;  // file name in the show folder
  platform::particles::ParticleParams params;
};

struct ShowRecord {
  std::string key;                  // the show's name in the catalogue
  std::vector<std::string> images;  // file names in the show folder, in emission order
  platform::particles::ParticleParams params;
  std::string position;             // "bottom", "top", "left", "right", "bottomleft", "bottomright"
  std::string sound;                // pop sound file name in the show folder
  std::optional<SubParticle> subParticle;
};

// Where a show's main emitter stands on a screen of w x h units, and its direction (degrees,
// 0 up, clockwise).
struct EmitterPlacement {
  double x = 0, y = 0, direction = 0;
};
// The placement of a position name; std::nullopt for a name that is none of the six.
std::optional<EmitterPlacement> placementFor(const std::string& position, double w, double h);

class ShowCatalogue {
 public:
  static constexpr const char* FILE = "configuration/ParticleConfig.json";
  static constexpr const char* FOLDER = "assets/game/Particles/";
  static constexpr const char* TAG = "SCRATCH MANAGER";

  // Reads the catalogue; a missing file or a broken show is logged and leaves the show out.
  explicit ShowCatalogue(platform::Run& run);

  // The show names in catalogue order.
  const std::vector<std::string>& names() const { return names_; }
  const ShowRecord* find(const std::string& name) const;
  // The show for a picture's winParticle: "random" draws one of all shows with equal chance;
  // a name that is no show is logged and answers nullptr (no show).
  const ShowRecord* pick(const std::string& winParticle);
  // The burst colour for a figure's image base name (its file name without the last four
  // characters), when the catalogue names one.
  std::optional<platform::particles::Color> colorFor(const std::string& baseName) const;

 private:
  platform::Run& run_;
  std::vector<std::string> names_;
  std::map<std::string, ShowRecord> shows_;
  std::map<std::string, platform::particles::Color> colors_;
};

}  // namespace engines::scratch
