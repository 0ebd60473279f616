/*
 * Implements the picture object of the label designer: loading, sizing, drawing, printing and
 * editing one FPicture. FImageAlign decides how the box relates to the picture: iaNatural follows
 * the picture's size and the zoom, iaProportional keeps its ratio, and iaStretch leaves the box
 * free. FittedRect holds that rule, and the rectangle overload of SetObjectBounds applies it. The
 * editors load a picture, pass it through TfrmImageInfo where needed and end in Refit, which fits
 * the box and updates the designer. Sizes are kept in millimetres beside the pixel bounds, and
 * several methods avoid needless conversion so that the stored values do not drift.
 */
#include "XQDImage.h"

#include "ImageOps.h"
#include "FileChooser.h"
#include "ModalRunner.h"
#include "Numbers.h"
#include "XQDRoutines.h"
#include "XQDShapes.h"
#include "XQLanguageResource.h"
#include "UImageInfo.h"
#include "XQPCanvas.h"
#include "uCommon.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <cstdint>

// Groups are separated by double semicolons in Qt's filter format. The first one covers the
// extensions of all the groups after it.
QString PictureFileFilter()
{
    return QStringLiteral("그림 파일 (*.bmp *.jpg *.jpeg *.gif *.png *.ico *.wmf *.emf);;"
                          "Bitmaps (*.bmp);;JPEG (*.jpg *.jpeg);;GIF (*.gif);;PNG (*.png);;"
                          "Icons (*.ico);;Metafiles (*.wmf *.emf)");
}

TXQImage::TXQImage(TXQDesignSurface *AOwner)
    : TXQGraphic(AOwner)
{
    FObjectType = otImage;
    FObjectName = GetLangText(11);
    FBrush.SetStyle(bsClear);
}

// Takes over a ready picture without fitting the box to it.
void TXQImage::SetPicture(const TXQPicture &picture)
{
    FPicture = picture;
    // Read from a file or handed over, the picture is ready before the
    // surface paints it.
    FPicture.ConvertMetafile();
    Repaint();
}

// Changes only the picture. Recording strSrcName and fitting the box are left to the callers.
bool TXQImage::LoadPictureFile(const QString &fileName)
{
    QString why;
    TNamedFileRefusal refusal = TNamedFileRefusal::None;
    if (FPicture.LoadFromFile(fileName, &why, &refusal)) {
        Repaint();
        return true;
    }
    // A file that cannot be read is reported; the object keeps its picture.
    MsgError(FDesigner ? FDesigner->DialogOwner() : nullptr, TXQPicture::UnreadableFileText(fileName, refusal, why));
    return false;
}

void TXQImage::SetTransparent(bool v)
{
    // Setting the same value again must not mark the label as modified.
    if (FTransparent == v)
        return;
    FTransparent = v;
    if (FDesigner)
        FDesigner->SetModified(true);
    Repaint();
}

// ---------------------------------------------------------------- bounds

void TXQImage::SetObjectBounds(TRect ARect)
{
    TXQGraphic::SetObjectBounds(FittedRect(ARect));
}

// Returns the rectangle the rule allows, with the left and top edges fixed. Natural size scales by
// the zoom percentage: 200 pixels at 150 become 300. Proportional fits inside the given box: a 400
// x 200 picture in 100 x 100 first gives 200 x 100, which is too wide, and so ends as 100 x 50.
// Without a picture, or with another alignment, the rectangle comes back unchanged.
TRect TXQImage::FittedRect(TRect ARect) const
{
    const int64_t gw = FPicture.Width(), gh = FPicture.Height();
    if (FPicture.HasGraphic()) {
        if (FImageAlign == iaNatural) {
            ARect.Right = ARect.Left + static_cast<int>(Round(static_cast<long double>(gw) * Zoom() / 100));
            ARect.Bottom = ARect.Top + static_cast<int>(Round(static_cast<long double>(gh) * Zoom() / 100));
        } else if (FImageAlign == iaProportional) {
            // 64-bit products: a large picture overflows 32 bits here.
            const int64_t W = ARect.Right - ARect.Left, H = ARect.Bottom - ARect.Top;
            int64_t w = gw * H / gh, h = H;
            if (W < w) {
                w = W;
                h = gh * W / gw;
            }
            ARect.Right = ARect.Left + static_cast<int>(w);
            ARect.Bottom = ARect.Top + static_cast<int>(h);
        }
    }
    return ARect;
}

