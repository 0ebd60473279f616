// A barcode that takes its code from a data field or counts serial numbers
// shows another code with each record, with the data closed and on each
// printed label; a save still writes the code the file holds, so none of
// these counts as a change. Confirming the barcode's dialog does.
#include "ModalRunner.h"
#include "XQ2DBarcode.h"
#include "XQ2DBarcodeDialog.h"
#include "XQBarcode.h"
#include "XQBarcodeDialog.h"
#include "XQBarcodeKinds.h"
#include "XQBarcodePage.h"
#include "XQDesignDocument.h"
#include "XQPDocument.h"
#include "XQRecordSource.h"
#include "XQZipBarcode.h"
#include "designer_test_helpers.h"
#include "test_support.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::ReadAll;

// Two records of one column, each with a postal code in its text; moves
// are announced unless told otherwise.
class Rows : public TXQRecordSource {
public:
    int row = 0;
    bool open = true;
    bool Active() const override { return open; }
    QStringList FieldNames() const override { return {QStringLiteral("코드")}; }
    QString DisplayText(const QString &field) const override
    {
        return open && field == QStringLiteral("코드") ? QStringList{"ROW-135080", "ROW-246802"}.value(row) : QString();
    }
    void MoveTo(int r)
    {
        row = r;
        emit DataChange();
    }
    void Close()
    {
        open = false;
        emit ActiveChange();
        emit DataChange();
    }
};

enum class Kind { Linear, Matrix, Serial, Postal };

// The code the object shows now.
QString Shown(const TXQGraphic &o)
{
    if (auto *b = dynamic_cast<const TXQBarcode *>(&o))
        return b->bcBarCode;
    if (auto *z = dynamic_cast<const TXQZipBarcode *>(&o))
        return z->ZipCode();
    return static_cast<const TXQ2DBarcode &>(o).bcBarCode;
}

QString Stored(const TXQGraphic &o)
{
    if (auto *b = dynamic_cast<const TXQBarcode *>(&o))
        return b->StoredCode();
    if (auto *z = dynamic_cast<const TXQZipBarcode *>(&o))
        return z->StoredCode();
    return static_cast<const TXQ2DBarcode &>(o).StoredCode();
}

// A page holding one barcode of Kind, saved with the data open or closed.
struct SavedBarcode {
    QTemporaryDir dir;
    QString held = dir.filePath(QStringLiteral("saved.dgf"));
    Rows rows;
    TXQDesignDocument doc;
    TXQDesigner *page = nullptr;
    TXQGraphic *code = nullptr;

    SavedBarcode(Kind kind, bool openAtSave)
    {
        RegisterBarcodeObjectKinds();
        page = doc.CreateXQDesigner(0, 420);
        page->ApplySheetRecord(labeltest::SheetOf(A4Labels3x7()));
        if (openAtSave)
            SetBarcodeDataSource(page, &rows);
        code = AddShape(*page,
                        kind == Kind::Matrix   ? ot2DBarcode
                        : kind == Kind::Postal ? otZipBarcode
                                               : otBarcode,
                        2, 2);
        if (kind == Kind::Postal) {
            auto &z = static_cast<TXQZipBarcode &>(*code);
            z.SetDataGubun(dgField);
            z.SetDataField(QStringLiteral("코드"));
            z.SetStoredCode(z.ZipCode());
        } else if (kind == Kind::Matrix) {
            auto &q = static_cast<TXQ2DBarcode &>(*code);
            // A text taken from the one column.
            q.bcType = QStringLiteral("bcQRCode");
            q.marrRecCbIndex.fill(-1);
            q.marrRecCbIndex[flText] = 0;
            q.bcActivePage = 4;
            q.mbFieldChk = true;
            q.SetDataGubun(dgField);
            q.SetDataField(QStringLiteral("코드"));
            q.FieldDataChange();
            // Confirmed in the dialog: what it shows is its code as stored.
            q.SetStoredCode(q.bcBarCode);
        } else {
            auto &b = static_cast<TXQBarcode &>(*code);
            b.bcType = TTypBarCode::bcCode128;
            if (kind == Kind::Serial) {
                b.SetDataGubun(dgSerial);
                b.PrefixStr = QStringLiteral("A");
                b.SuffixStr = QStringLiteral("Z");
                b.StartNo = 7;
                b.StepNo = 1;
                b.NumberWidth = 4;
                b.PaddingZero = true;
                b.SetStoredCode(QStringLiteral("A0007Z"));
            } else {
                b.SetDataGubun(dgField);
                b.SetDataField(QStringLiteral("코드"));
                b.SetStoredCode(b.bcBarCode);
            }
            b.UpdateBarcode();
        }
        EXPECT_TRUE(doc.SaveDocumentAs(held)) << doc.LastError().toStdString();
    }
    // The design read from its file into a document of its own.
    void Reopen(TXQDesignDocument &other)
    {
        ASSERT_TRUE(other.LoadFromLumitraFile(held)) << other.LastError().toStdString();
        page = other.Page(0);
        ASSERT_EQ(page->Objects().size(), 1u);
        code = page->Objects()[0];
    }
    // The bytes a save would write now.
    QByteArray Written(TXQDesignDocument &d)
    {
        const QString now = dir.filePath(QStringLiteral("now.dgf"));
        EXPECT_TRUE(d.WriteToFile(now));
        return ReadAll(now);
    }
};

