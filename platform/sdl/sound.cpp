/*
 * Synthesises a small set of sound effects at start-up and plays them through SDL_mixer, so no
 * audio files are loaded. Opening the device sums sine tones into float samples, wraps each clip
 * as a WAV in memory and lets the mixer turn that into a chunk stored by name. Playing looks a
 * clip up by its source's clip name and gives the source a mixer channel. Two tables must agree:
 * one maps a source to its channel, the other records what each channel holds and how important it
 * is. Until opening succeeds, playing does nothing.
 */
#include "platform/sdl/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#ifdef CM_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace sdl {

// Owns its chunk: made in open only for a chunk that loaded, freed in the destructor.
struct Sound::Clip {
  Mix_Chunk* chunk = nullptr;
};

namespace {

constexpr int kRate = 44100;

// One struck tone: a sum of sine partials under a soft attack and an exponential decay.
struct Tone {
  float freq;
  float start;  // seconds into the clip
  float decay;  // seconds for the level to fall to 1/e
  // Relative to the clip's other tones only, as synth rescales the sum to its peak.
  float gain;
  std::vector<std::pair<float, float>> partials;  // frequency ratio, gain
};

// Mono samples of a clip of `seconds`, scaled to `peak` and faded out at the end.
std::vector<float> synth(float seconds, const std::vector<Tone>& tones, float peak) {
  const int n = static_cast<int>(seconds * kRate);
  std::vector<float> out(n, 0.f);
  constexpr float kAttack = 0.004f;
  const float twoPi = 2 * std::numbers::pi_v<float>;
  for (const Tone& t : tones) {
    for (int i = static_cast<int>(t.start * kRate); i < n; ++i) {
      float tt = static_cast<float>(i) / kRate - t.start;
      float env = std::exp(-tt / t.decay) * t.gain;
      // The level rises as a quarter sine over 4 ms, about 176 samples.
      if (tt < kAttack) env *= std::sin(0.5f * std::numbers::pi_v<float> * tt / kAttack);
      // The rest of the tone is inaudible. The attack is exempt because its level starts at 0,
      // which would end the tone at its first sample.
      if (env < 1e-5f && tt > kAttack) break;
      float v = 0;
      for (auto [ratio, g] : t.partials) v += g * std::sin(twoPi * t.freq * ratio * tt);
      out[i] += env * v;
    }
  }
  float top = 0;
  for (float v : out) top = std::max(top, std::fabs(v));
  const int fade = std::min(n, kRate / 100);
  for (int i = 0; i < n; ++i) {
    // A silent clip gets gain 0 instead of a division by zero.
    float g = top > 0 ? peak / top : 0;
    // The last 10 ms (441 samples) ramp from full gain down to 1/441, so a tone still ringing does
    // not end in a click.
    if (i >= n - fade) g *= static_cast<float>(n - i) / fade;
    out[i] *= g;
  }
  return out;
}

// A 16-bit mono WAV file in memory.
std::vector<uint8_t> wav(const std::vector<float>& s) {
  auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  auto put16 = [](std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  std::vector<uint8_t> b;
  const uint32_t data = static_cast<uint32_t>(s.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The size counts what follows this field: 36 header bytes plus the samples. A clip of 2205
  // samples has 4410 data bytes and writes 4446 here.
  put32(b, 36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, kRate);
  put32(b, kRate * 2);
  put16(b, 2);
  put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, data);
  // Clamping comes first, since a value beyond 1 would wrap round in 16 bits. -1 becomes -32767,
  // stored low byte first as 01 80.
  for (float v : s) put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767))));
  return b;
}

std::vector<std::pair<std::string, std::vector<float>>> makeClips() {
  const std::vector<std::pair<float, float>> pluck{{1, 1}, {2, 0.35f}, {3, 0.1f}};
  // The 2.76 partial is no whole multiple of the base tone, which gives the metallic ring.
  const std::vector<std::pair<float, float>> bell{{1, 1}, {2, 0.3f}, {2.76f, 0.18f}};
  auto click = [&](float f) { return synth(0.09f, {{f, 0, 0.024f, 1, pluck}}, 0.45f); };
  return {
      {"firstclick", click(880.f)},
      {"secondclick", click(1108.7f)},
      {"thirdclick", click(1318.5f)},
      {"uiclick", synth(0.05f, {{1500.f, 0, 0.008f, 1, {{1, 1}}}, {750.f, 0, 0.012f, 0.6f, {{1, 1}}}}, 0.3f)},
      // a soft low double knock: the chain won't take that block
      {"refuse", synth(0.16f, {{196.f, 0, 0.03f, 1, pluck}, {174.6f, 0.07f, 0.035f, 0.8f, pluck}}, 0.22f)},
      // a quick rising two-note swoop: two blocks trade places
      {"swap", synth(0.24f, {{587.3f, 0, 0.06f, 0.8f, pluck}, {880.f, 0.09f, 0.1f, 1, pluck}}, 0.35f)},
      // a low thump with a bright crack on top: the bomb
      {"bomb", synth(0.42f, {{82.4f, 0, 0.3f, 1, pluck}, {123.5f, 0, 0.2f, 0.7f, pluck}, {2093.f, 0, 0.03f, 0.35f, {{1, 1}, {1.5f, 0.6f}}}}, 0.6f)},
      {"merge", synth(0.4f, {{1046.5f, 0, 0.11f, 1, bell}, {1568.f, 0.06f, 0.17f, 0.9f, bell}}, 0.5f)},
      {"reward", synth(0.75f,
                       {{523.25f, 0, 0.2f, 1, pluck},
                        {659.25f, 0.08f, 0.2f, 1, pluck},
                        {783.99f, 0.16f, 0.2f, 1, pluck},
                        {1046.5f, 0.24f, 0.33f, 1, bell}},
                       0.5f)},
      {"coin", synth(0.27f, {{1975.5f, 0, 0.04f, 0.8f, {{1, 1}}}, {2637.f, 0.055f, 0.12f, 1, {{1, 1}, {2, 0.1f}}}}, 0.4f)},
  };
}

