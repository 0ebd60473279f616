#pragma once
// Field descriptions of a merge-data member table: which columns to create,
// add, drop or convert.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct TXQFieldInfo {
    QString FieldName;
    QString FieldType; // Access SQL type text: "VARCHAR", "LONG", "DOUBLE", ...
    int32_t FieldSize = 0;
    int32_t Prec = 0;
    bool AllowNull = false;
    bool Index = false;
    QString DisplayName;
    bool Visible = false;
};

// Records are shared: the list holds its own reference, so a record that a
// caller also keeps stays valid after Clear or Delete.
using PTXQFieldInfo = std::shared_ptr<TXQFieldInfo>;

class TXQFieldList {
public:
    // Removes every entry; records still held elsewhere stay valid.
    void Clear() { FList.clear(); }
    void Add(PTXQFieldInfo fi) { FList.push_back(std::move(fi)); }
    // Releases the record at Index and removes the entry.
    void Delete(int Index);
    int Count() const { return static_cast<int>(FList.size()); }
    const PTXQFieldInfo &Infos(int Index) const;
    QString FieldNames(int Index) const { return Infos(Index)->FieldName; }
    void SetFieldNames(int Index, const QString &Value) { Infos(Index)->FieldName = Value; }
    // First record whose name matches exactly (case-sensitive); -1 when none.
    int IndexOf(const QString &Value) const;
    int IndexOf(const PTXQFieldInfo &Value) const;

private:
    void CheckIndex(int Index) const;
    std::vector<PTXQFieldInfo> FList;
};
