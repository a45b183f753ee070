#pragma once

#include <string>

#include "board/board_types.h"
#include "platform/component.h"
#include "platform/message.h"

namespace gf {

inline const Message<EN_ESNC> kSetEssenceKind{"SetEssenceKind"};

// The essence shown on a gem. An attached essence is a direct child of its
// gem's object, so it travels with the gem.
class EssenceAction : public ComponentT<EssenceAction> {
 public:
  // Every essence object carries this name (the "Essence" template's clone).
  static constexpr const char* kObjectName = "Essence(Clone)";

  static void DeclareMessages(MessageTable<EssenceAction>& t) {
    t.On("SetEssenceKind", &EssenceAction::SetEssenceKind);
  }

  EN_ESNC esncKind = EN_ESNC::NONE;
  // The picture it shows: that of the badge object of its kind.
  std::string sprt;

  // The three gem essences take their badge's picture; any other kind keeps
  // the picture it has.
  void SetEssenceKind(EN_ESNC kind);

  // The essence on a gem (its direct child), NONE when it carries none.
  static EN_ESNC EsncKindOf(const Object* gemObj);
  static EssenceAction* On(const Object* gemObj);

  void Render(DrawList& out) const override;
  const char* TypeName() const override { return "EssenceAction"; }
  void DumpState(nlohmann::json& out) const override;
};

}  // namespace gf
