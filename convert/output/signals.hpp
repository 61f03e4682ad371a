#pragma once

#include <signal.h>

namespace define::convert {

// SIGINT, SIGTERM and SIGHUP, met during a conversion, remove the
// temporary files that are registered at that moment and then end the
// process by the same signal, with the status that it gives. A signal
// that was ignored when the process started stays ignored.
void RemoveTemporariesOnSignal() noexcept;

// Keeps those signals from the calling thread while it lives; a thread
// started meanwhile keeps them away for good, so that they reach the
// thread that registers the files.
class SignalsHeld {
 public:
  SignalsHeld() noexcept;
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld();

 private:
  sigset_t previous_{};
};

// Registers a temporary file to remove on a signal; false when every
// place is taken. The text must live until Forget, and both must be called
// while the signals are held, so that a signal finds the file registered
// exactly when it exists.
bool RegisterTemporary(const char* path) noexcept;
void ForgetTemporary(const char* path) noexcept;

}  // namespace define::convert
