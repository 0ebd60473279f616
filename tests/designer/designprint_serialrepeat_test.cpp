// A serial-number text set up through its own dialog on a real page, printed
// through the page's run and the PDF path, and read back with pdftotext: the
// repeat count chosen in the dialog gives every number that many consecutive
// labels, in the sheet's print order.
#include "designer_test_helpers.h"
#include "pdf_readback.h"

#include "ModalRunner.h"
#include "UFxLabelInfo.h"
#include "XQDFxLabel.h"
#include "XQDObjectFactory.h"
#include "XQDesigner.h"
#include "XQDPrintRun.h"
#include "XQPDocument.h"
#include "XQPPrint.h"

#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

TEST(DesignPrintSerialRepeat, DialogRepeatCountGivesConsecutiveLabelsOnPaper)
{
    const struct {
        int repeat, labels, start, step;
        QStringList expected;
    } cases[] = {
        {3, 3, 1, 1, {"No.1", "No.1", "No.1", "No.2", "No.2", "No.2", "No.3", "No.3", "No.3"}},
        {2, 3, 5, 2, {"No.5", "No.5", "No.7", "No.7", "No.9", "No.9"}},
        // A count of 1 turns the repeat off again: one label a number.
        {1, 4, 1, 1, {"No.1", "No.2", "No.3", "No.4"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.repeat);
        TXQDesigner page;
        ShowLabel(page, A4Labels3x7());
        const TXQSheetGeometry label = page.SheetGeometry();
        auto made = CreateDesignObject(otFxLabel, &page);
        ASSERT_NE(made, nullptr);
        auto *fx = static_cast<TXQFxLabel *>(page.Content().Add(std::move(made)));
        fx->SetParented(true);
        fx->SetObjectBounds(label.Left + 3, label.Top + 3, 50, 8);

        // A page that repeated before must follow the dialog's new count.
        page.SetFXLabelRepeat(true);
        page.SetFxLabelRepeatNo(5);
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        runner.onDialog = [&](QDialog &d) {
            auto &f = static_cast<TfrmFxLabelInfo &>(d);
            f.edTokenStr->setText("No.{SERIALNO}");
            f.seStartNo->setValue(c.start);
            f.seStepNo->setValue(c.step);
            f.seFxRepeat->setValue(c.repeat);
            return int(QDialog::Accepted);
        };
        ASSERT_TRUE(fx->ShowPropertyEditor(2));

        page.PrintSettings().PrintRepeatGubun = 1;
        page.PrintSettings().PrintLabelCount = c.labels;
        TXQPDocument doc;
        doc.Header()->SetVisible(false);
        doc.Footer()->SetVisible(false);
        const TXQPrintOutcome out = page.Print(doc, false, false, false, nullptr);
        ASSERT_EQ(out.End, TXQPrintEnd::Done);
        EXPECT_EQ(out.Labels, c.expected.size());
        ASSERT_EQ(doc.NumPages(), 1);

        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString pdf = dir.filePath("serial.pdf");
        ASSERT_TRUE(testsupport::PrintA4Pdf(doc, pdf, 150));
        EXPECT_EQ(testsupport::WordsOnFirstPage(pdf, "No."), c.expected);
    }
}
