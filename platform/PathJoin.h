#pragma once
// Joining a folder and a name, the one way the program does it: a folder is
// taken as written, with or without its final separator (settings, dialogs
// and older stores write it either way), and the result has exactly one
// separator between the two.
#include <QString>

// The folder with one final '/'; an empty folder stays empty (the current
// folder), the root stays "/".
QString WithSeparator(const QString &folder);
// folder, one '/', name. Separators at the end of the folder and at the start
// of the name are not doubled; an empty folder gives the name as it is, an
// empty name the folder with its separator. The name may hold subfolders.
QString JoinPath(const QString &folder, const QString &name);
