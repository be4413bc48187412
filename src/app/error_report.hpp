#pragma once
// The report of an error that no code caught: what the player's alert shows and what the
// maker's error endpoint receives.
#include <string>
#include <vector>

namespace app {

// The message, two line breaks, "<br><br>STACKTRACE: ", a line break and an ordered HTML list
// with one item per log history entry, newest first (history is given oldest first).
std::string buildErrorReport(const std::string& message, const std::vector<std::string>& history);

// The alert text: the apology and the short message, or on a debug device the whole report.
std::string errorAlertText(const std::string& shortMessage, const std::string& report, bool debugDevice);

}  // namespace app
