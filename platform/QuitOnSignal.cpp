#include "QuitOnSignal.h"

#include "TerminationSignals.h"

void QuitApplicationOnTerminationSignals()
{
    // Without a routine of its own the request simply ends the event loop.
    OnTerminationSignals(nullptr);
}
