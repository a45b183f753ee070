#include "platform/collider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/runtime.h"

namespace gf {
namespace {

// The camera of the tests: 540 x 960 pixels over 10 units of height, so
// 96 pixels a unit, centred on the world origin.
Vec2 ScreenOf(const Runtime& rt, Vec2 world) {
  return rt.camera.WorldToScreenPoint({world.x, world.y, 0});
}

Object* Box(Runtime& rt, const char* name, Vec3 at, Object* parent = nullptr) {
  Object* o = rt.CreateObject(name, parent);
  o->SetPosition(at);
  o->AddComponent<BoxCollider>();
  return o;
}

std::string HitName(const Runtime& rt, Vec2 world) {
  const RaycastHit hit = Physics::Raycast(rt, ScreenOf(rt, world));
  return hit ? hit.object->name() : "-";
}

TEST(Raycast, PicksTheNearestActiveColliderUnderThePoint) {
  Runtime rt;
  Box(rt, "HitObject", {0, 0, 0})->GetComponent<BoxCollider>()->size = {6, 7};
  Object* panel = rt.CreateObject("panel");
  Object* button = Box(rt, "Button", {1, 1, -3}, panel);
  Object* banner = Box(rt, "Banner", {1, 1, -1});
  Box(rt, "BehindTheCamera", {1, 1, -20});

  EXPECT_EQ(HitName(rt, {1.2f, 1.3f}), "Button");
  const RaycastHit hit = Physics::Raycast(rt, ScreenOf(rt, {1.2f, 1.3f}));
  EXPECT_NEAR(hit.point.x, 1.2f, 1e-4);
  EXPECT_NEAR(hit.point.y, 1.3f, 1e-4);
  EXPECT_EQ(hit.point.z, -3);

  panel->SetActive(false);  // the button's parent
  EXPECT_EQ(HitName(rt, {1.2f, 1.3f}), "Banner");
  banner->GetComponent<BoxCollider>()->enabled = false;
  EXPECT_EQ(HitName(rt, {1.2f, 1.3f}), "HitObject");
  EXPECT_EQ(HitName(rt, {2.9f, -3.4f}), "HitObject");
  EXPECT_EQ(HitName(rt, {3.1f, 0}), "-");
  panel->SetActive(true);
  button->SetActive(false);
  EXPECT_EQ(HitName(rt, {1, 1}), "HitObject");

  // At equal depth the later object, drawn on top, wins.
  Box(rt, "Under", {-2, 0, -2});
  Box(rt, "Over", {-2, 0, -2});
  EXPECT_EQ(HitName(rt, {-2, 0}), "Over");
}

struct ShapeCase {
  Vec2 point;
  bool box, circle;
};

TEST(Collider, ShapesFollowOffsetScaleAndRotation) {
  Runtime rt;
  Object* o = rt.CreateObject("shape");
  o->localPosition = {1, 1, 0};
  o->localScale = {2, 2, 1};
  o->localRotation = 90;
  auto* box = o->AddComponent<BoxCollider>();
  box->size = {1, 0.25f};   // 2 x 0.5 in the world, standing upright after the turn
  box->offset = {0.5f, 0};  // one unit up, after scale and turn
  auto* circle = o->AddComponent<CircleCollider>();
  circle->radius = 0.5f;  // 1 in the world
  circle->offset = {0.5f, 0};

  const ShapeCase cases[] = {
      {{1, 2}, true, true},           // the centre
      {{1, 2.9f}, true, true},        // near the top of the upright box
      {{1.4f, 2}, false, true},       // beside the box, in the circle
      {{1.24f, 2.98f}, true, false},  // the box's corner, outside the circle
      {{1, 0.9f}, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(box->ContainsPoint(c.point), c.box) << c.point.x << "," << c.point.y;
    EXPECT_EQ(circle->ContainsPoint(c.point), c.circle) << c.point.x << "," << c.point.y;
  }
}

// Hears contacts of its trigger.
class Toucher : public ComponentT<Toucher> {
 public:
  static void DeclareMessages(MessageTable<Toucher>& t) {
    t.On("OnTriggerEnter", &Toucher::Enter);
    t.On("OnTriggerExit", &Toucher::Exit);
  }
  void Enter(Object* o) { log.push_back("+" + o->name()); }
  void Exit(Object* o) { log.push_back("-" + o->name()); }
  std::vector<std::string> log;
};

TEST(Collider, TriggersHearContactsStartAndEndOnce) {
  Runtime rt;
  Object* a = rt.CreateObject("a");
  a->AddComponent<CircleCollider>()->isTrigger = true;
  auto* heard = a->AddComponent<Toucher>();
  Object* b = rt.CreateObject("b");
  b->localPosition = {3, 0, 0};
  b->AddComponent<CircleCollider>()->isTrigger = true;  // no listener: nothing counted
  Object* c = rt.CreateObject("c");
  c->localPosition = {0, 3, 0};
  c->AddComponent<BoxCollider>();

  rt.Step();
  EXPECT_TRUE(heard->log.empty());
  a->localPosition = {2.2f, 0, 0};  // circles of 0.5 overlap from 1 apart
  rt.Step();
  rt.Step();
  EXPECT_EQ(heard->log, (std::vector<std::string>{"+b"}));
  a->localPosition = {0, 2.5f, 0};
  rt.Step();
  EXPECT_EQ(heard->log, (std::vector<std::string>{"+b", "-b", "+c"}));
  rt.Destroy(c);  // gone: no parting message naming it
  rt.Step();
  rt.Step();
  EXPECT_EQ(heard->log.size(), 3u);
  EXPECT_EQ(rt.stats.droppedMessages, 0u);
}

}  // namespace
}  // namespace gf
