#include "platform/display/image_decode.hpp"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>

#include "platform/pixels/image_header.hpp"

namespace platform {

namespace {

// A picture file is read whole before decoding; none of the accepted size comes near this.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;

void setReason(std::string* reason, const std::string& text) {
  if (reason) *reason = text;
}

bool withinLimits(std::uint32_t w, std::uint32_t h) {
  return w > 0 && h > 0 && w <= static_cast<std::uint32_t>(pixels::kMaxImageSide) &&
         h <= static_cast<std::uint32_t>(pixels::kMaxImageSide) &&
         static_cast<std::int64_t>(w) * h <= pixels::kMaxImagePixels;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* reason) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    setReason(reason, "cannot open " + path);
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size <= 0 || static_cast<std::uintmax_t>(size) > kMaxFileBytes) {
    setReason(reason, "the file " + path + " is empty or too large to be a picture");
    return false;
  }
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(out.data()), size)) {
    setReason(reason, "cannot read " + path);
    return false;
  }
  return true;
}

// --- PNG ---------------------------------------------------------------------------------

struct PngInput {
  const std::uint8_t* data;
  size_t size, at;
  char error[200];
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  if (n > in->size - in->at) png_error(png, "the file ends inside the picture");
  std::memcpy(out, in->data + in->at, n);
  in->at += n;
}

void pngError(png_structp png, png_const_charp message) {
  auto* in = static_cast<PngInput*>(png_get_error_ptr(png));
  std::snprintf(in->error, sizeof in->error, "%s", message);
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Every C++ object lives outside the part a libpng error jumps out of, so none is skipped.
DecodeResult decodePng(int& width, int& height, std::vector<std::uint8_t>& rgba, std::vector<png_bytep>& rows,
                       PngInput& in) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, pngError, pngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(in.error, sizeof in.error, "out of memory");
    return DecodeResult::Failed;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return DecodeResult::Failed;
  }
  png_set_read_fn(png, &in, pngRead);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!withinLimits(w, h)) png_error(png, "the picture is larger than the limits");
  const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  // The same conversions SDL_image makes, ending in 8-bit RGBA.
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTrns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !hasTrns) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "the picture does not convert to RGBA");
  if (passes == 1) {
    // Row by row onto the end: each row is zeroed and written while it is in the cache.
    rgba.reserve(rowBytes * h);
    for (png_uint_32 y = 0; y < h; ++y) {
      rgba.resize(rgba.size() + rowBytes);
      png_read_row(png, rgba.data() + rowBytes * y, nullptr);
    }
  } else {
    rgba.resize(rowBytes * h);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + rowBytes * y;
    png_read_image(png, rows.data());
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return DecodeResult::Done;
}

// --- JPEG --------------------------------------------------------------------------------

struct JpegErrors {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char error[JMSG_LENGTH_MAX];
  bool cutShort;
};

void jpegError(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  cinfo->err->format_message(cinfo, e->error);
  std::longjmp(e->jump, 1);
}

// Warnings are let pass as SDL_image lets them, but for a file that ends inside the picture: the
// decoder would fill the rest in grey.
void jpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegErrors*>(cinfo->err)->cutShort = true;
}

DecodeResult decodeJpeg(const std::vector<std::uint8_t>& file, int& width, int& height,
                        std::vector<std::uint8_t>& rgba, jpeg_decompress_struct& cinfo, JpegErrors& errors) {
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = jpegError;
  errors.mgr.emit_message = jpegMessage;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return DecodeResult::Failed;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.jpeg_color_space != JCS_YCbCr && cinfo.jpeg_color_space != JCS_RGB &&
      cinfo.jpeg_color_space != JCS_GRAYSCALE) {
    jpeg_destroy_decompress(&cinfo);
    return DecodeResult::NotHandled;
  }
  if (!withinLimits(cinfo.image_width, cinfo.image_height)) {
    std::snprintf(errors.error, sizeof errors.error, "the picture is larger than the limits");
    jpeg_destroy_decompress(&cinfo);
    return DecodeResult::Failed;
  }
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  const size_t rowBytes = static_cast<size_t>(cinfo.output_width) * 4;
  if (cinfo.output_components != 4) {
    jpeg_destroy_decompress(&cinfo);
    return DecodeResult::NotHandled;
  }
  rgba.reserve(rowBytes * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    const size_t at = rgba.size();
    rgba.resize(at + rowBytes);
    JSAMPROW row = rgba.data() + at;
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1 || errors.cutShort) {
      std::snprintf(errors.error, sizeof errors.error, "the file ends inside the picture");
      jpeg_destroy_decompress(&cinfo);
      return DecodeResult::Failed;
    }
  }
  jpeg_finish_decompress(&cinfo);
  if (errors.cutShort) {
    std::snprintf(errors.error, sizeof errors.error, "the file ends inside the picture");
    jpeg_destroy_decompress(&cinfo);
    return DecodeResult::Failed;
  }
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  jpeg_destroy_decompress(&cinfo);
  return DecodeResult::Done;
}

}  // namespace

DecodeResult decodeImageFile(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                             std::string* reason) {
  rgba.clear();
  width = height = 0;
  std::vector<std::uint8_t> file;
  if (!readFile(path, file, reason)) return DecodeResult::Failed;
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  DecodeResult result = DecodeResult::NotHandled;
  std::string error;
  if (file.size() >= 8 && std::memcmp(file.data(), kPng, 8) == 0) {
    std::vector<png_bytep> rows;
    PngInput in{file.data(), file.size(), 0, {}};
    result = decodePng(width, height, rgba, rows, in);
    error = in.error;
  } else if (file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF) {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    result = decodeJpeg(file, width, height, rgba, cinfo, errors);
    error = errors.error;
  }
  if (result != DecodeResult::Done) {
    rgba.clear();
    rgba.shrink_to_fit();
    width = height = 0;
  }
  if (result == DecodeResult::Failed) setReason(reason, "cannot decode " + path + ": " + error);
  return result;
}

}  // namespace platform
