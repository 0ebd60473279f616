// The rich-text, MP3 track-list and insert-symbol commands on a real main
// window, their dialogs answered through the modal seam.
#include "ModalRunner.h"
#include "Numbers.h"
#include "RtfDraw.h"
#include "RtfReader.h"
#include "UCharacterEdit.h"
#include "UJSpecialCharacter.h"
#include "UPrnPreview.h"
#include "UReadMP3.h"
#include "XQDAutoCD.h"
#include "XQDLabel.h"
#include "XQDRichLabel.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "XQPPreview.h"
#include "app_test_helpers.h"
#include "document_bytes_helpers.h"
#include "frm_Main.h"
#include "label_sheet_helpers.h"
#include "pdf_readback.h"
#include "print_range_answers.h"
#include "row_recorder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

template <class T>
QVector<T *> OfClass(const TXQDesigner &d)
{
    QVector<T *> out;
    for (TXQGraphic *o : d.Objects())
        if (auto *t = dynamic_cast<T *>(o))
            out << t;
    return out;
}

class RichTextCommandsTest : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    Tfrm_Main w;
    TXQDesigner *d = nullptr;
    void SetUp() override
    {
        w.resize(900, 700);
        w.show();
        w.Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
        w.SetFileMenuEnabled();
        d = w.CurrentDesigner();
        ASSERT_NE(d, nullptr);
    }
};

} // namespace

TEST_F(RichTextCommandsTest, RichLabelToolKeepsAWrittenLabelAndRemovesAnEmptyOne)
{
    ASSERT_TRUE(w.Action("XqRichLabelcmd")->isEnabled());
    // Written and confirmed: kept, selected, its RTF as caption.
    runner.onDialog = [](QDialog &dlg) -> int {
        auto *e = qobject_cast<TfrmCharacterEdit *>(&dlg);
        if (!e)
            return QDialog::Rejected;
        e->RichEdit->insertPlainText(QStringLiteral("라벨 text"));
        e->btnDesignerDEL->click();
        return e->result();
    };
    w.Action("XqRichLabelcmd")->trigger();
    QVector<TXQRichLabel *> labels = OfClass<TXQRichLabel>(*d);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(RtfToPlainText(labels[0]->Caption().toLatin1()), QStringLiteral("라벨 text"));
    EXPECT_TRUE(labels[0]->Visible());
    EXPECT_TRUE(labels[0]->WordWrap());
    EXPECT_FALSE(labels[0]->AutoSize());
    ASSERT_EQ(d->SelectedObjects().size(), 1);
    EXPECT_EQ(d->SelectedObjects()[0].obj, labels[0]);
    EXPECT_TRUE(d->SelectedObjects()[0].visible) << "the new label shows its handles";
    EXPECT_FALSE(d->PropertyEditing());
    EXPECT_EQ(d->DrawObjectType(), otNone);

    // Closed without "확인": the new label goes again.
    runner.onDialog = [](QDialog &) { return int(QDialog::Rejected); };
    w.Action("XqRichLabelcmd")->trigger();
    labels = OfClass<TXQRichLabel>(*d);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(d->SelectedObjects().isEmpty());
    EXPECT_FALSE(d->PropertyEditing());
    EXPECT_EQ(d->DrawObjectType(), otNone);

    // The properties path edits the kept label.
    runner.onDialog = [](QDialog &dlg) -> int {
        auto *e = qobject_cast<TfrmCharacterEdit *>(&dlg);
        if (!e)
            return QDialog::Rejected;
        EXPECT_EQ(e->RichEdit->toPlainText(), QStringLiteral("라벨 text"));
        e->RichEdit->moveCursor(QTextCursor::End);
        e->RichEdit->insertPlainText(QStringLiteral("!"));
        e->btnDesignerDEL->click();
        return e->result();
    };
    labels[0]->ShowPropertyEditor(2);
    EXPECT_EQ(RtfToPlainText(labels[0]->Caption().toLatin1()), QStringLiteral("라벨 text!"));
}

