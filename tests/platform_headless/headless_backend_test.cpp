/*
 * Runs a game Runtime through HeadlessBackend and checks what comes out of it. A test builds the
 * Runtime first, hands it to the backend, queues input or starts sounds, and then steps frames
 * itself, so frame numbers can be compared exactly. Results are read back from the backend's lists
 * of draws, plays, stops and device calls. The clock advances 30 frames to the second, and the
 * frame counts below rest on that.
 */
#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

// Reads the pointer the way the game's readers do: on release, cast a ray
// and name what is under it.
class TapReader : public ComponentT<TapReader> {
 public:
  void Update() override {
    const Input& in = runtime().input;
    if (!in.mouseUp) return;
    const RaycastHit hit = Physics::Raycast(runtime(), in.mousePosition);
    // A release over nothing is recorded as well, so the list has one entry per release and a
    // missed tap cannot pass unnoticed.
    taps.push_back(hit ? hit.object->name() : "-");
  }
  std::vector<std::string> taps;
};

TEST(HeadlessBackend, ScriptedTapsReachTheObjectUnderTheScreenPoint) {
  Runtime rt;
  HeadlessBackend backend(rt);
  EXPECT_EQ(rt.camera.pixelWidth, 540);
  EXPECT_EQ(rt.camera.pixelHeight, 960);
  auto* reader = rt.CreateObject("GameDirector")->AddComponent<TapReader>();
  Object* button = rt.CreateObject("BtnMenu");
  button->localPosition = {2, -3, -3};
  button->AddComponent<BoxCollider>();

  const Vec2 px = rt.camera.WorldToScreenPoint(button->position());
  // Each press and each release takes a frame of its own, so these four calls need the four frames
  // stepped below. Release takes no point: it happens where the pointer last was.
  backend.input().Press(px);
  backend.input().Release();
  backend.input().Press({5, 5});
  backend.input().Release();
  backend.Frames(4);
  EXPECT_EQ(reader->taps, (std::vector<std::string>{"BtnMenu", "-"}));
}

TEST(HeadlessBackend, StepsAsAskedAndKeepsWhatTheLastFrameDrewBackToFront) {
  Runtime rt;
  HeadlessBackend backend(rt, 480, 800);
  EXPECT_EQ(rt.camera.pixelHeight, 800);
  // Created in the order orbs_0, orbs_3, orbs_1 (z + 1), which is neither the expected order nor
  // its reverse, so only sorting by z, largest first, gives 3, 1, 0.
  for (float z : {-1.0f, 2.0f, 0.0f}) {
    auto* s = rt.CreateObject("s")->AddComponent<SpriteRenderer>();
    s->picture = "orbs_" + std::to_string(static_cast<int>(z + 1));
    s->gameObject()->localPosition.z = z;
  }
  backend.Seconds(1);
  EXPECT_EQ(rt.clock.frame, 30u);
  backend.Frame();
  std::vector<std::string> order;
  for (const auto& d : backend.draws().items()) order.push_back(d.picture);
  EXPECT_EQ(order, (std::vector<std::string>{"orbs_3", "orbs_1", "orbs_0"}));

  rt.clock.timeScale = 0;  // a paused game does not hold the caller up
  // 0.1 s is 3 frames even with the game's time stopped: 30 + 1 + 3 = 34.
  backend.Seconds(0.1);
  EXPECT_EQ(rt.clock.frame, 34u);
  // The last argument is the most frames to run. The condition is met after 6 of 10 here; the next
  // call uses up its 3 and returns false, leaving the clock at 43.
  EXPECT_TRUE(backend.RunUntil([&] { return rt.clock.frame == 40; }, 10));
  EXPECT_FALSE(backend.RunUntil([] { return false; }, 3));
  EXPECT_EQ(rt.clock.frame, 43u);
}

