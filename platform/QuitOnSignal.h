#pragma once
// Ends the application's event loop normally when the process gets SIGTERM,
// SIGINT or SIGHUP (log-out, kill, Ctrl+C), so windows close and locks are
// released as on any other exit.
void QuitApplicationOnTerminationSignals();
