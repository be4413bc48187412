#pragma once
// tamsel.helpers: small shared operations: the debug-device test, URL form encoding, rounding,
// a memory report, a listing of structured values and a loader of configuration files.
//
// The debug-device list is the setting "debugDevices" (a list of device ids; none built in).
#include <optional>
#include <string>
#include <utility>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel {

class Helpers {
 public:
  explicit Helpers(platform::Run& run);

  // True in the simulator, or when the device id the platform reports is in the debug-device list.
  bool isDebugDevice() const;
  // URL form encoding: line feeds become CR LF, bytes other than ASCII letters, digits, blank,
  // "-", "_", "." and "~" become %XX, blanks become "+". No text: no value.
  static std::optional<std::string> url_encode(const std::optional<std::string>& text);
  // Rounds half up to `places` decimal places (0 when none): floor(v * 10^p + 0.5) / 10^p.
  static double round(double value, std::optional<int> places = std::nullopt);
  // The program's heap in use and the texture memory in use, each as "<MB> MB".
  std::pair<std::string, std::string> getMemUsage() const;
  // Logs "Main Mem: ..." and "Texture Mem: ..." under the tag "HELPER".
  void printMemUsage() const;
  // The resource "configuration/<name>.json", or no value when missing or not JSON.
  std::optional<platform::Json> getConfig(const std::string& name) const;
  // A text listing of a structured value, one entry per line; a plain value gives its text form.
  static std::string convertToString(const platform::Json& value, const std::string& indent = "");

 private:
  platform::Run& run_;
  platform::Json debugDevices_;
};

}  // namespace tamsel
