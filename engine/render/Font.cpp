/*
 * Turns a TrueType file into glyph atlases and UTF-8 text into textured quads, using stb_truetype.
 * Loading keeps the file's bytes and vertical metrics for the life of the font. Measuring and
 * layout then decode the text, fetch the atlas baked for the nearest whole pixel size and scale
 * its glyph metrics to the exact size asked for. Atlases are added to the font on first use,
 * without a lock, so even measuring changes the object.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/log/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

// Keeps the stb type out of the header. The stb struct points into data_, so those bytes must not
// move or change once it is initialised.
struct Font::Info {
  stbtt_fontinfo font;
};

// Defined here because the unique_ptr needs the complete Info type to delete it.
Font::~Font() = default;

const std::vector<std::string>& Font::DefaultSearchPaths() {
  static const std::vector<std::string> paths = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/local/share/fonts/DejaVuSans.ttf",
  };
  return paths;
}

std::shared_ptr<Font> Font::LoadDefault() {
  for (const std::string& p : DefaultSearchPaths()) {
    // Probing first keeps absent candidates quiet: LoadFile would log an error for each one, even
    // when a later path loads.
    std::ifstream probe(p, std::ios::binary);
    if (!probe) continue;
    if (auto f = LoadFile(p)) return f;
  }
  Log::Error(
      "Font: no DejaVuSans.ttf found (install the fonts-dejavu-core package); text is not drawn");
  return nullptr;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font: cannot open '" + path + "'");
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  f->path_ = path;
  f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  f->info_ = std::make_unique<Info>();
  // An empty file gets -1 without reaching stb, and so fails in the same way as data that stb does
  // not recognise.
  const int offset = f->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f->info_->font, f->data_.data(), offset)) {
    Log::Error("Font: '" + path + "' is not a TrueType font");
    return nullptr;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f->info_->font, &ascent, &descent, &gap);
  f->ascent_ = static_cast<float>(ascent);
  f->descent_ = static_cast<float>(descent);
  f->lineGap_ = static_cast<float>(gap);
  return f;
}

int Font::Bucket(float fontSize) {
  // 12.4 gives 12, 3 gives 6 and 200 gives 128; callers make up the difference by scaling the
  // glyphs.
  return std::clamp(static_cast<int>(std::lround(fontSize)), 6, kMaxBakedSize);
}

const Font::Atlas& Font::AtlasFor(float fontSize) {
  const int size = Bucket(fontSize);
  // The map owns each atlas through a pointer, so a returned reference stays valid when other
  // sizes are added later.
  auto& slot = atlases_[size];
  if (slot) return *slot;
  auto atlas = std::make_unique<Atlas>();
  atlas->pixelSize = size;
  // The width is the first power of two that holds 16 glyph sizes: size 20 needs 320 and gets 512.
  int side = 64;
  while (side < size * 16)
    side *= 2;
  std::vector<stbtt_bakedchar> baked(kCharCount);
  // stb returns a positive row count only when every glyph fitted. Otherwise the height doubles
  // and baking starts again on a cleared bitmap, up to eight times the width.
  for (int height = side; height <= side * 8; height *= 2) {
    atlas->alpha.assign(static_cast<size_t>(side) * height, 0);
    int r = stbtt_BakeFontBitmap(data_.data(), 0, static_cast<float>(size), atlas->alpha.data(),
                                 side, height, kFirstChar, kCharCount, baked.data());
    atlas->width = side;
    atlas->height = height;
    if (r > 0) break;
  }
  for (int i = 0; i < kCharCount; ++i) {
    const stbtt_bakedchar& b = baked[static_cast<size_t>(i)];
    atlas->glyphs[i] = {static_cast<float>(b.x0),
                        static_cast<float>(b.y0),
                        static_cast<float>(b.x1),
                        static_cast<float>(b.y1),
                        b.xoff,
                        b.yoff,
                        b.xadvance};
  }
  slot = std::move(atlas);
  return *slot;
}

// Malformed input never stops decoding: a bad byte becomes '?' and reading resumes at the next
// byte. For E2 82 AC, the lead byte gives 2 and two continuation bytes, which build 0x82 and then
// 0x20AC.
std::vector<uint32_t> Font::Decode(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Rejects stray continuation bytes and sequences cut off by the end of the string before the
    // loop below can read past it.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : '?');
    // After a bad sequence only the lead byte is skipped, so C3 followed by 'A' gives '?' and then
    // 'A'.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

int Font::GlyphIndex(uint32_t cp) {
  // Control characters fall below the range too, so callers must handle line breaks before asking
  // for an index.
  if (cp < kFirstChar || cp >= static_cast<uint32_t>(kFirstChar + kCharCount)) cp = '?';
  return static_cast<int>(cp) - kFirstChar;
}

float Font::LineHeight(float fontSize) const {
  // The descent is normally negative, so the difference is the full glyph height. With 800, -200
  // and a gap of 100, size 20 gives a scale of 0.02 and a line height of 22.
  const float scale = fontSize / (ascent_ - descent_);
  return (ascent_ - descent_ + lineGap_) * scale;
}

float Font::MeasureWidth(std::string_view utf8, float fontSize) {
  const Atlas& a = AtlasFor(fontSize);
  const float k = fontSize / static_cast<float>(a.pixelSize);
  float width = 0, line = 0;
  for (uint32_t cp : Decode(utf8)) {
    if (cp == '\n') {
      width = std::max(width, line);
      line = 0;
      continue;
    }
    line += a.glyphs[GlyphIndex(cp)].advance * k;
  }
  return std::max(width, line);
}

std::vector<Font::GlyphQuad> Font::Layout(const UiText& text) {
  std::vector<GlyphQuad> out;
  if (text.fontSize <= 0) return out;
  const Atlas& a = AtlasFor(text.fontSize);
  const float k = text.fontSize / static_cast<float>(a.pixelSize);
  // stb_truetype sizes a font by ascent - descent.
  const float unit = text.fontSize / (ascent_ - descent_);
  const float ascent = ascent_ * unit, lineHeight = LineHeight(text.fontSize);

  std::vector<std::vector<uint32_t>> lines(1);
  for (uint32_t cp : Decode(text.text)) {
    if (cp == '\n') {
      lines.emplace_back();
    } else if (cp != '\r') {
      lines.back().push_back(cp);
    }
  }
  // The last line adds no line gap, so a single line is exactly fontSize high.
  const float blockHeight = text.fontSize + lineHeight * static_cast<float>(lines.size() - 1);
  float baseline = text.rect.y + text.rect.height / 2 + blockHeight / 2 - ascent;
  for (const auto& line : lines) {
    float width = 0;
    for (uint32_t cp : line)
      width += a.glyphs[GlyphIndex(cp)].advance * k;
    float x = text.rect.x;
    // Text wider than the rect is not clipped: centred text sticks out on both sides,
    // right-aligned text on the left.
    if (text.align == TextAlign::Center) x += (text.rect.width - width) / 2;
    if (text.align == TextAlign::Right) x += text.rect.width - width;
    for (uint32_t cp : line) {
      const Glyph& g = a.glyphs[GlyphIndex(cp)];
      const float w = (g.x1 - g.x0) * k, h = (g.y1 - g.y0) * k;
      // A glyph without ink, such as a space, makes no quad but still advances x.
      if (w > 0 && h > 0) {
        // yoff is the glyph's top below the baseline (y down).
        const float top = baseline - g.yoff * k;
        GlyphQuad q;
        q.rect = {x + g.xoff * k, top - h, w, h};
        // Atlas rows run downwards while the quad's y runs up, so the bottom edge takes y1 and the
        // top edge y0.
        q.uv0 = {g.x0 / static_cast<float>(a.width), g.y1 / static_cast<float>(a.height)};
        q.uv1 = {g.x1 / static_cast<float>(a.width), g.y0 / static_cast<float>(a.height)};
        out.push_back(q);
      }
      x += g.advance * k;
    }
    baseline -= lineHeight;
  }
  return out;
}

}  // namespace engine
