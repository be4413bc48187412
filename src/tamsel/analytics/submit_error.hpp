#pragma once
// tamsel.analytics.submit_error: error reports, one form-encoded POST each to the maker's
// server (tamsel.maker_server). Without the "makerServer" setting nothing is sent. There is no
// retry: a report that cannot be sent is lost.
#include <string>
#include <vector>

#include "platform/run.hpp"

namespace tamsel::analytics {

class SubmitError {
 public:
  explicit SubmitError(platform::Run& run);

  // Sends one report with the platform, package name, Android numbers (1 when none), locale
  // and the two descriptions; empty fields are left out. Answers nothing; the outcome is
  // logged ("Success:" for status 200, the warning "Error:" otherwise).
  void post_error(const std::string& shortDescription, const std::string& longDescription);

  // The long text of an unhandled-error report: the message, two line breaks,
  // "<br><br>STACKTRACE: ", a line break and an ordered HTML list with one item per history
  // entry, newest first. The message and every entry are HTML-escaped, so log text cannot
  // add markup to the report.
  static std::string unhandledErrorReport(const std::string& message, const std::vector<std::string>& history);
  // The same report as plain text, for a person to read in an alert: the bare message, two
  // line breaks, "STACKTRACE:" and one numbered line per history entry, newest first.
  static std::string unhandledErrorText(const std::string& message, const std::vector<std::string>& history);

 private:
  platform::Run& run_;
};

// Text made safe inside HTML: "&", "<", ">", '"' and "'" become entities.
std::string htmlEscape(const std::string& text);

}  // namespace tamsel::analytics
