#include "signals.hpp"

#include <unistd.h>

#include <array>
#include <atomic>

namespace define::convert {

namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// The one piece of state shared with the signal handler, which may read
// nothing but lock-free atomics: the names of the files to remove. A
// conversion has at most two outputs and the sort's runs; the rest is
// room to spare.
constexpr std::size_t kPlaces = 4;
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::array<std::atomic<const char*>, kPlaces> temporaries{};
static_assert(std::atomic<const char*>::is_always_lock_free);

sigset_t HeldSignals() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals)
    sigaddset(&set, signal);
  return set;
}

extern "C" void RemoveAndEnd(int signal) {
  for (const std::atomic<const char*>& place : temporaries) {
    if (const char* path = place.load(); path != nullptr)
      unlink(path);
  }
  // The signal is blocked while its handler runs: raised again with its
  // default action, it ends the process as soon as the handler returns.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  (void)raise(signal);  // cannot fail for a valid signal
}

}  // namespace

void RemoveTemporariesOnSignal() noexcept {
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  action.sa_mask = HeldSignals();
  for (const int signal : kSignals) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
      sigaction(signal, &action, nullptr);
  }
}

SignalsHeld::SignalsHeld() noexcept {
  const sigset_t held = HeldSignals();
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool RegisterTemporary(const char* path) noexcept {
  for (std::atomic<const char*>& place : temporaries) {
    if (place.load() == nullptr) {
      place.store(path);
      return true;
    }
  }
  return false;
}

void ForgetTemporary(const char* path) noexcept {
  for (std::atomic<const char*>& place : temporaries) {
    if (place.load() == path)
      place.store(nullptr);
  }
}

}  // namespace define::convert
