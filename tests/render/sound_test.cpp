// Sound on SDL's dummy audio driver: the synthesised clips, restarts, stops,
// channel stealing by priority and muting.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/world.h"
#include "platform/sdl/sound.h"

using namespace eng;

namespace {

struct SoundTest : ::testing::Test {
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!sound.open()) GTEST_SKIP() << "no audio driver";
    w.setAudio(&sound);
  }
  void TearDown() override { w.setAudio(nullptr); }
  AudioSource* source(const std::string& clip, bool loop = true, int priority = 128) {
    auto* s = w.create(clip)->addComponent<AudioSource>();
    s->clip = clip;
    s->loop = loop;
    s->priority = priority;
    return s;
  }
  sdl::Sound sound;
  World w;
};

TEST_F(SoundTest, ClipsPlayRestartStopAndMute) {
  std::vector<std::string> names = sound.clips();
  for (const char* c : {"firstclick", "secondclick", "thirdclick", "uiclick", "merge", "reward", "coin"})
    EXPECT_NE(std::find(names.begin(), names.end(), c), names.end()) << c;

  AudioSource* a = source("merge");
  a->Play();
  EXPECT_TRUE(a->isPlaying());
  a->Play();  // a restart, still one voice
  EXPECT_TRUE(a->isPlaying());
  a->Stop();
  EXPECT_FALSE(a->isPlaying());

  AudioSource* unknown = source("no such clip");
  unknown->Play();
  EXPECT_FALSE(unknown->isPlaying());

  sound.setMuted(true);
  EXPECT_TRUE(sound.muted());
  a->Play();  // plays on, silently, and is heard again when unmuted
  EXPECT_TRUE(a->isPlaying());
  sound.setMuted(false);
  EXPECT_FALSE(sound.muted());
  EXPECT_TRUE(a->isPlaying());

  // Disabling a source stops it.
  a->gameObject().setActive(false);
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(SoundTest, BusyChannelsGoToTheMoreImportantSound) {
  std::vector<AudioSource*> fill;
  for (int i = 0; i < 16; ++i) {
    fill.push_back(source("coin", true, i == 3 ? 200 : 128));
    fill.back()->Play();
  }
  for (AudioSource* s : fill) EXPECT_TRUE(s->isPlaying());
  // The least important (priority 200) gives way to an important one...
  AudioSource* vip = source("reward", true, 0);
  vip->Play();
  EXPECT_TRUE(vip->isPlaying());
  EXPECT_FALSE(fill[3]->isPlaying());
  // ...then the oldest of the equals; an unimportant one gets nothing.
  AudioSource* next = source("merge", true, 128);
  next->Play();
  EXPECT_TRUE(next->isPlaying());
  EXPECT_FALSE(fill[0]->isPlaying());
  AudioSource* low = source("uiclick", true, 255);
  low->Play();
  EXPECT_FALSE(low->isPlaying());
  EXPECT_TRUE(fill[1]->isPlaying());
}

}  // namespace
