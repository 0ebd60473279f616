#pragma once
// A probe design object and a small in-memory merge data set for print runs:
// the probe records one text per label at the label's origin naming its
// record and serial number, so runs are read back from the recorded pages.
#include "XQDObject.h"
#include "XQDataSet.h"
#include "XQDPrintRun.h"
#include "XQPCanvas.h"
#include "XQPDocument.h"
#include "XQPPrint.h"
#include "pdf_readback.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <algorithm>

// Rows of named text columns; a null first column stands for an empty row.
class MemoryRecords : public TXQDataSet {
public:
    QStringList Columns;
    QVector<QStringList> Rows;
    bool Open = true;
    int Current = 0;
    int Announced = 0;
    int Quiet = 0; // nested disables, as the member table counts them

    bool Active() const override { return Open && !Rows.isEmpty(); }
    bool IsOpen() const override { return Open; }
    QStringList FieldNames() const override { return Columns; }
    QString DisplayText(const QString &name) const override
    {
        const int i = Columns.indexOf(name);
        return i < 0 || Rows.isEmpty() ? QString() : Rows[Current].value(i);
    }
    int RecordCount() const override { return Rows.size(); }
    bool FirstFieldNull() const override { return Rows.isEmpty() || Rows[Current].value(0).isNull(); }
    int RecNo() const override { return Current; }
    void SetRecNo(int v) override
    {
        Current = Rows.isEmpty() ? 0 : std::clamp(v, 0, static_cast<int>(Rows.size()) - 1);
        Announce();
    }
    void DisableControls() override { ++Quiet; }
    void EnableControls() override
    {
        if (Quiet > 0 && --Quiet == 0)
            Announce();
    }

private:
    void Announce()
    {
        if (Quiet > 0)
            return;
        ++Announced;
        emit DataChange();
    }
};

class ProbeObject : public TXQGraphic, public TXQSerialLink {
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
    QPointer<TXQDataSet> Data; // the record the probe shows its field of

    void StartPrint() override { No = StartNo; }
    TXQSerialLink *SerialLink() override { return Serial ? this : nullptr; }
    void StepIt() override { ++No; }
    void SetAutoStep(bool v) override { Auto = v; }
    void InitializeSerial() override {}
    bool RepeatsOnLabels() const override { return FxText; }
    int FxLabelRepeatNo() const override { return FxRepeatNo; }
    void Print(TXQPCanvas &Canvas, long double L, long double T, long double, long double) override
    {
        if (Data && !Field.isEmpty())
            Value = Data->DisplayText(Field);
        Canvas.TextOut(L, T, Value + "|" + QString::number(No), XQPMillimeters);
        if (Serial && Auto)
            StepIt();
    }
};

// Millimetres to pixels at a resolution.
inline int Px(long double mm, int ppi) { return static_cast<int>(mm * ppi / 25.4L); }

using testsupport::PrintA4Pdf;
