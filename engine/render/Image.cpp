/*
 * Stores RGBA bytes with the bottom row first and converts to and from float colours at pixel
 * access. PNG rows run the other way, so both loading and saving ask stb to flip them, which keeps
 * the in-memory order the same after a round trip.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/Log.h"

// The stb implementations live here, file-local, so no other library that
// embeds them can clash at link time.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

uint8_t ToByte(float v) {
  // Clamping comes first so that out-of-range colours cannot wrap around; 0.5 becomes 127.5 and
  // rounds to 128.
  return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}

}  // namespace

Image::Image(int width, int height, Color fill) {
  Resize(width, height);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x)
      SetPixel(x, y, fill);
  }
}

void Image::Resize(int width, int height) {
  // Negative sizes become zero. Old pixels are not kept: the whole buffer is reset to transparent
  // black.
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

Color Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  // In an image 3 wide, pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

std::optional<Image> Image::LoadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);
  // Asking for 4 channels makes stb expand grey or RGB files to RGBA, so the buffer matches the
  // size that Resize allocates for the copy below.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Error("Image: cannot read PNG '" + path + "': " + stbi_failure_reason());
    return std::nullopt;
  }
  Image img;
  img.Resize(w, h);
  std::memcpy(img.pixels_.data(), data, img.pixels_.size());
  stbi_image_free(data);
  return img;
}

bool Image::SavePng(const std::string& path) const {
  if (Empty()) {
    Log::Error("Image: nothing to write to '" + path + "'");
    return false;
  }
  // PNG rows run top to bottom.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
    Log::Error("Image: cannot write PNG '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace engine