// Applies the rule while converting only the side that changed. The other side keeps its stored
// millimetres instead of a value rounded through pixels.
void TXQImage::FitBoxToRule()
{
    const TRect now = BoundsRect();
    const TRect fitted = FittedRect(now);
    if (fitted == now)
        return;
    if (fitted.Right - fitted.Left != Width())
        FObjectWidth = Pixel2MM(fitted.Right - fitted.Left);
    if (fitted.Bottom - fitted.Top != Height())
        FObjectHeight = Pixel2MM(fitted.Bottom - fitted.Top);
    SetObjectBoundsToBounds();
}

// Right and Bottom carry the width and height here, not edges: (10, 20, 100, 50) means a box 100
// wide and 50 high at (10, 20).
void TXQImage::SetObjectBounds2(TRect ARect)
{
    // Left, top, width and height as they stand: no scroll, no ordering, no rule.
    FObjectLeft = Pixel2MM(ARect.Left);
    FObjectTop = Pixel2MM(ARect.Top);
    FObjectWidth = Pixel2MM(ARect.Right);
    FObjectHeight = Pixel2MM(ARect.Bottom);
    SetObjectBoundsToBounds();
}

// The millimetre overload passes straight to the base class and does not call FittedRect itself.
void TXQImage::SetObjectBounds(long double ALeft, long double ATop, long double AWidth, long double AHeight)
{
    TXQGraphic::SetObjectBounds(ALeft, ATop, AWidth, AHeight);
}

// X and Y are changes in pixels, not a new size. Natural alignment refuses them because its size
// follows from the picture and the zoom.
bool TXQImage::SetObjectSize(int X, int Y)
{
    if (FLock || FImageAlign == iaNatural)
        return false;
    // True when exactly one side changes; the other is then derived from the picture's ratio. With
    // a 400 x 200 picture and a box 100 wide, X = 10 gives a width of 110 and a height of 55. If
    // both or neither change, the base class handles the call.
    if (FImageAlign == iaProportional && (X == 0) != (Y == 0)) {
        const int64_t gw = FPicture.Width(), gh = FPicture.Height();
        int w, h;
        if (Y == 0) {
            // Guards the division below when the picture has no width.
            if (gw < 1)
                return false;
            w = Width() + X;
            // Sizes under 11 pixels are refused before anything is changed, so a false result
            // leaves the box intact.
            if (w < 11)
                return false;
            h = static_cast<int>(Round(static_cast<long double>(gh) * w / gw));
        } else {
            if (gh < 1)
                return false;
            h = Height() + Y;
            if (h < 11)
                return false;
            w = static_cast<int>(Round(static_cast<long double>(gw) * h / gh));
        }
        SetBounds(Left(), Top(), w, h);
        FObjectWidth = Pixel2MM(w);
        FObjectHeight = Pixel2MM(h);
        return true;
    }
    if (FImageAlign == iaProportional || FImageAlign == iaStretch)
        return TXQGraphic::SetObjectSize(X, Y);
    return false;
}

// ---------------------------------------------------------------- mouse sizing

bool TXQImage::ProportionalPoint(int &x, int &y) const
{
    if (!IsCorner(FHandlePosition) || Width() == 0)
        return false; // edge handles are inert; a box of no width has no diagonal
    // The pointer's y is ignored and replaced by the point on the box's diagonal for this x. In a
    // 200 x 100 box, an x 50 beyond _x1 gives c = 0.25 and dy = 25.
    const long double c = static_cast<long double>(x - _x1) / Width();
    x = _x1 + static_cast<int>(Trunc(c * Width()));
    const int dy = static_cast<int>(Trunc(c * Height()));
    // For handles 1 and 8, y moves the same way as x; for the other two corners it moves the
    // opposite way.
    y = (FHandlePosition == 1 || FHandlePosition == 8) ? _y1 + dy : _y1 - dy;
    return true;
}

