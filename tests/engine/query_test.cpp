// The point query, the camera, the pointer feed and button clicks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/world.h"

using namespace eng;

namespace {

struct Board : ::testing::Test {
  World w;
  Camera* cam = nullptr;
  void SetUp() override {
    w.viewport() = Viewport::fit(540, 960);
    GameObject* c = w.create("Main Camera");
    cam = c->addComponent<Camera>();
    cam->orthographicSize = 1;
  }
  CircleCollider2D* block(const char* name, Vec3 at, float r = 0.05f) {
    GameObject* g = w.create(name);
    g->transform().localPosition = at;
    auto* col = g->addComponent<CircleCollider2D>();
    col->radius = r;
    return col;
  }
};

TEST_F(Board, PointQueryFindsTheColliderUnderThePoint) {
  auto* a = block("a", {0, 0, 0});
  auto* b = block("b", {0.115f, 0, 0});
  EXPECT_EQ(w.overlapPoint({0.01f, 0.01f}), a);
  EXPECT_EQ(w.overlapPoint({0.11f, -0.02f}), b);
  EXPECT_EQ(w.overlapPoint({0.3f, 0.3f}), nullptr);
  a->gameObject().setActive(false);
  EXPECT_EQ(w.overlapPoint({0.01f, 0.01f}), nullptr);
  a->gameObject().setActive(true);
  w.destroy(a);  // a removed collider is no longer hit
  EXPECT_EQ(w.overlapPoint({0.01f, 0.01f}), nullptr);
  w.endFrame();
  EXPECT_EQ(w.overlapPoint({0.11f, 0}), b);
}

TEST_F(Board, TheCameraMapsThePlayAreaAtAnyWindowSize) {
  struct Size { int w, h; } sizes[] = {{540, 960}, {1080, 1920}, {1600, 900}, {300, 1200}};
  for (Size s : sizes) {
    w.viewport() = Viewport::fit(s.w, s.h);
    const Rect& a = w.viewport().playArea;
    EXPECT_NEAR(a.w / a.h, 9.f / 16.f, 1e-3);
    Vec3 centre = cam->ScreenToWorldPoint(a.center());
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    Vec3 top = cam->ScreenToWorldPoint({a.x + a.w, a.y});
    EXPECT_NEAR(top.x, 9.f / 16.f, 1e-4);
    EXPECT_NEAR(top.y, 1, 1e-5);
    Vec2 back = cam->WorldToScreenPoint({0.2f, -0.4f, 0});
    Vec3 again = cam->ScreenToWorldPoint(back);
    EXPECT_NEAR(again.x, 0.2f, 1e-4);
    EXPECT_NEAR(again.y, -0.4f, 1e-4);
  }
}

TEST(PointerFeed, LatchesPressMoveReleasePerFrame) {
  World w;
  auto& f = w.pointerFeed();
  f.press({10, 10});
  w.frame();
  EXPECT_TRUE(w.pointer().down);
  EXPECT_TRUE(w.pointer().held);
  f.move({20, 10});
  w.frame();
  EXPECT_FALSE(w.pointer().down);
  EXPECT_EQ(w.pointer().position, (Vec2{20, 10}));
  f.release();
  w.frame();
  EXPECT_TRUE(w.pointer().up);
  EXPECT_FALSE(w.pointer().held);
  f.press({5, 5});
  f.release();  // a tap within one frame: both edges in the same frame
  w.frame();
  EXPECT_TRUE(w.pointer().down && w.pointer().up);
  EXPECT_EQ(w.pointer().presses, 2);
  EXPECT_EQ(w.pointer().releases, 2);
}

struct Ui : ::testing::Test {
  World w;
  GameObject* canvas = nullptr;
  void SetUp() override {
    w.viewport() = Viewport::fit(540, 960);
    canvas = w.create("Canvas");
    canvas->layer = kUiLayer;
    canvas->addComponent<Canvas>();
  }
  Button* button(const char* name, Vec2 at, Vec2 size, int* clicks) {
    GameObject* g = canvas->createChild(name);
    g->rect.sizeDelta = size;
    g->transform().setAnchoredPosition(at);
    g->addComponent<Image>();
    auto* b = g->addComponent<Button>();
    b->addListener([clicks] { ++*clicks; });
    return b;
  }
  void tap(Vec2 p) {
    w.pointerFeed().press(p);
    w.frame();
    w.pointerFeed().release();
    w.frame();
  }
};

TEST_F(Ui, ATapOnAButtonClicksOnceBesideItNotAndDisabledNever) {
  int clicks = 0;
  Button* b = button("Play", {0, 0}, {200, 100}, &clicks);
  Rect r = UiGeometry::screenRect(b->gameObject(), w.viewport().playArea);
  EXPECT_NEAR(r.w, 100, 1e-3);  // 200 canvas units at half scale
  EXPECT_NEAR(r.x, 220, 1e-3);
  EXPECT_NEAR(r.y, 455, 1e-3);
  tap(r.center());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(w.ui().selected(), &b->gameObject());
  tap({r.x - 5, r.y});
  EXPECT_EQ(clicks, 1);
  b->interactable = false;
  tap(r.center());
  EXPECT_EQ(clicks, 1);
  b->interactable = true;
  // press on it, slide off, release: no click
  w.pointerFeed().press(r.center());
  w.frame();
  EXPECT_TRUE(b->pressed);
  w.pointerFeed().move({10, 10});
  w.frame();
  EXPECT_FALSE(b->pressed);
  w.pointerFeed().release();
  w.frame();
  EXPECT_EQ(clicks, 1);
  // pressed on it and the touch taken away by the system: released, no click
  w.pointerFeed().press(r.center());
  w.frame();
  w.pointerFeed().cancel();
  w.frame();
  EXPECT_TRUE(w.pointer().up && w.pointer().cancelled);
  EXPECT_FALSE(b->pressed || w.pointer().held);
  EXPECT_EQ(clicks, 1);
  w.pointerFeed().cancel();  // nothing held: nothing to cancel
  w.frame();
  EXPECT_FALSE(w.pointer().up || w.pointer().cancelled);
  tap(r.center());
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(w.pointer().cancelled);
}

TEST_F(Ui, ThePointerReachesTheWorldOnlyWhereNoUiTakesItAndAGestureKeepsItsOwner) {
  int clicks = 0;
  Button* b = button("Shop", {0, 0}, {200, 100}, &clicks);
  Vec2 on = UiGeometry::screenRect(b->gameObject(), w.viewport().playArea).center(), off{20, 20};
  struct Step {
    const char* what;
    std::function<void()> feed;
    bool reaches;
  };
  const Step steps[] = {
      {"nothing held", [] {}, true},
      {"press beside the button", [&] { w.pointerFeed().press(off); }, true},
      {"slide onto it", [&] { w.pointerFeed().move(on); }, false},
      {"back off it", [&] { w.pointerFeed().move(off); }, true},
      {"release", [&] { w.pointerFeed().release(); }, true},
      {"press on the button", [&] { w.pointerFeed().press(on); }, false},
      {"slide off it: still the UI's gesture", [&] { w.pointerFeed().move(off); }, false},
      {"release off it", [&] { w.pointerFeed().release(); }, false},
      {"after the release", [] {}, true},
  };
  for (const Step& s : steps) {
    s.feed();
    w.frame();
    EXPECT_EQ(w.ui().pointerReachesWorld(), s.reaches) << s.what;
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(w.ui().reachesWorld(w, on));
  EXPECT_TRUE(w.ui().reachesWorld(w, off));
}

TEST_F(Ui, BackGoesToTheTopmostCanvasThatTakesItThenToTheWorld) {
  std::vector<std::string> heard;
  bool advertShows = false;
  GameObject* top = w.create("Advert");
  auto* advert = top->addComponent<Canvas>();
  advert->sortingOrder = 100;
  advert->onBack = [&] {
    heard.push_back("advert");
    return advertShows;
  };
  canvas->getComponent<Canvas>()->onBack = [&] {
    heard.push_back("screens");
    return false;
  };
  w.onBack = [&] { heard.push_back("world"); };
  w.pressBack();
  w.frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"advert", "screens", "world"}));
  heard.clear();
  advertShows = true;
  w.pressBack();
  w.frame();
  EXPECT_EQ(heard, std::vector<std::string>{"advert"});
  heard.clear();
  top->setActive(false);
  w.pressBack();
  w.frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"screens", "world"}));
}