#ifdef CM_HAVE_ALSA
// ALSA writes its own complaints to stderr (eight lines on a machine without a sound
// card); the game drops them and says once that it plays without sound.
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

Sound::Sound() = default;

// Channels are halted before their chunks are freed, and the chunks go before the mixer closes. A
// failed open has already undone its own steps, so nothing is left to release then.
Sound::~Sound() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, c] : clips_) {
    Mix_FreeChunk(c->chunk);
    delete c;
  }
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Sound::open() {
  if (open_) return true;
#ifdef CM_HAVE_ALSA
  // Set before SDL starts audio, as probing the devices is what triggers the messages.
  snd_lib_error_set_handler(dropAlsaMessage);
#endif
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  voices_.assign(kChannels, {});
  for (auto& [name, samples] : makeClips()) {
    std::vector<uint8_t> file = wav(samples);
    // The mixer converts the samples into a buffer of its own and the 1 makes it close the stream,
    // so the local bytes may go at the end of the loop. A clip that fails to load is left out and
    // later plays as nothing.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    if (chunk) clips_[name] = new Clip{chunk};
  }
  // Applies a mute requested before the device was open, when setMuted could only store the flag.
  if (muted_) Mix_Volume(-1, 0);
  return true;
}

void Sound::play(eng::AudioSource& s) {
  if (!open_) return;
  auto clip = clips_.find(s.clip);
  if (clip == clips_.end()) return;
  auto owns = [&](int ch) { return ch >= 0 && ch < kChannels && voices_[ch].source == &s; };
  int ch = -1;
  // A source that still holds a channel restarts there, so it never sounds twice at once.
  if (auto it = channels_.find(&s); it != channels_.end() && owns(it->second)) ch = it->second;
  for (int i = 0; i < kChannels && ch < 0; ++i)
    if (!Mix_Playing(i)) ch = i;
  if (ch < 0) {
    // every channel busy: take the least important, the oldest among equals
    int v = 0;
    for (int i = 1; i < kChannels; ++i) {
      const Voice &a = voices_[i], &b = voices_[v];
      if (a.priority > b.priority || (a.priority == b.priority && a.started < b.started)) v = i;
    }
    // A larger number is less important. With all channels at 128, a new 128 replaces the oldest,
    // while a new 200 is dropped.
    if (voices_[v].priority < s.priority) return;
    ch = v;
  }
  // The displaced source loses its entry, so the two tables keep agreeing.
  if (voices_[ch].source && voices_[ch].source != &s) channels_.erase(voices_[ch].source);
  Mix_HaltChannel(ch);
  // NaN would pass through clamp and reach lround, so a volume that is not finite counts as
  // silence.
  float vol = std::isfinite(s.volume) ? std::clamp(s.volume, 0.f, 1.f) : 0.f;
  // The real volume is kept even while muted, for setMuted to restore; 0.5 is stored as 64 of 128.
  voices_[ch] = {&s, s.priority, ++started_, static_cast<int>(std::lround(vol * MIX_MAX_VOLUME))};
  Mix_Volume(ch, muted_ ? 0 : voices_[ch].volume);
  if (Mix_PlayChannel(ch, clip->second->chunk, s.loop ? -1 : 0) < 0) {
    voices_[ch].source = nullptr;
    channels_.erase(&s);
    return;
  }
  channels_[&s] = ch;
}

// Forgets the source first, then halts the channel only if it still belongs to that source, so
// another's sound is not cut off.
void Sound::stop(eng::AudioSource& s) {
  auto it = channels_.find(&s);
  if (it == channels_.end()) return;
  int ch = it->second;
  channels_.erase(it);
  if (!open_ || ch < 0 || ch >= kChannels || voices_[ch].source != &s) return;
  Mix_HaltChannel(ch);
  voices_[ch].source = nullptr;
}

bool Sound::isPlaying(const eng::AudioSource& s) const {
  auto it = channels_.find(&s);
  if (!open_ || it == channels_.end()) return false;
  int ch = it->second;
  // A voice keeps its source after the clip runs out, so the mixer has to be asked as well.
  return ch >= 0 && ch < kChannels && voices_[ch].source == &s && Mix_Playing(ch) != 0;
}

// Changes volumes only: muted sounds run on and are heard from their current position when
// unmuted.
void Sound::setMuted(bool muted) {
  muted_ = muted;
  if (!open_) return;
  if (muted) {
    Mix_Volume(-1, 0);
  } else {
    for (int i = 0; i < kChannels; ++i) Mix_Volume(i, voices_[i].volume);
  }
}

// Names of the clips that loaded; empty before a successful open.
std::vector<std::string> Sound::clips() const {
  std::vector<std::string> names;
  for (auto& [name, c] : clips_) names.push_back(name);
  return names;
}

}  // namespace sdl
