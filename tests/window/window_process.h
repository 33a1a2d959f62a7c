// Runs the `trovik` executable as a player would start it, with a chosen
// environment, and reads what it printed and the pictures it wrote.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "support/engine_fixture.h"

namespace trovik::window_test {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
  std::string Dump() const { return out + "\n--- stderr ---\n" + err; }
};

// A picture read back as straight RGB bytes.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  struct Rgb {
    int r, g, b;
  };
  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

namespace detail {

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string ReadAll(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace detail

// `env` is a prefix for env(1), e.g. "-u DISPLAY SDL_AUDIODRIVER=dummy".
inline RunResult RunWindowBinary(const std::string& env, const std::vector<std::string>& args) {
  test::TempDir tmp;
  // Appended piece by piece: g++ 12 warns falsely on "literal" + std::string.
  std::string command = "env ";
  command += env;
  command += ' ';
  command += detail::Quote(TROVIK_WINDOW_BIN);
  for (const auto& a : args) {
    command += ' ';
    command += detail::Quote(a);
  }
  command += " >";
  command += detail::Quote((tmp.path() / "out").string());
  command += " 2>";
  command += detail::Quote((tmp.path() / "err").string());
  command += " </dev/null";
  RunResult r;
  const int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = detail::ReadAll(tmp.path() / "out");
  r.err = detail::ReadAll(tmp.path() / "err");
  return r;
}

// The picture as straight RGB bytes; none when it cannot be read.
inline std::optional<Picture> LoadPng(const fs::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return std::nullopt;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) return std::nullopt;
  Picture p;
  p.width = rgb->w;
  p.height = rgb->h;
  p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
  SDL_LockSurface(rgb);
  for (int y = 0; y < p.height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<std::ptrdiff_t>(y) * rgb->pitch;
    std::copy(row, row + p.width * 3, p.rgb.begin() + static_cast<std::ptrdiff_t>(y) * p.width * 3);
  }
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return p;
}

// Keeps a copy of a test's picture in the build's screenshots/ directory for a
// person to look at. Tests run in parallel processes: each renders into its
// own directory, and the copy replaces the kept one in a single rename.
inline void KeepScreenshot(const fs::path& picture, const std::string& name) {
  const fs::path dir = TROVIK_SCREENSHOT_DIR;
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path partial = dir / (name + "." + std::to_string(::getpid()) + ".part");
  fs::copy_file(picture, partial, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(partial, dir / name, ec);
}

}  // namespace trovik::window_test
