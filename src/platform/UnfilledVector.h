// UnfilledVector: a std::vector of trivial values whose resize leaves the new
// values unset instead of zeroing them, for buffers that are written whole
// right after (a file read into, a picture decoded into). Reading a value
// before it was written is a fault: whoever grows one writes every new value
// or drops the buffer. Values given explicitly (assign(n, v), resize(n, v))
// are set as usual. Under the address sanitizer each value left unset is
// filled with 0xA5 bytes instead, so that a value read before it was written
// shows as a wrong value in the tests rather than as whatever was there.
#pragma once
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VD_UNFILLED_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VD_UNFILLED_POISON 1
#endif
#endif
#ifndef VD_UNFILLED_POISON
#define VD_UNFILLED_POISON 0
#endif

template <class T>
class DefaultInitAllocator : public std::allocator<T> {
public:
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };

    DefaultInitAllocator() noexcept = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    // Default-initialises: nothing is written for a trivial type.
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
        if constexpr (VD_UNFILLED_POISON && std::is_trivially_copyable_v<U>) std::memset(p, 0xA5, sizeof(U));
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T>
using UnfilledVector = std::vector<T, DefaultInitAllocator<T>>;
