/*
 * Checks the sound mode, hearts and hint flag that ConfManager offers over the preference store.
 * Values are set, the store is reopened and they are read back, so the answers come from the file.
 * Hints go to the player settings instead and leave no key in the store.
 */
#include "store/conf_manager.h"

#include "platform/settings.h"
#include "store_fixture.h"

namespace gf {
namespace {

using ConfManagerTest = test::StoreFixture;

TEST_F(ConfManagerTest, FreshInstallHasFullSoundAndNoHearts) {
  EXPECT_EQ(ConfManager::GetSound(), 2);
  EXPECT_EQ(ConfManager::bgmFxOn, 2);
  EXPECT_EQ(ConfManager::GetHeart(), 0);
  EXPECT_TRUE(store->Entries().empty()) << "reading must not write defaults";
}

TEST_F(ConfManagerTest, SoundModeIsClampedOnWriteOnly) {
  const struct { int set, stored; } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {99, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    ConfManager::SetSound(c.set);
    EXPECT_EQ(ConfManager::bgmFxOn, c.stored);
    Reopen();
    // Spoils the copy in memory, so the next read has to fetch the stored mode and refresh
    // bgmFxOn.
    ConfManager::bgmFxOn = -100;
    EXPECT_EQ(ConfManager::GetSound(), c.stored);
    EXPECT_EQ(ConfManager::bgmFxOn, c.stored);
  }
  // What another tool stored is handed to the screens as it is.
  store->SetInt("ConfBgmFx", 7);
  EXPECT_EQ(ConfManager::GetSound(), 7);
  EXPECT_EQ(ConfManager::bgmFxOn, 7);
}

TEST_F(ConfManagerTest, HeartsNeverGoBelowZero) {
  const struct { int set, stored; } cases[] = {{5, 5}, {0, 0}, {-1, 0}, {-40, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    // With 7 stored first, a negative value that was ignored would still read 7; it must become 0.
    ConfManager::SetHeart(7);
    ConfManager::SetHeart(c.set);
    Reopen();
    EXPECT_EQ(ConfManager::GetHeart(), c.stored);
    EXPECT_EQ(store->GetInt("StatHeart", -1), c.stored);
  }
}

TEST_F(ConfManagerTest, HintsAreAPlayerSettingNotStoredProgress) {
  // The settings are not part of the store fixture, so they are reset by hand here and again at
  // the end.
  InstallSettings({});
  EXPECT_TRUE(ConfManager::GetHint());
  ConfManager::SetHint(false);
  EXPECT_FALSE(CurrentSettings().hints);
  EXPECT_FALSE(ConfManager::GetHint());
  EXPECT_FALSE(store->HasKey("ConfHint")) << "the store keeps progress only";
  EXPECT_EQ(ConfManager::GetSound(), 2) << "the sound setting keeps its key";
  InstallSettings({});
}

}  // namespace
}  // namespace gf
