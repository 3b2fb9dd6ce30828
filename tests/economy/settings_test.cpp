// The settings screen: switches stored as "1 means off", icons that follow, and the
// switch taking effect at the next pulse or sound.
#include <gtest/gtest.h>

#include <memory>

#include "core/keys.h"
#include "economy/audio_manager.h"
#include "economy/haptic_controller.h"
#include "economy/settings_ui_controller.h"
#include "platform/headless/platform.h"

namespace {

// Each call makes a new SpriteData, so the on and off icons are separate objects when the tests
// compare sprites.
eng::Sprite Icon(const char* name) {
  auto s = std::make_shared<eng::SpriteData>();
  s->name = name;
  s->size = {96, 96};
  return s;
}

struct Settings : ::testing::Test {
  headless::Platform motor;  // counts the pulses; outlives the world
  eng::World w;
  SettingsUiController* ui = nullptr;
  HapticController* haptics = nullptr;
  AudioManager* audio = nullptr;
  void open() {
    w.setPlatform(&motor);
    eng::GameObject* managers = w.create("managers");
    // The object stays inactive until the sound list is filled, so the audio manager does not
    // become active with an empty list.
    managers->setActive(false);
    haptics = managers->addComponent<HapticController>();
    audio = managers->addComponent<AudioManager>();
    Sound click;
    click.name = click.clip = "uiclick";
    audio->sounds.push_back(click);
    managers->setActive(true);
    eng::GameObject* panel = w.create("settingsPanel");
    ui = panel->addComponent<SettingsUiController>();
    ui->soundOn = Icon("soundOn"), ui->soundOff = Icon("soundOff");
    ui->vibrationOn = Icon("vibrationOn"), ui->vibrationOff = Icon("vibrationOff");
    ui->soundImg = panel->createChild("sound")->addComponent<eng::Image>();
    eng::GameObject* row = panel->createChild("vibrationRow");
    ui->vibrationRow = row;
    ui->vibrationImg = row->createChild("vibration")->addComponent<eng::Image>();
    // The icons and images are assigned after the component is added, so the checks that follow
    // open() look at the screen only once this frame has run.
    w.frame();
  }
  // Index 0 is the click sound, the only one open() registers.
  int uiclicks() { return audio->soundsObjects[0]->getComponent<eng::AudioSource>()->playCount; }
};

TEST_F(Settings, FreshInstallShowsBothOnAndEachClickChangesTheStoredState) {
  open();
  EXPECT_EQ(ui->soundImg->sprite, ui->soundOn);
  EXPECT_EQ(ui->vibrationImg->sprite, ui->vibrationOn);
  // The 96 comes from the size set in Icon: showing a sprite also gives the image's rect that
  // width.
  EXPECT_FLOAT_EQ(ui->soundImg->gameObject().rect.sizeDelta.x, 96);

  ui->OnHapticClick();
  EXPECT_EQ(w.store().GetInt(keys::isHaptic), 1);
  EXPECT_EQ(ui->vibrationImg->sprite, ui->vibrationOff);
  // The count is taken after the switch, so a pulse made by the click itself does not matter, only
  // the difference from here on.
  int pulses = haptics->pulseCount;
  haptics->PlayHaptic();
  EXPECT_EQ(haptics->pulseCount, pulses);  // off at once
  ui->OnHapticClick();
  EXPECT_EQ(w.store().GetInt(keys::isHaptic), 0);
  haptics->PlayHaptic();
  EXPECT_EQ(haptics->pulseCount, pulses + 1);
  EXPECT_EQ(motor.pulses(), haptics->pulseCount);

  ui->OnAudioClick();
  EXPECT_EQ(w.store().GetInt(keys::isSound), 1);
  EXPECT_EQ(ui->soundImg->sprite, ui->soundOff);
  int clicks = uiclicks();
  audio->Play("uiclick");
  // The frame comes before the count, so a sound that started later than the Play call would still
  // be noticed.
  w.frame();
  EXPECT_EQ(uiclicks(), clicks);
}

TEST_F(Settings, TheVibrationSwitchShowsOnlyWhereSomethingCanVibrate) {
  for (bool present : {true, false}) {
    SCOPED_TRACE(present ? "a motor" : "nothing to vibrate");
    motor.setVibrates(present);
    open();
    EXPECT_EQ(ui->vibrationRow->activeSelf(), present);
    // The row is not expected to follow the motor while the screen stays open. Closing and opening
    // it again makes the controller ask anew.
    ui->gameObject().setActive(false);
    motor.setVibrates(!present);  // a device plugged in or gone: seen when the screen opens again
    ui->gameObject().setActive(true);
    EXPECT_EQ(ui->vibrationRow->activeSelf(), !present);
    // The next round calls open() again, so the old panel and managers are removed first, and the
    // frame lets the world finish removing them.
    w.destroy(&ui->gameObject());
    w.destroy(&haptics->gameObject());
    w.frame();
  }
}

TEST_F(Settings, StartsFromTheStoreSoTheFirstClickAlwaysChangesIt) {
  // Only a stored 1 means off. A 2 therefore reads as on, and the first click stores 1.
  struct Case { int stored; bool on; int afterClick; } cases[] = {{1, false, 0}, {0, true, 1}, {2, true, 1}};
  for (const Case& c : cases) {
    w.store().SetInt(keys::isHaptic, c.stored);
    // Panels from earlier rounds stay in the world. The pointer ui moves to the newest one, which
    // starts from the value just stored.
    open();
    EXPECT_EQ(ui->isHaptic, c.on) << c.stored;
    EXPECT_EQ(ui->vibrationImg->sprite, c.on ? ui->vibrationOn : ui->vibrationOff);
    ui->OnHapticClick();
    EXPECT_EQ(w.store().GetInt(keys::isHaptic), c.afterClick) << c.stored;
  }
}

}  // namespace
