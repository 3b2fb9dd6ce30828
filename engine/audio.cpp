/*
 * Passes a source's play, stop and query calls to the world's audio output, and does without when
 * there is none.
 */
#include "engine/audio.h"

#include "engine/world.h"

namespace eng {

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  // Counted even when there is no output.
  ++playCount;
  if (AudioOutput* out = world().audio()) out->play(*this);
}

void AudioSource::Stop() {
  if (AudioOutput* out = world().audio()) out->stop(*this);
}

bool AudioSource::isPlaying() const {
  AudioOutput* out = world().audio();
  return out && out->isPlaying(*this);
}

}  // namespace eng
