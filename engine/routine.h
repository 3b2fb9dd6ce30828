// Timed routines as C++20 coroutines.
//
//   Routine Blink(float seconds) { co_await Wait(seconds); ... co_await NextFrame(); }
//   StartCoroutine(Blink(0.5f));
//
// A routine belongs to the component that started it and is dropped when that
// component's object is deactivated or destroyed. Write routines as member or free
// functions taking their arguments by value (a capturing lambda dies too early).
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

// Suspend until the game clock has advanced by `seconds` (at least one frame).
struct Wait {
  double seconds;
};
// Suspend until the next frame's routine phase.
struct NextFrame {};
// Suspend until the next fixed step.
struct NextFixedStep {};

enum class WaitKind { None, Time, Frame, Fixed };

class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double waitSeconds = 0;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    std::suspend_always await_transform(Wait w) {
      waitKind = WaitKind::Time;
      waitSeconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      waitKind = WaitKind::Frame;
      return {};
    }
    std::suspend_always await_transform(NextFixedStep) {
      waitKind = WaitKind::Fixed;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  // Hands the coroutine frame over to the scheduler.
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

}  // namespace eng
