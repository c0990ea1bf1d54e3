/*
 * Round-trips a small image through a PNG in the temp directory and checks that bad files and
 * outside reads fail softly.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"

namespace engine {
namespace {

TEST(Image, PngRoundTripKeepsPixelsWithTheBottomRowFirst) {
  const auto path = std::filesystem::temp_directory_path() / "vorn_image_test.png";
  Image img(3, 2, {0, 0, 0, 1});
  img.SetPixel(0, 0, {1, 0, 0, 1});     // bottom-left
  // Half alpha is stored as 128, so the test compares bytes rather than the original floats.
  img.SetPixel(2, 1, {0, 0, 1, 0.5f});  // top-right
  ASSERT_TRUE(img.SavePng(path.string()));
  auto back = Image::LoadPng(path.string());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 3);
  EXPECT_EQ(back->Height(), 2);
  EXPECT_EQ(back->Pixels(), img.Pixels());
  std::filesystem::remove(path);
}

TEST(Image, AMissingOrCorruptFileIsAnErrorLineAndNoImage) {
  Log::Clear();
  const auto path = std::filesystem::temp_directory_path() / "vorn_image_corrupt.png";
  std::ofstream(path, std::ios::binary) << "not a png";
  EXPECT_FALSE(Image::LoadPng(path.string()));
  EXPECT_FALSE(Image::LoadPng("no/such/sprite.png"));
  // One line for each failed load; the log was cleared at the start so that this count is exact.
  EXPECT_EQ(Log::Errors().size(), 2u);
  EXPECT_EQ(Image(2, 2).GetPixel(5, 5), (Color{0, 0, 0, 0}));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
