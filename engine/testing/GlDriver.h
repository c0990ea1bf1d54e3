#pragma once
// Screenshot tests: keeps the GL driver's libraries mapped to the end of the
// process. The driver unloads them when the window closes, and the leak
// report would then show bare addresses for their own allocations; mapped, it
// names them, and tools/lsan.supp forgives those by library.

namespace engine::testing {

// Call once a window (and so the driver) is open.
void PinGlDriver();

}  // namespace engine::testing
