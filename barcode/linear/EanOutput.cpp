// The linear barcode's pictures: printing, bitmap, vector picture and SVG,
// the clipboard, and saving to a file the user picks in a save dialog.
#include "EanKod.h"

#include "EanPaint.h"

#include "ModalRunner.h"
#include "XQBarcodeMetafile.h"
#include "uCommon.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

// Renders the control's symbol to a printer, painter, bitmap, recorded picture, SVG or file. Every
// rendering goes through DrawBarcode, and the save commands reuse the same renderings, so the
// outputs differ in target and not in layout. Drawing also writes to the model: label positions,
// scaled bars and the last paint error reflect the latest output. The printer flag passed here
// suppresses the red hatched box that other canvases show when the code cannot be drawn.
void TCustomEAN::Print(QPainter &printerCanvas, const QRect &R)
{
    DrawBarcode(printerCanvas, R, *this, TEanCanvas::Printer);
}

void TCustomEAN::PrintToCanvas(QPainter &canvas, const QRect &R)
{
    DrawBarcode(canvas, R, *this);
}

QImage TCustomEAN::ToBitmap()
{
    // A new control has width 0, and a painter cannot work on an empty image, hence at least 1 x
    // 1.
    QImage image(qMax(1, FWidth), qMax(1, FHeight), QImage::Format_RGB32);
    // The symbol paints its background only under its own modules, or not at all when transparent;
    // the rest of the image would otherwise be uninitialised.
    image.fill(Qt::white);
    QPainter p(&image);
    DrawBarcode(p, QRect(0, 0, FWidth, FHeight), *this);
    return image;
}

void TCustomEAN::CopyToClipboard()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(ToBitmap());
}

QPicture TCustomEAN::CopyToClipboardWMF()
{
    QPicture picture;
    QPainter p(&picture);
    DrawBarcode(p, QRect(0, 0, FWidth, FHeight), *this);
    p.end();
    // Set after end() so that the bounds are the control's full size rather than the extent of
    // what was drawn.
    picture.setBoundingRect(QRect(0, 0, FWidth, FHeight));
    return picture;
}

QByteArray TCustomEAN::ToSvg()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(FWidth, FHeight));
    generator.setViewBox(QRect(0, 0, FWidth, FHeight));
    // Matches the 96 pixels per inch that TEanFont uses for points, so a width of 192 comes out as
    // 2 inches.
    generator.setResolution(96);
    generator.setTitle(QStringLiteral("Barcode"));
    generator.setDescription(BarcodeTypeName() + QLatin1Char(' ') + FBarCode);
    {
        // The generator writes its document when the painter ends, so this scope must close before
        // bytes is returned.
        QPainter p(&generator);
        DrawBarcode(p, QRect(0, 0, FWidth, FHeight), *this);
    }
    return bytes;
}

namespace {

QString AskSaveFileName(const QString &filter, const QString &defaultExt)
{
    // The stored filters are "Text|*.ext|..." pairs; Qt wants "Text (*.ext);;...".
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList qtFilters;
    // "Bitmap file|*.bmp" becomes "Bitmap file (*.bmp)"; a last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        qtFilters << parts.at(i) + QStringLiteral(" (") + parts.at(i + 1) + QLatin1Char(')');
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(qtFilters);
    dialog.setDefaultSuffix(defaultExt);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (ModalRunner::Current().RunDialog(dialog) != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

bool TCustomEAN::SaveAsBitmap(QString fileName)
{
    if (fileName.isEmpty())
        fileName = AskSaveFileName(QStringLiteral("Bitmap file|*.bmp"), QStringLiteral("bmp"));
    // Still empty means the dialog was cancelled.
    if (fileName.isEmpty())
        return false;
    return ToBitmap().save(fileName, "BMP");
}

bool TCustomEAN::SaveAsSVG(QString fileName)
{
    if (fileName.isEmpty())
        fileName = AskSaveFileName(QStringLiteral("SVG file|*.svg"), QStringLiteral("svg"));
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray svg = ToSvg();
    return file.write(svg) == svg.size();
}

bool TCustomEAN::SaveAsGIF(const QString &)
{
    MsgInfo(QStringLiteral("Sorry, not supported."));
    return false;
}

bool TCustomEAN::SaveToFile(QString fileName)
{
    if (fileName.isEmpty())
        fileName = AskSaveFileName(QStringLiteral("Bitmap file|*.bmp|SVG file|*.svg|Windows metafile|*.wmf|"
                                                  "Enhanced metafile|*.emf|GIF file|*.gif|"),
                                   QStringLiteral("bmp"));
    if (fileName.isEmpty())
        return false;
    // Only the part after the last dot counts, in any case: "a.b.Svg" gives "SVG".
    const QString ext = QFileInfo(fileName).suffix().toUpper();
    if (ext == QLatin1String("BMP"))
        return SaveAsBitmap(fileName);
    if (ext == QLatin1String("SVG"))
        return SaveAsSVG(fileName);
    if (ext == QLatin1String("GIF"))
        return SaveAsGIF(fileName);
    if (ext == QLatin1String("WMF") || ext == QLatin1String("EMF"))
        return SaveBarcodeMetafile(
            fileName, QSize(FWidth, FHeight),
            [this](QPainter &p) { DrawBarcode(p, QRect(0, 0, FWidth, FHeight), *this); },
            ext == QLatin1String("WMF") ? TMetafileKind::Placeable : TMetafileKind::Enhanced);
    // An unknown or absent extension writes nothing.
    return false;
}
