#include "backends/sdl/desktop_audio.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "backends/sdl/sdl_runtime.h"
#include "engine/log.h"
#include "engine/sound_file.h"

namespace trovik::sdl {

namespace {

constexpr int kSeChannels = 16;

int MixVolume(float base, float rate) {
  return static_cast<int>(std::lround(std::clamp(base * rate, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::uint64_t NowMs() { return SDL_GetTicks64(); }

}  // namespace

std::uint64_t DelayMilliseconds(float seconds) {
  if (!(seconds > 0)) return 0;
  return static_cast<std::uint64_t>(std::lround(std::min(seconds, kMaxSoundDelaySeconds) * 1000.0f));
}

std::unique_ptr<DesktopAudio> OpenDesktopAudio() {
  auto silent = [](const std::string& why) -> std::unique_ptr<DesktopAudio> {
    Log::Get().Warning(fmt::format("Sound: no sound device ({}); the game runs silent", why));
    return std::make_unique<SilentAudio>();
  };
  FinishAudioClose();  // a device still closing goes first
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
  musicBytes_ = {};
  chunks_.clear();
  retired_.clear();
  // Every sound is halted, so nothing more is heard; SDL still lets the device
  // play out two buffers of silence (about 50 ms) before it lets go. That wait
  // is spent on a thread of its own (see CloseAudioInBackground).
  CloseAudioInBackground([] {
    Mix_CloseAudio();
    Mix_Quit();
  });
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
    pending_.push_back({clip, NowMs() + DelayMilliseconds(delay), volumeRate, loop, true, {}});
    return;
  }
  StartBgm(clip, volumeRate, loop);
}

void MixerAudio::StartBgm(const AudioClipHandle& clip, float volumeRate, bool loop) {
  Mix_HaltMusic();
  music_.reset();
  // The mixer is given only bytes that passed the header checks.
  PlayableSound sound = ReadPlayableSound(clip->file);
  if (!sound.ok()) {
    musicBytes_ = {};
    ReportOnce(fmt::format("Sound \"{}\": cannot be played: {}", clip->path, sound.refusal));
    return;
  }
  musicBytes_ = std::move(sound.bytes);
  const Mix_MusicType type = sound.format == SoundFormat::kWave ? MUS_WAV : MUS_OGG;
  music_.reset(Mix_LoadMUSType_RW(SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())), type,
                                  1));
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
  musicBytes_ = {};
  bgmPath_.clear();
}

Mix_Chunk* MixerAudio::Chunk(const AudioClipHandle& clip) {
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end() && it->second.first.lock() == clip) return it->second.second.get();
  // Another clip once lived at this address; its sound may still be playing.
  if (it != chunks_.end()) {
    retired_.push_back(std::move(it->second.second));
    chunks_.erase(it);
  }
  const PlayableSound sound = ReadPlayableSound(clip->file);
  if (!sound.ok()) {
    ReportOnce(fmt::format("Sound \"{}\": cannot be played: {}", clip->path, sound.refusal));
    return nullptr;
  }
  // The mixer decodes the whole effect from these bytes at once; it keeps no reference to them.
  ChunkPtr chunk(
      Mix_LoadWAV_RW(SDL_RWFromConstMem(sound.bytes.data(), static_cast<int>(sound.bytes.size())), 1));
  if (!chunk) {
    ReportOnce(fmt::format("Sound \"{}\": cannot be played: {}", clip->path, LastSdlError()));
    return nullptr;
  }
  Mix_Chunk* raw = chunk.get();
  chunks_[clip.get()] = {clip, std::move(chunk)};
  return raw;
}

void MixerAudio::DropReleasedChunks() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (it->second.first.expired()) {
      retired_.push_back(std::move(it->second.second));
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(retired_, [this](const ChunkPtr& chunk) { return !ChunkPlaying(chunk.get()); });
}

bool MixerAudio::ChunkPlaying(const Mix_Chunk* chunk) const {
  // Mix_Playing counts a paused channel as playing: a paused effect is kept.
  const int channels = Mix_AllocateChannels(-1);
  for (int channel = 0; channel < channels; ++channel)
    if (Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk) return true;
  return false;
}

void MixerAudio::PlaySe(const AudioClipHandle& clip, float volumeRate, float delay, float /*pitch*/, bool loop,
                        std::function<void()> onComplete) {
  if (!clip) return;
  if (delay > 0) {
    pending_.push_back({clip, NowMs() + DelayMilliseconds(delay), volumeRate, loop, false, std::move(onComplete)});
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
  DropReleasedChunks();
  // Callbacks may play more sounds: run a batch taken out first.
  auto callbacks = std::move(finished_);
  finished_.clear();
  for (auto& cb : callbacks) cb();
}

}  // namespace trovik::sdl
