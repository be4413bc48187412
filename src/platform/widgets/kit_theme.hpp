#pragma once
// The look of the widget kit: colours, sizes and the font of windows, captions, labels and
// buttons, read from a JSON theme file.
#include <optional>
#include <string>

#include "platform/files.hpp"
#include "platform/geometry.hpp"
#include "platform/json.hpp"

namespace platform::widgets {

// Sizes in content units. The defaults are the stock theme's.
struct Theme {
  std::string name = "default";
  std::string font;  // a font file path; empty: the system font
  float spacing = 10;  // between widgets of a line and between lines

  Color windowColor{0.965f, 0.953f, 0.925f, 1}, borderColor{0.31f, 0.247f, 0.525f, 1};
  float borderWidth = 3, cornerRadius = 14;
  Color shadowColor{0, 0, 0, 0.33f};
  float shadowOffset = 6;

  float captionHeight = 42, captionFontSize = 20;
  Color captionColor{0.31f, 0.247f, 0.525f, 1}, captionTextColor{1, 1, 1, 1};

  float closeSize = 28;
  Color closeColor{1, 1, 1, 0.2f}, closeTextColor{1, 1, 1, 1};

  Color labelColor{0.176f, 0.157f, 0.22f, 1};
  float labelFontSize = 20;

  Color buttonColor{0.482f, 0.412f, 0.733f, 1}, buttonPressedColor{0.31f, 0.247f, 0.525f, 1};
  Color buttonTextColor{1, 1, 1, 1};
  float buttonFontSize = 22, buttonHeight = 48, buttonMinWidth = 64, buttonPadding = 16, buttonCornerRadius = 10;

  Color modalColor{0, 0, 0, 0.5f};
};

// A theme from its JSON form: {"name", "font", "spacing", "window": {...}, "caption": {...},
// "closeButton": {...}, "label": {...}, "button": {...}, "modal": {...}}; keys left out keep the
// stock values. std::nullopt, with the reason in `error`, for a value of the wrong kind (a
// colour must be "#RRGGBB" or "#RRGGBBAA", a size a number of at least 0).
std::optional<Theme> parseTheme(const Json& json, std::string* error = nullptr);

// The theme file `name`.json of a folder (for example "platform/widgets/themes" in the
// resources); its font, when named, is a path inside that same folder. std::nullopt, with the
// reason in `error`, when the file is missing, not JSON or not a theme.
std::optional<Theme> loadTheme(const Files& files, const std::string& folder, const std::string& name,
                               Folder where = Folder::Resource, std::string* error = nullptr);

}  // namespace platform::widgets
