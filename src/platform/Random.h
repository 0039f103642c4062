// The one random source of the client, with the C library's rand/srand ranges
// (0..32767). Tests replace it with SetRandomSource or seed it with SRand.
#pragma once
#include <cstdint>

int Rand();
void SRand(uint32_t seed);
// Replaces the source (nullptr restores the built-in generator).
void SetRandomSource(int (*source)());
