// Services and events belong to their world: which world a read resolves in, and
// who hears an event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"

using namespace eng;

namespace {

// A service that notes, on every Update, which one `instance` names at that moment.
struct Manager : Component {
  static inline Service<Manager> instance;
  std::vector<Manager*> seen;
  void Awake() override { instance = this; }
  void Update() override { seen.push_back(instance.get()); }
};

Manager* AddManager(World& w) { return w.create("Manager")->addComponent<Manager>(); }

struct Ping {
  std::vector<std::string>* heard;
  int answer = 0;
};

// Listens for Ping under its name.
struct Listener : Component {
  std::string name;
  explicit Listener(std::string n) : name(std::move(n)) {}
  void Awake() override {
    world().events().listen<Ping>(*this, [this](Ping& p) {
      p.heard->push_back(name);
      ++p.answer;
    });
  }
};

TEST(Services, TwoWorldsSideBySideEachHaveTheirOwn) {
  World a, b;
  Manager* ma = AddManager(a);
  Manager* mb = AddManager(b);
  EXPECT_EQ(Manager::instance.in(a), ma);
  EXPECT_EQ(Manager::instance.in(b), mb);

  // A frame of each reads its own, whatever ran before.
  for (int i = 0; i < 3; ++i) {
    a.frame();
    b.frame();
  }
  EXPECT_EQ(ma->seen, std::vector<Manager*>(3, ma));
  EXPECT_EQ(mb->seen, std::vector<Manager*>(3, mb));

  // Between frames the world that ran last answers; a Use scope picks one, and nests.
  EXPECT_EQ(Manager::instance.get(), mb);
  {
    World::Use useA(a);
    EXPECT_EQ(Manager::instance.get(), ma);
    EXPECT_TRUE(Manager::instance == ma);
    {
      World::Use useB(b);
      EXPECT_EQ(Manager::instance.get(), mb);
    }
    EXPECT_EQ(Manager::instance.get(), ma);
    b.frame();  // a frame of another world inside the scope leaves the scope's world
    EXPECT_EQ(Manager::instance.get(), ma);
    Ref<Manager> held = Manager::instance;
    EXPECT_EQ(held.get(), ma);
  }
  EXPECT_EQ(Manager::instance.get(), ma);

  // A service gone from one world leaves the other's.
  a.destroy(&ma->gameObject());
  a.endFrame();
  EXPECT_FALSE(Manager::instance.in(a));
  EXPECT_EQ(Manager::instance.in(b), mb);
  EXPECT_TRUE(Manager::instance == nullptr);  // a ran last
  b.frame();
  EXPECT_EQ(Manager::instance.get(), mb);
  Manager::instance.reset();
  EXPECT_FALSE(Manager::instance.in(b));
  EXPECT_TRUE(mb->gameObject().activeSelf());  // reset only empties the slot
}

TEST(Services, AWorldGoneIsNoLongerCurrent) {
  World kept;
  Manager* m = AddManager(kept);
  kept.frame();
  {
    World passing;
    AddManager(passing);
    passing.frame();
    EXPECT_NE(Manager::instance.get(), m);
  }
  EXPECT_EQ(World::current(), nullptr);
  EXPECT_FALSE(Manager::instance);
  // Building objects in a world reads that world's services in Awake and OnEnable.
  struct Reader : Component {
    Manager* found = nullptr;
    void Awake() override { found = Manager::instance.get(); }
  };
  EXPECT_EQ(kept.create("r")->addComponent<Reader>()->found, m);
}

TEST(Events, HeardInTheirWorldInOrderWhileTheirOwnerLives) {
  World a, b;
  a.create("first")->addComponent<Listener>("first");
  GameObject* second = a.create("second");
  second->addComponent<Listener>("second");
  b.create("other")->addComponent<Listener>("other");

  std::vector<std::string> heard;
  Ping ping{&heard};
  EXPECT_EQ(a.events().send(ping), 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(ping.answer, 2);  // listeners answer through the event

  heard.clear();
  a.destroy(second);
  a.endFrame();
  EXPECT_EQ(a.events().send(Ping{&heard}), 1);
  EXPECT_EQ(b.events().send(Ping{&heard}), 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "other"}));
  World none;
  EXPECT_EQ(none.events().send(Ping{&heard}), 0);
}

TEST(Events, AListenerAddedWhileAnEventGoesRoundHearsTheNextOne) {
  World w;
  std::vector<std::string> heard;
  struct Spawner : Component {
    void Awake() override {
      world().events().listen<Ping>(*this, [this](Ping& p) {
        p.heard->push_back("spawner");
        if (p.heard->size() == 1) world().create("late")->addComponent<Listener>("late");
      });
    }
  };
  w.create("s")->addComponent<Spawner>();
  w.events().send(Ping{&heard});
  EXPECT_EQ(heard, (std::vector<std::string>{"spawner"}));
  w.events().send(Ping{&heard});
  EXPECT_EQ(heard, (std::vector<std::string>{"spawner", "spawner", "late"}));
}

}  // namespace
