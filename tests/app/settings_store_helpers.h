#pragma once
// The program's settings key read and written directly, as the settings file
// holds it, for tests that check what the windows store.
#include "Registry.h"

#include <QString>

namespace storetest {

inline const QString kKey = "\\Software\\Lumitra\\Plakato8";

inline void Store(const QString &name, const QString &text)
{
    TRegistry reg;
    reg.OpenKey(kKey, true);
    reg.WriteString(name, text);
}

// The raw text stored under the key; "<missing>" when there is none.
inline QString Raw(const QString &name)
{
    TRegistry reg;
    if (!reg.OpenKey(kKey, false) || !reg.ValueExists(name))
        return "<missing>";
    return reg.ReadString(name);
}

// A stored switch: 1 on, 0 off, -1 missing.
inline int Flag(const QString &name)
{
    TRegistry reg;
    if (!reg.OpenKey(kKey, false) || !reg.ValueExists(name))
        return -1;
    return reg.ReadBool(name) ? 1 : 0;
}

} // namespace storetest
