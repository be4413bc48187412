/*
 * Plays no sound but keeps time as if it did. Loading stores a length per handle, starting turns
 * that length into an end time on the clock passed in as nowMs, and pausing, resuming or fading
 * holds or moves that time. Nothing ends by itself: the caller has to poll finished, which hands
 * over the channels that are due and forgets them.
 */
#include <algorithm>
#include <limits>
#include <map>

#include "platform/audio/backend.hpp"
#include "platform/audio/sound_file.hpp"
#include "platform/files.hpp"

namespace platform::audio {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// Reads each sound's length from its headers and ends it after that time on the caller's clock.
class SilentBackend final : public Backend {
 public:
  std::string name() const override { return "silent"; }
  int totalChannels() const override { return 32; }

  std::optional<double> load(SoundHandle h, const SoundSource& src, bool, std::string* error) override {
    std::optional<std::string> fromFile;
    if (!src.path.empty()) {
      fromFile = readFileBytes(src.path);
      if (!fromFile) {
        if (error) *error = "cannot read the file";
        return std::nullopt;
      }
    }
    auto ms = soundDurationMs(fromFile ? *fromFile : src.bytes, error);
    if (ms) durations_[h] = *ms;
    return ms;
  }

  void release(SoundHandle h) override { durations_.erase(h); }

  bool start(int ch, SoundHandle h, int loops, double nowMs, std::string* error) override {
    auto it = durations_.find(h);
    if (it == durations_.end()) {
      if (error) *error = "sound not loaded";
      return false;
    }
    // loops counts the repeats after the first pass: a 500 ms sound started at 1000 with loops 2
    // ends at 1000 + 500 * 3 = 2500.
    double end = loops < 0 ? kNever : nowMs + it->second * (loops + 1.0);
    playing_[ch] = Playing{end, kNever, std::nullopt};
    return true;
  }

  void halt(int ch, double) override { playing_.erase(ch); }

  void pause(int ch, double nowMs) override {
    auto it = playing_.find(ch);
    if (it != playing_.end() && !it->second.pausedAt) it->second.pausedAt = nowMs;
  }

  void resume(int ch, double nowMs) override {
    auto it = playing_.find(ch);
    if (it == playing_.end() || !it->second.pausedAt) return;
    Playing& p = it->second;
    // Both ends move by the time held: paused at 1200 and resumed at 1700, each gains 500, and
    // infinity stays infinity. The max keeps a clock that went back from shortening the sound.
    double held = std::max(0.0, nowMs - *p.pausedAt);
    p.endMs += held;
    p.fadeEndMs += held;
    p.pausedAt.reset();
  }

  void fadeOut(int ch, double ms, double nowMs) override {
    auto it = playing_.find(ch);
    if (it != playing_.end()) it->second.fadeEndMs = std::min(it->second.fadeEndMs, nowMs + ms);
  }

  void setVolume(int, double) override {}

  std::vector<int> finished(double nowMs) override {
    std::vector<std::pair<double, int>> due;
    for (const auto& [ch, p] : playing_) {
      double end = std::min(p.endMs, p.fadeEndMs);
      if (!p.pausedAt && end <= nowMs) due.emplace_back(end, ch);
    }
    // The map is walked in channel order, so sorting is what reports the ends in time order, the
    // lower channel first on a tie.
    std::sort(due.begin(), due.end());
    std::vector<int> out;
    for (const auto& [end, ch] : due) {
      playing_.erase(ch);
      out.push_back(ch);
    }
    return out;
  }

 private:
  struct Playing {
    double endMs;
    double fadeEndMs;
    std::optional<double> pausedAt;
  };
  std::map<SoundHandle, double> durations_;
  std::map<int, Playing> playing_;
};

}  // namespace

std::unique_ptr<Backend> makeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace platform::audio
