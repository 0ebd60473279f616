// The special-character picker: its six symbol sets and grids, entering
// symbols into the selected object or onto the clipboard, and the appends
// that keep a rich label's, a serial text's and a data-field text's text.
#include "ModalRunner.h"
#include "RtfReader.h"
#include "UJSpecialCharacter.h"
#include "XQDData.h"
#include "XQDFxLabel.h"
#include "XQDLabel.h"
#include "XQDRichLabel.h"
#include "objects_test_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

QString Range(char16_t first, char16_t last)
{
    QString s;
    for (char16_t c = first; c <= last; ++c)
        s += QChar(c);
    return s;
}

// The symbols of a grid, row by row.
QString GridText(const QTableWidget &grid)
{
    QString s;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            if (const QTableWidgetItem *item = grid.item(r, c))
                s += item->text();
    return s;
}

// Double-clicks the cell holding the symbol.
void DoubleClickSymbol(QTableWidget &grid, const QString &symbol)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            if (grid.item(r, c) && grid.item(r, c)->text() == symbol) {
                grid.scrollToItem(grid.item(r, c));
                const QPoint at = grid.visualItemRect(grid.item(r, c)).center();
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
                return;
            }
    ADD_FAILURE() << "no cell holds the symbol";
}

} // namespace

TEST(SymbolPicker, EachPageShowsItsSymbolsRowByRow)
{
    TfrmJSpecialCharacter frm;
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("특수문자"));
    EXPECT_TRUE(frm.windowFlags() & Qt::WindowStaysOnTopHint);
    const struct {
        QString set;
        QTableWidget *grid;
        int count, columns, rows;
        const char16_t *tab;
    } pages[] = {
        {frm.mstrDo, frm.SgFontDo, 122, 22, 8, u"도형"},
        {frm.mstrKi, frm.SgFontKi, 148, 22, 8, u"화살표"},
        {frm.mstrSu, frm.SgFontSu, 171, 22, 8, u"수학 및 기타"},
        {frm.mstrWon, frm.SgFontWon, 138, 22, 8, u"괄호 및 원 문자"},
        {frm.mstrJPRuss, frm.SgFontHira, 234, 21, 12, u"일어/러시아"},
        {frm.mstrChina1, frm.SgFontChina1, 268, 21, 13, u"한중일 호환용 한자"},
    };
    int page = 0;
    for (const auto &p : pages) {
        SCOPED_TRACE(page);
        EXPECT_EQ(p.set.size(), p.count);
        EXPECT_EQ(p.grid->columnCount(), p.columns);
        EXPECT_EQ(p.grid->rowCount(), p.rows);
        EXPECT_EQ(GridText(*p.grid), p.set);
        EXPECT_EQ(frm.PageControl1->tabText(page), QString::fromUtf16(p.tab));
        EXPECT_EQ(frm.PageControl1->widget(page), p.grid);
        // No symbol is a surrogate: one cell, one code unit.
        for (QChar c : p.set)
            EXPECT_FALSE(c.isSurrogate());
        ++page;
    }
    EXPECT_EQ(frm.PageControl1->currentIndex(), 0);
    EXPECT_EQ(frm.pSample->text(), QStringLiteral("☆"));

    // The Japanese/Russian and ideograph pages are made from character
    // ranges; made again here one range at a time.
    const QString jp = Range(0x3041, 0x3093) + QChar(0x30A1) + Range(0x30A1, 0x30F4) + Range(0x0410, 0x0415) +
                       QChar(0x0401) + Range(0x0416, 0x042F) + Range(0x0430, 0x0435) + QChar(0x0451) +
                       Range(0x0436, 0x044F);
    EXPECT_EQ(frm.mstrJPRuss, jp);
    EXPECT_EQ(frm.mstrChina1, Range(0xF900, 0xFA0B));
    // Last rows: the last three small Russian letters; 16 ideographs.
    EXPECT_EQ(frm.SgFontHira->item(11, 0)->text(), QStringLiteral("э"));
    EXPECT_EQ(frm.SgFontHira->item(11, 2)->text(), QStringLiteral("я"));
    EXPECT_EQ(frm.SgFontHira->item(11, 3), nullptr);
    EXPECT_EQ(frm.SgFontChina1->item(12, 15)->text(), QString(QChar(0xFA0B)));
    EXPECT_EQ(frm.SgFontChina1->item(12, 16), nullptr);

    // The ohm and angstrom signs and the compatibility ideographs arrive
    // unchanged; normalising would replace them.
    EXPECT_EQ(frm.mstrKi.at(13).unicode(), 0x2126);
    EXPECT_EQ(frm.mstrKi.at(14).unicode(), 0x212B);
    EXPECT_TRUE(frm.mstrSu.contains(QChar(0xF90A)));
    for (const QString &set : {frm.mstrKi, frm.mstrSu, frm.mstrChina1})
        EXPECT_NE(set.normalized(QString::NormalizationForm_C), set);
    // First and last symbols of the pages typed out as code points, so a page
    // cut short or shifted by one shows.
    EXPECT_EQ(frm.mstrDo.front(), QChar(0x2606));
    EXPECT_EQ(frm.mstrDo.back(), QChar(0x254A));
    EXPECT_EQ(frm.mstrKi.back(), QChar(0x03C9));
    EXPECT_EQ(frm.mstrSu.back(), QChar(0x0142));
    EXPECT_EQ(frm.mstrWon.front(), QChar(0x2460));
    EXPECT_EQ(frm.mstrWon.back(), QChar(0x24B5));
}