TEST_F(Ui, APanelOnTopBlocksTheButtonBelowAndAnchorsFollowTheParent) {
  int clicks = 0;
  Button* b = button("Under", {0, 0}, {200, 100}, &clicks);
  GameObject* panel = canvas->createChild("panel");
  panel->rect.anchorMin = {0, 0};
  panel->rect.anchorMax = {1, 1};
  panel->rect.sizeDelta = {0, 0};
  panel->addComponent<Image>();
  Rect r = UiGeometry::screenRect(b->gameObject(), w.viewport().playArea);
  tap(r.center());
  EXPECT_EQ(clicks, 0);
  panel->setActive(false);
  tap(r.center());
  EXPECT_EQ(clicks, 1);

  // a child anchored to its parent's top-right corner
  GameObject* corner = panel->createChild("corner");
  corner->rect.anchorMin = corner->rect.anchorMax = {1, 1};
  corner->rect.pivot = {1, 1};
  corner->rect.sizeDelta = {100, 50};
  Rect cr = UiGeometry::rectInCanvas(*corner);
  EXPECT_NEAR(cr.x, 440, 1e-3);
  EXPECT_NEAR(cr.y, 910, 1e-3);
}

TEST_F(Ui, ACanvasWithAHigherSortingOrderTakesThePointerFirst) {
  int top = 0;
  GameObject* overlay = w.create("Overlay");  // made first, but sorted above
  auto* oc = overlay->addComponent<Canvas>();
  oc->sortingOrder = 100;
  GameObject* b = overlay->createChild("Close");
  b->rect.sizeDelta = {200, 100};
  b->addComponent<Image>();
  b->addComponent<Button>()->addListener([&] { ++top; });
  // a full-screen panel on the default canvas, later in the hierarchy
  w.roots().back().get()->setSiblingIndex(0);
  GameObject* shade = canvas->createChild("shade");
  shade->rect.anchorMin = {0, 0};
  shade->rect.anchorMax = {1, 1};
  shade->rect.sizeDelta = {0, 0};
  shade->addComponent<Image>();
  tap(UiGeometry::screenRect(*b, w.viewport().playArea).center());
  EXPECT_EQ(top, 1);
}

