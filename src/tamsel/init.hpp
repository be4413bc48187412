#pragma once
// tamsel.init: the framework's start module. Its first load sets the path globals and lets
// tamsel.system_info set the platform and device flags that hold from then on. The whole-table
// loader is platform::Files::loadTable (documents folder by default; no value, nothing logged,
// for a missing, unopenable or invalid file).
#include "platform/run.hpp"

namespace tamsel {

class Init {
 public:
  explicit Init(platform::Run& run);
};

}  // namespace tamsel
