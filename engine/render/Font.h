#pragma once
// A TrueType font rasterised into glyph atlases (one per pixel size, baked on
// first use), and text layout in screen pixels (y up from the bottom-left).
// Covers Latin-1; other characters show as '?'.
//
// The game's font is a system font found at run time (DejaVu Sans from
// fonts-dejavu-core); LoadDefault() searches the usual places and reports
// one clear error line when none is there.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/UiDrawList.h"

namespace engine {

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  static const std::vector<std::string>& DefaultSearchPaths();
  // The first font of DefaultSearchPaths() that loads, or null (with an
  // error line naming the package to install).
  static std::shared_ptr<Font> LoadDefault();
  static std::shared_ptr<Font> LoadFile(const std::string& path);

  static constexpr int kFirstChar = 32;
  static constexpr int kCharCount = 224;  // 32..255
  static constexpr int kMaxBakedSize = 128;

  struct Glyph {
    float x0, y0, x1, y1;  // atlas pixels, y down
    float xoff, yoff, advance;
  };
  struct Atlas {
    int pixelSize = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // top row first
    Glyph glyphs[kCharCount];
  };
  // The atlas used for text of `fontSize` pixels.
  const Atlas& AtlasFor(float fontSize);

  struct GlyphQuad {
    ScreenRect rect;  // screen pixels, y up
    Vec2 uv0, uv1;    // uv0 at the rect's bottom-left, uv1 at its top-right
  };
  // The glyph quads of a label placed in its rect: lines split at '\n',
  // aligned horizontally by `text.align`, the block centred vertically.
  std::vector<GlyphQuad> Layout(const UiText& text);
  float MeasureWidth(std::string_view utf8, float fontSize);
  float LineHeight(float fontSize) const;

  const std::string& Path() const { return path_; }

 private:
  Font() = default;
  struct Info;
  static int Bucket(float fontSize);
  static int GlyphIndex(uint32_t codepoint);
  static std::vector<uint32_t> Decode(std::string_view utf8);

  std::string path_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // font units
  std::map<int, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace engine
