/*
 * Clears the stored notice before destroying its object, so a rebuilt title screen shows none.
 */
#include "screens/title_notice_action.h"

#include "platform/runtime.h"
#include "screens/title_manager.h"

namespace gf {

void TitleNoticeAction::OnClicked(const std::string&) {
  TitleManager::SetStoreNotice({});
  gameObject()->SetActive(false);
  runtime().Destroy(gameObject());
}

}  // namespace gf