// Natural alignment does not start a drag, because its box is not free to change.
void TXQImage::StartSizing(int x, int y, int HandlePosition)
{
    if (FImageAlign == iaProportional || FImageAlign == iaStretch)
        TXQGraphic::StartSizing(x, y, HandlePosition);
}

// ProportionalPoint rewrites x and y in place before the base class sees them, so the call in the
// condition must come first.
void TXQImage::Sizing(int x, int y)
{
    if (FImageAlign == iaStretch)
        TXQGraphic::Sizing(x, y);
    else if (FImageAlign == iaProportional && ProportionalPoint(x, y))
        TXQGraphic::Sizing(x, y);
}

void TXQImage::Sized(int x, int y)
{
    if (FImageAlign == iaStretch) {
        TXQGraphic::Sized(x, y);
    } else if (FImageAlign == iaProportional && ProportionalPoint(x, y)) {
        TXQGraphic::Sized(x, y);
        // The corner was truncated to whole pixels, so the finished box can miss the exact ratio;
        // it is fitted once more at the end of the drag.
        FitBoxToRule();
    }
}

void TXQImage::SetEqualToLabelSize()
{
    // Set first: under iaStretch FittedRect returns a rectangle unchanged, so the label's size is
    // not reduced to the picture's ratio.
    FImageAlign = iaStretch;
    TXQGraphic::SetEqualToLabelSize();
}

// Replaces the picture with a turned bitmap, whatever kind it was before. Width and height change
// places in both the bitmap and the box: a 300 x 200 picture becomes 200 x 300.
void TXQImage::Rotate(long double Angle)
{
    if (!FPicture.HasGraphic())
        return;
    const int gw = FPicture.Width(), gh = FPicture.Height();
    const TGraphic &g = FPicture.Graphic();
    QImage source;
    if (g.GetKind() == TGraphic::Metafile && g.Meta()) {
        // A metafile is turned as the bitmap it draws.
        source = QImage(gw, gh, QImage::Format_RGB32);
        source.fill(Qt::white);
        TCanvas canvas(&source);
        g.Meta()->Draw(canvas, TRect(0, 0, gw, gh));
    } else {
        source = FPicture.Image();
    }
    TXQPicture turned;
    turned.AssignBitmap(RotateInto(source, static_cast<double>(Angle), QSize(gh, gw), false));
    // Assigned before the bounds are set, because FittedRect measures the picture held at that
    // moment. From here on g no longer describes the source picture.
    FPicture = turned;
    SetObjectBounds(TRect(Left(), Top(), Left() + Height(), Top() + Width()));
    Repaint();
    if (FDesigner) {
        FDesigner->UpdateSelectedObject(this);
        FDesigner->SetModified(true);
        FDesigner->CurrentLabelToLabelImage();
    }
}

// ---------------------------------------------------------------- drawing

namespace {

void CrossedBox(TCanvas &Canvas, const TRect &r)
{
    TPen pen;
    pen.SetColor(0x808080);
    Canvas.Pen.Assign(pen);
    Canvas.Brush.SetStyle(bsClear);
    Canvas.Rectangle(r);
    Canvas.MoveTo(r.Left, r.Top);
    // The right and bottom edges lie outside the rectangle, so the diagonals stop one pixel short
    // of them.
    Canvas.LineTo(r.Right - 1, r.Bottom - 1);
    Canvas.MoveTo(r.Right - 1, r.Top);
    Canvas.LineTo(r.Left, r.Bottom - 1);
}

} // namespace

// Shared by Paint and Draw, so the screen and the thumbnail treat damaged and missing pictures
// alike.
void TXQImage::StretchPicture(TCanvas &Canvas, const TRect &r) const
{
    const TGraphic &g = FPicture.Graphic();
    if (FPicture.Damaged()) {
        // Bytes that do not decode show as a crossed box, never as nothing.
        CrossedBox(Canvas, r);
        return;
    }
    // This test comes after the damaged one, so bytes that do not decode still get their box even
    // when there is no graphic.
    if (!FPicture.HasGraphic() || r.IsEmpty())
        return;
    if (g.GetKind() == TGraphic::Metafile && g.Meta())
        g.Meta()->Draw(Canvas, r);
    else if (FPicture.Source() && !Canvas.StretchDraw(r, *FPicture.Source()) && FPicture.Damaged())
        CrossedBox(Canvas, r); // found damaged only now, by its first decode
}

