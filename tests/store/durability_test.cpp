#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/random.h"
#include "store/sqlite_pref_store.h"
#include "store_test_util.h"

namespace gf {
namespace {

constexpr int kKeys = 37;
std::string KeyOf(int value) {
  return "Scr" + std::to_string(value % kKeys);
}

// The child: a game writing results as fast as it can, telling the parent
// about each write once SetInt has returned with it on file.
[[noreturn]] void Writer(const std::string& dir, int firstValue, int ackFd) {
  SqlitePrefStore store(dir);
  for (int value = firstValue;; ++value) {
    store.SetInt(KeyOf(value), value);
    if (!store.AllSaved()) _exit(3);
    if (write(ackFd, &value, sizeof value) != sizeof value) _exit(4);
  }
}

// Reads acknowledgements until `limit` have come or the pipe closes.
void ReadAcks(int fd, size_t limit, std::vector<int>& acks) {
  int value;
  while (acks.size() < limit) {
    const ssize_t n = read(fd, &value, sizeof value);
    if (n == sizeof value) acks.push_back(value);
    else if (n < 0 && errno == EINTR) continue;
    else return;
  }
}

TEST(StoreDurabilityTest, EveryAcknowledgedWriteSurvivesSigkill) {
  Log::SetEnabled(false);
  test::TempDir dir;
  Rng().Seed(20261222);
  constexpr int kRounds = 40;
  // Per key: the last acknowledged value, and the values of writes that were
  // cut short by the kill. Those may or may not have reached the file; every
  // key only ever grows, so only the ones above the acknowledged value count.
  std::map<std::string, int> acked;
  std::map<std::string, std::set<int>> cutShort;
  int nextValue = 1;
  int totalAcked = 0;
  int roundsWithWrites = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Writer(dir.Path(), nextValue, fds[1]);
    }
    close(fds[1]);
    // The kill lands after a random number of acknowledged writes, from none
    // (while it opens, maybe creates, the file) to forty: counted, not timed,
    // so a slow disk or a busy machine changes nothing.
    std::vector<int> acks;
    ReadAcks(fds[0], static_cast<size_t>(Rng().Range(0, 41)), acks);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    ReadAcks(fds[0], SIZE_MAX, acks);  // what it wrote before the kill landed
    close(fds[0]);

    for (int value : acks) acked[KeyOf(value)] = value;
    const int inFlight = acks.empty() ? nextValue : acks.back() + 1;
    cutShort[KeyOf(inFlight)].insert(inFlight);
    nextValue = inFlight + 1;
    totalAcked += static_cast<int>(acks.size());
    roundsWithWrites += acks.empty() ? 0 : 1;

    SqlitePrefStore store(dir.Path());
    ASSERT_TRUE(store.Persistent());
    ASSERT_EQ(store.MovedAsidePath(), "");
    for (int k = 0; k < kKeys; ++k) {
      const std::string key = KeyOf(k);
      const auto a = acked.find(key);
      const int expected = a == acked.end() ? -1 : a->second;
      const int stored = store.GetInt(key, -1);
      if (stored == expected) continue;
      EXPECT_TRUE(stored > expected && cutShort[key].count(stored))
          << key << " acknowledged " << expected << " but reads " << stored;
    }
  }
  // Not vacuous: the writer got going in most rounds and wrote plenty.
  EXPECT_GT(roundsWithWrites, kRounds / 2);
  EXPECT_GT(totalAcked, 10 * kRounds);
}

}  // namespace
}  // namespace gf
