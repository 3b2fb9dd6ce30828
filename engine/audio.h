// Audio sources; the back end plays them.
#pragma once
#include <string>

#include "engine/object.h"

namespace eng {

class AudioSource;

// What a back end provides to play sources.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void play(AudioSource& s) = 0;
  virtual void stop(AudioSource& s) = 0;
  virtual bool isPlaying(const AudioSource& s) const = 0;
  // Silences everything (adverts mute the game).
  virtual void setMuted(bool muted) = 0;
};

class AudioSource : public Component {
 public:
  std::string clip;  // name of a clip the back end knows
  float volume = 1;
  bool loop = false;
  int priority = 128;
  bool playOnAwake = false;
  int playCount = 0;  // how often Play was called, for tests

  void Awake() override;
  void OnDisable() override;
  // Starts the clip from its beginning (restarts it when already playing).
  void Play();
  void Stop();
  bool isPlaying() const;
};

}  // namespace eng