TEST_F(RichTextCommandsTest, TrackListToolOpensTheDialogThenTheInPlaceEditor)
{
    QTemporaryDir album;
    {
        // Two frames of MPEG-1 layer III, 128 kbit/s, 44.1 kHz.
        QByteArray frame(417, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(0x90);
        QFile f(album.filePath("Song.mp3"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(frame + frame);
    }
    ASSERT_TRUE(w.Action("XQReadMP3Cmd")->isEnabled());
    // A product, so a save stores what is placed.
    d->PutSheet(labeltest::A4Labels3x7(), 1);
    d->SetModified(false);
    // Cancelled: nothing placed, the select tool back.
    runner.onDialog = [](QDialog &dlg) {
        EXPECT_NE(qobject_cast<TfrmReadMP3 *>(&dlg), nullptr);
        return int(QDialog::Rejected);
    };
    w.Action("XQReadMP3Cmd")->trigger();
    EXPECT_TRUE(OfClass<TXQAutoCD>(*d).isEmpty());
    EXPECT_EQ(d->DrawObjectType(), otNone);

    runner.onDialog = [&](QDialog &dlg) -> int {
        if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
            fd->selectFile(album.path());
            return QDialog::Accepted;
        }
        auto *frm = qobject_cast<TfrmReadMP3 *>(&dlg);
        if (!frm)
            return QDialog::Rejected;
        frm->btnReadMP3->click();
        frm->btnOK->click();
        return frm->result();
    };
    w.Action("XQReadMP3Cmd")->trigger();
    const QVector<TXQAutoCD *> lists = OfClass<TXQAutoCD>(*d);
    ASSERT_EQ(lists.size(), 1);
    TXQAutoCD *cd = lists[0];
    EXPECT_TRUE(cd->Caption().startsWith(QStringLiteral("MP3 Files\r\n\r\n")));
    EXPECT_TRUE(cd->Caption().contains(QStringLiteral(" 1.  Song / Non Artist")));
    // The list is open for typing, all of it selected.
    EXPECT_TRUE(cd->Editing);
    ASSERT_NE(cd->EditBox(), nullptr);
    EXPECT_EQ(cd->EditBox()->textCursor().selectionStart(), 0);
    EXPECT_EQ(cd->EditBox()->textCursor().selectionEnd(), cd->EditBox()->toPlainText().size());
    EXPECT_TRUE(d->PropertyEditing());
    // Leaving the editor gives the page back (and before the window goes).
    cd->EditBoxExit();
    EXPECT_FALSE(cd->Editing);
    EXPECT_FALSE(d->PropertyEditing());
    EXPECT_TRUE(d->Modified());

    // The directory tool is not offered: no tool places an empty listing.
    EXPECT_FALSE(w.Action("XQDspDirFileCmd")->isEnabled());
    EXPECT_FALSE(w.Commands().HasHandler("XQDspDirFileCmd"));
}

TEST_F(RichTextCommandsTest, InsertSymbolEndsTheEditAndAppendsToTheSelectedLabel)
{
    w.Action("XQLabelCmd")->trigger();
    const QVector<TXQLabel *> labels = OfClass<TXQLabel>(*d);
    ASSERT_EQ(labels.size(), 1);
    TXQLabel *label = labels[0];
    ASSERT_TRUE(label->Editing); // a drawn label starts with its text being typed
    label->EditBox()->insertPlainText(QStringLiteral("Tel")); // typing over the selected default
    ASSERT_EQ(label->Caption(), QStringLiteral("Tel"));
    ASSERT_TRUE(w.Action("EditInsertSymbolCmd")->isEnabled());

    bool editingDuring = true;
    TXQGraphic *target = nullptr;
    runner.onDialog = [&](QDialog &dlg) -> int {
        auto *frm = qobject_cast<TfrmJSpecialCharacter *>(&dlg);
        if (!frm)
            return QDialog::Rejected;
        editingDuring = label->Editing;
        target = frm->objCurrSelect;
        frm->SgFontDo->setCurrentCell(0, 9); // ☏
        frm->btnInput->click();
        frm->SpeedButton1->click();
        return frm->result();
    };
    w.Action("EditInsertSymbolCmd")->trigger();
    EXPECT_EQ(runner.dialogCount, 1);
    EXPECT_FALSE(editingDuring);
    EXPECT_EQ(target, label);
    EXPECT_EQ(label->Caption(), QStringLiteral("Tel☏"));
    ASSERT_EQ(d->SelectedObjects().size(), 1);
    EXPECT_EQ(d->SelectedObjects()[0].obj, label);

    // With nothing selected the command is off and opens nothing.
    d->UnselectAll();
    EXPECT_FALSE(w.Action("EditInsertSymbolCmd")->isEnabled());
    w.Action("EditInsertSymbolCmd")->trigger();
    EXPECT_EQ(runner.dialogCount, 1);
    EXPECT_EQ(label->Caption(), QStringLiteral("Tel☏"));
}

namespace {

// The top and bottom of the ink in the columns Left..Right (exclusive) and
// rows Top..Bottom of an image, in millimetres from Top at ppi; none when
// nothing there is dark.
std::optional<std::pair<double, double>> InkRowsMm(const QImage &img, int Left, int Top, int Right, int Bottom, int ppi)
{
    int first = -1, last = -1;
    for (int y = std::max(Top, 0); y < std::min(Bottom, img.height()); ++y)
        for (int x = std::max(Left, 0); x < std::min(Right, img.width()); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    if (first < 0)
        return std::nullopt;
    return std::make_pair((first - Top) * 25.4 / ppi, (last + 1 - Top) * 25.4 / ppi);
}

// The letters of texts, sorted, without blanks.
QString SortedLetters(const QStringList &texts)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString all = texts.join(QString()).remove(blanks);
    std::sort(all.begin(), all.end());
    return all;
}

} // namespace

// A rich text written in the editor in two faces and sizes, in boxes as deep
// as the rows the page shows of it and a little shallower and deeper, at the
// top and the bottom, printed through "인쇄" into a PDF: every letter the page
// shows is on paper, and no other, and its ink reaches from as high to as low
// in the box.
TEST_F(RichTextCommandsTest, ARichTextPrintsEveryLetterThePageShowsWhereItShowsIt)
{
    d->ApplySheetRecord(labeltest::A4Labels3x7());
    runner.onDialog = [](QDialog &dlg) -> int {
        auto *e = qobject_cast<TfrmCharacterEdit *>(&dlg);
        if (!e)
            return QDialog::Rejected;
        e->RichEdit->insertPlainText(QStringLiteral("Rich text 라벨 words wrap "));
        e->SetFontName(QStringLiteral("바탕"));
        QLineEdit *size = e->CBFontSize->lineEdit();
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("13"));
        QTest::keyClick(size, Qt::Key_Return);
        e->RichEdit->insertPlainText(QStringLiteral("across the sheet 강남구"));
        e->btnDesignerDEL->click();
        return e->result();
    };
    w.Action("XqRichLabelcmd")->trigger();
    const QVector<TXQRichLabel *> labels = OfClass<TXQRichLabel>(*d);
    ASSERT_EQ(labels.size(), 1);
    TXQRichLabel &label = *labels[0];

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rich.pdf"));
    bool printed = false;
    TRect box; // the printed box, 1/100 mm on the paper
    runner.onDialog = [&](QDialog &dlg) -> int {
        if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg))
            return testsupport::PrintLabels(*range, 1);
        if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg)) {
            TXQPDocument &doc = preview->CurrentPreview()->Document();
            for (const auto &o : doc.CurrentPageObject()->Objects())
                if (const auto *b = dynamic_cast<const TXQPTextBoxObject *>(o.get()))
                    box = TRect(b->FX, b->FY, b->FX2, b->FY2);
            printed = testsupport::PrintA4Pdf(doc, pdf, 300);
        }
        return int(QDialog::Rejected);
    };
    TFont font;
    font.SetName(label.FontName());
    font.SetSize(label.FontSize());
    int n = 0;
    for (const long double width : {22.2L, 25.4L, 30.75L, 41.1L}) {
        const long double deep =
            static_cast<long double>(TRtfLayout(label.Caption(), Round(width * 100), 0, font).Height()) / 100;
        for (const long double height : {deep - 1.2L, deep - 0.6L, deep, deep + 0.01L, deep + 1.7L}) {
            SCOPED_TRACE(testing::Message()
                         << "box " << static_cast<double>(width) << " x " << static_cast<double>(height) << " mm");
            label.SetObjectBounds(d->Sheet().LeftMM() + 3, d->Sheet().TopMM() + 4, width, height);
            label.SetLayout(n++ % 2 ? tlBottom : tlTop);
            testsupport::RowRecorder page(label.Left() + label.Width() + 100, label.Top() + label.Height() + 100, 96);
            {
                QPainter painter(&page);
                label.PaintOn(painter);
            }
            const QStringList shown = page.Rows();
            ASSERT_FALSE(shown.isEmpty());
            QImage onPage(label.Left() + label.Width() + 100, label.Top() + label.Height() + 100, QImage::Format_RGB32);
            onPage.fill(Qt::white);
            {
                QPainter painter(&onPage);
                label.PaintOn(painter);
            }
            printed = false;
            w.Commands().Execute("FilePrnRange", &w);
            ASSERT_TRUE(printed);
            EXPECT_EQ(SortedLetters(testsupport::WordsOnFirstPage(pdf)), SortedLetters(shown))
                << shown.join(QLatin1Char('|')).toStdString();
            // The rows stand where the page shows them, the last one too:
            // the ink reaches as far down on paper. Two millimetres below
            // the box lie well inside the label.
            const int pagePpi = d->PixelsPerInch() * d->Zoom() / 100;
            const auto inkOnPage = InkRowsMm(onPage, label.Left(), label.Top(), label.Left() + label.Width(),
                                             label.Top() + label.Height() + pagePpi * 2 / 25, pagePpi);
            const auto px = [](int units) { return QString::number(units * 300 / 2540); };
            const QImage paper = testsupport::RenderPdfPage(
                pdf, 300, 1,
                {QStringLiteral("-x"), px(box.Left), QStringLiteral("-y"), px(box.Top), QStringLiteral("-W"),
                 px(box.Right - box.Left), QStringLiteral("-H"), px(box.Bottom - box.Top + 200)});
            const auto inkOnPaper = InkRowsMm(paper, 0, 0, paper.width(), paper.height(), 300);
            ASSERT_TRUE(inkOnPage && inkOnPaper);
            EXPECT_NEAR(inkOnPaper->first, inkOnPage->first, 0.4);
            EXPECT_NEAR(inkOnPaper->second, inkOnPage->second, 0.4);
        }
    }
}

