#pragma once
// The merge data a page reads while it prints: the rows of the bound member
// table with a current row, moved by the print run. The main window binds its
// member table through this; tests give rows of their own.
#include "XQDPrintLinks.h"

class TXQRecordSource : public TXQFieldReader {
public:
    // Whether the data set is open.
    virtual bool Active() const = 0;
    virtual int RecordCount() const = 0;
    // Whether the first field of the current row is null; true for an empty set.
    virtual bool FirstFieldNull() const = 0;
    // The current row from 0; moves past either end stop at the end.
    virtual int RecNo() const = 0;
    virtual void SetRecNo(int Value) = 0;
    void First() { SetRecNo(0); }
    void Next() { SetRecNo(RecNo() + 1); }
    void MoveBy(int Distance) { SetRecNo(RecNo() + Distance); }
    // Data-aware controls stop following moves until enabled again.
    virtual void DisableControls() {}
    virtual void EnableControls() {}
};
