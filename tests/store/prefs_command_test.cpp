/*
 * Checks the preferences command through its status code, its printed text and its effect on the
 * store. Run clears both streams before each command, so out and err hold the latest call alone.
 * Tests seed and inspect the store directly, and call Reopen before checking changes that must
 * last. The last test bypasses Run to use a store of its own that cannot save.
 */
#include "store/prefs_command.h"

#include <sstream>

#include "store_fixture.h"

namespace gf {
namespace {

using Action = PrefsCommand::Action;

class PrefsCommandTest : public test::StoreFixture {
 protected:
  // Runs the command on the store and keeps what it printed.
  int Run(Action action, std::string key = "", std::string value = "", bool yes = false) {
    out.str("");
    err.str("");
    return RunPrefsCommand({action, std::move(key), std::move(value), yes}, *store, out, err);
  }

  std::ostringstream out, err;
};

TEST_F(PrefsCommandTest, ListShowsEveryStoredKeySorted) {
  EXPECT_EQ(Run(Action::kList), kPrefsOk);
  EXPECT_EQ(out.str(), "");
  // Inserted in exact reverse of the expected order, so output in insertion order would fail.
  store->SetInt("Scr2", 5000);
  store->SetInt("ConfBgmFx", 1);
  store->SetInt("Btr2", -3);
  EXPECT_EQ(Run(Action::kList), kPrefsOk);
  EXPECT_EQ(out.str(), "Btr2 -3\nConfBgmFx 1\nScr2 5000\n");
}

TEST_F(PrefsCommandTest, GetPrintsTheStoredValueOrWhatTheGameReads) {
  store->SetInt("Scr2", 5000);
  store->SetInt("openLevel", 12);
  // Keys not stored print a default with status OK: 2 for ConfBgmFx, 1 for lastLevel, 0 for the
  // rest, even an unknown name.
  const struct {
    const char* key;
    const char* printed;
  } cases[] = {{"Scr2", "5000\n"},   {"openLevel", "12\n"}, {"ConfBgmFx", "2\n"},
               {"lastLevel", "1\n"}, {"StatHeart", "0\n"},  {"Btr150", "0\n"},
               {"anything", "0\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Run(Action::kGet, c.key), kPrefsOk);
    EXPECT_EQ(out.str(), c.printed);
    EXPECT_EQ(err.str(), "");
  }
}

TEST_F(PrefsCommandTest, SetStoresAWholeThirtyTwoBitNumber) {
  const struct {
    const char* value;
    int stored;
  } cases[] = {{"-12", -12}, {"0", 0}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Run(Action::kSet, "Scr3", c.value), kPrefsOk) << err.str();
    EXPECT_EQ(err.str(), "");
    Reopen();
    // The fallback 99 is none of the stored values, so a missing row cannot pass for a saved 0.
    EXPECT_EQ(store->GetInt("Scr3", 99), c.stored);
  }
}

TEST_F(PrefsCommandTest, RefusesBadKeysAndValuesWithStatus2) {
  // The last two values lie one step outside the 32-bit range at either end.
  const struct {
    Action action;
    const char* key;
    const char* value;
  } cases[] = {
      {Action::kGet, "", ""},
      {Action::kSet, "", "5"},
      {Action::kSet, "Scr 3", "5"},
      {Action::kGet, "Scr3\n", ""},
      {Action::kSet, "Scr3", ""},
      {Action::kSet, "Scr3", "12abc"},
      {Action::kSet, "Scr3", "1.5"},
      {Action::kSet, "Scr3", " 5"},
      {Action::kSet, "Scr3", "+5"},
      {Action::kSet, "Scr3", "0x10"},
      {Action::kSet, "Scr3", "2147483648"},
      {Action::kSet, "Scr3", "-2147483649"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("key \"") + c.key + "\" value \"" + c.value + "\"");
    EXPECT_EQ(Run(c.action, c.key, c.value), kPrefsBadInput);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str(), "");
  }
  // Checked once after the loop: a single refused set that still wrote would leave a row here.
  EXPECT_TRUE(store->Entries().empty());
}

TEST_F(PrefsCommandTest, SetWarnsAboutAKeyTheGameNeverReads) {
  EXPECT_EQ(Run(Action::kSet, "scr3", "5"), kPrefsOk);
  EXPECT_NE(err.str().find("does not read"), std::string::npos) << err.str();
  // The number after the prefix may be negative or far above 150 without a warning.
  for (const char* key : {"Scr3", "Cnt-2", "Scr2147483647", "openLevel", "StatHeart"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Run(Action::kSet, key, "5"), kPrefsOk);
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_EQ(Run(Action::kSet, "Scr03", "5"), kPrefsOk);
  EXPECT_NE(err.str(), "") << "the game never writes a leading zero";
}

TEST_F(PrefsCommandTest, ResetErasesEverythingOnlyWhenConfirmed) {
  store->SetInt("Scr1", 100);
  store->SetInt("openLevel", 2);
  EXPECT_EQ(Run(Action::kReset), kPrefsFailed);
  EXPECT_NE(err.str().find("--yes"), std::string::npos) << err.str();
  EXPECT_EQ(store->Entries().size(), 2u);

  EXPECT_EQ(Run(Action::kReset, "", "", true), kPrefsOk);
  Reopen();
  EXPECT_TRUE(store->Entries().empty());
}

TEST_F(PrefsCommandTest, ChangesThatCannotBeSavedFail) {
  // A regular file where the parent folder should be keeps the store's folder from being created.
  test::WriteFile(dir / "occupied", "");
  testing::internal::CaptureStderr();
  SqlitePrefStore unsaved(dir / "occupied/gemfall");
  testing::internal::GetCapturedStderr();
  std::ostringstream o, e;
  EXPECT_EQ(RunPrefsCommand({Action::kSet, "Scr1", "5"}, unsaved, o, e), kPrefsFailed);
  EXPECT_EQ(RunPrefsCommand({Action::kReset, "", "", true}, unsaved, o, e), kPrefsFailed);
  // Reading still succeeds. All three calls share o, so the exact "2\n" also shows that the two
  // failures printed nothing there.
  EXPECT_EQ(RunPrefsCommand({Action::kGet, "ConfBgmFx"}, unsaved, o, e), kPrefsOk);
  EXPECT_EQ(o.str(), "2\n");
}

}  // namespace
}  // namespace gf
