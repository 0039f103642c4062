// Which sanitizer a test program was built with. GCC names them with
// __SANITIZE_*__ macros, Clang through __has_feature: both are read here.
#pragma once

namespace sanitizers {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddress = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddress = true;
#else
inline constexpr bool kAddress = false;
#endif
#else
inline constexpr bool kAddress = false;
#endif

#if defined(__SANITIZE_THREAD__)
inline constexpr bool kThread = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kThread = true;
#else
inline constexpr bool kThread = false;
#endif
#else
inline constexpr bool kThread = false;
#endif

// Built with a sanitizer that makes the program several times slower.
inline constexpr bool kSlowed = kAddress || kThread;

}  // namespace sanitizers
