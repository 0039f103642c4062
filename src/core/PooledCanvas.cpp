#include "core/PooledCanvas.h"

// Constant-initialised, so that it exists before any canvas is made.
constinit BlockPool g_canvasPool(sizeof(PooledCanvas));

void* PooledCanvas::operator new(std::size_t size) { return g_canvasPool.Allocate(size); }

void PooledCanvas::operator delete(void* p, std::size_t size) { g_canvasPool.Deallocate(p, size); }

PooledCanvas::PoolStats PooledCanvas::Stats() { return {g_canvasPool.BlockCount(), g_canvasPool.FreeCount()}; }
