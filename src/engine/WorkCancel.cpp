#include "engine/WorkCancel.h"

namespace {
thread_local const std::atomic<bool>* t_cancel = nullptr;
}  // namespace

WorkCancelScope::WorkCancelScope(const std::atomic<bool>* flag) : previous_(t_cancel) { t_cancel = flag; }

WorkCancelScope::~WorkCancelScope() { t_cancel = previous_; }

bool WorkCancelled() { return t_cancel && t_cancel->load(std::memory_order_relaxed); }
