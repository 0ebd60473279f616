#pragma once
// Runs a routine on the event loop when the process is asked to end (SIGTERM,
// SIGINT, SIGHUP), so a program can close its windows as their close command
// does, asking about unsaved work, instead of simply leaving its event loop.
#include <functional>

// May be called before the application object exists, so that a request
// that comes early is kept; call it again once the application exists.
void OnTerminationSignals(std::function<void()> handler);
