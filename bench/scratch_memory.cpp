// Peak memory of a headless session through ten pictures of the scratch game: the program runs
// a script that taps the way into the scratch game, chooses the first picture, rubs each picture with a moving stroke
// that sweeps it row by row until it is won, takes a screenshot while the show flies, and taps
// the next arrow once it is back. The figure is the child process's own peak resident set size;
// an empty SDL program's peak is reported beside it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/files.hpp"
#include "platform/json.hpp"
#include "scratch_support.hpp"

namespace {

namespace fs = std::filesystem;
using platform::Json;

std::string self;
constexpr int kPictures = 10;
constexpr double kTapPlay = 3000, kTapPicture = 3600, kInGame = 3800;
constexpr float kPictureX = 80, kPictureY = 140;  // phone profile
constexpr float kNextX = 284, kNextY = 285;
constexpr double kFrameMs = 17;
constexpr double kArrowsBackMs = 4500;  // after the last move: the arrows return 4 s after the win

struct Box {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

class Script {
 public:
  Script& line(Json step) {
    text += step.dump() + "\n";
    return *this;
  }
  Script& tap(double at, float x, float y) { return line({{"at", at}, {"tap", {x, y}}}); }
  // The menu's play button or, with the game-mode row, the scratch game's tile.
  Script& tapPlay(double at) { return line({{"at", at}, {"tapOn", {"playButton", "engine_scratch"}}}); }
  Script& touch(double at, const char* phase, float x, float y) {
    return line({{"at", at}, {"touch", phase}, {"id", 7}, {"x", x}, {"y", y}});
  }
  std::string text;
};

// The shown picture's box in a dump of the game scene.
void findPicture(const Json& node, Box& box) {
  std::string image = node.value("image", "");
  if (box.empty() && image.size() > 10 && image.compare(image.size() - 10, 10, "/level.png") == 0) {
    auto& b = node.at("bounds");
    box = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
  }
  if (auto* kids = platform::member(node, "children"))
    for (auto& k : *kids) findPicture(k, box);
}

std::vector<std::string> game(const std::string& dir, const std::string& script) {
  // A fixed seed: the same covers and shows in every session.
  return {PELLOMAR_BINARY, "--headless", "--script",    script,   "--out",
          dir + "/out",    "--data",     dir + "/data", "--seed", "7"};
}

Box pictureBox(const std::string& dir) {
  Script probe;
  probe.tapPlay(kTapPlay).tap(kTapPicture, kPictureX, kPictureY);
  probe.line({{"at", kInGame}, {"dump", "probe.json"}}).line({{"at", kInGame + 100}, {"quit", true}});
  std::ofstream(dir + "/probe.jsonl") << probe.text;
  Box box;
  if (!bench::runChild(game(dir, dir + "/probe.jsonl")).ok) return box;
  auto text = platform::readFileBytes(dir + "/out/probe.json");
  if (auto dump = text ? platform::parseJson(*text) : std::nullopt) findPicture(*dump, box);
  return box;
}

// One stroke over the picture, row by row and turning at each end, a move per frame through
// each cell's middle and its right or left edge, then the finger lifted. Answers its end time.
double rub(Script& s, const Box& b, double t) {
  float cw = (b.right - b.left) / 10, ch = (b.bottom - b.top) / 10;
  s.touch(t, "began", b.left + cw / 2, b.top + ch / 2);
  for (int row = 0; row < 10; ++row)
    for (int i = 0; i < 10; ++i) {
      int column = row % 2 == 0 ? i : 9 - i;
      float y = b.top + (static_cast<float>(row) + 0.5f) * ch;
      float x = b.left + (static_cast<float>(column) + 0.5f) * cw;
      float edge = row % 2 == 0 ? x + cw / 2 - 1 : x - cw / 2 + 1;
      s.touch(t += kFrameMs, "moved", x, y);
      s.touch(t += kFrameMs, "moved", edge, y);
    }
  s.touch(t += kFrameMs, "ended", b.right - cw / 2, b.bottom - ch / 2);
  return t;
}

std::string session(const Box& box) {
  Script s;
  s.tapPlay(kTapPlay).tap(kTapPicture, kPictureX, kPictureY);
  double t = kInGame;
  for (int k = 1; k <= kPictures; ++k) {
    t = rub(s, box, t);
    // The show flies about four seconds after the win; the screenshot draws it.
    s.line({{"at", t + 4200}, {"shot", "picture-" + std::to_string(k) + ".png"}});
    t += kArrowsBackMs;
    if (k < kPictures) s.tap(t, kNextX, kNextY);
    t += 200;
  }
  s.line({{"at", t}, {"quit", true}});
  return s.text;
}

// The pictures whose voice was heard, each counted once: the voice follows the win.
int picturesWon(const std::string& dir) {
  std::ifstream in(dir + "/out/events.jsonl");
  std::string line;
  std::set<std::string> voices;
  while (std::getline(in, line)) {
    auto e = platform::parseJson(line);
    if (e && e->value("kind", "") == "sound" && e->value("what", "") == "start" &&
        e->value("file", "").find("/voice_") != std::string::npos)
      voices.insert(e->value("file", ""));
  }
  return static_cast<int>(voices.size());
}

void BM_PeakMemoryOfTenPictures(benchmark::State& state) {
  std::string dir = bench::freshDir("memory");
  Box box = pictureBox(dir);
  if (box.empty()) {
    state.SkipWithError("the game scene shows no picture");
    fs::remove_all(dir);
    return;
  }
  std::ofstream(dir + "/session.jsonl") << session(box);
  bench::ChildRun run, empty;
  for (auto _ : state) {
    run = bench::runChild(game(dir, dir + "/session.jsonl"));
    empty = bench::runChild({self, "--empty-sdl-program"});
    state.SetIterationTime(run.seconds);
  }
  int won = picturesWon(dir);
  bool ok = run.ok && won == kPictures;
  // A failed session keeps its folder (script, events, screenshots) for a look.
  if (!ok) state.SkipWithError(("the session did not win ten pictures; see " + dir).c_str());
  state.counters["peak_mb"] = run.peakMb;
  state.counters["empty_sdl_mb"] = empty.peakMb;
  state.counters["pictures_won"] = won;
  if (ok) fs::remove_all(dir);
}
BENCHMARK(BM_PeakMemoryOfTenPictures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--empty-sdl-program") == 0) return bench::emptySdlProgram();
  self = fs::canonical("/proc/self/exe").string();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
