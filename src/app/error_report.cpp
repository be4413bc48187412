/*
 * Builds the error texts by plain concatenation; messages and history entries go in unescaped, so
 * markup inside them reaches the report as markup.
 */
#include "app/error_report.hpp"

namespace app {

std::string buildErrorReport(const std::string& message, const std::vector<std::string>& history) {
  std::string report = message + "\n\n" + "<br><br>STACKTRACE: " + "\n" + "<ol>";
  // Walking backwards puts the newest entry first: history {a, b} lists b, then a. An empty
  // history leaves an empty list.
  for (auto it = history.rbegin(); it != history.rend(); ++it) report += "\n<li>" + *it + "</li>";
  return report + "</ol>";
}

std::string errorAlertText(const std::string& shortMessage, const std::string& report, bool debugDevice) {
  if (debugDevice) return report;
  return "Sorry about this, you have found an error. This error has been logged and we will do our best to correct "
         "is as soon as possible. \n\n" +
         shortMessage;
}

}  // namespace app
