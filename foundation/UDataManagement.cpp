/*
 * Searches the list by name or by record and guards its indexed access: Delete and Infos run
 * CheckIndex first, so an index outside 0 to Count() - 1 throws std::out_of_range before the
 * vector is touched.
 */
#include "UDataManagement.h"

#include <stdexcept>
#include <string>

void TXQFieldList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
}

void TXQFieldList::Delete(int Index)
{
    CheckIndex(Index);
    FList.erase(FList.begin() + Index);
}

const PTXQFieldInfo &TXQFieldList::Infos(int Index) const
{
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)];
}

int TXQFieldList::IndexOf(const QString &Value) const
{
    for (int i = 0; i < Count(); ++i)
        if (FList[static_cast<size_t>(i)]->FieldName == Value)
            return i;
    return -1;
}

// Compares the pointers, not the fields: a separate record with equal contents is not found.
int TXQFieldList::IndexOf(const PTXQFieldInfo &Value) const
{
    for (int i = 0; i < Count(); ++i)
        if (FList[static_cast<size_t>(i)] == Value)
            return i;
    return -1;
}
