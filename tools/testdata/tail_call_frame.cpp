// The shape the web build's compiler gets wrong when it may turn any call in
// tail position into a wasm tail call: the key is copied into this function's
// stack frame, the frame is released, and the callee is then tail-called with
// a pointer into it. tools/check_tail_calls.py compiles this file without the
// build's guard flag and must reject it, and with the build's flags and must
// accept it.
#include <string_view>

struct Store {
  void SetInt(std::string_view key, int value);
};
Store& TheStore();

struct Money {
  static constexpr std::string_view kKey = "CurrentMoney";
  void Set(int v) { TheStore().SetInt(kKey, v); }
};

void SetMoney(Money& m, int v) {
  m.Set(v);
}
