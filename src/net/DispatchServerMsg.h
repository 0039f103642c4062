// The entry point of record dispatch: every record taken from the connection (or
// read back from recorded traffic) goes here, on the main thread, between frames.
#pragma once
#include <cstddef>
#include <cstdint>

// `record` holds one record in the short or long form; `size` is the number of
// bytes the caller's buffer holds from `record` on.
void DispatchServerMsg(uint8_t* record, size_t size);