TEST(SymbolPicker, DoubleClickAppendsToTheSelectedLabelAndTheCollectedText)
{
    FakeSurface page;
    auto label = MakeKind<TXQLabel>(otLabel, page);
    label->SetCaption(QStringLiteral("No"));
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [](QDialog &d) {
        auto &frm = static_cast<TfrmJSpecialCharacter &>(d);
        frm.show();
        frm.PageControl1->setCurrentWidget(frm.SgFontWon);
        DoubleClickSymbol(*frm.SgFontWon, QStringLiteral("①"));
        EXPECT_EQ(frm.pSample->text(), QStringLiteral("①"));
        // Enter in the grid enters the sample again; so does "입력".
        QTest::keyClick(frm.SgFontWon, Qt::Key_Return);
        frm.btnInput->click();
        EXPECT_EQ(frm.SelChar->text(), QStringLiteral("①①①"));
        frm.SpeedButton1->click();
        return frm.result();
    };
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    TfrmJSpecialCharacter frm;
    EXPECT_EQ(frm.ShowSpeicalFontInput(&page, label.get()), QDialog::Accepted);
    EXPECT_EQ(label->Caption(), QStringLiteral("No①①①"));
    EXPECT_TRUE(page.modified);
    // "닫기" in object mode leaves the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
}

TEST(SymbolPicker, ClipboardModeCollectsAndEscapeLeavesTheClipboard)
{
    FakeSurface page;
    auto label = MakeKind<TXQLabel>(otLabel, page);
    const QString before = label->Caption();
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    bool escape = false;
    runner.onDialog = [&](QDialog &d) {
        auto &frm = static_cast<TfrmJSpecialCharacter &>(d);
        frm.show();
        frm.radClipboard->click();
        for (const char16_t *s : {u"★", u"♡", u"※"}) {
            DoubleClickSymbol(*frm.SgFontDo, QString::fromUtf16(s));
        }
        EXPECT_EQ(frm.SelChar->text(), QStringLiteral("★♡※"));
        if (escape)
            QTest::keyClick(frm.SgFontDo, Qt::Key_Escape);
        else
            frm.SpeedButton1->click();
        return frm.result();
    };
    QApplication::clipboard()->setText(QStringLiteral("before"));
    {
        TfrmJSpecialCharacter frm;
        frm.ShowSpeicalFontInput(&page, label.get());
    }
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("★♡※"));
    EXPECT_EQ(label->Caption(), before);

    escape = true;
    QApplication::clipboard()->setText(QStringLiteral("before"));
    {
        TfrmJSpecialCharacter frm;
        EXPECT_EQ(frm.ShowSpeicalFontInput(&page, label.get()), QDialog::Rejected);
    }
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(label->Caption(), before);

    // Without an object the symbols are only collected.
    escape = false;
    runner.onDialog = [](QDialog &d) {
        auto &frm = static_cast<TfrmJSpecialCharacter &>(d);
        frm.btnInput->click();
        EXPECT_EQ(frm.SelChar->text(), QStringLiteral("☆"));
        return int(QDialog::Accepted);
    };
    TfrmJSpecialCharacter frm;
    frm.ShowSpeicalFontInput(&page, nullptr);
}

