// The property dialog (등록정보) of every kind that has one, confirmed on a
// page through the page's own road: confirmed as it opened, the object
// writes the very bytes it was read with, whichever of its switches the
// stored design holds (word wrap, auto size, a barcode's content source) and
// whatever its boxes can show of it, and the page shows it as before;
// confirmed with one real change, it writes other bytes. Each object is read
// from its stored bytes as a design opens, onto a page whose merge data
// stands on another record than the one a bound code was stored with; the
// bytes are the design file writer's. Text and shapes live here beside the
// barcodes because this suite has every kind registered and the writer linked.
#include <gtest/gtest.h>

#include "byte_difference.h"
#include "dialog_ok.h"
#include "label_sheet_helpers.h"
#include "member_table_helpers.h"

#include "DgnObjectRecords.h"
#include "ModalRunner.h"
#include "XQ2DBarcode.h"
#include "XQ2DBarcodeDialog.h"
#include "XQBarcode.h"
#include "XQBarcodeDialog.h"
#include "XQBarcodeKinds.h"
#include "XQDData.h"
#include "XQDFxLabel.h"
#include "XQDImage.h"
#include "XQDLabel.h"
#include "XQDLine.h"
#include "XQDRichLabel.h"
#include "XQDShapes.h"
#include "XQDTable.h"
#include "XQDWordArt.h"
#include "XQDesigner.h"
#include "XQSerialNumberEdit.h"
#include "XQTextDialogParts.h"
#include "XQZipBarcode.h"
#include "XQZipBarcodeDialog.h"

#include <QAbstractSpinBox>
#include <QBuffer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

#include <functional>

namespace property_dialog_bytes_test {

namespace {

void ShowSheet(TXQDesigner &page)
{
    page.resize(600, 400);
    page.PutSheet(labeltest::A4Labels3x7("LT3021"), 1);
}

// The page's picture of the object: what the user sees of it.
QImage Shown(TXQGraphic &o)
{
    QImage img(o.Left() + o.Width() + 20, o.Top() + o.Height() + 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    o.PaintOn(p);
    return img;
}

using Setup = std::function<void(TXQGraphic &)>;
using Change = std::function<void(QDialog &)>;

// A kind made on a page of its own and set up, as the design file lists it.
QByteArray StoredList(TObjectType kind, const Setup &setup)
{
    TXQDesigner maker;
    ShowSheet(maker);
    maker.CreateToDesigner = true;
    TXQGraphic *o = maker.CreateObject(kind);
    if (!o)
        return {};
    if (setup)
        setup(*o);
    // Set last: a text that sizes itself keeps the box as stored, as a design
    // made with other fonts holds it.
    const TXQSheetGeometry label = maker.SheetGeometry();
    o->SetObjectBounds(label.Left + 3, label.Top + 3, 40, kind == otZipBarcode ? 4.2L : 14);
    return ObjectBytes(maker);
}

// The page the dialogs run on: a sheet, the members bound and open (or
// closed), and a person who presses the dialog's own 확인 after change.
struct DialogPage {
    TXQDesigner page;
    MemberTable members;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    int confirmed = 0;
    Change change;

    explicit DialogPage(bool open = true)
    {
        ShowSheet(page);
        members.Open = open;
        page.SetDataSource(&members);
        runner.onDialog = [this](QDialog &d) {
            d.show();
            if (change)
                change(d);
            confirmed += testsupport::ClickOk(d) ? 1 : 0;
            return d.result();
        };
    }
    // The object of the list read onto the page as a design opens it, the
    // members then moved on to the second one.
    TXQGraphic *Read(QByteArray list)
    {
        QBuffer in(&list);
        in.open(QIODevice::ReadOnly);
        if (!page.LoadObject(in, false, true) || page.ObjectCount() != 1)
            return nullptr;
        members.SetRecNo(1);
        return page.Objects().front();
    }
};

// ---- setting up the kinds

Setup Text(bool wordWrap, bool autoSize, std::function<void(TXQCustomLabel &)> more = {})
{
    return [=](TXQGraphic &o) {
        auto &t = static_cast<TXQCustomLabel &>(o);
        if (auto *serial = dynamic_cast<TXQFxLabel *>(&t)) {
            serial->SetTokenStr(QStringLiteral("No. {SERIALNO} 번"));
            serial->SetCaption(serial->Tokenize(serial->TokenStr(), serial->StartNo()));
        } else if (auto *data = dynamic_cast<TXQData *>(&t)) {
            data->SetDataField(QStringLiteral("이름"));
        } else {
            t.SetCaption(QStringLiteral("글자 that wraps in its box"));
        }
        t.SetAutoSize(autoSize);
        t.SetWordWrap(wordWrap);
        if (more)
            more(t);
    };
}

Setup Linear(TXQDataGubun source, std::function<void(TXQBarcode &)> more = {})
{
    return [=](TXQGraphic &o) {
        auto &c = static_cast<TXQBarcode &>(o);
        c.bcType = TTypBarCode::bcCode128;
        c.SetDataGubun(source);
        c.SetDataField(QStringLiteral("코드"));
        c.StartNo = 5;
        c.EndNo = 9;
        c.StepNo = 2;
        c.PrefixStr = QStringLiteral("P-");
        // Stored from a record, or a print run, other than what is shown now.
        c.SetStoredCode(QStringLiteral("STORED-1"));
        if (more)
            more(c);
    };
}

Setup Postal(TXQDataGubun source, const QString &field = QStringLiteral("우편"))
{
    return [=](TXQGraphic &o) {
        auto &c = static_cast<TXQZipBarcode &>(o);
        c.SetDataGubun(source);
        c.SetDataField(field);
        c.SetStoredCode(QStringLiteral("123456"));
    };
}

Setup Matrix(bool bound, int page, int kind, const QString &code, const QString &type = QStringLiteral("bcQRCode"))
{
    return [=](TXQGraphic &o) {
        auto &c = static_cast<TXQ2DBarcode &>(o);
        c.bcType = type;
        c.bcBackgroundColor = clWhite;
        c.bcActivePage = page;
        c.bcActiveKind = kind;
        c.marrRecCbIndex.fill(bound ? 0 : -1);
        if (bound) {
            // The card's name and company, other pages' lists chosen too.
            c.marrRecCbIndex[flAddCompany] = 2;
            c.SetDataGubun(dgField);
            c.mbFieldChk = true;
            c.SetDataField(QStringLiteral("코드"));
        }
        c.SetStoredCode(code);
    };
}

Setup Rich()
{
    return [](TXQGraphic &o) {
        static_cast<TXQCustomLabel &>(o).SetCaption(
            QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 Arial;}}\\pard\\f0\\fs20 Bold \\b "
                           "red\\b0  words\\par}"));
    };
}

