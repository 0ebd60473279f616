#pragma once
#include <utility>

// Stores a new value in a property's field and says whether it differed, so a
// setter repaints or notifies its owner only when something really changed.
template <typename Field, typename Value>
bool SetIfChanged(Field &field, Value &&value)
{
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    return true;
}
