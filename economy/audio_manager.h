// Named sound effects, one audio source each, silenced by the stored switch
// ("isSound" 1).
#pragma once
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/routine.h"
#include "engine/world.h"

// One configured sound.
struct Sound {
  std::string name;             // what callers play it by; its object's name
  std::string clip;             // the clip the back end knows
  float volume = 0.75f;
  float volumeVariance = 0.1f;  // not applied
  int prirority = 128;
  float pitch = 1;              // not applied
  float pitchVariance = 0.1f;   // not applied
  bool loop = false;
  eng::Ref<eng::AudioSource> source;  // not set; the source is found on the object
};

class AudioManager : public eng::Component {
 public:
  static inline eng::Service<AudioManager> instance;
  std::vector<Sound> sounds;                          // scene
  std::vector<eng::Ref<eng::GameObject>> soundsObjects;  // one child per sound, same order
  bool isMute = false;                                // scene; not read

  // Registers the instance and builds one child with a source per sound.
  void Awake() override;
  // The stored switch: 1 means off.
  int GetAudioStatus();
  // Stores the switch.
  void SetAudioStatus(int status);
  // Plays every sound of that name after `_time` seconds, unless sound is off.
  void Play(const std::string& sound, float _time = 0);
  // Starts `source` after `delay` seconds (from the beginning if it plays already).
  eng::Routine PlayAudio(eng::Ref<eng::AudioSource> source, float delay);
  // Stops every sound of that name at once, unless sound is off.
  void Stop(const std::string& sound, float _time = 0);
  // Stops every sound.
  void StopAllAudios();

 private:
  // Builds a child with a source for every sound that has none yet (the scene may
  // fill `sounds` after creation).
  void BuildSources();
};
