// Plays the world's audio sources with SDL2_mixer; the clips are synthesised at start.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace sdl {

class Sound : public eng::AudioOutput {
 public:
  Sound();
  ~Sound() override;
  // Opens the audio device; false (and silence) when there is none.
  bool open();
  void play(eng::AudioSource& s) override;
  void stop(eng::AudioSource& s) override;
  bool isPlaying(const eng::AudioSource& s) const override;
  void setMuted(bool muted) override;
  bool muted() const { return muted_; }
  // Names of the clips that exist.
  std::vector<std::string> clips() const;

 private:
  struct Clip;
  // What plays on one mixer channel.
  struct Voice {
    const eng::AudioSource* source = nullptr;
    int priority = 128;
    uint64_t started = 0;
    int volume = 128;
  };
  static constexpr int kChannels = 16;
  std::map<std::string, Clip*> clips_;
  std::map<const eng::AudioSource*, int> channels_;
  std::vector<Voice> voices_;
  uint64_t started_ = 0;
  bool open_ = false, muted_ = false;
};

}  // namespace sdl
