#pragma once
// engines.scratch.engine: the scratch mode's content. It reads the "scratch" entry of the
// application configuration once, at its first load, and answers the pictures, the names and
// folders their files are found under, and the tile picture of the menu's game-mode row.
//
// Without a scratch entry (or without its `images` block) every getter throws an
// AssertionError naming what is missing; the loop reports it as an unhandled error.
#include <optional>
#include <string>

#include "platform/display/object.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace engines::scratch {

using platform::Json;

// One picture of the scratch list.
struct ScratchPack {
  std::string name;                        // folder name and base name of its two sounds
  std::optional<std::string> text;         // the title; none: the completion sound instead
  std::optional<std::string> winParticle;  // "random" or a show name; none: no show

  // The record of a `levels` entry; std::nullopt when it has no name that is a plain file name.
  static std::optional<ScratchPack> fromJson(const Json& record);
};

class Engine {
 public:
  static constexpr const char* TAG = "SCRATCH ENGINE";
  static constexpr const char* DEFAULT_LEVEL_BASE = "assets/game/";
  static constexpr const char* SOUND_FOLDER = "assets/game/levels";
  static constexpr const char* SELECTION_OVERLAY = "assets/scratch/scratch_selection.png";

  // Reads the entry and fixes the icon size from the screen globals (h x 1.5 / 8 by h / 8).
  explicit Engine(platform::Run& run);

  // The entry's `levels` list itself, in chooser and play order.
  const Json& getLevels() const;
  // The record at a 1-based position of the list; std::nullopt outside the list or for a
  // record without a usable name (logged).
  std::optional<ScratchPack> level(int scratchId) const;
  // `images.level`, `images.thumb`; `images.levelBase` or "assets/game/".
  std::string getLevelImageName() const;
  std::string getLevelThumbnailImageName() const;
  std::string getLevelBase() const;
  // The entry's `levelSounds` unchanged; null when absent. It decides nothing.
  Json getLevelSoundsDir() const;

  // Resource paths of a record: full picture and thumbnail under the level base; voice and
  // name sound always under "assets/game/levels".
  std::string levelImagePath(const ScratchPack& pack) const;
  std::string thumbnailPath(const ScratchPack& pack) const;
  static std::string voicePath(const std::string& name);
  static std::string nameSoundPath(const std::string& name);

  // A new group centred on its origin: one picture of the list drawn at random, icon-sized,
  // under the selection overlay. Throws an AssertionError for an empty list; a picture file
  // that cannot be loaded is logged and left out.
  platform::GroupPtr createEngineIcon();
  float iconWidth() const { return iconWidth_; }
  float iconHeight() const { return iconHeight_; }

 private:
  const Json& entry() const;
  const Json& images() const;
  std::string imageName(const char* key) const;

  platform::Run& run_;
  const Json* config_ = nullptr;  // held by the configuration module, which outlives this one
  float iconWidth_ = 0, iconHeight_ = 0;
};

}  // namespace engines::scratch
