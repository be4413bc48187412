#pragma once
// A fresh run per test: headless runtime, virtual clock, its own temporary data folder.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/run.hpp"

namespace testing_support {

// A temporary folder removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct RunOptions {
  std::string device = "phone";
  std::string environment = "simulator";
  std::string resourceDir = PELLOMAR_RESOURCE_DIR;
  platform::Json settings = platform::Json::object();
  std::uint32_t seed = 1;
  double epochStart = 0;  // the run's wall clock at its start (0: the system's)
  std::string startScene;  // the program's --start-scene
  bool renderDirtyFrames = false;  // draw the frames a window would
};

// A run over `dataDir` (reused across runs to test what survives a restart).
std::unique_ptr<platform::Run> makeRun(const std::string& dataDir, const RunOptions& o = {});

// A test fixture that owns a data folder and the current run; restart() ends the run (after an
// "applicationExit") and starts the next over the same folder.
class RunFixture {
 public:
  explicit RunFixture(RunOptions o = {}) : options_(std::move(o)) { run_ = makeRun(dir_.path(), options_); }
  platform::Run& run() { return *run_; }
  platform::Runtime& rt() { return run_->runtime(); }
  const std::string& dataDir() const { return dir_.path(); }
  void restart(bool exitEvent = true) {
    if (exitEvent) run_->runtime().dispatchSystem(platform::SystemEvent::ApplicationExit);
    run_.reset();
    run_ = makeRun(dir_.path(), options_);
  }
  RunOptions& options() { return options_; }

 private:
  TempDir dir_;
  RunOptions options_;
  std::unique_ptr<platform::Run> run_;
};

}  // namespace testing_support
