// This program's tests write only in their temporary folders.
#include "support/WorkingFolderGuard.h"

namespace {
::testing::Environment* const kGuard = working_folder::RegisterWorkingFolderGuard();
}  // namespace
