// The end of a level: fireworks and bonus points on a win, the rating and the
// stored record, the revive offer on a loss, and the result panel.

#include <algorithm>
#include <string>

#include "board/essence_action.h"
#include "effects/effect_pools.h"
#include "platform/collider.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle_emitter.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "play/game_manager.h"
#include "store/conf_manager.h"
#include "store/map_records.h"

namespace gf {
namespace {

constexpr int kFireworks = 15;
constexpr int kMovePoint = GameManager::kLevelEndMovePoint;
constexpr int kEssencePoint = GameManager::kLevelEndEssencePoint;
constexpr const char* kFireworkLooks[3] = {"FireworksBlue", "FireworksRed", "FireworksGreen"};

void SetText(Object* obj, const std::string& text) {
  if (!obj) return;
  if (auto* t = obj->GetComponent<TextRenderer>()) t->text = text;
}

std::string TextOf(Object* obj) {
  if (!obj) return {};
  auto* t = obj->GetComponent<TextRenderer>();
  return t ? t->text : std::string{};
}

// Copies the picture of a layout object (the battery and button pictures
// live on hidden scene objects) onto another sprite.
void CopySprite(Runtime& rt, const char* from, Object* to) {
  if (!to) return;
  auto* dst = to->GetComponent<SpriteRenderer>();
  Object* src = rt.Find(from);
  auto* srcSprite = src ? src->GetComponent<SpriteRenderer>() : nullptr;
  if (dst && srcSprite) dst->picture = srcSprite->picture;
}

void SetTouchable(Object* button, bool on, Color color) {
  if (!button) return;
  if (auto* s = button->GetComponent<SpriteRenderer>()) s->color = color;
  for (const auto& c : button->components())
    if (auto* col = dynamic_cast<Collider*>(c.get())) col->enabled = on;
}

// The banner's message reaches the banner and every child that answers it.
void BroadcastText(Object* banner, const std::string& text) {
  if (banner) banner->BroadcastMessage("SetMessage", text);
}

void PlayBannerParticles(Object* banner, Color color) {
  if (!banner) return;
  if (auto* p = banner->GetComponentInChildren<ParticleEmitter>()) {
    p->startColor = color;
    p->Play();
  }
}

}  // namespace

int GameManager::BatteryRating() const {
  int rating = std::min(counters.moveRemains, 5);
  if (rebirth >= 1) rating -= 2 * rebirth - 1;
  return std::max(rating, 0);
}

Routine GameManager::LevelEndRoutine() {
  auto& rt = runtime();
  Log::Debug("LevelEndRoutine called !!!!!!!");
  OnMenuCancel();
  hud.RestoreClouds();
  hud.audio.StopBGM();
  hud.PauseCombo();
  hud.SetLabelColor(UT::clGray);
  inputStat = IN_STAT::END;

  Object* nextBtn = rt.Find("UIRNextBtn");
  if (animStat != ANIM_STAT::LVLSUCCESS) {
    hud.audio.PlayFail();
    Object* banner = rt.Instantiate("LevelEnd", uiCenter);
    endingObj = banner;
    BroadcastText(banner, infiniteMode ? Tr("RACE OVER!") : Tr("FAILED!"));
    PlayBannerParticles(banner, UT::clFail);
    CopySprite(rt, "BTNR_HEART", nextBtn);
    const bool canRevive = !infiniteMode && rebirth <= 2 && ConfManager::GetHeart() >= 1;
    if (!canRevive) SetTouchable(nextBtn, false, UT::clDarkGray);
    // What the heart gives, or why it gives nothing.
    std::string caption;
    if (canRevive) {
      const int moves = ReviveMoves(rebirth);
      caption = WithNumber(NTr("+%d move", "+%d moves", moves), moves);
    } else if (!infiniteMode && rebirth <= 2) {
      caption = Tr("Needs a heart");
    }
    SetText(rt.Find("UIRNextCaption"), caption);
    FillResultPanel(Tr("FAILURE!"));
    co_await Wait(0.4);
    co_await Wait(0);
    co_return;
  }

  // A win (or an endless record).
  if (Object* msg = rt.Instantiate("MsgEvt", uiCenter))
    SendMessage(msg, "SetMessage", std::string(Tr("Good Job!")));
  hud.audio.PlayFireworks();
  for (int i = 0; i < kFireworks; ++i) {
    const Vec3 at{Rng().Range(uiCenter.x - 2.5f, uiCenter.x + 2.5f),
                  Rng().Range(uiCenter.y - 2.5f, uiCenter.y + 2.5f), -5};
    rt.Instantiate(kFireworkLooks[i % 3], at);
    co_await Wait(0.12);
    rt.Instantiate("MagicPoof", at);
    co_await Wait(0.12);
  }

  int rating = 0;
  if (!infiniteMode) {
    rating = BatteryRating();
    endRating = rating;
    const int scoreBeforeBonus = counters.statScore;
    // The tutorial (a negative number) is not on the map: nothing is stored.
    // The map's levels were stored whole when won (CheckFinish); from here
    // on the result is only shown.
    const bool stored = lvlNo > 0;

    // Every move left is worth 5000 points.
    if (counters.moveRemains <= 0) co_await Wait(0.6);
    const Vec3 movePos = hud.textMove ? hud.textMove->gameObject()->position() : uiCenter;
    while (counters.moveRemains > 0) {
      --counters.moveRemains;
      hud.audio.PlayExtraPop();
      if (Object* fx = resolver.PopBurstAnim()) {
        fx->SetPosition({movePos.x, movePos.y, movePos.z + 0.2f});
        SendMessage(fx, kBurst, static_cast<int>(EN_BSTSQ::EXTRA));
      }
      const int point = resolver.UpdateVitalPoint(EN_ESNC::EXTRA, kMovePoint);
      resolver.DisplayPoint(Vec3{movePos.x, movePos.y + 0.3f, movePos.z}, E_ColorType::EXTRA,
                            point);
      DisplayInfo();
      co_await Wait(0.3);
    }

    // Every essence left on the board is worth 1000.
    for (int x = 0; x < board.xSize; ++x) {
      for (int y = 0; y < board.ySize; ++y) {
        if (EssenceAction::EsncKindOf(board.GetGem(x, y)) == EN_ESNC::NONE) continue;
        supply.DetachEssence(x, y);
        const int point = resolver.UpdateVitalPoint(EN_ESNC::EXTRA, kEssencePoint);
        resolver.DisplayPoint(x, y, E_ColorType::EXTRA, point);
        hud.audio.PlayExtraPop();
        if (Object* fx = resolver.PopBurstAnim()) {
          fx->SetPosition(Board::IdxToPos(x, y, layerUI));
          SendMessage(fx, kBurst, static_cast<int>(EN_BSTSQ::SPLASH));
        }
        DisplayInfo();
        co_await Wait(0.5);
      }
    }

    endBonus = counters.statScore - scoreBeforeBonus;

    if (stored && counters.statScore != storedScore)
      Log::Error("<color=red>level end: the score shown (" + std::to_string(counters.statScore) +
                 ") is not the one stored (" + std::to_string(storedScore) + ")</color>");

    // A first clear of the early levels and of every tenth one earned a heart.
    if (stored && endHeart) {
      hud.audio.PlayExtraPop();
      hud.ShowHearts(ConfManager::GetHeart());
      Vec3 at = hud.uiValueHeart ? hud.uiValueHeart->position() : uiCenter;
      rt.Instantiate("HeartPickUp", {at.x, at.y, layerUI});
      co_await Wait(0.8);
    }
  }

  hud.audio.PlaySuccess();
  Object* banner = rt.Instantiate("LevelEnd", uiCenter);
  endingObj = banner;
  if (infiniteMode) BroadcastText(banner, Tr("NEW RECORD!"));
  PlayBannerParticles(banner, UT::clSuccess);

  if (Object* battery = rt.Find("UIRBattery")) {
    if (infiniteMode)
      CopySprite(rt, "Battery5", battery);
    else if (rating > 0)
      CopySprite(rt, ("Battery" + std::to_string(rating)).c_str(), battery);
  }
  CopySprite(rt, "BTNR_NEXT", nextBtn);
  SetText(rt.Find("UIRNextCaption"), "");
  if (infiniteMode)
    SetTouchable(nextBtn, false, UT::clDarkGray);
  else
    SetTouchable(nextBtn, true, UT::clWhite);
  FillResultPanel(Tr("SUCCESS!"));
  co_await Wait(0.4);
  co_await Wait(0);
}

void GameManager::FillResultPanel(const std::string& title) {
  auto& rt = runtime();
  SetText(rt.Find("UILabelResult"), title);
  SetText(rt.Find("UIRScoreValue"), TextOf(rt.Find("UIValueScore")));
  // The best as the store holds it: when progress could not be saved, the
  // panel does not claim a record that is not there (the notice on top says
  // why).
  // The tutorial keeps no record, so its run is its own best; a stored 0
  // beside the score would read as a fault.
  const bool stored = infiniteMode || lvlNo > 0;
  const std::string key =
      MapRecords::LevelKey(MapRecords::kPrefixScore, infiniteMode ? MapRecords::kInfiniteLevel : lvlNo);
  const int best = stored ? std::max(Prefs().GetSavedInt(key, 0), 0) : counters.statScore;
  SetText(rt.Find("UIRBestValue"), std::to_string(best));
  SendMessage(resultObj, "WarpRestore");
}

}  // namespace gf
