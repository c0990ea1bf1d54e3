#pragma once
// An RGBA8 image in memory, rows bottom to top (as the screen: y measured
// from the bottom-left), with PNG reading and writing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = {0, 0, 0, 0});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Bottom row first, 4 bytes per pixel.
  std::vector<uint8_t>& Pixels() { return pixels_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  void Resize(int width, int height);

  // Outside the image: transparent black.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);

  // A missing or undecodable file is an error line and an empty result.
  static std::optional<Image> LoadPng(const std::string& path);
  // False (with an error line) when the file cannot be written.
  bool SavePng(const std::string& path) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
