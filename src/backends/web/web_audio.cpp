/*
 * Plays music and sound effects through the browser's Web Audio graph. The C++ side keeps volumes,
 * pause flags and completion callbacks; the script functions keep the contexts, buffers and source
 * nodes in Module.trovikAudio. A clip is decoded on first use, copied into a browser buffer and
 * from then on named by its id. The end of an effect comes back through an exported function, and
 * its callback waits in a queue until Update runs it. Nothing is heard before Unlock.
 */
#include "backends/web/web_audio.h"

#include <emscripten.h>

#include <fmt/format.h>

#include "backends/web/sound_decode.h"
#include "engine/log.h"

namespace {

// The browser's callback carries only an effect id, so the live object is found here.
trovik::web::WebAudio* g_audio = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void trovik_web_effect_ended(int id) {
  if (g_audio) g_audio->OnEffectEnded(id);
}

// clang-format off
EM_JS(void, trovik_audio_open, (), {
  var A = Module.trovikAudio = { buffers: {}, effects: {}, bgm: null, unlocked: false, held: { bgm: false, se: false } };
  var Ctx = window.AudioContext || window.webkitAudioContext;
  if (!Ctx) return;
  A.bgmCtx = new Ctx(); A.seCtx = new Ctx();
  A.bgmGain = A.bgmCtx.createGain(); A.bgmGain.connect(A.bgmCtx.destination);
  A.apply = function () {
    // Music and effects have a context each because suspending acts on a whole context. Suspending
    // also stops its clock, so start delays and playing sounds continue where they were.
    [['bgm', A.bgmCtx], ['se', A.seCtx]].forEach(function (p) {
      if (!p[1]) return;
      if (A.unlocked && !A.held[p[0]]) { if (p[1].state !== 'running') p[1].resume(); }
      else if (p[1].state === 'running') p[1].suspend();
    });
  };
  A.apply();
});

// The flag stays set, but a kind that is held remains suspended until its hold is lifted.
EM_JS(void, trovik_audio_unlock, (), {
  var A = Module.trovikAudio;
  // Called on every gesture: a browser may count only some kinds (a touch's
  // end, not its start) as one that lets sound start.
  if (!A) return;
  A.unlocked = true;
  A.apply();
});

EM_JS(void, trovik_audio_hold, (int bgm, int se), {
  var A = Module.trovikAudio;
  if (!A) return;
  A.held.bgm = !!bgm; A.held.se = !!se;
  A.apply();
});

// The pointer is a byte address, while HEAPF32 is indexed by floats, hence the shift by 2. With 3
// frames, channel 1 takes floats 3 to 5. The samples are copied, so the caller may free them
// afterwards.
EM_JS(void, trovik_audio_buffer, (int id, const float* samples, int frames, int channels, int rate), {
  var A = Module.trovikAudio;
  if (!A || !A.bgmCtx) return;
  var buffer = new AudioBuffer({ length: frames, numberOfChannels: channels, sampleRate: rate });
  for (var c = 0; c < channels; c++)
    buffer.copyToChannel(HEAPF32.subarray((samples >> 2) + c * frames, (samples >> 2) + (c + 1) * frames), c);
  A.buffers[id] = buffer;
});

// A source node can be started only once, so each play makes a new one and first stops the old.
// The pitch is a playback rate, so it changes the speed as well; zero or less plays at 1.
EM_JS(void, trovik_audio_bgm_play, (int id, float gain, float delay, float pitch, int loop), {
  var A = Module.trovikAudio;
  if (!A || !A.bgmCtx || !A.buffers[id]) return;
  if (A.bgm) { try { A.bgm.stop(); } catch (e) {} A.bgm = null; }
  var s = A.bgmCtx.createBufferSource();
  s.buffer = A.buffers[id]; s.loop = !!loop; s.playbackRate.value = pitch > 0 ? pitch : 1;
  s.connect(A.bgmGain);
  A.bgmGain.gain.value = gain;
  s.start(A.bgmCtx.currentTime + Math.max(0, delay));
  A.bgm = s;
});

EM_JS(void, trovik_audio_bgm_stop, (), {
  var A = Module.trovikAudio;
  if (!A || !A.bgm) return;
  try { A.bgm.stop(); } catch (e) {}
  A.bgm = null;
});

EM_JS(void, trovik_audio_bgm_gain, (float gain), {
  var A = Module.trovikAudio;
  if (A && A.bgmGain) A.bgmGain.gain.value = gain;
});

// Returns 0 when nothing was started, in which case no end event will follow. Each effect has its
// own gain node and remembers its rate, so a later change of base volume can be worked out anew.
EM_JS(int, trovik_audio_se_play, (int effect, int id, float rate, float base, float delay, float pitch, int loop), {
  var A = Module.trovikAudio;
  if (!A || !A.seCtx || !A.buffers[id]) return 0;
  var s = A.seCtx.createBufferSource();
  var g = A.seCtx.createGain();
  s.buffer = A.buffers[id]; s.loop = !!loop; s.playbackRate.value = pitch > 0 ? pitch : 1;
  g.gain.value = rate * base;
  s.connect(g); g.connect(A.seCtx.destination);
  A.effects[effect] = { source: s, gain: g, rate: rate };
  s.onended = function () { delete A.effects[effect]; Module._trovik_web_effect_ended(effect); };
  s.start(A.seCtx.currentTime + Math.max(0, delay));
  return 1;
});

// An effect started at rate 0.5 goes to 0.2 when the base becomes 0.4.
EM_JS(void, trovik_audio_se_base, (float base), {
  var A = Module.trovikAudio;
  if (!A) return;
  for (var k in A.effects) A.effects[k].gain.gain.value = A.effects[k].rate * base;
});

EM_JS(void, trovik_audio_close, (), {
  var A = Module.trovikAudio;
  if (!A) return;
  for (var k in A.effects) { A.effects[k].source.onended = null; try { A.effects[k].source.stop(); } catch (e) {} }
  if (A.bgmCtx) A.bgmCtx.close();
  if (A.seCtx) A.seCtx.close();
  Module.trovikAudio = null;
});
// clang-format on

namespace trovik::web {

WebAudio::WebAudio() {
  g_audio = this;
  trovik_audio_open();
}

WebAudio::~WebAudio() {
  trovik_audio_close();
  if (g_audio == this) g_audio = nullptr;
}

void WebAudio::Unlock() { trovik_audio_unlock(); }

// Returns the browser buffer's id, or 0 for a clip that cannot be decoded. The 0 is cached as
// well, so a bad file is not decoded at each play.
int WebAudio::Buffer(const AudioClipHandle& clip) {
  const std::string key = clip->file.string();
  if (auto it = buffers_.find(key); it != buffers_.end()) return it->second;
  DecodedSound sound;
  std::string error;
  int id = 0;
  if (DecodeSoundFile(clip->file, sound, error)) {
    id = nextBuffer_++;
    trovik_audio_buffer(id, sound.samples.data(), static_cast<int>(sound.frames()), sound.channels,
                        sound.sampleRate);
  } else if (reported_.insert(clip->path).second) {
    Log::Get().Error(fmt::format("Sound \"{}\": cannot be played: {}", clip->path, error));
  }
  buffers_.emplace(key, id);
  return id;
}

void WebAudio::PlayBgm(const AudioClipHandle& clip, float volumeRate, float delay, float pitch, bool loop,
                       bool allowDuplicate) {
  if (!clip) return;
  // A request for the current music leaves it running, with its volume and pitch unchanged.
  if (!allowDuplicate && clip->path == bgmPath_) return;
  // Recorded before decoding, because the base volume is multiplied by this rate later and a
  // failed clip also replaces the music: the old one is stopped.
  bgmPath_ = clip->path;
  bgmRate_ = volumeRate;
  const int id = Buffer(clip);
  if (!id) {
    trovik_audio_bgm_stop();
    return;
  }
  trovik_audio_bgm_play(id, bgmBase_ * bgmRate_, delay, pitch, loop ? 1 : 0);
}

void WebAudio::StopBgm() {
  trovik_audio_bgm_stop();
  // Forgetting the path lets the same clip be started again without allowDuplicate.
  bgmPath_.clear();
}

void WebAudio::PlaySe(const AudioClipHandle& clip, float volumeRate, float delay, float pitch, bool loop,
                      std::function<void()> onComplete) {
  if (!clip) return;
  const int id = Buffer(clip);
  const int effect = nextEffect_++;
  if (!id || !trovik_audio_se_play(effect, id, volumeRate, seBase_, delay, pitch, loop ? 1 : 0)) {
    // Not played: it is over at once.
    if (onComplete) finished_.push_back(std::move(onComplete));
    return;
  }
  // Registering after the start is in time: the browser delivers the end as a later event, not
  // inside the call.
  playing_[effect] = std::move(onComplete);
}

// Only queues the callback, so game code runs from Update and not from a browser event. An unknown
// id is ignored.
void WebAudio::OnEffectEnded(int id) {
  auto it = playing_.find(id);
  if (it == playing_.end()) return;
  if (it->second) finished_.push_back(std::move(it->second));
  playing_.erase(it);
}

void WebAudio::Update() {
  // Callbacks may play sounds, which may end at once.
  auto done = std::move(finished_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. Callbacks queued
  // during the loop land here and run at the next Update.
  finished_.clear();
  for (auto& f : done) f();
}

void WebAudio::SetBgmBaseVolume(float volume) {
  bgmBase_ = volume;
  trovik_audio_bgm_gain(bgmBase_ * bgmRate_);
}

void WebAudio::SetSeBaseVolume(float volume) {
  seBase_ = volume;
  trovik_audio_se_base(seBase_);
}

// Sends both holds after each flag change. The flags are separate, so ResumeBgm does not clear a
// pause set by Pause.
void WebAudio::ApplyPause() { trovik_audio_hold(pause_.bgmHeld() ? 1 : 0, pause_.seHeld() ? 1 : 0); }

void WebAudio::Pause() {
  pause_.application = true;
  ApplyPause();
}
void WebAudio::Resume() {
  pause_.application = false;
  ApplyPause();
}
void WebAudio::PauseBgm() {
  pause_.bgm = true;
  ApplyPause();
}
void WebAudio::ResumeBgm() {
  pause_.bgm = false;
  ApplyPause();
}
void WebAudio::PauseSe() {
  pause_.se = true;
  ApplyPause();
}
void WebAudio::ResumeSe() {
  pause_.se = false;
  ApplyPause();
}

}  // namespace trovik::web