TEST(InputFieldText, LimitDeletionAndInvalidBytes) {
  World w;
  GameObject* g = w.create("field");
  auto* f = g->addComponent<InputField>();
  f->characterLimit = 20;
  f->insert(std::string(1000, 'a'));
  EXPECT_EQ(f->text.size(), 20u);
  f->setText("h\xc3\xa9llo\xff\xfe!");  // é is kept, the stray bytes are dropped
  EXPECT_EQ(f->text, "h\xc3\xa9llo!");
  for (int i = 0; i < 4; ++i) f->backspace();
  EXPECT_EQ(f->text, "h\xc3\xa9");
  f->backspace();
  EXPECT_EQ(f->text, "h");
}

// A field reached with a text it was given (the guest name) starts selected: typing
// replaces the text, a backspace clears it; after that both work on the end of the
// text, also when the field is left and reached again.
TEST(InputFieldText, AFieldTakesTheFocusSelectedAndTypingReplaces) {
  World w;
  UiEvents ui;
  struct Case {
    const char* start;
    bool backspaceFirst;
    const char* expect;
  } cases[] = {{"Guest1234", false, "Ann"}, {"Guest1234", true, "Ann"}, {"", false, "Ann"}};
  for (const Case& c : cases) {
    GameObject* g = w.create("field");
    auto* f = g->addComponent<InputField>();
    f->setText(c.start);
    ui.setFocus(f);
    EXPECT_EQ(f->selected, *c.start != 0) << c.start;
    if (c.backspaceFirst) {
      f->backspace();
      EXPECT_EQ(f->text, "");
    }
    f->insert("An");
    f->insert("n");
    EXPECT_EQ(f->text, c.expect);
    f->backspace();
    EXPECT_EQ(f->text, "An");
    ui.setFocus(f);  // still focused: not selected again
    EXPECT_FALSE(f->selected);
    ui.setFocus(nullptr);
    EXPECT_FALSE(f->focused);
    ui.setFocus(f);
    EXPECT_FALSE(f->selected);
    f->insert("a");
    EXPECT_EQ(f->text, "Ana");
    ui.setFocus(nullptr);
  }
}

