// What the check's copies of the process (WCanvasCopy.h) cost the process.
#pragma once
#include <cstdint>

namespace wcanvas_copy {

// The wall time this process has spent making copies (the registered locks
// taken, the fork) and waiting for their end, in ns: the frame checks' own
// cost, which a test that times a frame takes off.
uint64_t SpentNs();

}  // namespace wcanvas_copy
