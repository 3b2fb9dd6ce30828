/*
 * Gives each configured sound a child object with an audio source, and starts or stops them by
 * name. BuildSources runs at Awake and again before playing or stopping, so sounds added later
 * have their source in time. Play leaves the delay to one PlayAudio routine per matching source.
 */
#include "economy/audio_manager.h"

#include "core/keys.h"

namespace {

eng::AudioSource* SourceOf(const eng::Ref<eng::GameObject>& obj) {
  return obj ? obj->getComponent<eng::AudioSource>() : nullptr;
}

}  // namespace

void AudioManager::Awake() {
  instance = this;
  BuildSources();
}

void AudioManager::BuildSources() {
  // Starting at the count already built makes repeated calls harmless; new sounds must go at the
  // end of the list, since index i pairs the two vectors.
  for (size_t i = soundsObjects.size(); i < sounds.size(); ++i) {
    const Sound& s = sounds[i];
    eng::GameObject* obj = gameObject().createChild(s.name);
    auto* source = obj->addComponent<eng::AudioSource>();
    source->clip = s.clip;
    soundsObjects.emplace_back(obj);
    source->volume = s.volume;
    source->loop = s.loop;
    source->priority = s.prirority;
  }
}

int AudioManager::GetAudioStatus() { return world().store().GetInt(keys::isSound, 0); }

void AudioManager::SetAudioStatus(int status) { world().store().SetInt(keys::isSound, status); }

void AudioManager::Play(const std::string& sound, float _time) {
  BuildSources();
  if (GetAudioStatus() == 1) return;
  for (auto& obj : soundsObjects)
    if (obj && obj->name == sound)
      if (eng::AudioSource* source = SourceOf(obj)) StartCoroutine(PlayAudio(source, _time));
}

eng::Routine AudioManager::PlayAudio(eng::Ref<eng::AudioSource> source, float delay) {
  co_await eng::Wait{delay};
  // The source may have gone during the wait.
  if (source) source->Play();
}

void AudioManager::Stop(const std::string& sound, float /*_time*/) {
  BuildSources();
  if (GetAudioStatus() == 1) return;
  for (auto& obj : soundsObjects)
    if (obj && obj->name == sound)
      if (eng::AudioSource* source = SourceOf(obj)) source->Stop();
}

// Unlike Stop, this also works while the switch is off.
void AudioManager::StopAllAudios() {
  BuildSources();
  for (auto& obj : soundsObjects)
    if (eng::AudioSource* source = SourceOf(obj)) source->Stop();
}
