#pragma once
// The merge data a page prints from: the record source its field-bound
// objects follow, with the row count and moves a print run needs. The main
// window binds its member table through this; every move is announced
// (DataChange), except while controls are disabled.
#include "XQRecordSource.h"

class TXQDataSet : public TXQRecordSource {
    Q_OBJECT
public:
    using TXQRecordSource::TXQRecordSource;
    // Open, with or without rows (Active also needs a current row).
    virtual bool IsOpen() const = 0;
    virtual int RecordCount() const = 0;
    // Whether the first field of the current row is null; true for an empty set.
    virtual bool FirstFieldNull() const = 0;
    // The current row from 0; moves past either end stop at the end.
    virtual int RecNo() const = 0;
    virtual void SetRecNo(int Value) = 0;
    void First() { SetRecNo(0); }
    void Next() { SetRecNo(RecNo() + 1); }
    void MoveBy(int Distance) { SetRecNo(RecNo() + Distance); }
    // Moves stop being announced until enabled again, which announces once.
    virtual void DisableControls() = 0;
    virtual void EnableControls() = 0;
};
