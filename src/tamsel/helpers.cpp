/*
 * Gathers small operations that share little state. The device test compares the reported id with
 * a list copied from the settings at construction, and the memory report turns two byte counters
 * into text that printMemUsage passes to the logger. Encoding, rounding and the listing are static
 * and depend on their arguments alone.
 */
#include "tamsel/helpers.hpp"

#include <malloc.h>

#include <cmath>
#include <vector>

#include "tamsel/device.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/value_text.hpp"

namespace tamsel {

using platform::Json;

Helpers::Helpers(platform::Run& run) : run_(run) {
  const Json* list = platform::member(run.runtime().settings(), "debugDevices");
  // The list is copied once, so later changes to the settings are not seen. Anything but an array
  // becomes an empty one, which lets isDebugDevice loop without a type check.
  debugDevices_ = list && list->is_array() ? *list : Json::array();
}

bool Helpers::isDebugDevice() const {
  if (run_.use<Device>().isOnSimulator()) return true;
  Json id = run_.runtime().system().getInfo("deviceID");
  std::string idText = platform::textOf(id);
  // An empty id stops here, so it cannot match a list entry whose text is empty too.
  if (id.is_null() || idText.empty()) return false;
  for (auto& entry : debugDevices_)
    if (platform::textOf(entry) == idText) return true;
  return false;
}

std::optional<std::string> Helpers::url_encode(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes above 127 positive; as negative values they would index outside
  // the hex digits. The UTF-8 bytes C3 A9 become "%C3%A9".
  for (unsigned char c : *text) {
    if (c == '\n') {
      out += "%0D%0A";
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

double Helpers::round(double value, std::optional<int> places) {
  if (!places) return std::floor(value + 0.5);
  double m = std::pow(10.0, *places);
  // With 3.14159 and two places, 314.159 + 0.5 floors to 314 and gives 3.14. Halves go up for
  // negatives too: -2.5 with no places gives -2.
  return std::floor(value * m + 0.5) / m;
}

std::pair<std::string, std::string> Helpers::getMemUsage() const {
  // A C++ program has no collector to run first; the heap in use is what malloc hands out.
  struct mallinfo2 info = mallinfo2();
  double mainKb = static_cast<double>(info.uordblks) / 1024.0;
  double textureBytes = static_cast<double>(run_.runtime().system().textureMemoryUsed);
  auto mb = [](double v) { return platform::textOf(Json(round(v, 2))) + " MB"; };
  return {mb(mainKb / 1024.0), mb(textureBytes / 1048576.0)};
}

void Helpers::printMemUsage() const {
  auto [main, texture] = getMemUsage();
  auto& logger = run_.use<Logger>();
  logger.log("HELPER", "Main Mem: " + main);
  logger.log("HELPER", "Texture Mem: " + texture);
}

std::optional<Json> Helpers::getConfig(const std::string& name) const {
  return run_.runtime().files().loadTable("configuration/" + name + ".json", platform::Folder::Resource);
}

std::string Helpers::convertToString(const Json& value, const std::string& indent) {
  if (!isStructured(value)) return indent + platform::textOf(value);
  std::string out;
  // The indent of each depth: a nested value lines up under the text after its key.
  std::vector<std::string> indents{indent};
  walkEntries(
      value,
      [&](const std::string& key, const Json& v, int depth) {
        // Cuts off indents left by a deeper branch that has ended, so the last element belongs to
        // this depth. A structured entry then pushes its children's indent: the key "ab" adds six
        // blanks.
        indents.resize(static_cast<std::size_t>(depth) + 1);
        out += indents.back() + "[" + key + "] => ";
        if (isStructured(v)) {
          out += identityText(v) + " {\n";
          indents.push_back(indents.back() + std::string(key.size() + 4, ' '));
        } else if (v.is_string()) {
          out += "(string) " + quoted(v.get<std::string>()) + "\n";
        } else {
          out += "(" + typeName(v) + ") " + platform::textOf(v) + "\n";
        }
      },
      [&](int depth) { out += indents[static_cast<std::size_t>(depth)] + "}\n"; });
  return out;
}

}  // namespace tamsel
