/*
 * Holds an essence's kind and draws the badge that goes with it. The kind arrives through
 * SetEssenceKind, Render adds the stored picture at the object's own position, and the static
 * lookups read the kind back from a gem.
 */
#include "board/essence_action.h"

#include <nlohmann/json.hpp>

#include "board/ut.h"
#include "platform/draw_list.h"
#include "platform/object.h"

namespace gf {

void EssenceAction::SetEssenceKind(EN_ESNC kind) {
  esncKind = kind;
  switch (kind) {
    case EN_ESNC::SPLASH_SQR:
      sprt = "Badge_bomb";
      break;
    case EN_ESNC::ONE_MORE:
      sprt = "Badge_plus";
      break;
    case EN_ESNC::ALL_SAME:
      sprt = "Badge_elec";
      break;
    default:
      break;
  }
}

EssenceAction* EssenceAction::On(const Object* gemObj) {
  // The lookup goes by name, so an essence object that is renamed is no longer found.
  const Object* e = UT::GetChild(gemObj, kObjectName);
  return e ? e->GetComponent<EssenceAction>() : nullptr;
}

EN_ESNC EssenceAction::EsncKindOf(const Object* gemObj) {
  const EssenceAction* a = On(gemObj);
  return a ? a->esncKind : EN_ESNC::NONE;
}

void EssenceAction::Render(DrawList& out) const {
  // No picture exists until a kind with a badge has been set.
  if (sprt.empty()) return;
  DrawItem item;
  item.picture = sprt;
  item.position = gameObject()->position();
  const Vec3 s = gameObject()->lossyScale();
  item.size = {s.x, s.y};
  item.rotation = gameObject()->rotation();
  out.Add(std::move(item));
}

void EssenceAction::DumpState(nlohmann::json& out) const {
  out["esncKind"] = EsncName(esncKind);
}

}  // namespace gf
