/*
 * Turns a JSON theme file into a Theme, or into nothing at all: one bad value refuses the whole
 * theme. loadTheme() checks the names, reads and parses the file, lets parseTheme() fill a Theme
 * that starts from the stock values, and last replaces the font's name by its resolved path.
 * Reader takes the values one by one and remembers the first error, which parseTheme() looks at
 * only after the last read.
 */
#include "platform/widgets/kit_theme.hpp"

namespace platform::widgets {

namespace {

struct Reader {
  const Json& json;
  std::string error;

  // A missing section gives nullptr, which the readers below take as nothing to read, so its stock
  // values stay. A section of the wrong kind gives nullptr too, but also records an error.
  const Json* section(const char* name) {
    const Json* s = member(json, name);
    if (s && !s->is_object()) fail(std::string("\"") + name + "\" is not a record");
    return s && s->is_object() ? s : nullptr;
  }
  void fail(const std::string& why) {
    if (error.empty()) error = why;
  }
  void color(const Json* sec, const char* key, Color& out) {
    const Json* v = sec ? member(*sec, key) : nullptr;
    if (!v) return;
    auto c = v->is_string() ? parseColor(v->get<std::string>()) : std::nullopt;
    if (c) out = *c;
    else fail(std::string("\"") + key + "\" is not a colour: " + v->dump());
  }
  void size(const Json* sec, const char* key, float& out) {
    const Json* v = sec ? member(*sec, key) : nullptr;
    if (!v) return;
    // The kind is tested first because get would throw on a text. 0 is accepted and -1 refused,
    // and out keeps its stock value on a refusal.
    if (v->is_number() && v->get<double>() >= 0) out = v->get<float>();
    else fail(std::string("\"") + key + "\" is not a size: " + v->dump());
  }
  void text(const Json* sec, const char* key, std::string& out) {
    const Json* v = sec ? member(*sec, key) : nullptr;
    if (!v) return;
    if (v->is_string()) out = v->get<std::string>();
    else fail(std::string("\"") + key + "\" is not a text: " + v->dump());
  }
};

}  // namespace

std::optional<Theme> parseTheme(const Json& json, std::string* error) {
  if (!json.is_object()) {
    if (error) *error = "a theme is a record";
    return std::nullopt;
  }
  Theme t;
  Reader r{json, {}};
  r.text(&json, "name", t.name);
  r.text(&json, "font", t.font);
  r.size(&json, "spacing", t.spacing);
  const Json* w = r.section("window");
  r.color(w, "color", t.windowColor);
  r.color(w, "borderColor", t.borderColor);
  r.size(w, "borderWidth", t.borderWidth);
  r.size(w, "cornerRadius", t.cornerRadius);
  r.color(w, "shadowColor", t.shadowColor);
  r.size(w, "shadowOffset", t.shadowOffset);
  const Json* c = r.section("caption");
  r.size(c, "height", t.captionHeight);
  r.color(c, "color", t.captionColor);
  r.color(c, "textColor", t.captionTextColor);
  r.size(c, "fontSize", t.captionFontSize);
  const Json* x = r.section("closeButton");
  r.size(x, "size", t.closeSize);
  r.color(x, "color", t.closeColor);
  r.color(x, "textColor", t.closeTextColor);
  const Json* l = r.section("label");
  r.color(l, "textColor", t.labelColor);
  r.size(l, "fontSize", t.labelFontSize);
  const Json* b = r.section("button");
  r.color(b, "color", t.buttonColor);
  r.color(b, "pressedColor", t.buttonPressedColor);
  r.color(b, "textColor", t.buttonTextColor);
  r.size(b, "fontSize", t.buttonFontSize);
  r.size(b, "height", t.buttonHeight);
  r.size(b, "minWidth", t.buttonMinWidth);
  r.size(b, "padding", t.buttonPadding);
  r.size(b, "cornerRadius", t.buttonCornerRadius);
  r.color(r.section("modal"), "color", t.modalColor);
  if (!r.error.empty()) {
    if (error) *error = r.error;
    return std::nullopt;
  }
  return t;
}

std::optional<Theme> loadTheme(const Files& files, const std::string& folder, const std::string& name,
                               Folder where, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Theme> {
    if (error) *error = "theme " + folder + "/" + name + ": " + why;
    return std::nullopt;
  };
  // Both parts are checked before they are joined into a path. An empty folder is allowed, and the
  // file is then looked up by its bare name.
  if (!isPlainName(name) || (!folder.empty() && !isSafeRelativePath(folder))) return fail("not a plain name");
  std::string base = folder.empty() ? name : folder + "/" + name;
  auto text = files.read(base + ".json", where);
  if (!text) return fail("the file cannot be read");
  auto json = parseJson(*text);
  if (!json) return fail("the file is not JSON");
  // A local reason, since error may be null and fail() puts the theme's name in front.
  std::string why;
  auto theme = parseTheme(*json, &why);
  if (!theme) return fail(why);
  if (!theme->font.empty()) {
    // A font "a.ttf" in folder "themes" becomes "themes/a.ttf". Its existence is tested here so
    // that a missing font refuses the theme at load.
    std::string rel = folder.empty() ? theme->font : folder + "/" + theme->font;
    auto path = isSafeRelativePath(theme->font) ? files.pathForFile(rel, where) : std::nullopt;
    if (!path || !files.exists(rel, where)) return fail("its font " + theme->font + " is missing");
    theme->font = *path;
  }
  return theme;
}

}  // namespace platform::widgets
