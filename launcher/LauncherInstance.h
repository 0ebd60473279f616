#pragma once
// The single-instance lock the launcher holds while it runs. The program finds
// a launcher of its own session through it (the lock lives in the session's
// runtime folder), without searching the machine's processes at every start.
inline constexpr char kLauncherInstanceName[] = "Plakato 8L";
