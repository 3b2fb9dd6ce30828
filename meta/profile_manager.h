// The profile: name, ranks, the avatar picker, the big-block gallery and the name edit.
#pragma once
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"

class ProfileManager : public eng::Component {
 public:
  eng::Ref<eng::Text> currentUserName;                  // scene
  eng::Ref<eng::GameObject> currentAvatar;              // scene: shows the stored avatar's picture
  eng::Ref<eng::Text> countryRank;                      // scene
  eng::Ref<eng::Text> globalRank;                       // scene
  std::vector<eng::Ref<eng::GameObject>> allAvatars;    // scene: avatar buttons
  std::vector<eng::Color> avatarBgColors;               // scene
  std::vector<eng::Sprite> avatarSprites;               // scene
  std::vector<eng::Ref<eng::GameObject>> bigItemNodes;  // scene: gallery items
  std::vector<eng::Color> bigItemColors;                // scene
  std::vector<std::string> bigItemSymbolTexts;          // scene
  eng::Ref<eng::Text> namePlaceHolder;                  // scene: the name field's placeholder
  eng::Ref<eng::Text> nameField;                        // scene: the name field's typed text
  eng::Ref<eng::InputField> nameInput;                  // scene: the name field itself
  eng::Ref<eng::Text> nameNotice;                       // scene: says why typed text was refused

  // Fills the names, ranks, avatars and gallery.
  void Start() override;
  void InitialiseAvatars();
  void InitialiseBigItemNodes();
  // Marks the avatar button just pressed.
  void OnAvatarClick();
  // Readies the name edit as it opens: the field holds the current name and the
  // stored avatar is marked.
  void OpenNameEdit();
  // Stores the picked avatar and the typed name, then closes the name edit. A name
  // left as it opened, or empty or blank, keeps the stored one.
  void SaveSettings();
  // Shows for a moment why the typed text did not go into the name.
  void ShowEmojiRefused();

 private:
  int StoredAvatar();
  void MarkAvatar(eng::GameObject* picked);
  void ShowAvatar();
  std::string openedWith_;  // the field's text when the name edit opened
};
