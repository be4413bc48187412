#pragma once
// Where a program finds its built-in resource folder: in the source tree for a binary of the
// build tree, else beside the executable or in the data folder of the prefix it is installed in.
#include <optional>
#include <string>
#include <vector>

namespace platform::host {

// The folder of the running executable, without a trailing "/"; empty when the system does
// not tell.
std::string executableFolder();

// The folders that may hold the resources of an executable in `executableFolder`, in the order
// they are tried. A binary of the build tree has only the source tree's folder; any other has the
// folder "resources" beside it, the data folder of the prefix it sits in (bin/../share/pellomar,
// so an installed tree can be moved), and the data folder of the prefix it was built for.
std::vector<std::string> resourceFolderCandidates(const std::string& executableFolder);

// The first candidate that holds the game's configuration (configuration/app.json); no value
// when none does.
std::optional<std::string> findResourceFolder(const std::vector<std::string>& candidates);

}  // namespace platform::host
