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
  eng::Ref<eng::GameObject> currentAvatar;              // scene; not read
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

  // Fills the names, ranks, avatars and gallery.
  void Start() override;
  void InitialiseAvatars();
  void InitialiseBigItemNodes();
  // Marks the avatar button just pressed.
  void OnAvatarClick();
  // Stores the typed name (unchanged, empty allowed) and closes the name edit.
  void SaveSettings();
};
