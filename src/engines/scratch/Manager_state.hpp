#pragma once
// The scratch surface's state and the steps its two halves (surface and win) share. Private to
// the Manager's .cpp files.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engines/scratch/Manager.hpp"
#include "engines/scratch/ShowCatalogue.hpp"
#include "engines/scratch/progress_rule.hpp"
#include "platform/particles/system.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace engines::scratch {

struct Manager::State : std::enable_shared_from_this<Manager::State> {
  State(Manager& owner, platform::Run& run) : owner(owner), run(run) {}

  Manager& owner;
  platform::Run& run;

  std::weak_ptr<platform::Group> caller;
  float areaWidth = 0, areaHeight = 0;
  platform::Json levelSoundsDir;
  std::string picturePath;

  std::shared_ptr<platform::Image> picture, shadow;
  platform::GroupPtr surface;
  std::shared_ptr<platform::Snapshot> cover;
  std::shared_ptr<platform::Rect> frame;
  std::string effectName;
  std::optional<platform::Color> tint;
  std::vector<std::shared_ptr<platform::Rect>> cells;
  ProgressRule progress;
  // Relative to the cover's centre; kept across rebuilds and pictures for the whole run.
  std::optional<platform::Point> lastStamp;
  platform::TexturePtr brush;
  float brushWidth = 0, brushHeight = 0;

  // Where each touch was at its last phase while a picture is shown, to follow its path.
  std::map<int, platform::Point> touchPoints;
  platform::ListenerId pathObserver = 0;

  std::optional<int> scrapeChannel;
  int scrapeTouchId = 0;  // the touch whose "began" started the scrape loop
  platform::ListenerId frameListener = 0;

  platform::GroupPtr title;
  const ShowRecord* show = nullptr;
  std::string popSound;
  std::uint64_t voiceTimer = 0;
  // Raised at every removal of a picture: a voice chain started for an older value does nothing.
  std::uint64_t chain = 0;

  // Surface (Manager_surface.cpp).
  ShownSize build(const platform::GroupPtr& group);
  void buildCover();
  void buildSparks();
  void buildGrid();
  void removePicture();
  bool onBrush(platform::Event& e);
  bool onCell(platform::Rect& cell, platform::Event& e);
  void markCell(platform::Rect& cell, platform::TouchPhase phase);
  void followPath(const platform::Event& e);
  void alongPath(platform::Point from, platform::Point to);
  void stampAt(platform::Point p);
  void sparkBurst(float x, float y);
  ShownSize shownSize() const;

  // Win (Manager_win.cpp).
  void setUpShow();
  void win();
  void buildTitle();
  void voiceStep(std::uint64_t forChain);
  void afterVoice(std::uint64_t forChain, bool reachedEnd);
  void startShow();
  void onShowDeath(const platform::particles::ParticleDeath& death);

  // Sound (Manager_sound.cpp).
  void startScrapeLoop(int touchId);
  void stopScrapeLoop();
  void watchScrapeTouch();
  void playVoice(std::uint64_t forChain);
  void playNameSound();
  void playFile(const std::string& file);

  platform::particles::ParticleSystem& particles();
  tamsel::Globals& globals() { return run.use<tamsel::Globals>(); }
  tamsel::Logger& logger() { return run.use<tamsel::Logger>(); }
  int randomInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(run.runtime().random()); }
};

}  // namespace engines::scratch