TEST(HeadlessBackend, AudioSourcesAreHeardAndRecorded) {
  Runtime rt;
  HeadlessBackend backend(rt);
  // Half a second is 15 frames, so Crank, started at frame 2, still plays at frame 16 and is over
  // at 17.
  backend.audio().clipSeconds = [](std::string_view clip) { return clip == "Crank" ? 0.5 : 12.0; };
  Object* obj = rt.CreateObject("AudioBGM0");
  auto* bgm = obj->AddComponent<AudioSource>();
  bgm->clip = "Track0";
  bgm->loop = true;
  bgm->volume = 0.8f;
  auto* pop = rt.CreateObject("AudioCrank")->AddComponent<AudioSource>();
  pop->clip = "Crank";
  pop->mute = true;

  bgm->Play();
  backend.Frames(2);
  pop->Play();
  EXPECT_TRUE(pop->isPlaying());
  backend.Frames(14);
  EXPECT_TRUE(pop->isPlaying());
  backend.Frames(1);  // half a second after it started
  EXPECT_FALSE(pop->isPlaying());
  EXPECT_TRUE(bgm->isPlaying());

  bgm->Play();  // starts over, cutting off the first play
  // The source's sound stops during the next frame, which ends at 18; the restart just above
  // happened at 17.
  rt.Destroy(obj);
  backend.Frame();

  const auto& plays = backend.audio().plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_FALSE(backend.audio().IsPlaying(plays[2].voice));
  EXPECT_EQ(plays[0].clip, "Track0");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_EQ(plays[0].volume, 0.8f);
  EXPECT_EQ(plays[0].frame, 0u);
  EXPECT_EQ(plays[1].clip, "Crank");
  EXPECT_EQ(plays[1].frame, 2u);
  EXPECT_EQ(plays[1].volume, 0.0f);  // muted
  EXPECT_EQ(backend.audio().PlayCount("Track0"), 2);
  const auto& stops = backend.audio().stops();
  // Crank ran out by itself and leaves no stop entry. The two stops belong to the first Track0
  // play, cut off by the restart, and the second, ended with its object.
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].voice, plays[0].voice);
  EXPECT_EQ(stops[1].voice, plays[2].voice);
  EXPECT_EQ(stops[1].frame, 18u);  // with its object, at the end of the frame
}

// A headless program left running for hours plays sounds all along; the record
// must stop growing and still hold the latest plays and stops in order.
TEST(HeadlessBackend, TheSoundRecordKeepsTheLatestEntriesOnly) {
  HeadlessAudio audio;
  constexpr size_t kLimit = HeadlessAudio::kRecordLimit;
  // The odd 7 ends the run off a multiple of the limit, so the checks do not depend on the list
  // having just been trimmed.
  for (size_t i = 0; i < 5 * kLimit + 7; ++i) {
    const int voice = audio.Play("Clip" + std::to_string(i), true, 1);
    audio.Stop(voice);
  }
  EXPECT_GE(audio.plays().size(), kLimit);
  EXPECT_LE(audio.plays().size(), 2 * kLimit);
  EXPECT_EQ(audio.plays().size(), audio.stops().size());
  EXPECT_EQ(audio.plays().back().clip, "Clip" + std::to_string(5 * kLimit + 6));
  EXPECT_EQ(audio.stops().back().clip, "Clip" + std::to_string(5 * kLimit + 6));
  // Number of the oldest clip still held: with kLimit + 7 entries left it would be 4 * kLimit.
  // Every later entry must follow without a gap.
  const size_t first = 5 * kLimit + 7 - audio.plays().size();
  for (size_t i = 0; i < audio.plays().size(); ++i)
    ASSERT_EQ(audio.plays()[i].clip, "Clip" + std::to_string(first + i)) << i;
}

TEST(HeadlessBackend, StandsInForTheDeviceWhileItLives) {
  {
    // The inner block ends the backend's life before the last two checks. The backend is declared
    // after the Runtime it refers to, so it is destroyed first.
    Runtime rt;
    HeadlessBackend backend(rt);
    EXPECT_EQ(&Dev(), &backend.device());
    EXPECT_EQ(&Audio(), &backend.audio());
    backend.Frames(3);
    Dev().Vibrate();
    EXPECT_TRUE(Dev().OpenURL("https://example.org/games"));
    EXPECT_FALSE(Dev().QuitRequested());
    Dev().Quit();
    EXPECT_TRUE(Dev().QuitRequested());
    EXPECT_EQ(Dev().VersionText(), GEMFALL_VERSION);
    // Time is counted in stepped frames, not read from a real clock, so three frames give exactly
    // three steps.
    EXPECT_DOUBLE_EQ(Dev().TimeSinceStart(), 3 * static_cast<double>(Clock::kStep));
    // A vibration is recorded as the number of the frame it was asked for in.
    EXPECT_EQ(backend.device().vibrations(), (std::vector<uint64_t>{3}));
    EXPECT_EQ(backend.device().openedUrls(),
              (std::vector<std::string>{"https://example.org/games"}));
  }
  EXPECT_EQ(Audio().Play("Track0", true, 1), 0);  // the silent stand-in is back
  EXPECT_FALSE(Dev().QuitRequested());
}

}  // namespace
}  // namespace gf
