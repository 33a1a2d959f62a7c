#include "backends/sdl/desktop_audio.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "backends/sdl/sdl_runtime.h"
#include "engine/log.h"

namespace trovik::sdl {

namespace {

constexpr int kSeChannels = 16;

int MixVolume(float base, float rate) {
  return static_cast<int>(std::lround(std::clamp(base * rate, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::uint64_t NowMs() { return SDL_GetTicks64(); }

}  // namespace

std::unique_ptr<DesktopAudio> OpenDesktopAudio() {
  auto silent = [](const std::string& why) -> std::unique_ptr<DesktopAudio> {
    Log::Get().Warning(fmt::format("Sound: no sound device ({}); the game runs silent", why));
    return std::make_unique<SilentAudio>();
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(LastSdlError());
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    const std::string why = LastSdlError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return silent(why);
  }
  return std::make_unique<MixerAudio>();
}

MixerAudio::MixerAudio() { Mix_AllocateChannels(kSeChannels); }

MixerAudio::~MixerAudio() {
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  music_.reset();
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::ReportOnce(const std::string& text) {
  if (std::find(reported_.begin(), reported_.end(), text) != reported_.end()) return;
  reported_.push_back(text);
  Log::Get().Error(text);
}

void MixerAudio::PlayBgm(const AudioClipHandle& clip, float volumeRate, float delay, float /*pitch*/, bool loop,
                         bool allowDuplicate) {
  if (!clip) return;
  if (!allowDuplicate && clip->path == bgmPath_) return;
  bgmPath_ = clip->path;
  // A newer request replaces a music start still waiting.
  std::erase_if(pending_, [](const PendingSound& p) { return p.bgm; });
  if (delay > 0) {
    pending_.push_back({clip, NowMs() + static_cast<std::uint64_t>(delay * 1000.0f), volumeRate, loop, true, {}});
    return;
  }
  StartBgm(clip, volumeRate, loop);
}

void MixerAudio::StartBgm(const AudioClipHandle& clip, float volumeRate, bool loop) {
  Mix_HaltMusic();
  music_.reset(Mix_LoadMUS(clip->file.c_str()));
  if (!music_) {
    ReportOnce(fmt::format("Sound \"{}\": cannot be played: {}", clip->path, LastSdlError()));
    return;
  }
  bgmRate_ = volumeRate;
  Mix_VolumeMusic(MixVolume(bgmBase_, bgmRate_));
  if (Mix_PlayMusic(music_.get(), loop ? -1 : 1) != 0) {
    ReportOnce(fmt::format("Sound \"{}\": cannot be played: {}", clip->path, LastSdlError()));
    return;
  }
  if (pause_.bgmHeld()) Mix_PauseMusic();
}

void MixerAudio::StopBgm() {
  std::erase_if(pending_, [](const PendingSound& p) { return p.bgm; });
  Mix_HaltMusic();
  music_.reset();
  bgmPath_.clear();
}

Mix_Chunk* MixerAudio::Chunk(const AudioClipHandle& clip) {
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end() && it->second.first.lock() == clip) return it->second.second.get();
  ChunkPtr chunk(Mix_LoadWAV(clip->file.c_str()));
  if (!chunk) {
    ReportOnce(fmt::format("Sound \"{}\": cannot be played: {}", clip->path, LastSdlError()));
    return nullptr;
  }
  Mix_Chunk* raw = chunk.get();
  chunks_[clip.get()] = {clip, std::move(chunk)};
  return raw;
}

void MixerAudio::PlaySe(const AudioClipHandle& clip, float volumeRate, float delay, float /*pitch*/, bool loop,
                        std::function<void()> onComplete) {
  if (!clip) return;
  if (delay > 0) {
    pending_.push_back(
        {clip, NowMs() + static_cast<std::uint64_t>(delay * 1000.0f), volumeRate, loop, false, std::move(onComplete)});
    return;
  }
  StartSe(clip, volumeRate, loop, std::move(onComplete));
}

void MixerAudio::StartSe(const AudioClipHandle& clip, float volumeRate, bool loop,
                         std::function<void()> onComplete) {
  Mix_Chunk* chunk = Chunk(clip);
  const int channel = chunk ? Mix_PlayChannel(-1, chunk, loop ? -1 : 0) : -1;
  if (channel < 0) {
    // Not played (unreadable, or every channel busy): it is over at once.
    if (onComplete) finished_.push_back(std::move(onComplete));
    return;
  }
  // The mixer only hands out free channels: whatever was tracked there has ended.
  if (auto it = playing_.find(channel); it != playing_.end()) {
    if (it->second.onComplete) finished_.push_back(std::move(it->second.onComplete));
    playing_.erase(it);
  }
  Mix_Volume(channel, MixVolume(seBase_, volumeRate));
  if (pause_.seHeld()) Mix_Pause(channel);
  playing_[channel] = {volumeRate, std::move(onComplete)};
}

void MixerAudio::SetBgmBaseVolume(float volume) {
  bgmBase_ = volume;
  Mix_VolumeMusic(MixVolume(bgmBase_, bgmRate_));
}

void MixerAudio::SetSeBaseVolume(float volume) {
  seBase_ = volume;
  for (const auto& [channel, se] : playing_) Mix_Volume(channel, MixVolume(seBase_, se.volumeRate));
}

void MixerAudio::ApplyPause() {
  // Pausing or resuming a channel twice is harmless in the mixer, so the
  // wanted state is simply applied to both channels.
  if (pause_.bgmHeld())
    Mix_PauseMusic();
  else
    Mix_ResumeMusic();
  if (pause_.seHeld())
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void MixerAudio::Pause() {
  pause_.application = true;
  ApplyPause();
}

void MixerAudio::Resume() {
  pause_.application = false;
  ApplyPause();
}

void MixerAudio::PauseBgm() {
  pause_.bgm = true;
  ApplyPause();
}

void MixerAudio::ResumeBgm() {
  pause_.bgm = false;
  ApplyPause();
}

void MixerAudio::PauseSe() {
  pause_.se = true;
  ApplyPause();
}

void MixerAudio::ResumeSe() {
  pause_.se = false;
  ApplyPause();
}

void MixerAudio::Update() {
  // Delays stand still while the app is away; a sound that falls due while
  // only its channel is paused starts paused.
  if (!pause_.application) {
    const std::uint64_t now = NowMs();
    std::vector<PendingSound> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->dueMs <= now) {
        due.push_back(std::move(*it));
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& p : due) {
      if (p.bgm)
        StartBgm(p.clip, p.volumeRate, p.loop);
      else
        StartSe(p.clip, p.volumeRate, p.loop, std::move(p.onComplete));
    }
  }
  for (auto it = playing_.begin(); it != playing_.end();) {
    if (!Mix_Playing(it->first)) {
      if (it->second.onComplete) finished_.push_back(std::move(it->second.onComplete));
      it = playing_.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks may play more sounds: run a batch taken out first.
  auto callbacks = std::move(finished_);
  finished_.clear();
  for (auto& cb : callbacks) cb();
}

}  // namespace trovik::sdl