Setup Picture()
{
    return [](TXQGraphic &o) {
        QImage img(12, 8, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        TXQPicture p;
        p.Assign(pkPng, png);
        auto &i = static_cast<TXQImage &>(o);
        i.SetPicture(p);
        i.SetImageAlign(TXQImage::iaStretch);
    };
}

// ---- one real change in a dialog

template <class T>
T *Find(QDialog &d, const char *name)
{
    T *w = d.findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

Change NextAlignment()
{
    return [](QDialog &d) {
        if (auto *g = Find<TRadioGroup>(d, "rgAlignment"))
            g->SetItemIndex((g->ItemIndex() + 1) % 3);
    };
}

Change Typed(const char *box, const QString &text)
{
    return [=](QDialog &d) {
        if (auto *e = Find<QLineEdit>(d, box))
            e->setText(text);
    };
}

Change Stepped(const char *box)
{
    return [=](QDialog &d) {
        if (auto *s = Find<QAbstractSpinBox>(d, box))
            s->stepUp();
    };
}

Change Chosen(const char *list, const QString &item)
{
    return [=](QDialog &d) {
        if (auto *c = Find<QComboBox>(d, list))
            c->setCurrentText(item);
    };
}

struct Row {
    const char *name;
    TObjectType kind;
    Setup setup;
    Change change;
    bool open = true; // the members open
};

} // namespace

// Every kind and switch, confirmed as its dialog opened: the same bytes, the
// same picture on the page.
TEST(PropertyDialogBytes, ConfirmedAsOpenedWritesTheBytesItRead)
{
    RegisterBarcodeObjectKinds();
    const Row rows[] = {
        {"문자열, word wrap off", otLabel, Text(false, false), {}},
        {"문자열, word wrap on", otLabel, Text(true, false), {}},
        {"문자열, a wrap base the list does not offer",
         otLabel,
         Text(false, false, [](TXQCustomLabel &t) { t.SetWordWrapBase(3); }),
         {}},
        {"세로 문자열, word wrap off", otVLabel, Text(false, false), {}},
        {"세로 문자열, word wrap on", otVLabel, Text(true, false), {}},
        {"필드 문자열, word wrap off", otData, Text(false, false), {}},
        {"필드 문자열, word wrap on", otData, Text(true, false), {}},
        {"필드 문자열, auto size, word wrap off", otData, Text(false, true), {}},
        {"필드 문자열, auto size, word wrap on", otData, Text(true, true), {}},
        {"필드 문자열, a field the members lack",
         otData,
         Text(false, false, [](TXQCustomLabel &t) { static_cast<TXQData &>(t).SetDataField(QStringLiteral("주소")); }),
         {}},
        {"확장 문자열, word wrap off", otFxLabel, Text(false, false), {}},
        {"확장 문자열, word wrap on", otFxLabel, Text(true, false), {}},
        {"확장 문자열, auto size with its box as stored, word wrap off", otFxLabel, Text(false, true), {}},
        {"확장 문자열, auto size with its box as stored, word wrap on", otFxLabel, Text(true, true), {}},
        {"확장 문자열, more digits than the box offers",
         otFxLabel,
         Text(false, false, [](TXQCustomLabel &t) { static_cast<TXQFxLabel &>(t).SetNumberWidth(600); }),
         {}},
        {"서식 문자열", otRichLabel, Rich(), {}},
        {"워드아트", otWordArt, {}, {}},
        {"곡선 문자", otCustomWord, {}, {}},
        {"사각형", otRect, {}, {}},
        {"둥근 사각형",
         otRect,
         [](TXQGraphic &o) {
             static_cast<TXQRect &>(o).SetRoundWidth(2.25L);
             static_cast<TXQRect &>(o).SetRoundHeight(1.125L);
         },
         {}},
        {"타원", otEllipse, {}, {}},
        {"선", otLine, {}, {}},
        {"화살표",
         otLine,
         [](TXQGraphic &o) { static_cast<TXQLine &>(o).SetArrow(asSolidArrow, 3.25L, asNone, 0); },
         {}},
        {"표", otTable, {}, {}},
        {"그라데이션", otGradRect, {}, {}},
        {"그림", otImage, Picture(), {}},
        {"클립아트", otClipArtN, Picture(), {}},
        {"바코드, typed", otBarcode, Linear(dgFixed), {}},
        {"바코드, typed without its check digit",
         otBarcode,
         Linear(dgFixed,
                [](TXQBarcode &c) {
                    c.bcType = TTypBarCode::bcITF;
                    c.SetStoredCode(QStringLiteral("12345"));
                }),
         {}},
        {"바코드, turned off the quarter turns",
         otBarcode,
         Linear(dgFixed, [](TXQBarcode &c) { c.bcAngle = 450; }),
         {}},
        {"바코드, field", otBarcode, Linear(dgField), {}},
        {"바코드, a field the members lack",
         otBarcode,
         Linear(dgField, [](TXQBarcode &c) { c.SetDataField(QStringLiteral("주소")); }),
         {}},
        {"바코드, field, members closed", otBarcode, Linear(dgField), {}, false},
        {"바코드, serial", otBarcode, Linear(dgSerial), {}},
        {"바코드, serial ending before its start", otBarcode, Linear(dgSerial, [](TXQBarcode &c) { c.EndNo = 0; }), {}},
        {"우편번호 바코드, typed", otZipBarcode, Postal(dgFixed), {}},
        {"우편번호 바코드, field", otZipBarcode, Postal(dgField), {}},
        {"우편번호 바코드, a field the members lack", otZipBarcode, Postal(dgField, QStringLiteral("주소")), {}},
        {"우편번호 바코드, field, members closed", otZipBarcode, Postal(dgField), {}, false},
        {"2차원 바코드, text", ot2DBarcode, Matrix(false, 0, 0, QStringLiteral("글자 text")), {}},
        {"2차원 바코드, URL", ot2DBarcode, Matrix(false, 1, 1, QStringLiteral("URL:x.kr")), {}},
        {"2차원 바코드, card", ot2DBarcode, Matrix(false, 3, 5, QStringLiteral("MECARD:N:Kim(Acme);TEL:1;;")), {}},
        {"2차원 바코드, DataMatrix",
         ot2DBarcode,
         Matrix(false, 0, 0, QStringLiteral("DM 123"), QStringLiteral("bcDataMatrix")),
         {}},
        {"2차원 바코드, no content and no symbology named", ot2DBarcode, Matrix(false, 0, 0, QString(), QString()), {}},
        {"2차원 바코드, field text", ot2DBarcode, Matrix(true, 4, 0, QStringLiteral("STORED")), {}},
        {"2차원 바코드, field card", ot2DBarcode, Matrix(true, 7, 5, QStringLiteral("MECARD:N:Old;;")), {}},
        {"2차원 바코드, field, members closed",
         ot2DBarcode,
         Matrix(true, 7, 5, QStringLiteral("MECARD:N:Old;;")),
         {},
         false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const QByteArray stored = StoredList(r.kind, r.setup);
        ASSERT_FALSE(stored.isEmpty());
        DialogPage d(r.open);
        TXQGraphic *o = d.Read(stored);
        ASSERT_NE(o, nullptr);
        if (r.kind == otLabel || r.kind == otVLabel || r.kind == otFxLabel || r.kind == otData) {
            // The switch the row names is what was read.
            const auto *t = static_cast<TXQCustomLabel *>(o);
            EXPECT_EQ(t->WordWrap(), QByteArray(r.name).contains("word wrap on"));
        }
        const QByteArray before = ObjectBytes(d.page);
        const QImage shownBefore = Shown(*o);
        d.page.EditProperties(o, 2);
        EXPECT_EQ(d.confirmed, 1) << "the dialog's own 확인 was pressed";
        const QByteArray after = ObjectBytes(d.page);
        EXPECT_TRUE(after == before) << Difference(before, after).toStdString();
        EXPECT_TRUE(Shown(*o) == shownBefore) << "the page shows it as before";
    }
}

// One real change in each kind's dialog writes other bytes.
TEST(PropertyDialogBytes, ConfirmedWithAChangeWritesOtherBytes)
{
    RegisterBarcodeObjectKinds();
    const auto clickOther = [](const char *group) {
        return [group](QDialog &d) {
            if (auto *g = Find<QWidget>(d, group))
                for (QRadioButton *b : g->findChildren<QRadioButton *>())
                    if (!b->isChecked()) {
                        b->click();
                        return;
                    }
        };
    };
    const Row rows[] = {
        {"문자열", otLabel, Text(false, false), NextAlignment()},
        {"세로 문자열", otVLabel, Text(false, false), NextAlignment()},
        {"필드 문자열, its field", otData, Text(false, false), Chosen("cbFields", QStringLiteral("코드"))},
        {"필드 문자열, its alignment", otData, Text(false, true), NextAlignment()},
        {"확장 문자열, its template", otFxLabel, Text(false, false), Typed("edTokenStr", QStringLiteral("{SERIALNO}"))},
        {"확장 문자열, its start", otFxLabel, Text(false, true), Stepped("seStartNo")},
        {"서식 문자열", otRichLabel, Rich(),
         [](QDialog &d) { Find<QTextEdit>(d, "RichEdit")->insertPlainText(QStringLiteral("more ")); }},
        {"워드아트", otWordArt, {}, Typed("edText", QStringLiteral("다른 글자"))},
        {"곡선 문자", otCustomWord, {}, Typed("edText", QStringLiteral("다른 글자"))},
        {"사각형", otRect, {}, Stepped("seLineWidth")},
        {"타원", otEllipse, {}, Stepped("seLineWidth")},
        {"선", otLine, {}, Stepped("seLineWidth")},
        {"표", otTable, {}, Stepped("seRows")},
        {"그라데이션", otGradRect, {}, Stepped("sePrecision")},
        {"그림", otImage, Picture(), clickOther("rgAlign")},
        {"클립아트", otClipArtN, Picture(), clickOther("rgAlign")},
        {"바코드, typed", otBarcode, Linear(dgFixed), Typed("edBarCode", QStringLiteral("OTHER-1"))},
        {"바코드, field", otBarcode, Linear(dgField), Chosen("cbFields", QStringLiteral("이름"))},
        {"바코드, field made typed", otBarcode, Linear(dgField),
         [](QDialog &d) { Find<QRadioButton>(d, "rbFixed")->click(); }},
        {"바코드, serial", otBarcode, Linear(dgSerial), Typed("edPrefix", QStringLiteral("Q-"))},
        {"우편번호 바코드, typed", otZipBarcode, Postal(dgFixed), Typed("edBarCode", QStringLiteral("654321"))},
        {"우편번호 바코드, field", otZipBarcode, Postal(dgField), Chosen("cbFields", QStringLiteral("이름"))},
        {"2차원 바코드, text", ot2DBarcode, Matrix(false, 0, 0, QStringLiteral("글자 text")),
         [](QDialog &d) { Find<QPlainTextEdit>(d, "memBarCode")->setPlainText(QStringLiteral("other")); }},
        {"2차원 바코드, field card", ot2DBarcode, Matrix(true, 7, 5, QStringLiteral("MECARD:N:Old;;")),
         [](QDialog &d) { Find<QComboBox>(d, "cbQRDataAddName")->setCurrentIndex(1); }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        DialogPage d(r.open);
        TXQGraphic *o = d.Read(StoredList(r.kind, r.setup));
        ASSERT_NE(o, nullptr);
        const QByteArray before = ObjectBytes(d.page);
        d.change = r.change;
        d.page.EditProperties(o, 2);
        EXPECT_EQ(d.confirmed, 1) << "the dialog's own 확인 was pressed";
        EXPECT_FALSE(ObjectBytes(d.page) == before);
    }
}

} // namespace property_dialog_bytes_test
