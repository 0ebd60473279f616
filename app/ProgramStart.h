#pragma once
// The program body: single-instance guard, application set-up, main window,
// message loop. Returns the process exit code.
int RunPlakato8(int argc, char **argv);