// A print run moves through the records without announcing each move, and
// counts serial numbers from the first; here it prints the second label.
void PrintSecondLabel(SavedBarcode &s)
{
    TXQPDocument preview;
    preview.Clear();
    s.rows.row = 1;
    if (auto *b = dynamic_cast<TXQBarcode *>(s.code))
        b->StartPrint();
    for (int label = 0; label < 2; ++label)
        s.code->Print(*preview.Canvas(), 5, 5 + 30 * label, 0, 0);
    s.rows.row = 0;
}

struct Road {
    const char *name;
    Kind kind;
    void (*run)(SavedBarcode &);
};

const Road kRoads[] = {
    {"1D, record moved", Kind::Linear, [](SavedBarcode &s) { s.rows.MoveTo(1); }},
    {"1D, data closed", Kind::Linear, [](SavedBarcode &s) { s.rows.Close(); }},
    {"1D, printed", Kind::Linear, PrintSecondLabel},
    {"2D, record moved", Kind::Matrix, [](SavedBarcode &s) { s.rows.MoveTo(1); }},
    {"2D, data closed", Kind::Matrix, [](SavedBarcode &s) { s.rows.Close(); }},
    {"2D, printed", Kind::Matrix, PrintSecondLabel},
    {"serial, printed", Kind::Serial, PrintSecondLabel},
    {"postal, record moved", Kind::Postal, [](SavedBarcode &s) { s.rows.MoveTo(1); }},
    {"postal, data closed", Kind::Postal, [](SavedBarcode &s) { s.rows.Close(); }},
    {"postal, printed", Kind::Postal, PrintSecondLabel},
};

} // namespace

TEST(BoundBarcodeSaved, WhatIsShownChangesNothingASaveWrites)
{
    for (const Road &r : kRoads)
        for (bool openAtSave : {true, false})
            for (bool reopened : {false, true}) {
                SCOPED_TRACE(std::string(r.name) + (openAtSave ? ", data open at save" : ", data closed at save") +
                             (reopened ? ", reopened" : ""));
                SavedBarcode s(r.kind, openAtSave);
                const QByteArray file = ReadAll(s.held);
                ASSERT_FALSE(file.isEmpty());
                TXQDesignDocument other;
                TXQDesignDocument &d = reopened ? other : s.doc;
                if (reopened)
                    s.Reopen(other);
                // Opening the data is a road of its own.
                SetBarcodeDataSource(s.page, &s.rows);
                EXPECT_FALSE(s.page->Modified());
                EXPECT_EQ(s.Written(d), file);
                const QString before = Shown(*s.code);
                r.run(s);
                // The road showed another code.
                EXPECT_NE(Shown(*s.code), before);
                EXPECT_FALSE(s.page->Modified());
                EXPECT_FALSE(d.Modified());
                EXPECT_EQ(s.Written(d), file);
            }
}

// The dialog confirmed as it opened over another record than the file's is
// no edit: the barcode shows the current record and keeps the code it was
// stored with, the page counts as saved and a save writes the file's bytes.
TEST(BoundBarcodeSaved, TheDialogConfirmedAsOpenedKeepsTheStoredCode)
{
    for (Kind kind : {Kind::Linear, Kind::Matrix, Kind::Postal}) {
        SCOPED_TRACE(kind == Kind::Linear ? "1D" : kind == Kind::Matrix ? "2D" : "postal");
        SavedBarcode s(kind, false);
        TXQDesignDocument other;
        s.Reopen(other);
        SetBarcodeDataSource(s.page, &s.rows);
        const QString filed = Stored(*s.code);
        s.rows.MoveTo(1);
        ASSERT_FALSE(s.page->Modified());
        ScriptedModalRunner ok;
        ok.onDialog = [](QDialog &d) {
            d.show();
            auto *b = d.findChild<QPushButton *>(QStringLiteral("btOk"));
            if (!b)
                b = d.findChild<QPushButton *>(QStringLiteral("btOK"));
            if (b)
                b->click();
            else
                d.accept();
            return d.result();
        };
        ScopedModalRunner scope(ok);
        ASSERT_TRUE(s.code->ShowPropertyEditor(2));
        const QString shown = Shown(*s.code);
        EXPECT_NE(shown, QString());
        EXPECT_NE(shown, filed);
        EXPECT_EQ(Stored(*s.code), filed);
        EXPECT_FALSE(s.page->Modified());
        const QString again = s.dir.filePath(QStringLiteral("again.dgf"));
        ASSERT_TRUE(other.WriteToFile(again));
        TXQDesignDocument back;
        EXPECT_EQ(ReadAll(again), ReadAll(s.held));
        ASSERT_TRUE(back.LoadFromLumitraFile(again));
        EXPECT_EQ(Stored(*back.Page(0)->Objects()[0]), filed);
    }
}
