#include "app/AppOptions.h"

#include <charconv>

namespace vorn {
namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string UsageText() {
  return "usage: vorn [--headless] [--frames N] [--autoplay] [--data-dir DIR]\n"
         "            [--screenshot FILE] [--seed N] [--check-content]\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions r;
  AppOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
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
    } else if (a == "--check-content") {
      o.checkContent = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      if (!ParseNumber(v, o.frames) || o.frames < 0) r.error = "--frames takes a whole number >= 0";
    } else if (a == "--seed") {
      if (!value(v)) return r;
      int32_t seed = 0;
      if (!ParseNumber(v, seed)) r.error = "--seed takes a 32-bit whole number";
      o.seed = seed;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
    } else {
      r.error = "unknown option " + a;
    }
    if (!r.error.empty()) return r;
  }
  return r;
}

}  // namespace vorn
