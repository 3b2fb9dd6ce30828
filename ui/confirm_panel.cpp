/*
 * Keeps one pending action between Ask and Answer; a new Ask replaces it. Both go through
 * UiManager when there is one and otherwise switch the panel directly.
 */
#include "ui/confirm_panel.h"

#include "economy/audio_manager.h"
#include "ui/ui_manager.h"

void ConfirmPanel::Awake() { instance = this; }

void ConfirmPanel::Ask(std::string text, std::function<void()> onYes) {
  // The question on a line of its own, what it means below it.
  if (size_t q = text.find("? "); q != std::string::npos) text[q + 1] = '\n';
  if (eng::Text* q = question.get()) q->text = std::move(text);
  onYes_ = std::move(onYes);
  if (UiManager* ui = UiManager::instance.get()) ui->Open(panel, false);
  else if (eng::GameObject* p = panel.get()) p->setActive(true);
  if (AudioManager* audio = AudioManager::instance.get()) audio->Play("uiclick");
}

void ConfirmPanel::Answer(bool yes) {
  // Taken out and cleared before the action runs, so a second Answer has nothing to run and the
  // action may itself call Ask without losing the new onYes.
  auto action = std::move(onYes_);
  onYes_ = nullptr;
  if (UiManager* ui = UiManager::instance.get()) ui->Close(panel);
  else if (eng::GameObject* p = panel.get()) p->setActive(false);
  if (AudioManager* audio = AudioManager::instance.get()) audio->Play("uiclick");
  if (yes && action) action();
}

bool ConfirmPanel::asking() const { return panel && panel->activeInHierarchy(); }
