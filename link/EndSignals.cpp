#include "EndSignals.h"

#include <atomic>
#include <csignal>

#include "OutputFile.h"
#include "SerialControl.h"
#include "StatusLine.h"

namespace tavo {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The end signal being handled; 0 until one comes.
std::atomic<int> gEnding{0};
static_assert(std::atomic<int>::is_always_lock_free);

void SetAction(int signal, void (*action)(int)) {
    struct sigaction a {};
    a.sa_handler = action;
    sigemptyset(&a.sa_mask);
    ::sigaction(signal, &a, nullptr);
}

// Only async-signal-safe calls. The ports come first: a terminal that takes no
// more output must not keep them.
extern "C" void LetGoAndEnd(int signal) {
    // The first end signal decides how the program ends. Another thread that
    // gets one meanwhile leaves the ending to this one.
    if (int none = 0; !gEnding.compare_exchange_strong(none, signal)) return;
    // Ignoring them drops those that came and keeps the others away.
    for (int s : kEndSignals) SetAction(s, SIG_IGN);
    ReleaseHeldPorts();
    RemoveTemporaryFiles();
    StatusLine::EraseShown();
    // Blocked in the handler: delivered on return, it ends the program as it would have.
    SetAction(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void LetGoOnEndSignals() {
    struct sigaction end {};
    end.sa_handler = LetGoAndEnd;
    sigemptyset(&end.sa_mask);
    // A second end signal waits for the first to be done with.
    for (int s : kEndSignals) sigaddset(&end.sa_mask, s);
    for (int s : kEndSignals) {
        struct sigaction before {};
        if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            ::sigaction(s, &end, nullptr);
    }
}

}  // namespace tavo
