// Whether the process's resident size says how much memory the program holds.
#pragma once

#include "support/Sanitizers.h"

namespace resident_size {

// Not under the address sanitizer: it keeps freed memory in quarantine by design.
constexpr bool kMeaningful = !sanitizers::kAddress;

}  // namespace resident_size
