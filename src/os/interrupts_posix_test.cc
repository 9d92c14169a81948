// Which interruptions the running system hands to the program's handler.

#include <gtest/gtest.h>
#include <signal.h>

#include "os/system.h"

namespace gagwit {
namespace {

void noHandler(int) {}

void (*handlerOf(int signal))(int) {
  struct sigaction action;
  ::sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

TEST(InterruptsPosixTest, AnIgnoredSignalStaysIgnoredAndTheOthersComeBack) {
  struct sigaction before;
  ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
  ::sigaction(SIGTERM, nullptr, &before);
  System& system = realSystem();
  system.handleInterruptions(noHandler);
  EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
  EXPECT_EQ(handlerOf(SIGTERM), noHandler);
  EXPECT_EQ(handlerOf(SIGINT), noHandler);
  system.handleInterruptions(nullptr);
  EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
  EXPECT_EQ(handlerOf(SIGTERM), before.sa_handler);
  ::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace gagwit
