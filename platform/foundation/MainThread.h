#pragma once

#include <cassert>

#include "platform/foundation/RunLoop.h"

// Views, the animator and the notification centre belong to the main thread; a
// debug build stops at the first touch from another one.
#ifdef NDEBUG
#define ZANTOR_ASSERT_MAIN_THREAD() ((void)0)
#else
#define ZANTOR_ASSERT_MAIN_THREAD() \
    assert(RunLoop::main().isMainThread() && "main-thread only, reached from another thread")
#endif