// Keys that reach one frame take effect in the order they were pressed.
TEST(InputFieldText, TypingAndBackspacesInOneFrameKeepTheirOrder) {
  World w;
  auto* f = w.create("field")->addComponent<InputField>();
  w.ui().setFocus(f);
  w.typeText("ab");
  w.typeBackspace();
  w.typeText("c\bd");  // a '\b' typed is no backspace
  w.typeBackspace();
  w.typeBackspace();
  w.typeText("e");
  w.frame();
  EXPECT_EQ(f->text, "ae");
}

TEST(InputFieldText, ControlCharactersAndEmojiAreRefusedScriptsAreKept) {
  World w;
  auto* f = w.create("field")->addComponent<InputField>();
  int changes = 0, refused = 0;
  f->onValueChanged.push_back([&](const std::string&) { ++changes; });
  f->onEmojiRefused.push_back([&] { ++refused; });
  struct Case { const char* typed; const char* kept; bool emoji; } cases[] = {
      {"\t\r\n\x1b\x7f", "", false},                                 // C0 controls and DEL
      {"\xc2\x85\xc2\x9f", "", false},                               // C1 controls
      {"\xf0\x9f\x98\x80", "", true},                                // an emoji
      {"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9", "", true},    // a joined emoji sequence
      {"Bo \xf0\x9f\x98\x80 b", "", true},                           // refused whole, not with a gap
      {"\xe2\x9d\xa4\xef\xb8\x8f", "", true},                        // a heart asked to show as emoji
      {"\xe2\x9d\xa4", "\xe2\x9d\xa4", false},                       // ... and in its text form
      {"\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa", "", true},                // a flag
      {"A\x7f" "b", "Ab", false},
      {"\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", false},  // Arabic
      {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", false},  // Hebrew
      {"\xe7\x8e\x8b\xe8\x8a\xb3", "\xe7\x8e\x8b\xe8\x8a\xb3", false},                  // CJK
  };
  for (const Case& c : cases) {
    f->setText("Mia");
    changes = refused = 0;
    f->insert(c.typed);
    EXPECT_EQ(f->text, std::string("Mia") + c.kept) << c.typed;
    EXPECT_EQ(changes, *c.kept ? 1 : 0) << c.typed;  // a refused input changes nothing
    EXPECT_EQ(refused, c.emoji ? 1 : 0) << c.typed;
  }
}

// The limit and backspace count what a reader sees as one character: a letter with
// its vowel marks, a conjunct, a Hangul syllable of jamo, a letter with an accent.
TEST(InputFieldText, TheLimitAndBackspaceWorkOnWholeCharacters) {
  World w;
  auto* f = w.create("field")->addComponent<InputField>();
  f->characterLimit = 20;
  struct Case {
    const char* name;
    std::string one;  // one character as seen
  } cases[] = {
      {"Arabic with vowel marks", "\xd9\x85\xd9\x8f\xd9\x91"},             // meem, damma, shadda
      {"Devanagari conjunct", "\xe0\xa4\x95\xe0\xa5\x8d\xe0\xa4\xb7"},      // ksha
      {"Devanagari with a vowel sign", "\xe0\xa4\xa8\xe0\xa4\xbf"},         // ni
      {"Thai with a tone mark", "\xe0\xb8\x81\xe0\xb9\x89"},
      {"Hangul jamo", "\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8"},              // g a k
      {"Latin with a combining accent", "e\xcc\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string many;
    for (int i = 0; i < 30; ++i) many += c.one;
    f->setText(many);
    EXPECT_EQ(f->text.size(), 20 * c.one.size());
    f->backspace();
    EXPECT_EQ(f->text.size(), 19 * c.one.size());
  }
  // a mark typed after the last letter of a full field joins it
  f->setText(std::string(20, 'e'));
  f->insert("\xcc\x81");
  EXPECT_EQ(f->text, std::string(19, 'e') + "e\xcc\x81");
  f->insert("x");
  EXPECT_EQ(f->text.size(), 22u);
}

}  // namespace
