#pragma once
// The label outline of a page: one label of the chosen sheet product at true
// size, centred in the visible page. The page paints it itself, under the
// objects; lengths are millimetres, read and written in the ruler unit.
#include "Colors.h"
#include "GdiCanvas.h"
#include "XQSheetRecords.h"

#include <QImage>
#include <QRect>

class TXQDesigner;
class QWidget;

class TXQSheet {
public:
    explicit TXQSheet(TXQDesigner *AParent);
    TXQSheet(const TXQSheet &) = delete;
    TXQSheet &operator=(const TXQSheet &) = delete;

    long double Left() const { return ToUnit(FLeft); }
    long double Top() const { return ToUnit(FTop); }
    long double Width() const { return ToUnit(FWidth); }
    long double Height() const { return ToUnit(FHeight); }
    long double RoundWidth() const { return ToUnit(FRoundWidth); }
    long double RoundHeight() const { return ToUnit(FRoundHeight); }
    void SetLeft(long double v);
    void SetTop(long double v);
    // Stores the size and centres the outline in the visible page.
    void SetWidth(long double v);
    void SetHeight(long double v);
    // Centres the outline, as it is, in the page's present size; the objects
    // follow it.
    void CentreInPage();
    // While held the outline keeps its place on the page: a print places
    // every label from it, and the window may lay itself out meanwhile (a
    // resize, a zoom, another page shown). A centring asked for while held
    // is made once the last hold ends.
    void Hold() { ++FHolds; }
    void Release();
    void SetRoundWidth(long double v);
    void SetRoundHeight(long double v);

    int MixLBLCount() const { return FMixLBLCnt; }
    void SetMixLBLCount(int n) { FMixLBLCnt = n; }
    const TXQMixLBLInfo &MixLBLInfo() const { return FMixLBLInfo; }
    void SetMixLBLInfo(const TXQMixLBLInfo &v) { FMixLBLInfo = v; }

    const QImage *Picture() const { return FPicture; }
    // The portrait picture, whichever is shown.
    const QImage &Picture_P() const { return FPicture_P; }
    // Chooses the portrait (false) or landscape (true) picture.
    void SetPictureLandscape(bool landscape);
    void SetPicture_P(const QImage &img);
    void SetPicture_L(const QImage &img);

    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    TXQSheetStyle Style() const { return FStyle; }
    void SetStyle(TXQSheetStyle s);
    TColor LabelColor() const { return FBrush.Color(); }
    void SetBrush(const TBrush &b);
    TBrush &Brush() { return FBrush; }
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor c);

    void SetLabelCode(const QString &lbComp, const QString &lbType, const QString &lbCode);
    void Assign(const TXQSheet &Source);

    // The paint box: where the outline is drawn, in page pixels (unscrolled),
    // with 3 pixels of shadow on the right and bottom.
    QRect PaintBoxRect() const { return FPaintBox; }
    bool PaintBoxVisible() const { return FVisible; }
    void SetPaintBoxSize();

    // Millimetres, relative to the outline's top-left.
    long double FHoleLeft = 0;
    long double FHoleTop = 0;
    long double FHoleWidth = 0;
    long double FHoleHeight = 0;
    long double FHoleRoundWidth = 0;
    long double FHoleRoundHeight = 0;
    // By how much the last size change moved the left and top (ruler unit).
    // The objects have already followed that move; it is kept for reading only.
    long double ObjX = 0;
    long double objY = 0;
    long double mfLValue = 0;
    long double mfTValue = 0;
    QString CompName, TypeName, CodeName;

    // Millimetres whatever the ruler unit.
    long double LeftMM() const { return FLeft; }
    long double TopMM() const { return FTop; }
    long double WidthMM() const { return FWidth; }
    long double HeightMM() const { return FHeight; }
    long double RoundWidthMM() const { return FRoundWidth; }
    long double RoundHeightMM() const { return FRoundHeight; }

private:
    long double ToUnit(long double mm) const;
    long double FromUnit(long double v) const;
    void Repaint();
    void PlacePaintBox();
    // Left (top) where the page's width (height) centres the outline.
    void CentreAcross();
    void CentreDown();

    TXQDesigner *FParent;
    long double FLeft = 0, FTop = 0;
    int FMixLBLCnt = 0;
    TXQMixLBLInfo FMixLBLInfo;
    long double FWidth = 90, FHeight = 100, FRoundWidth = 0, FRoundHeight = 0;
    const QImage *FPicture = nullptr;
    QImage FPicture_P, FPicture_L;
    bool FVisible = false;
    TXQSheetStyle FStyle = stRectangle;
    TBrush FBrush;
    TColor FShadowColor = 0x555555;
    QRect FPaintBox;
    int FHolds = 0;
    bool FCentreDue = false;
};

// The sheet picture a page's sheet record or the catalogue names, read as
// every picture file named by the user or a page is and decoded once for the
// file as it stands (its name, size, modification time and identity): a
// layout, a view or a dialog that asks for it again takes the picture kept.
// A null image when there is none or it cannot be read or decoded. why (when
// given) is the message that tells the user the picture is not shown, given
// once for the file as it stands in each window (the outermost parent of
// asker), however often and by whichever of its parts it is asked for;
// empty afterwards, for a missing file and for a picture shown.
QImage LoadSheetPicture(const QString &path, QString *why = nullptr, QWidget *asker = nullptr);
// How many sheet picture files were read and decoded so far.
int SheetPictureDecodes();
// The picture as a view of box pixels shows it: scaled down to the box once
// for each picture and box and kept, so that no paint scales the whole of a
// large picture again; the picture itself when it is no larger than the box.
QImage SheetPictureForView(const QImage &picture, const QSize &box);
