#pragma once
// A probe design object and a small in-memory merge data set for print runs:
// the probe records one text per label at the label's origin naming its
// record and serial number, so runs are read back from the recorded pages.
#include "XQDObject.h"
#include "XQPCanvas.h"
#include "XQRecordSource.h"

#include <QStringList>
#include <algorithm>
#include <QVector>

class ProbeObject : public TXQGraphic, public TXQSerialLink, public TXQFieldLink {
public:
    ProbeObject(TXQDesignSurface *owner, QString field, bool serial) : TXQGraphic(owner), Field(field), Serial(serial)
    {
    }
    QString Field;
    bool Serial = false;
    bool FxText = false; // a serial text that may stand on several labels
    int FxRepeatNo = 1;
    int StartNo = 1;
    int No = 1;
    bool Auto = true;
    QString Value;
    int Initialized = 0;
    int Starts = 0;

    void StartPrint() override
    {
        No = StartNo;
        ++Starts;
    }
    TXQSerialLink *SerialLink() override { return Serial ? this : nullptr; }
    TXQFieldLink *FieldLink() override { return Field.isEmpty() ? nullptr : this; }
    void StepIt() override { ++No; }
    void SetAutoStep(bool v) override { Auto = v; }
    void InitializeSerial() override { ++Initialized; }
    bool RepeatsOnLabels() const override { return FxText; }
    int FxLabelRepeatNo() const override { return FxRepeatNo; }
    void RecordChanged(const TXQFieldReader &r) override { Value = r.FieldText(Field); }
    void Print(TXQPCanvas &Canvas, long double L, long double T, long double, long double) override
    {
        Canvas.TextOut(L, T, Value + "|" + QString::number(No), XQPMillimeters);
        if (Serial && Auto)
            StepIt();
    }
};

// Rows of named text columns; a null first column stands for an empty row.
class MemoryRecords : public TXQRecordSource {
public:
    QStringList Columns;
    QVector<QStringList> Rows;
    bool Open = true;
    int Current = 0;
    int Moves = 0;

    bool Active() const override { return Open; }
    int RecordCount() const override { return Rows.size(); }
    bool FirstFieldNull() const override { return Rows.isEmpty() || Rows[Current].value(0).isNull(); }
    int RecNo() const override { return Current; }
    void SetRecNo(int v) override
    {
        ++Moves;
        Current = Rows.isEmpty() ? 0 : std::clamp(v, 0, static_cast<int>(Rows.size()) - 1);
    }
    QString FieldText(const QString &name) const override
    {
        const int i = Columns.indexOf(name);
        return i < 0 || Rows.isEmpty() ? QString() : Rows[Current].value(i);
    }
};
