/*
 * Runs WriteLine on real descriptors and checks the status for each outcome, then checks that
 * EndByBrokenPipe ends the process by SIGPIPE.
 */
#include "output.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace define {
namespace {

TEST(WriteLine, WritesTextAndNewline) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(WriteLine(ends[1], std::string_view("a\0b", 3)), WriteStatus::kWritten);
  EXPECT_EQ(WriteLine(ends[1], ""), WriteStatus::kWritten);
  char got[8] = {};
  // Three bytes and a newline, then the newline of the empty line, make 5; the larger buffer would
  // show a surplus byte.
  EXPECT_EQ(read(ends[0], got, sizeof got), 5);
  EXPECT_EQ(std::string(got, 5), std::string("a\0b\n\n", 5));
  close(ends[0]);
  close(ends[1]);
}

TEST(WriteLine, ReportsFailureAndBrokenPipe) {
  // Every write to /dev/full fails with ENOSPC.
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  EXPECT_EQ(WriteLine(full, "x"), WriteStatus::kFailed);
  close(full);
  EXPECT_EQ(WriteLine(-1, "x"), WriteStatus::kFailed);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  // With the default action, writing to a pipe without a reader would kill the test process before
  // WriteLine could return.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  sigaction(SIGPIPE, &ignore, &before);
  EXPECT_EQ(WriteLine(ends[1], "x"), WriteStatus::kBrokenPipe);
  sigaction(SIGPIPE, &before, nullptr);
  close(ends[1]);
}

TEST(EndByBrokenPipeDeathTest, DiesBySigpipeEvenWhenIgnoredAndBlocked) {
  // The statement runs in a child process, so its signal settings do not reach the other tests.
  EXPECT_EXIT(
      {
        signal(SIGPIPE, SIG_IGN);
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigprocmask(SIG_BLOCK, &pipe, nullptr);
        EndByBrokenPipe();
      },
      ::testing::KilledBySignal(SIGPIPE), "");
}

}  // namespace
}  // namespace define
