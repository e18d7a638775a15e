#include "cli/stop_signals.h"

#include <csignal>
#include <initializer_list>

#include <signal.h>

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void NoteStopSignal(int signal)
{
    if (g_stopSignal == 0) {
        g_stopSignal = signal;
    }
}

} // namespace

#if defined(_WIN32)
// Windows has Ctrl-C (SIGINT), Ctrl-Break (SIGBREAK) and SIGTERM, through
// the C library's signal(), which resets the handler at each signal.
extern "C" void NoteStopSignalAgain(int signal)
{
    std::signal(signal, NoteStopSignalAgain);
    NoteStopSignal(signal);
}

void CatchStopSignals()
{
    for (const int signal : {SIGINT, SIGTERM, SIGBREAK}) {
        std::signal(signal, NoteStopSignalAgain);
    }
}
#else
void CatchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes under way carry on; the run stops between cycles.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}
#endif

int StopSignal()
{
    return g_stopSignal;
}

int StoppedStatus(int signal)
{
    return 128 + signal;
}
