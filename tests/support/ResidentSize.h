// Whether the process's resident size says how much memory the program holds.
#pragma once

namespace resident_size {

// Not under the address sanitizer: it keeps freed memory in quarantine by design.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMeaningful = false;
#else
constexpr bool kMeaningful = true;
#endif
#else
constexpr bool kMeaningful = true;
#endif

}  // namespace resident_size
