#include "platform/display/image_decode.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// clang-format off
#include <png.h>
#include <jpeglib.h>
// clang-format on

#include "platform/pixels/cpu.hpp"
#include "platform/pixels/image_header.hpp"

namespace platform {

namespace {

struct File {
  std::FILE* f;
  explicit File(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
  ~File() {
    if (f) std::fclose(f);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
};

// Rows are appended through a small buffer, so the texture's bytes are written once (no zeroing
// of a buffer about to be overwritten).
struct Rows {
  Texture& t;
  std::vector<std::uint8_t> line;
  explicit Rows(Texture& texture, int w, int h) : t(texture), line(static_cast<size_t>(w) * 4) {
    t.width = w;
    t.height = h;
    t.rgba.clear();
    t.rgba.reserve(line.size() * static_cast<size_t>(h));
  }
  void append() { t.rgba.insert(t.rgba.end(), line.begin(), line.end()); }
  std::vector<std::uint8_t> narrow;  // a grey row as read (all of them when interlaced)
  std::vector<png_bytep> pointers;   // the rows of an interlaced picture
};

// Grey (with opacity when `withAlpha`) to RGBA: the grey in red, green and blue.
void widenGrey(const std::uint8_t* in, bool withAlpha, std::uint8_t* out, int n) {
  int x = 0;
#if PELLOMAR_PIXELS_X86
  if (!withAlpha) {
    // Sixteen pixels at a time: each grey byte spread over four, the fourth made opaque.
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 16 <= n; x += 16, in += 16, out += 64) {
      const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
      const __m128i lo = _mm_unpacklo_epi8(g, g), hi = _mm_unpackhi_epi8(g, g);
      const __m128i quads[4] = {_mm_unpacklo_epi16(lo, lo), _mm_unpackhi_epi16(lo, lo), _mm_unpacklo_epi16(hi, hi),
                                _mm_unpackhi_epi16(hi, hi)};
      for (int k = 0; k < 4; ++k)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * k), _mm_or_si128(quads[k], opaque));
    }
  }
#endif
  const int step = withAlpha ? 2 : 1;
  for (; x < n; ++x, in += step, out += 4) {
    out[0] = out[1] = out[2] = in[0];
    out[3] = withAlpha ? in[1] : 0xFF;
  }
}

// Within the limits of image_header.hpp, checked before any pixel memory is taken.
bool withinLimits(std::uint64_t w, std::uint64_t h) {
  constexpr std::uint64_t side = pixels::kMaxImageSide;
  return w <= side && h <= side && pixels::withinImageLimits(static_cast<std::int64_t>(w), static_cast<std::int64_t>(h));
}

void quietPngWarning(png_structp, png_const_charp) {}
[[noreturn]] void pngError(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }

bool decodePng(std::FILE* f, Texture& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, quietPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // What a jump back here (libpng's error) must still see is volatile; the row buffer is on the
  // heap, so that no destructor is skipped.
  Rows* volatile rows = nullptr;
  volatile bool result = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Eight-bit grey rows without a transparent level are widened here rather than by libpng's
    // transforms, which take longer than the decoding (the jigsaw's masks are grey); every other
    // kind goes through libpng's conversions to eight-bit RGBA, to the pixels SDL_image gives.
    const bool grey = depth == 8 && !trns && (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA);
    if (!withinLimits(w, h)) {
      result = false;
    } else {
      const int channels = png_get_channels(png, info);
      if (!grey) {
        if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (trns) png_set_tRNS_to_alpha(png);
        if (depth == 16) png_set_strip_16(png);
        if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        if (!(colour & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
      }
      const int passes = png_set_interlace_handling(png);
      png_read_update_info(png, info);
      const size_t bytes = png_get_rowbytes(png, info);
      if (bytes != static_cast<size_t>(w) * (grey ? static_cast<size_t>(channels) : 4)) {
        result = false;
      } else if (passes > 1) {
        // An interlaced picture is read whole: each pass adds to every row.
        rows = new Rows(out, static_cast<int>(w), static_cast<int>(h));
        const size_t wide = static_cast<size_t>(w) * 4;
        std::vector<std::uint8_t>& all = grey ? rows->narrow : out.rgba;
        all.resize((grey ? bytes : wide) * h);
        rows->pointers.resize(h);
        for (png_uint_32 y = 0; y < h; ++y) rows->pointers[y] = all.data() + (grey ? bytes : wide) * y;
        png_read_image(png, rows->pointers.data());
        if (grey) {
          for (png_uint_32 y = 0; y < h; ++y) {
            widenGrey(rows->pointers[y], channels == 2, rows->line.data(), static_cast<int>(w));
            rows->append();
          }
        }
        result = true;
      } else {
        rows = new Rows(out, static_cast<int>(w), static_cast<int>(h));
        if (grey) rows->narrow.resize(bytes);
        for (png_uint_32 y = 0; y < h; ++y) {
          if (grey) {
            png_read_row(png, rows->narrow.data(), nullptr);
            widenGrey(rows->narrow.data(), channels == 2, rows->line.data(), static_cast<int>(w));
          } else {
            png_read_row(png, rows->line.data(), nullptr);
          }
          rows->append();
        }
        result = true;
      }
    }
  } else {
    result = false;
  }
  delete rows;
  png_destroy_read_struct(&png, &info, nullptr);
  if (!result) out.rgba.clear();
  return result;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void jpegError(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }
void quietJpegMessage(j_common_ptr) {}

bool decodeJpeg(std::FILE* f, Texture& out) {
  jpeg_decompress_struct cinfo{};
  JpegError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegError;
  err.mgr.output_message = quietJpegMessage;
  Rows* volatile rows = nullptr;
  volatile bool result = false;
  if (setjmp(err.jump) == 0) {
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Colour pictures; grey and four-component ones are left to the general loader.
    if (cinfo.num_components != 3 || cinfo.jpeg_color_space != JCS_YCbCr ||
        !withinLimits(cinfo.image_width, cinfo.image_height)) {
      result = false;
    } else {
      cinfo.out_color_space = JCS_EXT_RGBA;
      jpeg_start_decompress(&cinfo);
      if (cinfo.output_components != 4 || cinfo.output_width == 0 || cinfo.output_height == 0) {
        result = false;
      } else {
        rows = new Rows(out, static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
        while (cinfo.output_scanline < cinfo.output_height) {
          JSAMPROW row = rows->line.data();
          if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
          rows->append();
        }
        // A damaged stream only warns (a file cut short ends in grey): left to the general
        // loader, which shows what it always showed.
        result = out.rgba.size() == rows->line.size() * cinfo.output_height && err.mgr.num_warnings == 0;
        if (result) jpeg_finish_decompress(&cinfo);
      }
    }
  } else {
    result = false;
  }
  delete rows;
  jpeg_destroy_decompress(&cinfo);
  if (!result) out.rgba.clear();
  return result;
}

}  // namespace

bool decodeImageFile(const std::string& path, Texture& out) {
  File file(path);
  if (!file.f) return false;
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char head[8] = {};
  const size_t got = std::fread(head, 1, sizeof head, file.f);
  if (got == sizeof head && std::memcmp(head, kPng, sizeof kPng) == 0) return decodePng(file.f, out);
  if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
    std::rewind(file.f);
    return decodeJpeg(file.f, out);
  }
  return false;
}

}  // namespace platform
