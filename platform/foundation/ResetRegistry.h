#pragma once

#include <cstdint>
#include <functional>

// The process-wide state of the platform, each piece with the way it starts afresh,
// declared in the .cpp that defines the state's accessor:
//
//     const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
//                                       [] { Thing::shared().reset(); }};
//
// so that an entry is linked exactly when its state is. PlatformReset runs every
// entry between tests, stage by stage; the entries of one stage do not depend on
// each other and run in the order they were registered.
class ResetRegistry {
public:
    enum class Stage {
        AbortTransfers,   // nothing of the old app lands afterwards
        DismissAlerts,    // while the app's window is still there
        EndApp,           // the app, its window and what it registered with the platform
        ClientsAndState,  // shared clients, device stand-ins, caches, settings, appearances
        RunLoop,          // a new generation of the main loop: late work of the old is dropped
        AfterRunLoop,     // state that kept timers of the old generation
    };
    using Reset = std::function<void()>;

    // Registered while it lives; at namespace scope, from static initialisation on.
    class Entry {
    public:
        Entry(Stage stage, Reset reset);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        std::uint64_t m_id;
    };

    static void resetAll();
};
