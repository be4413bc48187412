#include "platform/display/text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/files.hpp"

namespace platform {

namespace {

// Fonts are read-only resources shared by every run of the process. Each font file is read
// once and kept in memory, and every size of it is opened from those bytes; only the most
// recently used sizes stay open. A face handed out is used before the next get().
struct FontCache {
  struct Face {
    std::string path;
    int px = 0;
    TTF_Font* font = nullptr;
  };

  FontCache() {
    if (!TTF_WasInit()) TTF_Init();
  }
  ~FontCache() {
    for (auto& f : faces) TTF_CloseFont(f.font);
  }

  // The bytes of a font file, or nullptr when it cannot be read.
  const std::string* file(const std::string& path) {
    auto it = files.find(path);
    if (it == files.end()) {
      auto bytes = readFileBytes(path);
      it = files.emplace(path, bytes ? std::make_unique<const std::string>(std::move(*bytes)) : nullptr).first;
    }
    return it->second.get();
  }

  TTF_Font* open(const std::string& path, int px) {
    const std::string* bytes = file(path);
    if (!bytes || bytes->empty() || bytes->size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    return rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
  }

  TTF_Font* get(const std::string& path, int px) {
    for (auto it = faces.begin(); it != faces.end(); ++it) {
      if (it->px != px || it->path != path) continue;
      faces.splice(faces.begin(), faces, it);
      return it->font;
    }
    TTF_Font* f = open(path, px);
    if (!f) return path != systemFontPath() ? get(systemFontPath(), px) : nullptr;
    faces.push_front({path, px, f});
    if (faces.size() > kMaxFontFaces) {
      TTF_CloseFont(faces.back().font);
      faces.pop_back();
    }
    return f;
  }

  std::map<std::string, std::unique_ptr<const std::string>> files;
  std::list<Face> faces;  // most recently used first
};

FontCache& fonts() {
  static FontCache c;
  return c;
}

std::vector<std::string> splitLines(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (ch == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  out.push_back(cur);
  return out;
}

// Breaks a text into lines no wider than maxPx (words longer than a line stand alone).
std::vector<std::string> wrapLines(TTF_Font* f, const std::string& text, int maxPx) {
  std::vector<std::string> out;
  for (auto& para : splitLines(text)) {
    if (maxPx <= 0) {
      out.push_back(para);
      continue;
    }
    std::istringstream words(para);
    std::string word, line;
    bool any = false;
    while (words >> word) {
      any = true;
      std::string cand = line.empty() ? word : line + " " + word;
      int w = 0, h = 0;
      TTF_SizeUTF8(f, cand.c_str(), &w, &h);
      if (w <= maxPx || line.empty()) {
        line = cand;
      } else {
        out.push_back(line);
        line = word;
      }
    }
    if (!any) out.push_back("");
    else out.push_back(line);
  }
  return out;
}

constexpr int kMeasurePx = 0;  // measure at the requested size (rounded to pixels of 1 unit)

}  // namespace

std::size_t openFontFaces() { return fonts().faces.size(); }

namespace {
// Until a run sets it: the build tree's folder, the one a run has by default.
std::string& systemFont() {
  static std::string path = std::string(PELLOMAR_RESOURCE_DIR) + "/" + kSystemFontResource;
  return path;
}
}  // namespace

std::string systemFontPath() { return systemFont(); }

void setSystemFontPath(std::string path) { systemFont() = std::move(path); }

TextSize measureText(const std::string& fontPath, float fontSize, const std::string& text, float wrapWidth) {
  (void)kMeasurePx;
  if (fontSize <= 0) return {};
  // Measure at a fixed high resolution and scale back, so sizes are smooth in the font size.
  const float k = 4.0f;
  int px = std::max(1, static_cast<int>(std::lround(fontSize * k)));
  TTF_Font* f = fonts().get(fontPath.empty() ? systemFontPath() : fontPath, px);
  if (!f) return {};
  auto lines = wrapLines(f, text, wrapWidth > 0 ? static_cast<int>(wrapWidth * k) : 0);
  int maxW = 0;
  for (auto& l : lines) {
    int w = 0, h = 0;
    if (!l.empty()) TTF_SizeUTF8(f, l.c_str(), &w, &h);
    maxW = std::max(maxW, w);
  }
  float lineH = static_cast<float>(TTF_FontLineSkip(f));
  return {maxW / k, lines.size() * lineH / k};
}

Text::Text(std::string text, std::string fontPath, float fontSize, float wrapWidth, std::string align)
    : DisplayObject("text"), text_(std::move(text)), font_(std::move(fontPath)), align_(std::move(align)),
      size_(fontSize), wrap_(wrapWidth) {
  remeasure();
}

void Text::remeasure() { measured_ = measureText(font_, size_, text_, wrap_); }

void Text::setText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  rasterStale_ = true;
  remeasure();
}

void Text::setFontSize(float s) {
  size_ = s;
  rasterStale_ = true;
  remeasure();
}

float Text::width() const { return wrap_ > 0 ? wrap_ : measured_.width; }
float Text::height() const { return measured_.height; }
void Text::setWidth(float w) {
  wrap_ = w;
  rasterStale_ = true;
  remeasure();
}

namespace {

// Pictures of texts by what they show (text, font, pixel size, wrap, width, alignment): texts
// alike share one picture, so a grid of numbers holds one picture per number. Held weakly: a
// picture goes with the last text that shows it.
std::unordered_map<std::string, std::weak_ptr<Texture>>& sharedRasters() {
  static std::unordered_map<std::string, std::weak_ptr<Texture>> rasters;
  return rasters;
}

TexturePtr rasterise(TTF_Font* f, const std::vector<std::string>& lines, int texW, int lineH, const std::string& align) {
  int texH = std::max(1, static_cast<int>(lines.size()) * lineH);
  auto tex = std::make_shared<Texture>(texW, texH);
  SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), white);
    if (!s) continue;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!c) continue;
    int ox = 0;
    if (align == "center") ox = (texW - c->w) / 2;
    else if (align == "right") ox = texW - c->w;
    int oy = static_cast<int>(i) * lineH;
    SDL_LockSurface(c);
    for (int y = 0; y < c->h && oy + y < texH; ++y) {
      int x0 = std::max(0, ox), x1 = std::min(texW, ox + c->w);
      if (x1 <= x0) continue;
      std::memcpy(tex->pixel(x0, oy + y), static_cast<uint8_t*>(c->pixels) + y * c->pitch + (x0 - ox) * 4,
                  static_cast<size_t>(x1 - x0) * 4);
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
  }
  return tex;
}

}  // namespace

