#pragma once
// One run of the game: its runtime and one instance of each module, created on first use
// (the constructor is the module's first-load code) and destroyed with the run.
#include <memory>

#include "platform/registry.hpp"
#include "platform/runtime.hpp"

namespace platform {

class Run {
 public:
  explicit Run(RuntimeOptions options) : runtime_(std::make_unique<Runtime>(std::move(options))), modules_(*this) {}
  ~Run() { modules_.clear(); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Runtime& runtime() { return *runtime_; }
  // The module M, constructed as M(Run&) the first time it is used.
  template <class M>
  M& use() { return modules_.use<M>(); }
  template <class M>
  bool loaded() const { return modules_.loaded<M>(); }
  template <class M>
  M* find() const { return modules_.find<M>(); }

 private:
  std::unique_ptr<Runtime> runtime_;
  Registry<Run> modules_;
};

}  // namespace platform