TEST(SymbolPicker, AppendsKeepRichSerialAndFieldTexts)
{
    FakeSurface page;
    // A rich label: into the last paragraph, not after the closing brace.
    auto rich = MakeKind<TXQRichLabel>(otRichLabel, page);
    rich->SetCaption(QStringLiteral("{\\rtf1\\ansi\\ansicpg949{\\fonttbl{\\f0\\fcharset129 Arial;}}"
                                    "\\pard\\qc\\f0\\fs28 one\\par\\pard\\qr\\b two\\par}"));
    EXPECT_TRUE(AppendSymbolToObject(rich.get(), QStringLiteral("①")));
    EXPECT_TRUE(AppendSymbolToObject(rich.get(), QString(QChar(0xF90A))));
    QTextDocument doc;
    RtfToDocument(rich->Caption(), doc);
    EXPECT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("one\ntwo①") + QChar(0xF90A));
    const QTextBlock last = doc.lastBlock();
    EXPECT_TRUE(last.blockFormat().alignment() & Qt::AlignRight);
    EXPECT_TRUE(doc.firstBlock().blockFormat().alignment() & Qt::AlignHCenter);
    // The symbol takes the format of the text before it.
    QTextCursor at(last);
    at.movePosition(QTextCursor::EndOfBlock);
    EXPECT_GE(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(at.charFormat().fontPointSize(), 14);
    // A label never confirmed has no document yet: it gets one.
    auto empty = MakeKind<TXQRichLabel>(otRichLabel, page);
    AppendSymbolToObject(empty.get(), QStringLiteral("★"));
    EXPECT_EQ(RtfToPlainText(empty->Caption().toLatin1()), QStringLiteral("★"));

    // A serial text: into its template, so the next number keeps it.
    auto serial = MakeKind<TXQFxLabel>(otFxLabel, page);
    serial->SetTokenStr(QStringLiteral("No.{SERIALNO}"));
    serial->SetStartNo(7);
    serial->SetCaption(serial->Tokenize(serial->TokenStr(), serial->StartNo()));
    const QString before = serial->Caption();
    EXPECT_TRUE(AppendSymbolToObject(serial.get(), QStringLiteral("★")));
    EXPECT_EQ(serial->TokenStr(), QStringLiteral("No.{SERIALNO}★"));
    EXPECT_EQ(serial->Caption(), before + QStringLiteral("★"));
    EXPECT_EQ(serial->Tokenize(serial->TokenStr(), 8),
              serial->Tokenize(QStringLiteral("No.{SERIALNO}"), 8) + QStringLiteral("★"));

    // A data-field text: the next record would replace it, so only collected.
    auto field = MakeKind<TXQData>(otData, page);
    const QString shown = field->Caption();
    EXPECT_FALSE(AppendSymbolToObject(field.get(), QStringLiteral("★")));
    EXPECT_EQ(field->Caption(), shown);
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [](QDialog &d) {
        auto &frm = static_cast<TfrmJSpecialCharacter &>(d);
        frm.btnInput->click();
        return int(QDialog::Accepted);
    };
    TfrmJSpecialCharacter frm;
    frm.ShowSpeicalFontInput(&page, field.get());
    EXPECT_EQ(frm.SelChar->text(), QStringLiteral("☆"));
    EXPECT_EQ(field->Caption(), shown);

    // A shape has no text to take it.
    auto rect = CreateDesignObject(otRect, &page);
    EXPECT_FALSE(AppendSymbolToObject(rect.get(), QStringLiteral("★")));
}

// Writes the picker on two of its pages to /tmp; run by hand.
TEST(SymbolPicker, DISABLED_Screenshots)
{
    TfrmJSpecialCharacter frm;
    frm.show();
    frm.SgFontDo->setCurrentCell(0, 1);
    frm.btnInput->click();
    QCoreApplication::processEvents();
    frm.grab().save(QStringLiteral("/tmp/rich_frmJSpecialCharacter.png"));
    frm.PageControl1->setCurrentWidget(frm.SgFontHira);
    QCoreApplication::processEvents();
    frm.grab().save(QStringLiteral("/tmp/rich_frmJSpecialCharacter_hira.png"));
}