bool Text::rasterQuad(float pixelScale, const Affine& t, float parentAlpha, TexturePtr& picture, TextureQuad& quad) {
  float a = parentAlpha * alpha;
  if (!isVisible || a <= 0 || size_ <= 0 || text_.empty()) return false;
  // Rasterise at the screen's pixel density times the object's scale, for crisp glyphs.
  float sx = std::sqrt(t.a * t.a + t.b * t.b);
  float scale = std::max(0.25f, pixelScale * sx);
  if (!raster_ || rasterStale_ || std::fabs(scale - rasterScale_) > 0.05f * rasterScale_) {
    int px = std::max(1, static_cast<int>(std::lround(size_ * scale)));
    const std::string& path = font_.empty() ? systemFontPath() : font_;
    TTF_Font* f = fonts().get(path, px);
    if (!f) return false;
    const int wrapPx = wrap_ > 0 ? static_cast<int>(wrap_ * scale) : 0;
    auto lines = wrapLines(f, text_, wrapPx);
    int lineH = TTF_FontLineSkip(f);
    // Glyphs rendered at screen size can run a little wider than the measured size: the
    // texture takes the wider of the two, so no glyph loses its edge.
    int widest = 0;
    for (auto& l : lines) {
      int lw = 0, lh = 0;
      if (!l.empty()) TTF_SizeUTF8(f, l.c_str(), &lw, &lh);
      widest = std::max(widest, lw);
    }
    int texW = std::max({1, static_cast<int>(std::ceil(width() * scale)), widest});
    std::string key = text_ + '\x1f' + path + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(wrapPx) + '\x1f' +
                      std::to_string(texW) + '\x1f' + align_;
    auto& shared = sharedRasters();
    TexturePtr tex = shared[key].lock();
    if (!tex) {
      tex = rasterise(f, lines, texW, lineH, align_);
      shared[key] = tex;
      if (shared.size() > 256) std::erase_if(shared, [](const auto& e) { return e.second.expired(); });
    }
    raster_ = tex;
    rasterScale_ = scale;
    rasterStale_ = false;
  }
  Bounds b = localBounds();
  float extraW = raster_->width / rasterScale_ - b.width(), extraH = raster_->height / rasterScale_ - b.height();
  b.xMin -= extraW * anchorX;
  b.xMax += extraW * (1 - anchorX);
  b.yMin -= extraH * anchorY;
  b.yMax += extraH * (1 - anchorY);
  quad.corners[0] = t.apply(b.xMin, b.yMin);
  quad.corners[1] = t.apply(b.xMax, b.yMin);
  quad.corners[2] = t.apply(b.xMax, b.yMax);
  quad.corners[3] = t.apply(b.xMin, b.yMax);
  quad.tint = color;
  quad.tint.a *= a;
  picture = raster_;
  return true;
}

void Text::draw(DrawContext& dc, const Affine& t, float parentAlpha) {
  TexturePtr picture;
  TextureQuad quad;
  if (!rasterQuad(dc.pixelScale(), t, parentAlpha, picture, quad)) return;
  dc.drawTexture(picture, {0, 0, picture->width, picture->height}, quad.corners, quad.tint, blendMode);
}

void Text::describe(Json& out) const {
  DisplayObject::describe(out);
  out["text"] = text_;
  out["fontSize"] = size_;
}

std::shared_ptr<Text> newText(Group* parent, const std::string& text, float x, float y, const std::string& fontPath,
                              float fontSize, float wrapWidth, const std::string& align) {
  auto t = std::make_shared<Text>(text, fontPath, fontSize, wrapWidth, align);
  t->x = x;
  t->y = y;
  if (parent) parent->insert(t);
  return t;
}

}  // namespace platform