void TXQImage::Paint(TCanvas &Canvas)
{
    Canvas.Pen.Assign(FPen);
    Canvas.Brush.Assign(FBrush);
    const int p = FPen.Width();
    // The picture is inset to leave room for the pen's width. With a pen of 4, a 100 x 100 box
    // gives the rectangle (2, 2, 97, 97).
    const TRect r = p == 0 ? TRect(0, 0, Width(), Height()) : TRect(p / 2, p / 2, Width() - p + 1, Height() - p + 1);
    StretchPicture(Canvas, r);
}

void TXQImage::Draw(TCanvas &Canvas, long double Factor)
{
    StretchPicture(Canvas, ThumbnailRect(Factor));
}

void TXQImage::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                     long double ClipAdjY)
{
    // On paper a damaged picture is left out altogether; the crossed box belongs to the screen.
    if (!FPicture.HasGraphic() || FPicture.Damaged())
        return;
    const TShapePrintPlace p = PrepareShapePrint(*this, Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    if (FTransparent)
        Canvas.Brush().SetStyle(bsClear);
    else
        Canvas.Brush().SetColor(FBrush.Color());
    Canvas.SetFont(FFont);
    Canvas.StretchDraw(p.X, p.Y, p.X2, p.Y2, FPicture.Graphic(), XQPMillimeters, p.outer, p.inner, 0);
}

// ---------------------------------------------------------------- editors

QString TXQImage::StartFolder() const
{
    if (!FDesigner)
        return QString();
    // isClipArt wins when both flags are set. With neither, the empty result names no starting
    // folder.
    if (isClipArt)
        return FDesigner->ClipArtDir();
    if (isCClipArt)
        return FDesigner->CClipArtDir();
    return QString();
}

QString TXQImage::ChoosePictureFile()
{
    return ChooseExistingFile(FDesigner ? FDesigner->DialogOwner() : nullptr, QString(), StartFolder(),
                              PictureFileFilter());
}

void TXQImage::BringOntoLabel()
{
    // A negative Left marks an object not yet placed on the label; one that is already there keeps
    // its position.
    if (Left() >= 0 || !FDesigner)
        return;
    const TXQSheetGeometry g = FDesigner->SheetGeometry();
    // Each side is judged separately, and one that is unset or larger than the sheet takes the
    // sheet's size. On a 100 x 50 sheet, an object of 120 x 30 becomes 100 x 30.
    const long double w = FObjectWidth > 0 && FObjectWidth < g.Width ? FObjectWidth : g.Width;
    const long double h = FObjectHeight > 0 && FObjectHeight < g.Height ? FObjectHeight : g.Height;
    TXQGraphic::SetObjectBounds(g.Left, g.Top, w, h);
}

void TXQImage::Refit(bool follow)
{
    // Bounds the rule leaves as they are keep their millimetres: set again
    // from screen pixels they would move to the pixel grid.
    const TRect now(Left(), Top(), Left() + Width(), Top() + Height());
    // SetObjectBounds applies the rule itself, so the present bounds are passed rather than the
    // fitted ones.
    if (follow && !(FittedRect(now) == now))
        SetObjectBounds(now);
    // Runs even when the box stays as it is, because the picture or its settings may have changed.
    if (FDesigner) {
        FDesigner->UpdateSelectedObject(this);
        FDesigner->SetModified(true);
        FDesigner->CurrentLabelToLabelImage();
    }
}

bool TXQImage::ShowPropertyEditor(int Mode)
{
    switch (Mode) {
    case 1: {
        const QString file = ChoosePictureFile();
        if (file.isEmpty() || !LoadPictureFile(file))
            return false;
        strSrcName = file;
        // Goes through the virtual method, so a derived class's own mode 3 is used. Cancelling the
        // dialog makes the whole placement return false.
        return ShowPropertyEditor(3);
    }
    case 2:
    case 3:
        return PictureDialog(Mode);
    // Places the picture already held, with proportional alignment and without a dialog.
    case 4:
        FImageAlign = iaProportional;
        BringOntoLabel();
        if (FDesigner)
            FDesigner->SetModified(true);
        Refit();
        if (FDesigner)
            FDesigner->RepaintObject(this);
        return true;
    default:
        return false;
    }
}

// Preview must be set before LoadJpegControls, which reads it. The chooser captures this object,
// so the dialog must not outlive it.
void TXQImage::FillDialog(TfrmImageInfo &dialog)
{
    dialog.setWindowTitle(FObjectName + GetLangText(15));
    dialog.ChooseFile = [this] { return ChoosePictureFile(); };
    dialog.Preview = FPicture;
    dialog.LoadJpegControls();
    dialog.SetAlignIndex(FImageAlign);
}

// Copies the dialog's result into the object. takeAlign says whether the chosen alignment counts,
// and fresh forces the box to follow the rule even if picture and alignment are unchanged.
void TXQImage::TakeFromDialog(const TfrmImageInfo &dialog, bool takeAlign, bool fresh)
{
    BringOntoLabel();
    if (FDesigner)
        FDesigner->SetModified(true);
    // The box follows the rule again only for another picture or alignment;
    // left as they were, its millimetres stay as stored.
    const QByteArray shownBytes = FPicture.Bytes();
    const int shownAlign = FImageAlign;
    FPicture = dialog.Preview;
    if (!dialog.OpenPictureFile.isEmpty())
        strSrcName = dialog.OpenPictureFile;
    if (FPicture.IsJpeg()) {
        // The position in this array is cast to TJpegSetting, so the order must match the first
        // four values of that enumeration.
        const QComboBox *combos[] = {dialog.cbPixelFormat, dialog.cbScale, dialog.cbColorSpace,
                                     dialog.cbPerformance};
        for (int i = 0; i < 4; ++i)
            FPicture.SetJpegSetting(static_cast<TJpegSetting>(i), combos[i]->currentIndex());
        FPicture.SetJpegSetting(jsProgressive, dialog.cbProgressive->isChecked() ? 1 : 0);
    }
    // The comparison keeps out the -1 that AlignIndex gives when no button is checked.
    if (takeAlign && dialog.AlignIndex() >= iaNatural)
        FImageAlign = dialog.AlignIndex();
    Repaint();
    Refit(fresh || FPicture.Bytes() != shownBytes || FImageAlign != shownAlign);
}

bool TXQImage::PictureDialog(int Mode)
{
    TfrmImageInfo dialog(FDesigner ? FDesigner->DialogOwner() : nullptr);
    // A one-time flag: the first dialog starts with proportional alignment, and later ones show
    // whatever was chosen.
    if (isClipBoard) {
        FImageAlign = iaProportional;
        isClipBoard = false;
    }
    FillDialog(dialog);
    // Cancelling counts as success in mode 2, where an existing object is kept, and as failure in
    // mode 3, so that a placement can be given up.
    if (ModalRunner::Current().RunDialog(dialog) != QDialog::Accepted)
        return Mode == 2; // nothing changes
    TakeFromDialog(dialog, true, Mode == 3);
    return true;
}

// Loads a file and sets stretched alignment without a dialog. The box and strSrcName are not
// touched.
bool TXQImage::ShowPropertyEditor4(const QString &FileName)
{
    if (FileName.isEmpty() || !LoadPictureFile(FileName))
        return false;
    FImageAlign = iaStretch;
    return true;
}

bool TXQImage::ShowPropertyEditor2(TRect &rTemp, const QString &FileName)
{
    if (FileName.isEmpty() || !LoadPictureFile(FileName))
        return false;
    strSrcName = FileName;
    // The dialog is filled and read back unseen: the picture's own values pass through.
    TfrmImageInfo dialog(FDesigner ? FDesigner->DialogOwner() : nullptr);
    FillDialog(dialog);
    TakeFromDialog(dialog, false, true);
    // As in SetObjectBounds2, the last two values are a width and a height, here those of the
    // picture rather than the box. On failure rTemp is left unchanged.
    rTemp = TRect(Left(), Top(), FPicture.Width(), FPicture.Height());
    return true;
}
