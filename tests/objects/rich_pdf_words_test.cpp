// A rich text printed into a PDF reads back word by word: its blanks reach
// the page's text as blanks, in faces whose blank glyph a control code
// shares (NanumGothic's with U+0001, Arial's with U+0009), so that the PDF
// can be searched and copied from, as plain rows can.
#include "objects_test_helpers.h"
#include "pdf_readback.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Words of several rows and styles in one face.
QString Rows(const QString &face)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 ") + face +
           QStringLiteral(";}}\\pard\\f0\\fs24 Upright Wolf jfff\\par"
                          "\\b Bold Wolf jfff\\b0\\par"
                          "\\i Italic Wolf jfff\\i0\\par"
                          "\\ul Lined Wolf jfff\\ul0\\par"
                          "\\u44032?\\u45208? \\u45796?\\u46972? end\\par}");
}

} // namespace

TEST(RichPdfWords, EveryRowReadsItsWordsWithTheirBlanks)
{
    FakeSurface page;
    for (const QString &face : {QStringLiteral("NanumGothic"), QStringLiteral("굴림"), QStringLiteral("Arial")}) {
        SCOPED_TRACE(face.toStdString());
        auto t = MakeKind<TXQCustomLabel>(otRichLabel, page);
        t->SetObjectBounds(10, 20, 120, 60);
        t->SetCaption(Rows(face));
        const auto doc = Printed(*t);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("rich.pdf"));
        ASSERT_TRUE(testsupport::PrintA4Pdf(*doc, pdf));
        const QString text = testsupport::PdfText(pdf, 1, 1);
        ASSERT_FALSE(text.isNull());
        QStringList lines;
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
        const QStringList expected = {QStringLiteral("Upright Wolf jfff"), QStringLiteral("Bold Wolf jfff"),
                                      QStringLiteral("Italic Wolf jfff"), QStringLiteral("Lined Wolf jfff"),
                                      QStringLiteral("가나 다라 end")};
        EXPECT_EQ(lines, expected) << text.toStdString();
        for (const QChar c : text)
            EXPECT_FALSE(c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\f'))
                << "control code " << c.unicode() << " in the page's text";
    }
}
