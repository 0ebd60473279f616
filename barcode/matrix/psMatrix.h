#pragma once
// The modules of one 2D symbol as a grid of cell codes, and its painting.
// "0"/"1" are data cells, codes above "1" function cells; a code at an odd
// distance above "0" is dark.
#include "psKit.h"

#include <QRect>
#include <vector>

class QPainter;
class TpsBarcodeOwner;

class TpsMatrix {
public:
    TpsMatrix() = default;
    virtual ~TpsMatrix() = default;
    TpsMatrix(const TpsMatrix &) = default;
    TpsMatrix &operator=(const TpsMatrix &) = default;
    TpsMatrix(TpsMatrix &&) noexcept = default;
    TpsMatrix &operator=(TpsMatrix &&) noexcept = default;

    virtual void Initialize();
    virtual void InitializeWH(int aWidth, int aHeight);
    virtual void SetDrawingParams(const QRect &r);

    void Clear();
    void Backup();
    void Restore();
    void PutChar(char ch);
    void Point2D(int x, int y, char value);
    char GetPoint2D(int x, int y) const;
    void Line2D_H(int x1, int y1, int w, char color);
    void Line2D_V(int x1, int y1, int h, char color);
    void Rect2D(int x1, int y1, int x2, int y2, char color);
    bool IsBlack(int x, int y) const;
    bool IsData(int x, int y) const;
    bool IsFunction(int x, int y) const;
    void ConvertToBW();
    void Rotate(double /*angle*/) {}

    // Paints every cell into r; cells are turned about rc by the component's
    // Angle and take its colours and options (none: black on white).
    void Paint(QPainter &painter, const QRect &r, QPoint rc, const TpsBarcodeOwner *barcodeObject);

    // Cell (x, y) without bounds check, for the encoders' inner loops.
    char &Cell(int x, int y) { return Pixels[static_cast<size_t>(x + y * NC)]; }
    char Cell(int x, int y) const { return Pixels[static_cast<size_t>(x + y * NC)]; }
    static bool IsDarkCode(char code) { return code >= '0' && ((code - '0') & 1); }

    int NC = 0;
    int NR = 0;
    int idxOut = 0;
    int Zoom1 = 0;
    int Zoom2 = 1000;
    QRect DrawingRect;
    int cx = 0, cy = 0;
    std::vector<char> Pixels;
    std::vector<char> PixelsBackup;
};
