#pragma once
// tamsel.maker_server: the requests the game makes to the maker's server. The base address is
// the setting "makerServer" (docs/settings.md); without it every builder answers no address
// and nothing is sent.
#include <map>
#include <optional>
#include <string>

#include "platform/run.hpp"

namespace tamsel {

// The fields of one error report, as the error endpoint takes them. Texts that are empty are
// left out of the body; the two numbers are 1 when the platform gives none.
struct ErrorReportFields {
  std::string platform;
  std::string package_name;
  long android_version = 1;
  long app_version = 1;
  std::string short_description;
  std::string long_description;
  std::string locale;
};

class MakerServer {
 public:
  explicit MakerServer(platform::Run& run);

  // The base address as set, always ending in "/"; no value without the setting.
  const std::optional<std::string>& baseAddress() const { return base_; }

  // The house-ad catalogue: house.php?m=<platform>&p=1&pn=<package>&l=<language, lower
  // case>&c=<1 in the simulator, else 0>, values form-encoded. No value without the setting.
  std::optional<std::string> houseUrl(const std::string& platformName, const std::string& packageName,
                                      const std::string& language, bool onSimulator) const;
  // The daily free-picture list: FreeLevel/<package>/<package>.json with the package name
  // lower-cased (the base address and "FreeLevel" are kept as they are: paths may be
  // case-sensitive).
  // No value without the setting or when the package name is not a plain file name.
  std::optional<std::string> freeLevelListUrl(const std::string& packageName) const;
  // True when the address lies on the maker's server's host (any scheme or port).
  bool isOwnAddress(const std::string& url) const;
  // The error endpoint, submit_error.php. No value without the setting.
  std::optional<std::string> errorReportUrl() const;

  // The form body of an error report: "key=value&" per field with a value, in the order of
  // ErrorReportFields, values form-encoded (only ASCII letters, digits and "+" for a blank stay).
  static std::string errorReportBody(const ErrorReportFields& fields);
  // The headers an error report is posted with.
  static const std::map<std::string, std::string>& errorReportHeaders();

 private:
  std::optional<std::string> base_;
};

}  // namespace tamsel
