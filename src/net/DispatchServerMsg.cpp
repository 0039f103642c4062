#include "net/DispatchServerMsg.h"

void DispatchServerMsg(uint8_t*, size_t) {}
