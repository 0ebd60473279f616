// Rich or plain text laid over as many preview pages as it needs. The text
// area lies inside the margins, below the header and above the footer, and
// everything (area, layout, page pictures) is worked out at the screen
// resolution the page pictures are recorded at.
#include "XQPDocument.h"

#include "CodePage949.h"
#include "FontSubstitution.h"
#include "Numbers.h"
#include "NamedFileRead.h"
#include "RtfReader.h"
#include "XQPStream.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextFrame>

void TXQPDocument::LoadRtfFromFile(const QString &AFileName)
{
    QByteArray bytes;
    QString why;
    if (!ReadNamedFile(AFileName, kMaxRtfFileBytes, bytes, why))
        throw TXQPFileError(QStringLiteral("'%1' cannot be opened: %2").arg(AFileName, why));
    QTextDocument doc;
    if (IsRtfText(bytes)) {
        RtfToDocument(bytes, doc, ScreenPixelsPerInch());
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(bytes);
        if (utf8.hasError())
            text = DecodeCp949(bytes);
        doc.setDefaultFont(FTextFileFont.ToQFont());
        doc.setPlainText(text);
    }
    LoadRtfFromRichEdit(doc, true);
}

void TXQPDocument::LoadRtfFromRichEdit(QTextDocument &ARichEdit, bool IsRichText)
{
    const int ppi = ScreenPixelsPerInch();
    // Plain text takes the text-file font; the caller's document is laid out
    // as a copy, so its own font and layout stay as they were.
    std::unique_ptr<QTextDocument> doc;
    if (IsRichText) {
        doc.reset(ARichEdit.clone());
    } else {
        doc = std::make_unique<QTextDocument>();
        doc->setDefaultFont(FTextFileFont.ToQFont());
        doc->setPlainText(ARichEdit.toPlainText());
    }
    QFont font = doc->defaultFont();
    KeepPlatformHinting(font);
    doc->setDefaultFont(font);

    Clear();

    auto px = [ppi](long double inches) { return static_cast<int>(Round(inches * ppi)); };
    const long double gap = 0.2L;
    const int left = px(FMargins->Left().AsInches());
    const int top = px(FMargins->Top().AsInches() + FHeader->Height().AsInches() + gap);
    const int right = px(FPageWidth.AsInches() - FMargins->Right().AsInches());
    const int bottom = px(FPageHeight.AsInches() - (FMargins->Bottom().AsInches() + FFooter->Height().AsInches() + gap));
    const int areaW = std::max(1, right - left);
    const int areaH = std::max(1, bottom - top);

    doc->setDocumentMargin(0);
    doc->setPageSize(QSizeF(areaW, areaH));
    const int pages = std::max(1, doc->pageCount());

    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            NewPage();
        TXQPPageMetafile mf;
        mf.SetSize(px(FPageWidth.AsInches()), px(FPageHeight.AsInches()), ppi);
        {
            QPainter painter(&mf.Picture());
            painter.translate(left, top - i * areaH);
            doc->drawContents(&painter, QRectF(0, i * areaH, areaW, areaH));
        }
        FCanvas->Draw(0, 0, TGraphic(mf), 1, XQPMillimeters);
    }
    UpdatePreview();
}
