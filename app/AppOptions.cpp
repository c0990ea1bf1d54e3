/*
 * Turns the words of the command line into an AppOptions and holds the help text. ParseOptions
 * walks the words once from left to right, and an option that takes a value also consumes the word
 * after it. The first mistake ends the walk with a message in error; the options read up to then
 * stay filled in, so a caller has to look at error before using them.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <charconv>

namespace vorn {
namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  // from_chars stops at the first character it cannot use and still reports success, so the end
  // pointer is compared too: "12x" yields 12 but is refused. A leading space or plus sign, an
  // empty string and a number out of T's range are refused as well.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "600,1200" -> {600, 1200}; every entry a frame number >= 1.
bool ParseFrameList(const std::string& s, std::vector<int>& out) {
  size_t start = 0;
  // The bound is <= so that an empty last entry is still looked at: for "600," start becomes 4,
  // equal to the size, and the empty piece fails to parse. After the last entry comma is the size,
  // so start lands one past it and the loop ends.
  while (start <= s.size()) {
    const size_t comma = std::min(s.find(',', start), s.size());
    int frame = 0;
    if (!ParseNumber(s.substr(start, comma - start), frame) || frame < 1) return false;
    // Entries keep the order given, duplicates included, and those added before a bad entry stay
    // in out.
    out.push_back(frame);
    start = comma + 1;
  }
  return !out.empty();
}

}  // namespace

std::string UsageText() {
  return "usage: vorn [options]\n"
         "  --headless         run without a window\n"
         "  --frames N         stop after N frames (N >= 0)\n"
         "  --autoplay         let the bot play by touching the screen\n"
         "  --levels N         with --autoplay: play N levels in a row (N >= 1)\n"
         "  --pause-once       with --autoplay: pause and resume once in every level\n"
         "  --data-dir DIR     keep saved progress in DIR instead of the user's data folder\n"
         "  --content DIR      play or check the content folder DIR\n"
         "  --screenshot FILE  save a PNG of the window after the last frame\n"
         "  --screenshot-at LIST\n"
         "                     with --screenshot FILE: a PNG after each frame of LIST\n"
         "                     (comma-separated, e.g. 600,1200), FILE_N.png for frame N\n"
         "  --seed N           seed the shared random generator (32-bit whole number)\n"
         "  --mute             play without sound or music this run (the stored toggles stay)\n"
         "  --check-content    report every error in the content and exit 1 if any\n"
         "  --help             print this text\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions r;
  AppOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word whatever it looks like, so "--seed -5" works and "--frames -1" reaches
    // its range check. Moving i here keeps the loop from reading the value as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--pause-once") {
      o.pauseOnce = true;
    } else if (a == "--check-content") {
      o.checkContent = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      if (!ParseNumber(v, o.frames) || o.frames < 0) r.error = "--frames takes a whole number >= 0";
    } else if (a == "--levels") {
      if (!value(v)) return r;
      if (!ParseNumber(v, o.levels) || o.levels < 1) r.error = "--levels takes a whole number >= 1";
    } else if (a == "--seed") {
      if (!value(v)) return r;
      int32_t seed = 0;
      if (!ParseNumber(v, seed)) r.error = "--seed takes a 32-bit whole number";
      o.seed = seed;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
      if (o.dataDir.empty()) r.error = "--data-dir takes a folder, not an empty name";
    } else if (a == "--content") {
      if (!value(o.contentDir)) return r;
      if (o.contentDir.empty()) r.error = "--content takes a folder, not an empty name";
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
      if (o.screenshot.empty()) r.error = "--screenshot takes a file name";
    } else if (a == "--screenshot-at") {
      if (!value(v)) return r;
      if (!ParseFrameList(v, o.screenshotFrames)) {
        r.error = "--screenshot-at takes frame numbers >= 1, separated by commas";
      }
    } else {
      r.error = "unknown option " + a;
    }
    if (!r.error.empty()) return r;
  }
  // Checked after the loop because the two options may come in either order.
  if (!o.screenshotFrames.empty() && o.screenshot.empty()) {
    r.error = "--screenshot-at needs --screenshot FILE to name the pictures";
  }
  return r;
}

}  // namespace vorn