// "작성일 {DATE} 발행" typed into a new rich text through "확장 문자열
// 등록정보", in a box a little wider than the date, printed through "인쇄"
// into a PDF: paper shows today's date whole in one row, with ordinary
// blanks, and no token; the page shows it so too. The stored text still
// holds the token as typed: printing leaves the design's bytes as they
// were, and saving, opening and saving again gives the same bytes.
TEST_F(RichTextCommandsTest, ATokenTypedInTheEditorPrintsItsValue)
{
    d->ApplySheetRecord(labeltest::A4Labels3x7());
    QString title;
    runner.onDialog = [&](QDialog &dlg) -> int {
        auto *e = qobject_cast<TfrmCharacterEdit *>(&dlg);
        if (!e)
            return QDialog::Rejected;
        title = e->windowTitle();
        e->RichEdit->insertPlainText(QStringLiteral("작성일 "));
        QTest::keyClicks(e->RichEdit, QStringLiteral("{DATE}"));
        e->RichEdit->insertPlainText(QStringLiteral(" 발행"));
        e->btnDesignerDEL->click();
        return e->result();
    };
    w.Action("XqRichLabelcmd")->trigger();
    EXPECT_EQ(title, QStringLiteral("확장 문자열 등록정보"));
    const QVector<TXQRichLabel *> labels = OfClass<TXQRichLabel>(*d);
    ASSERT_EQ(labels.size(), 1);
    TXQRichLabel &label = *labels[0];
    const QString caption = label.Caption();
    ASSERT_EQ(RtfToPlainText(caption.toLatin1()).trimmed(), QStringLiteral("작성일 {DATE} 발행"));
    // The editor writes the braces escaped, as letters.
    EXPECT_TRUE(caption.contains(QLatin1String("\\{DATE\\}"))) << caption.toStdString();

    // As wide as the date and 3 mm more: "작성일 " and the date do not share a row.
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
    TFont font;
    font.SetName(label.FontName());
    font.SetSize(label.FontSize());
    const qreal dated = TRtfLayout(caption, 0, 0, font, false, [&](TPrintToken) { return date; }).Width();
    const qreal bare = TRtfLayout(caption, 0, 0, font, false, [](TPrintToken) { return QString(); }).Width();
    label.SetObjectBounds(d->Sheet().LeftMM() + 3, d->Sheet().TopMM() + 4,
                          static_cast<long double>(dated - bare) / 100 + 3, 25);
    const auto holdsDate = [&](const QStringList &rows) {
        static const QRegularExpression blanks(QStringLiteral(" +"));
        return std::count_if(rows.begin(), rows.end(), [&](const QString &r) {
            return QString(r).replace(blanks, QStringLiteral(" ")).contains(date);
        });
    };
    testsupport::RowRecorder page(label.Left() + label.Width() + 100, label.Top() + label.Height() + 100, 96);
    {
        QPainter painter(&page);
        label.PaintOn(painter);
    }
    EXPECT_EQ(holdsDate(page.Rows()), 1) << page.Rows().join(QLatin1Char('|')).toStdString();

    QTemporaryDir dir;
    const QByteArray before = DocumentBytes(w, dir.filePath(QStringLiteral("before.dgf")));
    const QString pdf = dir.filePath(QStringLiteral("dated.pdf"));
    bool printed = false;
    runner.onDialog = [&](QDialog &dlg) -> int {
        if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg))
            return testsupport::PrintLabels(*range, 1);
        if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg))
            printed = testsupport::PrintA4Pdf(preview->CurrentPreview()->Document(), pdf, 300);
        return int(QDialog::Rejected);
    };
    w.Commands().Execute("FilePrnRange", &w);
    ASSERT_TRUE(printed);
    const QString text = testsupport::PdfText(pdf, 1, 1);
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(holdsDate(text.split(QLatin1Char('\n'))), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("작성일"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("DATE"))) << text.toStdString();

    EXPECT_EQ(label.Caption(), caption);
    const QString saved = dir.filePath(QStringLiteral("saved.dgf"));
    const QByteArray after = DocumentBytes(w, saved);
    EXPECT_EQ(after, before);
    ASSERT_TRUE(w.OpenDesignDocument(saved, &w, false));
    const QVector<TXQRichLabel *> opened = OfClass<TXQRichLabel>(*w.CurrentDesigner());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0]->Caption(), caption);
    EXPECT_EQ(DocumentBytes(w, dir.filePath(QStringLiteral("again.dgf"))), after);
}
