// A run killed at any moment loses no event the store said it had stored: a
// child process appends and reports each stored event, the parent kills it at
// a random point and counts what the file holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "backends/event_store/event_store.h"
#include "eventstore/event_samples.h"
#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

using events::EventStore;

constexpr int kMostPerChild = 20000;

// In the child: appends numbered events, writing each number to `ackFd` once
// Append has returned; ends with _exit, never closing the store.
[[noreturn]] void AppendUntilKilled(const std::filesystem::path& dir, int ackFd, int count) {
  auto store = EventStore::Open(dir, nullptr);
  if (!store) _exit(3);
  for (int i = 0; i < count; ++i) {
    auto e = Progression("stage" + std::to_string(i), events::kStatusStart);
    e.fields = R"({"payload":"a few dozen bytes so the log grows like real traffic"})";
    if (!store->Append(e)) _exit(4);
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(5);
  }
  _exit(0);
}

// Forks a child that appends up to `count` events; after it has acknowledged
// `killAfter` of them (and a random pause), it is killed. Returns how many
// events it acknowledged in all.
int RunChild(const std::filesystem::path& dir, int count, int killAfter, std::mt19937& random) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    AppendUntilKilled(dir, fds[1], count);
  }
  close(fds[1]);
  int acked = 0, number = 0;
  while (acked < killAfter && read(fds[0], &number, sizeof number) == sizeof number) ++acked;
  if (killAfter < count) {
    usleep(std::uniform_int_distribution<int>(0, 400)(random));
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Acknowledgements written before the kill are still in the pipe.
  while (read(fds[0], &number, sizeof number) == sizeof number) ++acked;
  close(fds[0]);
  if (killAfter >= count) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  return acked;
}

// The store holds `atLeast` events or more, numbered on without a gap and whole.
void ExpectWholeStore(const std::filesystem::path& dir, int atLeast) {
  auto store = EventStore::Open(dir, nullptr);
  ASSERT_TRUE(store);
  const auto all = store->ReadAll();
  ASSERT_GE(static_cast<int>(all.size()), atLeast);
  for (size_t i = 0; i < all.size(); ++i) {
    ASSERT_EQ(all[i].sequence, static_cast<std::int64_t>(i + 1));
    ASSERT_EQ(all[i].kind, events::kind::Progression);
    ASSERT_TRUE(all[i].name.starts_with("stage")) << all[i].name;
  }
}

TEST(EventStoreCrash, KilledAtRandomMomentsLosesNoStoredEvent) {
  TempDir dir;
  std::mt19937 random(std::random_device{}());
  int acked = 0;
  // The same file across the runs: each one starts on the log the last one left.
  for (int run = 0; run < 5; ++run) {
    const int killAfter = std::uniform_int_distribution<int>(1, 300)(random);
    const int n = RunChild(dir.path(), kMostPerChild, killAfter, random);
    ASSERT_GE(n, killAfter) << "the child stopped early";
    acked += n;
    ExpectWholeStore(dir.path(), acked);
    if (HasFatalFailure()) return;
    // What the check above reopened holds exactly the acknowledged events and
    // perhaps the one in flight at the kill: the next run counts on from there.
    auto store = EventStore::Open(dir.path(), nullptr);
    ASSERT_TRUE(store);
    acked = static_cast<int>(store->Count());
  }
}

TEST(EventStoreCrash, ExitWithoutClosingKeepsEveryEvent) {
  TempDir dir;
  std::mt19937 random(1);
  EXPECT_EQ(RunChild(dir.path(), 50, 50, random), 50);
  ExpectWholeStore(dir.path(), 50);
  auto store = EventStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Count(), 50);
}

}  // namespace
}  // namespace trovik::test
