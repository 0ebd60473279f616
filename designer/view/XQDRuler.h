#pragma once
// The scale above and to the left of a design page: centimetre or inch numbers
// with millimetre (or tenth-of-an-inch) marks at the page's zoom, counted from
// the outline's edge, and a thin line that follows the pointer.
#include "Colors.h"
#include "XQSheetRecords.h"

#include <QWidget>
#include <vector>

enum TRulerKind : uint8_t { rkTop, rkLeft };

// Which edge of its parent a ruler hugs; the main window's layout reads it.
enum TRulerAlign : uint8_t { raNone, raTop, raLeft };

struct TRulerMark {
    enum TKind : uint8_t { mkLabel, mkMedium, mkShort };
    int Pos = 0; // along the ruler, in ruler pixels
    TKind Kind = mkShort;
    int Number = 0; // only for labelled marks
    bool operator==(const TRulerMark &o) const { return Pos == o.Pos && Kind == o.Kind && Number == o.Number; }
};

// The top ruler also spans the corner above the left ruler.
constexpr int RulerCornerOffset = 22;

// Every mark a ruler of the given length draws, mirrored ones included, in
// drawing order. A zoom below 1 gives no marks (it would never reach the end).
std::vector<TRulerMark> RulerMarks(TRulerKind kind, TRulerUnit unit, int zoom, int indent, int scroll, int length,
                                   int pixelsPerInch);

class TXQRuler : public QWidget {
    Q_OBJECT
public:
    explicit TXQRuler(QWidget *parent = nullptr);

    int Zoom() const { return FZoom; }
    // Zoom below 1 is refused.
    void SetZoom(int v);
    TRulerKind RulerKind() const { return FRulerKind; }
    void SetRulerKind(TRulerKind v);
    TRulerUnit RulerUnit() const { return FRulerUnit; }
    void SetRulerUnit(TRulerUnit v);
    int Indent() const { return FIndent; }
    void SetIndent(int v);
    int Scroll() const { return FScroll; }
    void SetScroll(int v);
    TRulerAlign Align() const { return FAlign; }
    void SetAlign(TRulerAlign a) { FAlign = a; }
    TColor Color() const { return FColor; }
    void SetColor(TColor c);
    // Moves the pointer marker to a page pixel; only the old and new strips
    // are repainted.
    void SetMousePosition(int Value);
    int Position() const { return FPosition; }
    // Screen resolution the scale is drawn for; the widget's own unless set.
    int PixelsPerInch() const;
    void SetPixelsPerInch(int ppi);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QRect MarkerStrip(int pos) const;
    int FZoom = 100;
    TRulerKind FRulerKind = rkTop;
    TRulerUnit FRulerUnit = ruMM;
    int FIndent = 0;
    int FScroll = 0;
    int FPosition = -1;
    bool FbPosition = false;
    TRulerAlign FAlign = raNone;
    TColor FColor = clBtnFace;
    int FPixelsPerInch = 0;
};
