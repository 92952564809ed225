/*
 * Defines the single recursive mutex shared by all NativeCallLock objects.
 */
#include "native_call_lock.h"

namespace vrx {

std::recursive_mutex NativeCallLock::mutex_;

}  // namespace vrx
