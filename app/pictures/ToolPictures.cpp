/*
 * Paints square tool pictures in code, looked up by name. Pictures() holds a static table from
 * name to drawing function, built on first use; DrawToolPicture finds the function and hands it a
 * painter scaled from the 24-unit grid onto a transparent image. The functions combine small
 * helpers that share this painter and often leave their pen and brush set on it, so the order of
 * calls decides both what covers what and which colours are in force. Letters come from outlines
 * cached at one size. ToolPictureFace identifies the font face behind them, and FadeToolPicture
 * greys a finished image.
 */
#include "ToolPictures.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace {

// Every picture is drawn on a 24 x 24 grid and scaled to the asked size.
using TDraw = std::function<void(QPainter &)>;

const QColor kInk(0x33, 0x3d, 0x52);
const QColor kBlue(0x2e, 0x6b, 0xc6);
const QColor kPaleBlue(0xd6, 0xe4, 0xf8);
const QColor kRed(0xd2, 0x3f, 0x31);
const QColor kGreen(0x2e, 0x9a, 0x48);
const QColor kYellow(0xf2, 0xb6, 0x3c);
const QColor kPaleYellow(0xfb, 0xe3, 0xa6);
const QColor kGrey(0x9a, 0xa4, 0xb2);
const QColor kPaper(Qt::white);

// Widths are in grid units and scale with the picture: 1.5 is 1.5 pixels at side 24 and 1 pixel at
// side 16. The round caps reach half the width past a line's ends. The brush is left as it was.
void Pen(QPainter &p, const QColor &c, qreal width = 1.5)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Leaves its pen on the painter, so a shape outlined after a Line needs a Pen call of its own
// unless it is meant to share the line's colour and width.
void Line(QPainter &p, qreal x1, qreal y1, qreal x2, qreal y2, const QColor &c = kInk, qreal width = 1.5)
{
    Pen(p, c, width);
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// The stroke is centred on r's edges, which is why many rectangles here sit on half units: at side
// 24 an edge at 3.5 with width 1.2 covers 2.9 to 4.1, filling pixel column 3 with barely a fringe
// on its neighbours.
void Box(QPainter &p, const QRectF &r, const QColor &fill, const QColor &edge = kInk, qreal width = 1.2)
{
    Pen(p, edge, width);
    p.setBrush(fill);
    p.drawRect(r);
}

// A filled triangle pointing from its base to tip, as an arrow's head.
void Head(QPainter &p, QPointF tip, qreal angleDegrees, qreal size, const QColor &c)
{
    // Angles here follow the screen, with y growing downwards: 0 points right, 90 down and 180
    // left. QPainter's arc angles turn the other way, so ArcArrow negates its own before calling.
    const qreal a = qDegreesToRadians(angleDegrees);
    const QPointF dir(std::cos(a), std::sin(a));
    const QPointF side(-dir.y(), dir.x());
    // A tip at (18, 12) with angle 0 and size 8 puts the base at (10, 12) and the two back corners
    // at (10, 16.8) and (10, 7.2).
    const QPointF base = tip - dir * size;
    QPolygonF tri;
    tri << tip << base + side * (size * 0.6) << base - side * (size * 0.6);
    // Without an outline the triangle ends exactly at tip. The pen stays off afterwards, so a
    // caller that goes on to stroke something must set it again.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(tri);
}

// A straight arrow from a to b.
void Arrow(QPainter &p, QPointF a, QPointF b, const QColor &c = kBlue, qreal width = 1.6, qreal head = 4.5)
{
    // The two points must differ, because the shaft's end is found by dividing by their distance.
    // That distance should also exceed 0.7 of head, or the shaft would run backwards from a.
    const QPointF d = b - a;
    const qreal angle = qRadiansToDegrees(std::atan2(d.y(), d.x()));
    const qreal length = std::hypot(d.x(), d.y());
    // The shaft stops 0.7 of the head's size short of b, so its round cap stays hidden under the
    // head and does not blunt the tip. From (5, 11) to (5, 2.5) with head 3.5 it ends at y 4.95,
    // while the head's base lies at y 6.
    Line(p, a.x(), a.y(), a.x() + d.x() * (length - head * 0.7) / length, a.y() + d.y() * (length - head * 0.7) / length,
         c, width);
    Head(p, b, angle, head, c);
}

// An arc around a circle with a head at its end; positive spans turn
// counter-clockwise on screen, as QPainter's angles do.
void ArcArrow(QPainter &p, QPointF centre, qreal radius, qreal startDegrees, qreal spanDegrees, const QColor &c = kBlue)
{
    Pen(p, c, 1.8);
    p.setBrush(Qt::NoBrush);
    const QRectF r(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
    // drawArc counts in sixteenths of a degree, hence the factor 16; the start is measured from
    // three o'clock.
    p.drawArc(r, qRound(startDegrees * 16), qRound(spanDegrees * 16));
    const qreal end = qDegreesToRadians(startDegrees + spanDegrees);
    // The sine is subtracted because these angles turn counter-clockwise while y grows downwards:
    // an end angle of 90 must give the top of the circle.
    const QPointF tip(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
    // Tangent along the direction of travel (screen y grows downwards).
    const qreal travel = spanDegrees > 0 ? -90 : 90;
    // Negating the end angle turns it into Head's clockwise sense, and the quarter turn makes it a
    // tangent. Start 10 and span 120 end at 130 on the upper left; -130 - 90 = -220, the same as
    // 140, points the head down and left, onward along the arc.
    Head(p, tip + QPointF(0, 0), -(startDegrees + spanDegrees) + travel, 5, c);
}

// A sheet of paper with its top right corner folded.
void Sheet(QPainter &p, const QRectF &r, const QColor &fill = kPaper)
{
    // The fold follows the shorter side, so a 14 x 19 sheet loses a corner of 0.3 * 14 = 4.2
    // units.
    const qreal fold = qMin(r.width(), r.height()) * 0.3;
    QPolygonF outline;
    outline << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold)
            << r.bottomRight() << r.bottomLeft();
    Pen(p, kInk, 1.2);
    p.setBrush(fill);
    p.drawPolygon(outline);
    // The flap fills part of the corner that the outline left out. Its two outer points lie on the
    // outline's slanted edge, so both polygons must use the same fold.
    QPolygonF corner;
    corner << QPointF(r.right() - fold, r.top()) << QPointF(r.right() - fold, r.top() + fold)
           << QPointF(r.right(), r.top() + fold);
    p.setBrush(kPaleBlue);
    p.drawPolygon(corner);
}

// The last line is cut to 60% of the width, like the end of a paragraph: width 7 and count 3 give
// lines of 7, 7 and 4.2. With a count of 1 the single line is the short one.
void TextLines(QPainter &p, qreal left, qreal top, qreal width, int count, qreal gap = 3, const QColor &c = kGrey)
{
    for (int i = 0; i < count; ++i)
        Line(p, left, top + i * gap, left + (i == count - 1 ? width * 0.6 : width), top + i * gap, c, 1.2);
}

// The handle goes first so that the lens covers its rounded inner end. The lens is filled opaque,
// so a sign meant to show inside it has to be drawn after this call, as the zoom pictures do.
void Magnifier(QPainter &p, QPointF centre, qreal radius)
{
    const QPointF handle = centre + QPointF(radius * 0.75, radius * 0.75);
    Line(p, handle.x(), handle.y(), handle.x() + radius * 0.8, handle.y() + radius * 0.8, kInk, 3);
    // Line has left its 3-unit pen on the painter; the rim needs a thinner one.
    Pen(p, kInk, 1.8);
    p.setBrush(QColor(0xee, 0xf4, 0xfd));
    p.drawEllipse(centre, radius, radius);
}

void Plus(QPainter &p, QPointF c, qreal half, const QColor &colour = kGreen, qreal width = 2.2)
{
    Line(p, c.x() - half, c.y(), c.x() + half, c.y(), colour, width);
    Line(p, c.x(), c.y() - half, c.x(), c.y() + half, colour, width);
}

void Minus(QPainter &p, QPointF c, qreal half, const QColor &colour = kRed, qreal width = 2.2)
{
    Line(p, c.x() - half, c.y(), c.x() + half, c.y(), colour, width);
}

// A badge: a filled disc behind a plus or minus, to stand out on a sheet.
void Badge(QPainter &p, QPointF c, const QColor &colour, bool plus)
{
    // The paper-coloured ring separates the disc from whatever outline it is laid over, so a badge
    // is drawn after its sheet.
    p.setPen(QPen(kPaper, 1));
    p.setBrush(colour);
    p.drawEllipse(c, 5, 5);
    if (plus)
        Plus(p, c, 2.8, kPaper, 1.8);
    else
        Minus(p, c, 2.8, kPaper, 1.8);
}

// A text's outline at one large size with what centring it needs. Drawn as
// text, each pixel size, weight and slant would load a font of its own, the
// larger part of drawing every picture at start; so each weight and slant is
// taken once at this size and scaled.
struct TOutline {
    // Glyph and Letter divide the wanted size by this to get their scale, so it can change without
    // touching the pictures' layout.
    static constexpr int kPixels = 64;
    QPainterPath path; // baseline at 0, starting at x 0
    // Measured at kPixels like the path, and to be multiplied by the same scale before they are
    // used in grid units.
    qreal ascent = 0, descent = 0, advance = 0;
};

// Returns the cached outline, making it on the first request for this face, style and text. The
// reference points into the hash, and a later call that inserts may move the entries, so take what
// is needed from it before asking for another.
const TOutline &Outline(const QFont &base, const QString &text, bool bold, bool italic)
{
    static QHash<QString, TOutline> outlines; // pictures are drawn on the window thread
    QFont f = base;
    // Size, weight and slant are overwritten here, so the base font contributes its face but not
    // its size; the size asked for enters later as a scale.
    f.setPixelSize(TOutline::kPixels);
    f.setBold(bold);
    f.setItalic(italic);
    // The font's key is part of the entry, so after a change of the application's font the letters
    // get new outlines instead of the old face's. The line break keeps the font's part and the
    // text apart.
    const QString key = f.key() + QLatin1Char('\n') + text;
    auto it = outlines.find(key);
    if (it == outlines.end()) {
        TOutline o;
        o.path.addText(0, 0, f, text);
        const QFontMetricsF m(f);
        o.ascent = m.ascent();
        o.descent = m.descent();
        o.advance = m.horizontalAdvance(text);
        it = outlines.insert(key, o);
    }
    return *it;
}

// The text centred in r as one line of the given pixel size.
void Glyph(QPainter &p, const QRectF &r, const QString &text, qreal pixels, bool bold, const QColor &c,
           bool italic = false)
{
    // The painter's font supplies the face. The rectangle is used to centre the text and neither
    // clips nor shrinks it, which is why some pictures can pass overlapping rectangles.
    const TOutline &o = Outline(p.font(), text, bold, italic);
    // The size is rounded to a whole number before it is scaled: 6.5 is drawn as 7, giving 7 / 64.
    const qreal s = qreal(qRound(pixels)) / TOutline::kPixels;
    p.save();
    // Centres the full line height, not the ink, then goes down by the ascent to reach the
    // baseline. With an ascent of 60 and a descent of 16 at 64 pixels, size 16 has scale 0.25; in
    // a box 24 high the baseline falls at (24 - 19) / 2 + 15 = 17.5.
    p.translate(r.left() + (r.width() - o.advance * s) / 2,
                r.top() + (r.height() - (o.ascent + o.descent) * s) / 2 + o.ascent * s);
    // Scaling comes after the translation so that the offset stays in grid units. The surrounding
    // save and restore give the caller back its transform, pen and brush.
    p.scale(s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(o.path);
    p.restore();
}

// The outline of a bold letter, to be filled and stroked as a shape.
QPainterPath Letter(const QPainter &p, const QString &letter, int pixels)
{
    const qreal s = qreal(pixels) / TOutline::kPixels;
    // The path keeps its origin on the baseline at x 0, so callers move it into place by its
    // bounding box. That centres the ink itself, unlike Glyph, which centres the line's height.
    return QTransform::fromScale(s, s).map(Outline(p.font(), letter, true, false).path);
}

// The back with its tab is painted first and the front over it. An open folder's front leans 2
// units past r's right edge, so leave room there: FileOpenCmd's folder ends at 19.5 and its front
// reaches 21.5.
void Folder(QPainter &p, const QRectF &r, bool open)
{
    Pen(p, QColor(0xa8, 0x74, 0x10), 1.2);
    p.setBrush(kPaleYellow);
    QPolygonF back;
    back << QPointF(r.left(), r.top() + 2) << QPointF(r.left() + 6, r.top() + 2) << QPointF(r.left() + 8, r.top() + 4)
         << QPointF(r.right(), r.top() + 4) << r.bottomRight() << r.bottomLeft();
    p.drawPolygon(back);
    p.setBrush(kYellow);
    QPolygonF front;
    if (open)
        front << QPointF(r.left() + 3, r.top() + 8) << QPointF(r.right() + 2, r.top() + 8) << QPointF(r.right() - 1, r.bottom())
              << r.bottomLeft();
    else
        front << QPointF(r.left(), r.top() + 6) << QPointF(r.right(), r.top() + 6) << r.bottomRight() << r.bottomLeft();
    p.drawPolygon(front);
}

// The hands stand at three o'clock, the longer one up and the shorter one to the right. Both
// lengths are fractions of the radius, so they stay inside the dial at other sizes.
void Clock(QPainter &p, QPointF c, qreal radius)
{
    Pen(p, kInk, 1.2);
    p.setBrush(kPaper);
    p.drawEllipse(c, radius, radius);
    Line(p, c.x(), c.y(), c.x(), c.y() - radius * 0.65, kInk, 1.3);
    Line(p, c.x(), c.y(), c.x() + radius * 0.55, c.y(), kInk, 1.3);
}

// Uses fixed grid positions and paints from back to front: the paper going in is partly hidden by
// the body, and the printed page lies over the body's lower edge.
void Printer(QPainter &p)
{
    Sheet(p, QRectF(7, 2, 10, 8));
    Pen(p, kInk, 1.2);
    p.setBrush(QColor(0xc8, 0xcf, 0xda));
    p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 1.5, 1.5);
    Box(p, QRectF(6.5, 14.5, 11, 7), kPaper);
    TextLines(p, 8.5, 17, 7, 2, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(18.5, 12), 1, 1);
}

// Positions are fractions of r, so one drawing serves frames from 13 x 11 to 19 x 15. Both radii
// of the sun come from the width, which keeps it round in a frame that is not square.
void Picture(QPainter &p, const QRectF &r)
{
    Box(p, r, QColor(0xe4, 0xf1, 0xfb), kInk, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.28, r.top() + r.height() * 0.3), r.width() * 0.1, r.width() * 0.1);
    QPolygonF hills;
    // The hills keep 0.6 units away from the frame, half of its 1.2 stroke, so the green does not
    // paint over the border.
    hills << QPointF(r.left() + 0.6, r.bottom() - 0.6) << QPointF(r.left() + r.width() * 0.38, r.top() + r.height() * 0.4)
          << QPointF(r.left() + r.width() * 0.62, r.bottom() - r.height() * 0.3)
          << QPointF(r.left() + r.width() * 0.75, r.bottom() - r.height() * 0.45) << QPointF(r.right() - 0.6, r.bottom() - 0.6);
    p.setBrush(kGreen);
    p.drawPolygon(hills);
}

// The clip stands 1.5 units above r, and its outline a little more, so r must not start at the top
// of the grid.
void Clipboard(QPainter &p, const QRectF &r)
{
    Pen(p, QColor(0x7a, 0x55, 0x20), 1.2);
    p.setBrush(QColor(0xd9, 0xa8, 0x62));
    p.drawRoundedRect(r, 1.5, 1.5);
    Box(p, QRectF(r.left() + r.width() * 0.3, r.top() - 1.5, r.width() * 0.4, 3.5), kGrey);
}

void Cylinder(QPainter &p, const QRectF &r, const QColor &fill = kPaleBlue)
{
    // Height of the ellipse that stands for the round top and bottom, 3.96 units on a cylinder 18
    // high. The straight sides begin and end at half of it, where the ellipse is widest.
    const qreal cap = r.height() * 0.22;
    QPainterPath body;
    body.moveTo(r.left(), r.top() + cap / 2);
    body.lineTo(r.left(), r.bottom() - cap / 2);
    // Half a turn from 180 degrees runs from the left side through the lowest point to the right
    // side. The path stays open at the top, where the lid's ellipse, drawn next, covers the fill's
    // straight edge.
    body.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180, 180);
    body.lineTo(r.right(), r.top() + cap / 2);
    Pen(p, kBlue, 1.3);
    p.setBrush(fill);
    p.drawPath(body);
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(r.left(), r.top() + r.height() * 0.36, r.width(), cap), 180 * 16, 180 * 16);
}

// Needs at least one row, since the height is divided by it. The outer edges come from Box, so the
// loops start at 1 and draw the inner lines, after the header so that its fill does not cover
// them.
void Grid(QPainter &p, const QRectF &r, int columns, int rows, const QColor &header = kPaleBlue)
{
    Box(p, r, kPaper, kInk, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(header);
    p.drawRect(QRectF(r.left() + 0.6, r.top() + 0.6, r.width() - 1.2, r.height() / rows - 0.6));
    Pen(p, kInk, 1);
    for (int c = 1; c < columns; ++c) {
        const qreal x = r.left() + r.width() * c / columns;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    for (int row = 1; row < rows; ++row) {
        const qreal y = r.top() + r.height() * row / rows;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

// Text lines aligned left, centred or right (-1, 0, 1).
void AlignedLines(QPainter &p, int side)
{
    const qreal lengths[] = {16, 10, 16, 12};
    for (int i = 0; i < 4; ++i) {
        const qreal w = lengths[i];
        const qreal left = side < 0 ? 4 : side > 0 ? 20 - w : 12 - w / 2;
        Line(p, left, 5 + i * 4.5, left + w, 5 + i * 4.5, kInk, 1.8);
    }
}

// Text lines placed at the top, middle or bottom of a frame (-1, 0, 1).
void VerticalPlace(QPainter &p, int side)
{
    Pen(p, kGrey, 1);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3.5, 3.5, 17, 17));
    // The two lines lie 4 apart, so these starts leave 3 units to the frame's top edge, equal room
    // above and below, or 3 units to its bottom edge (13.5 + 4 = 17.5 against 20.5).
    const qreal top = side < 0 ? 6.5 : side > 0 ? 13.5 : 10;
    for (int i = 0; i < 2; ++i)
        Line(p, 6.5, top + i * 4, i == 0 ? 17.5 : 14, top + i * 4, kInk, 1.8);
}

// Objects lined up on one edge or the middle: horizontally (bars of
// different widths against a vertical guide) or vertically.
void ObjectAlign(QPainter &p, bool horizontal, int side)
{
    p.save();
    if (!horizontal) {
        // The vertical versions are the horizontal ones turned a quarter
        // clockwise: left becomes top.
        p.translate(24, 0);
        // Together with the shift by 24, this sends (x, y) to (24 - y, x): a guide at x 4 becomes
        // a line at y 4. Without the shift the turned drawing would fall left of the image.
        p.rotate(90);
    }
    const qreal guide = side < 0 ? 4 : side > 0 ? 20 : 12;
    const qreal widths[2] = {14, 9};
    for (int i = 0; i < 2; ++i) {
        const qreal w = widths[i];
        // The bars are 14 and 9 long; centred on the guide at 12 they start at 5 and 7.5. The
        // guide is drawn after them so that it shows across both.
        const qreal left = side < 0 ? guide : side > 0 ? guide - w : guide - w / 2;
        Box(p, QRectF(left, 5.5 + i * 7.5, w, 5), i == 0 ? kPaleBlue : kPaleYellow, kInk, 1);
    }
    Line(p, guide, 2.5, guide, 21.5, kRed, 1.4);
    p.restore();
}

// Three boxes 4 wide repeat every 7.5 units, leaving two equal gaps of 3.5, from 6.5 to 10 and
// from 14 to 17.5. The red measures under them stop half a unit short of the boxes. The upright
// version takes the same quarter turn as ObjectAlign.
void ObjectEqual(QPainter &p, bool horizontal)
{
    p.save();
    if (!horizontal) {
        p.translate(24, 0);
        p.rotate(90);
    }
    for (int i = 0; i < 3; ++i)
        Box(p, QRectF(2.5 + i * 7.5, 7.5, 4, 9), i == 1 ? kPaleYellow : kPaleBlue, kInk, 1);
    for (int i = 0; i < 2; ++i) {
        const qreal a = 6.5 + i * 7.5, b = 10 + i * 7.5;
        Line(p, a + 0.5, 19.5, b - 0.5, 19.5, kRed, 1);
        Line(p, a + 0.5, 18, a + 0.5, 21, kRed, 1);
        Line(p, b - 0.5, 18, b - 0.5, 21, kRed, 1);
    }
    p.restore();
}

// The blue square stands for the object being moved. Both places stay the same, and the one
// painted second covers the shared area from 9.5 to 14.5, so the order of the two Box calls is
// what tells the pictures apart.
void Stack(QPainter &p, bool blueInFront)
{
    const QRectF back(3.5, 3.5, 11, 11), front(9.5, 9.5, 11, 11);
    if (blueInFront) {
        Box(p, back, kPaleYellow);
        Box(p, front, kBlue, kInk);
    } else {
        Box(p, back, kBlue, kInk);
        Box(p, front, kPaleYellow);
    }
}

// Each square is centred on a corner and so reaches 1.5 units outside r. Leaves the pen off and
// the brush on kInk.
void Handles(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (QPointF c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        p.drawRect(QRectF(c.x() - 1.5, c.y() - 1.5, 3, 3));
}

// Sets the pen directly because Pen makes solid lines. The brush is off so that the objects
// already drawn inside stay visible.
void DashedFrame(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// The rounded outline of a label on a sheet.
void LabelOutline(QPainter &p, const QRectF &r)
{
    Pen(p, kGrey, 1.3);
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 3, 3);
}

void Bars(QPainter &p, const QRectF &r, bool postal)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    if (postal) {
        // Tall and short bars of one width, as a mail code.
        const bool tall[] = {true, false, true, true, false, false, true, false, true, true};
        for (int i = 0; i < 10; ++i) {
            // The bars stand on one baseline, with the short ones at half height. Each takes half
            // of its tenth of the width: over 18 units the step is 1.8 and the bar 0.9.
            const qreal h = tall[i] ? r.height() : r.height() * 0.5;
            p.drawRect(QRectF(r.left() + i * r.width() / 10, r.bottom() - h, r.width() / 20, h));
        }
        return;
    }
    const qreal widths[] = {1, 0.6, 2, 0.6, 1, 1.6, 0.6, 1, 0.6, 2, 1};
    const qreal gaps[] = {0.8, 1, 0.8, 1.4, 0.8, 0.8, 1.2, 0.8, 1, 0.8, 0};
    qreal x = r.left();
    for (int i = 0; i < 11; ++i) {
        p.drawRect(QRectF(x, r.top(), widths[i], r.height()));
        x += widths[i] + gaps[i];
    }
}

void MatrixCode(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Three finder squares and a handful of modules.
    for (QPointF c : {QPointF(3, 3), QPointF(14, 3), QPointF(3, 14)}) {
        // Squares of 7, 4.6 and 2.2 units are laid on one another, each inset by 1.2, which gives
        // a dark ring, a light ring and a dark core of even spacing. The last brush set is kInk,
        // and the modules below are filled with it.
        p.setBrush(kInk);
        p.drawRect(QRectF(c.x(), c.y(), 7, 7));
        p.setBrush(kPaper);
        p.drawRect(QRectF(c.x() + 1.2, c.y() + 1.2, 4.6, 4.6));
        p.setBrush(kInk);
        p.drawRect(QRectF(c.x() + 2.4, c.y() + 2.4, 2.2, 2.2));
    }
    const int modules[][2] = {{12, 12}, {14, 12}, {18, 12}, {12, 14}, {16, 14}, {20, 14}, {14, 16},
                              {18, 16}, {12, 18}, {16, 18}, {20, 18}, {14, 20}, {18, 20}, {12, 4}, {12, 8}};
    // Modules sit on even coordinates and are 1.8 wide, so neighbours 2 units apart keep a thin
    // gap.
    for (const auto &m : modules)
        p.drawRect(QRectF(m[0], m[1], 1.8, 1.8));
}

// A shape and its mirror image across a dashed axis, upright (left and
// right) or lying (top and bottom).
void Mirror(QPainter &p, bool upright)
{
    p.save();
    if (!upright) {
        p.translate(24, 0);
        p.rotate(90);
    }
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    // The axis is at 12, and the triangles start 2 units and end 9.5 units from it on either side:
    // 10 and 2.5 against 14 and 21.5. Move a point of one and its partner has to move as well.
    // Lying down, the quarter turn puts the left shape on top.
    p.drawLine(QPointF(12, 2), QPointF(12, 22));
    Pen(p, kInk, 1.1);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({QPointF(10, 5), QPointF(10, 19), QPointF(2.5, 19)}));
    p.setBrush(kPaleBlue);
    p.drawPolygon(QPolygonF({QPointF(14, 5), QPointF(14, 19), QPointF(21.5, 19)}));
    p.restore();
}

// The pictures, by command name.
const QHash<QString, TDraw> &Pictures()
{
    static const QHash<QString, TDraw> pictures = [] {
        // Keys are matched by case and are the names callers ask for. plakato8-tool-pictures stops
        // with an error at a name with anything but letters, digits and underscores. Assigning the
        // same key twice would silently keep the later drawing.
        QHash<QString, TDraw> h;
        // ---------------------------------------------------------- files
        h["FileNewCmd"] = [](QPainter &p) {
            Sheet(p, QRectF(4.5, 2.5, 14, 19));
            Badge(p, QPointF(17, 17), kGreen, true);
        };
        h["FileOpenCmd"] = [](QPainter &p) { Folder(p, QRectF(2.5, 4.5, 17, 14), true); };
        h["FileRecentCmd"] = [](QPainter &p) {
            Folder(p, QRectF(2.5, 3.5, 15, 12), false);
            Clock(p, QPointF(16, 16), 5.5);
        };
        h["FileSaveCmd"] = [](QPainter &p) {
            Pen(p, kInk, 1.2);
            p.setBrush(kBlue);
            QPolygonF disk;
            disk << QPointF(3.5, 3.5) << QPointF(18, 3.5) << QPointF(20.5, 6) << QPointF(20.5, 20.5) << QPointF(3.5, 20.5);
            p.drawPolygon(disk);
            Box(p, QRectF(7, 3.5, 10, 6), kPaper);
            Box(p, QRectF(6.5, 13, 11, 7.5), kPaleBlue);
            Line(p, 14.5, 5, 14.5, 8, kInk, 1.6);
        };
        h["FilePrnRange"] = [](QPainter &p) { Printer(p); };
        h["FilePrnPreviewCmd"] = [](QPainter &p) {
            Sheet(p, QRectF(3.5, 2.5, 13, 18));
            TextLines(p, 6, 8, 7, 3);
            Magnifier(p, QPointF(14, 14), 4.5);
        };
        h["FileSampleDesignCmd"] = [](QPainter &p) {
            // Ready-made labels on a sheet, one marked with a star.
            Box(p, QRectF(3.5, 2.5, 15, 19), kPaper);
            for (int i = 0; i < 3; ++i)
                Box(p, QRectF(5.5, 4.5 + i * 5.5, 11, 4), i == 0 ? kPaleYellow : kPaleBlue, kGrey, 1);
            QPolygonF star;
            // Ten points 36 degrees apart alternate between radius 5.5 and 2.3, starting straight
            // up, so the first tip is at (17.5, 11.5).
            for (int i = 0; i < 10; ++i) {
                const qreal a = qDegreesToRadians(-90 + i * 36.0);
                const qreal r = i % 2 ? 2.3 : 5.5;
                star << QPointF(17.5 + r * std::cos(a), 17 + r * std::sin(a));
            }
            p.setPen(QPen(QColor(0xa8, 0x74, 0x10), 0.8));
            p.setBrush(kYellow);
            p.drawPolygon(star);
        };
        h["FileSheetChangeCmd"] = [](QPainter &p) {
            Box(p, QRectF(2.5, 2.5, 10, 13), kPaper);
            Box(p, QRectF(11.5, 8.5, 10, 13), kPaleBlue);
            Arrow(p, QPointF(14, 3.5), QPointF(20, 6.5), kGreen, 1.5, 3.5);
            Arrow(p, QPointF(9.5, 20.5), QPointF(3.5, 17.5), kGreen, 1.5, 3.5);
        };
        h["FileSheetScapeCmd"] = [](QPainter &p) {
            Box(p, QRectF(2.5, 8.5, 19, 12), kPaper);
            TextLines(p, 5, 12, 13, 3, 2.8);
            // The arc is centred on the sheet's top edge and runs clockwise from 160 to 20
            // degrees, so its head ends near (17.6, 6.4), just above the paper.
            ArcArrow(p, QPointF(12, 8.5), 6, 160, -140, kBlue);
        };
        h["ViewZinCmd"] = [](QPainter &p) {
            Magnifier(p, QPointF(10, 10), 6.5);
            Plus(p, QPointF(10, 10), 3.5, kInk, 1.8);
        };
        h["ViewZoutCmd"] = [](QPainter &p) {
            Magnifier(p, QPointF(10, 10), 6.5);
            Minus(p, QPointF(10, 10), 3.5, kInk, 1.8);
        };
        h["ViewZrealCmd"] = [](QPainter &p) {
            Magnifier(p, QPointF(10, 10), 6.5);
            // This rectangle is the square around the lens, 10 - 6.5 to 10 + 6.5, which centres
            // the text in the glass.
            Glyph(p, QRectF(3.5, 3.5, 13, 13), QStringLiteral("1:1"), 6.5, true, kInk);
        };
        // --------------------------------------------------------- format
        h["vgbtmpbtnBold"] = [](QPainter &p) { Glyph(p, QRectF(0, 0, 24, 24), QStringLiteral("B"), 17, true, kInk); };
        h["vgbtmpbtnItalic"] = [](QPainter &p) {
            Glyph(p, QRectF(0, 0, 24, 24), QStringLiteral("I"), 17, false, kInk, true);
        };
        h["vgbtmpbtnUnderLine"] = [](QPainter &p) {
            // The rectangle is raised by 2 units so that the letter leaves room for the line at
            // 20.5.
            Glyph(p, QRectF(0, -2, 24, 24), QStringLiteral("U"), 15, false, kInk);
            Line(p, 6, 20.5, 18, 20.5, kInk, 1.6);
        };
        h["vgbtmpbtnOutLine"] = [](QPainter &p) {
            QPainterPath path = Letter(p, QStringLiteral("O"), 19);
            const QRectF b = path.boundingRect();
            path.translate(12 - b.center().x(), 12 - b.center().y());
            Pen(p, kInk, 1.1);
            p.setBrush(kPaper);
            p.drawPath(path);
        };
        h["vgbtmpbtnFontColor"] = [](QPainter &p) {
            Glyph(p, QRectF(0, -3, 24, 22), QStringLiteral("A"), 15, true, kInk);
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            p.drawRect(QRectF(4, 18, 16, 3.5));
        };
        h["FontHArLeftCmd"] = [](QPainter &p) { AlignedLines(p, -1); };
        h["FontHArCenterCmd"] = [](QPainter &p) { AlignedLines(p, 0); };
        h["FontHArRightCmd"] = [](QPainter &p) { AlignedLines(p, 1); };
        h["FontVArTopCmd"] = [](QPainter &p) { VerticalPlace(p, -1); };
        h["FontVArCenterCmd"] = [](QPainter &p) { VerticalPlace(p, 0); };
        h["FontVArBottomCmd"] = [](QPainter &p) { VerticalPlace(p, 1); };
        // "행 간격 확대" spreads the lines, "행 간격 축소" draws them together.
        h["vgbtmpbtnLineGapReduce"] = [](QPainter &p) {
            TextLines(p, 10, 5, 11, 4, 4.7, kInk);
            Arrow(p, QPointF(5, 11), QPointF(5, 2.5), kBlue, 1.5, 3.5);
            Arrow(p, QPointF(5, 13), QPointF(5, 21.5), kBlue, 1.5, 3.5);
        };
        h["vgbtmpbtnLineGapIncrese"] = [](QPainter &p) {
            TextLines(p, 10, 8, 11, 3, 4, kInk);
            Arrow(p, QPointF(5, 2.5), QPointF(5, 10.5), kBlue, 1.5, 3.5);
            Arrow(p, QPointF(5, 21.5), QPointF(5, 13.5), kBlue, 1.5, 3.5);
        };
        // ------------------------------------------------- edit, pictures
        h["EditCancelCmd"] = [](QPainter &p) {
            QPainterPath path;
            path.moveTo(7, 9);
            path.lineTo(14, 9);
            // With both control points at x 22 the curve bulges to x 20, not 22: (14 + 3 * 22 + 3
            // * 22 + 14) / 8.
            path.cubicTo(22, 9, 22, 20, 14, 20);
            path.lineTo(9, 20);
            Pen(p, kBlue, 2);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            // The head's base is at 8.5 and the stroke starts at 7, so the head must come last to
            // hide the stroke's round end.
            Head(p, QPointF(2.5, 9), 180, 6, kBlue);
        };
        h["EditCutCmd"] = [](QPainter &p) {
            Line(p, 8, 3, 15.5, 15, kInk, 1.6);
            Line(p, 16, 3, 8.5, 15, kInk, 1.6);
            Pen(p, kRed, 1.8);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(7, 18), 3.2, 3.2);
            p.drawEllipse(QPointF(17, 18), 3.2, 3.2);
        };
        h["EditCopyCmd"] = [](QPainter &p) {
            Sheet(p, QRectF(3.5, 2.5, 11, 14));
            // A fill a little lighter than kPaleBlue keeps the folded corner, which Sheet paints
            // in kPaleBlue, distinct from the page.
            Sheet(p, QRectF(9.5, 7.5, 11, 14), kPaleBlue.lighter(108));
            TextLines(p, 11.5, 13, 6, 3);
        };
        h["EditPasteCmd"] = [](QPainter &p) {
            Clipboard(p, QRectF(3.5, 3.5, 13, 17));
            Sheet(p, QRectF(10.5, 9.5, 10, 12));
            TextLines(p, 12, 14, 5, 3, 2.5);
        };
        h["EditDeleteCmd"] = [](QPainter &p) {
            Line(p, 5, 5, 19, 19, kRed, 3.2);
            Line(p, 19, 5, 5, 19, kRed, 3.2);
        };
        h["EditPropertyCmd"] = [](QPainter &p) {
            Box(p, QRectF(3.5, 3.5, 17, 17), kPaper);
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            // Inset by 0.6 from the frame, half of Box's stroke, so the title bar meets the border
            // without covering it.
            p.drawRect(QRectF(4.1, 4.1, 15.8, 3.5));
            for (int i = 0; i < 3; ++i) {
                Box(p, QRectF(6, 10 + i * 3.6, 2, 2), kPaper, kInk, 0.9);
                Line(p, 10, 11 + i * 3.6, 18, 11 + i * 3.6, kGrey, 1.2);
            }
        };
        h["ImageEditCmd"] = [](QPainter &p) {
            Picture(p, QRectF(2.5, 4.5, 16, 13));
            // A pencil over the picture's corner.
            Pen(p, kInk, 1);
            p.setBrush(kYellow);
            QPolygonF pencil;
            pencil << QPointF(21.5, 9) << QPointF(23, 10.5) << QPointF(14, 19.5) << QPointF(12.5, 18);
            p.drawPolygon(pencil);
            QPolygonF tip;
            // The point shares its first two corners with the end of the pencil's shaft; change
            // them in both polygons.
            tip << QPointF(12.5, 18) << QPointF(14, 19.5) << QPointF(11.5, 20.5);
            p.setBrush(kInk);
            p.drawPolygon(tip);
        };
        h["Image90CWCmd"] = [](QPainter &p) {
            Picture(p, QRectF(5.5, 9.5, 13, 11));
            ArcArrow(p, QPointF(12, 10), 7, 170, -120, kBlue);
        };
        h["mnuS_ImgUC"] = [](QPainter &p) {
            Picture(p, QRectF(5.5, 9.5, 13, 11));
            // Mirrors Image90CWCmd about x 12: this arc runs from 10 to 130 degrees, that one from
            // 170 to 50, and the opposite sign of the span turns the head.
            ArcArrow(p, QPointF(12, 10), 7, 10, 120, kBlue);
        };
        h["ImageHFlipCmd"] = [](QPainter &p) { Mirror(p, true); };
        h["ImageVFlipCmd"] = [](QPainter &p) { Mirror(p, false); };
        // ---------------------------------------------------- merge data
        h["DataCreateOpenCmd"] = [](QPainter &p) {
            Cylinder(p, QRectF(4.5, 2.5, 13, 18));
            p.setPen(QPen(kPaper, 1));
            p.setBrush(kGreen);
            p.drawEllipse(QPointF(17.5, 17.5), 4.5, 4.5);
            Line(p, 15.3, 17.5, 19.7, 17.5, kPaper, 1.4);
            Line(p, 17.5, 15.3, 17.5, 19.7, kPaper, 1.4);
        };
        h["DataCurrentCmd"] = [](QPainter &p) {
            Grid(p, QRectF(2.5, 3.5, 19, 17), 3, 4);
            p.setPen(Qt::NoPen);
            // An alpha of 170 lets the grid lines show through. The bar marks the third of four
            // rows, which begins at 3.5 + 2 * 4.25 = 12.
            p.setBrush(QColor(0xf2, 0xb6, 0x3c, 170));
            p.drawRect(QRectF(3, 12.25, 18, 4.25));
            Head(p, QPointF(6, 14.4), 0, 3.2, kRed);
        };
        const auto step = [](int direction, bool toEnd) {
            // Captured by value because the inner function is stored in the table and runs long
            // after step's parameters are gone.
            return [direction, toEnd](QPainter &p) {
                // Heads pointing left (-1) or right (1), with a stop bar at the end.
                const qreal tipX = direction < 0 ? 6 : 18;
                Head(p, QPointF(tipX, 12), direction < 0 ? 180 : 0, 8, kBlue);
                if (toEnd) {
                    const qreal bar = direction < 0 ? 4 : 20;
                    Line(p, bar, 5, bar, 19, kBlue, 2.4);
                    // The second head's tip touches the first one's base, 8 units behind its tip:
                    // at 14 when pointing left, at 10 when pointing right.
                    Head(p, QPointF(tipX + (direction < 0 ? 8 : -8), 12), direction < 0 ? 180 : 0, 8, kBlue);
                }
            };
        };
        h["DataFirstCmd"] = step(-1, true);
        h["DataPreCmd"] = step(-1, false);
        h["DataNextCmd"] = step(1, false);
        h["DataLastCmd"] = step(1, true);
        h["DataSearchCmd"] = [](QPainter &p) {
            Cylinder(p, QRectF(2.5, 2.5, 11, 15));
            Magnifier(p, QPointF(14, 13), 4.5);
        };
        h["DataSearchPostNoCmd"] = [](QPainter &p) {
            Box(p, QRectF(2.5, 4.5, 16, 11), kPaper);
            Pen(p, kInk, 1.1);
            p.drawPolyline(QPolygonF({QPointF(2.5, 4.5), QPointF(10.5, 10.5), QPointF(18.5, 4.5)}));
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            p.drawRect(QRectF(4, 12, 5, 2));
            Magnifier(p, QPointF(15, 15), 4);
        };
        // ------------------------------------------------------ palette
        h["XQNoSelectCmd"] = [](QPainter &p) {
            QPolygonF cursor;
            cursor << QPointF(6, 2.5) << QPointF(6, 19) << QPointF(10, 15) << QPointF(13, 21.5) << QPointF(15.5, 20.5)
                   << QPointF(12.5, 14) << QPointF(18, 14);
            Pen(p, kInk, 1.2);
            p.setBrush(kPaper);
            p.drawPolygon(cursor);
        };
        h["XQDataCmd"] = [](QPainter &p) {
            Cylinder(p, QRectF(2.5, 2.5, 9, 12));
            Arrow(p, QPointF(9, 16), QPointF(13.5, 16), kGreen, 1.6, 3.5);
            Box(p, QRectF(13.5, 11.5, 8, 9), kPaleYellow);
            Glyph(p, QRectF(13.5, 11.5, 8, 9), QStringLiteral("a"), 7.5, true, kInk);
        };
        h["XQLabelCmd"] = [](QPainter &p) {
            Glyph(p, QRectF(0, 0, 24, 24), QStringLiteral("가"), 16, true, kInk);
        };
        h["XQFxLabelCmd"] = [](QPainter &p) {
            Glyph(p, QRectF(0, 2, 17, 22), QStringLiteral("가"), 13, true, kInk);
            Plus(p, QPointF(18.5, 6), 3.5, kBlue, 2);
        };
        h["XqRichLabelcmd"] = [](QPainter &p) {
            Glyph(p, QRectF(0, 0, 13, 22), QStringLiteral("A"), 15, true, kRed);
            Glyph(p, QRectF(10, 4, 13, 20), QStringLiteral("a"), 12, false, kBlue, true);
            Line(p, 3, 21, 21, 21, kGreen, 1.6);
        };
        h["XQVLabelCmd"] = [](QPainter &p) {
            Glyph(p, QRectF(4, 0, 16, 12), QStringLiteral("가"), 10, true, kInk);
            Glyph(p, QRectF(4, 11, 16, 12), QStringLiteral("나"), 10, true, kInk);
        };
        h["XQMemoCmd"] = [](QPainter &p) {
            Box(p, QRectF(3.5, 3.5, 17, 17), kPaper);
            TextLines(p, 6, 7.5, 12, 4, 3.5, kInk);
        };
        h["XQ2DBarCodeCmd"] = [](QPainter &p) { MatrixCode(p); };
        h["XQBarcodeCmd"] = [](QPainter &p) { Bars(p, QRectF(3, 4, 18, 16), false); };
        h["XQZipBarcodeCmd"] = [](QPainter &p) {
            Bars(p, QRectF(3, 11, 18, 8), true);
            Glyph(p, QRectF(0, 0, 24, 10), QStringLiteral("123"), 8, true, kBlue);
        };
        h["PaletteLines"] = [](QPainter &p) {
            Line(p, 3, 8, 14, 3, kInk, 1.6);
            Arrow(p, QPointF(4, 21), QPointF(20.5, 9.5), kInk, 1.6, 5.5);
        };
        h["PaletteShapes"] = [](QPainter &p) {
            Box(p, QRectF(2.5, 2.5, 12, 11), kPaleYellow);
            Pen(p, kInk, 1.2);
            p.setBrush(kPaleBlue);
            p.drawEllipse(QRectF(8.5, 9.5, 13, 12));
        };
        h["XQLineCmd"] = [](QPainter &p) { Line(p, 4, 20, 20, 4, kInk, 1.8); };
        h["XQArrowCmd"] = [](QPainter &p) { Arrow(p, QPointF(4, 20), QPointF(20.5, 3.5), kInk, 1.8, 6); };
        h["XQRectCmd"] = [](QPainter &p) { Box(p, QRectF(3.5, 5.5, 17, 13), kPaleBlue); };
        h["XQRoundRectCmd"] = [](QPainter &p) {
            Pen(p, kInk, 1.2);
            p.setBrush(kPaleBlue);
            p.drawRoundedRect(QRectF(3.5, 5.5, 17, 13), 4, 4);
        };
        h["XQCircleCmd"] = [](QPainter &p) {
            Pen(p, kInk, 1.2);
            p.setBrush(kPaleBlue);
            p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
        };
        h["XQTableCmd"] = [](QPainter &p) { Grid(p, QRectF(2.5, 4.5, 19, 15), 3, 3); };
        h["XQGradRectCmd"] = [](QPainter &p) {
            // Gradient points are in grid units too and scale with the painter. Their equal y
            // makes the colour change from left to right.
            QLinearGradient g(QPointF(3, 0), QPointF(21, 0));
            g.setColorAt(0, kBlue);
            g.setColorAt(1, kPaper);
            Pen(p, kInk, 1.2);
            p.setBrush(g);
            p.drawRect(QRectF(3.5, 5.5, 17, 13));
        };
        h["XQWordartCmd"] = [](QPainter &p) {
            QPainterPath path = Letter(p, QStringLiteral("W"), 18);
            const QRectF b = path.boundingRect();
            // Leaning and widened at the top, as shaped lettering is.
            QTransform t;
            // QTransform applies the last call first: the letter is centred on the origin,
            // stretched to 20 x 18, slanted, then moved to the picture's middle. The slant moves
            // the top edge (y -9) 3.15 units right and the bottom edge as far left. The letter's
            // box must not be empty, as its sides are divisors.
            t.translate(12, 12);
            t.shear(-0.35, 0);
            t.scale(20 / b.width(), 18 / b.height());
            t.translate(-b.center().x(), -b.center().y());
            path = t.map(path);
            QLinearGradient g(QPointF(0, 3), QPointF(0, 21));
            g.setColorAt(0, kYellow);
            g.setColorAt(1, kRed);
            Pen(p, kInk, 1);
            p.setBrush(g);
            p.drawPath(path);
        };
        h["XQClipArtCmd"] = [](QPainter &p) {
            // A flower: five petals round a centre.
            Pen(p, QColor(0xb0, 0x3a, 0x6a), 1);
            p.setBrush(QColor(0xf3, 0x9c, 0xc0));
            // Petals sit 72 degrees apart, 5.5 units from (12, 11), the first straight above. With
            // radius 4 they overlap, and the yellow centre painted afterwards covers their inner
            // ends.
            for (int i = 0; i < 5; ++i) {
                const qreal a = qDegreesToRadians(-90 + i * 72.0);
                p.drawEllipse(QPointF(12 + 5.5 * std::cos(a), 11 + 5.5 * std::sin(a)), 4, 4);
            }
            p.setBrush(kYellow);
            p.drawEllipse(QPointF(12, 11), 3, 3);
            Line(p, 12, 17, 12, 22, kGreen, 1.6);
        };
        h["XQImageCmd"] = [](QPainter &p) { Picture(p, QRectF(2.5, 4.5, 19, 15)); };
        h["XQReadMP3Cmd"] = [](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(7.5, 18), 3.5, 2.8);
            p.drawEllipse(QPointF(17.5, 16), 3.5, 2.8);
            Line(p, 10.5, 18, 10.5, 5, kBlue, 1.8);
            Line(p, 20.5, 16, 20.5, 3, kBlue, 1.8);
            Line(p, 10.5, 5, 20.5, 3, kBlue, 3);
        };
        h["XQDspDirFileCmd"] = [](QPainter &p) {
            Folder(p, QRectF(2.5, 3.5, 14, 11), false);
            Box(p, QRectF(9.5, 11.5, 12, 10), kPaper);
            TextLines(p, 11.5, 14, 8, 3, 2.6, kInk);
        };
        // -------------------------------------------------- arrangement
        h["tbBringToFront"] = [](QPainter &p) { Stack(p, true); };
        h["tbSendToBack"] = [](QPainter &p) { Stack(p, false); };
        h["tbObjBind"] = [](QPainter &p) {
            Box(p, QRectF(5.5, 5.5, 7, 7), kPaleYellow);
            Pen(p, kInk, 1.2);
            p.setBrush(kPaleBlue);
            p.drawEllipse(QRectF(10.5, 10.5, 8, 8));
            // One frame around both objects, with handles on the same rectangle, shows them as a
            // single selection; tbObjRelease gives each object its own handles instead.
            DashedFrame(p, QRectF(3, 3, 18, 18));
            Handles(p, QRectF(3, 3, 18, 18));
        };
        h["tbObjRelease"] = [](QPainter &p) {
            Box(p, QRectF(2.5, 2.5, 8, 8), kPaleYellow);
            Handles(p, QRectF(2.5, 2.5, 8, 8));
            // Handles has switched the pen off and the brush to kInk, so both are set anew before
            // the ellipse.
            Pen(p, kInk, 1.2);
            p.setBrush(kPaleBlue);
            p.drawEllipse(QRectF(12.5, 12.5, 9, 9));
            Handles(p, QRectF(12.5, 12.5, 9, 9));
        };
        h["tbObjHorzLeft"] = [](QPainter &p) { ObjectAlign(p, true, -1); };
        h["tbObjHorzCenter"] = [](QPainter &p) { ObjectAlign(p, true, 0); };
        h["tbObjHorzRight"] = [](QPainter &p) { ObjectAlign(p, true, 1); };
        h["tbObjHorzEqual"] = [](QPainter &p) { ObjectEqual(p, true); };
        // These names begin with tB, not tb as the horizontal ones do, and a lookup with the other
        // spelling finds nothing.
        h["tBObjVertTop"] = [](QPainter &p) { ObjectAlign(p, false, -1); };
        h["tBObjVertCenter"] = [](QPainter &p) { ObjectAlign(p, false, 0); };
        h["tBObjVertBottom"] = [](QPainter &p) { ObjectAlign(p, false, 1); };
        h["tBObjVertEqual"] = [](QPainter &p) { ObjectEqual(p, false); };
        h["tbObjAdjustCenter"] = [](QPainter &p) {
            LabelOutline(p, QRectF(2.5, 4.5, 19, 15));
            p.setPen(QPen(kRed, 0.9, Qt::DashLine));
            p.drawLine(QPointF(12, 4.5), QPointF(12, 19.5));
            p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
            // Centred at (12, 12) like the label and the two dashed lines: 8.5 + 7 / 2 and 9.5 + 5
            // / 2.
            Box(p, QRectF(8.5, 9.5, 7, 5), kBlue, kInk, 1);
        };
        h["tbObjSameLabel"] = [](QPainter &p) {
            LabelOutline(p, QRectF(2.5, 4.5, 19, 15));
            Box(p, QRectF(5, 7, 14, 10), kPaleBlue, kBlue, 1.2);
            Arrow(p, QPointF(10, 12), QPointF(6, 12), kBlue, 1.2, 3);
            Arrow(p, QPointF(14, 12), QPointF(18, 12), kBlue, 1.2, 3);
        };
        h["ObjLockCmd"] = [](QPainter &p) {
            Pen(p, kInk, 2);
            p.setBrush(Qt::NoBrush);
            // The upper half of the ellipse ends at y 9, and the two lines carry it down to 11.
            // The body starts at 10.5 and is painted later, hiding their ends.
            p.drawArc(QRectF(7, 3, 10, 12), 0, 180 * 16);
            Line(p, 7, 9, 7, 11, kInk, 2);
            Line(p, 17, 9, 17, 11, kInk, 2);
            Pen(p, QColor(0xa8, 0x74, 0x10), 1.2);
            p.setBrush(kYellow);
            p.drawRoundedRect(QRectF(4.5, 10.5, 15, 11), 1.5, 1.5);
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(QPointF(12, 15), 1.6, 1.6);
            p.drawRect(QRectF(11.4, 15, 1.2, 3.5));
        };
        // ------------------------------------------------- page buttons
        h["vgmgImage2"] = [](QPainter &p) {
            Sheet(p, QRectF(4.5, 2.5, 13, 18));
            Badge(p, QPointF(17, 17), kGreen, true);
        };
        h["vgmgImage3"] = [](QPainter &p) {
            Sheet(p, QRectF(4.5, 2.5, 13, 18));
            Badge(p, QPointF(17, 17), kRed, false);
        };
        h["vgmgImage4"] = [](QPainter &p) {
            Clipboard(p, QRectF(2.5, 3.5, 10, 13));
            Arrow(p, QPointF(10, 18), QPointF(14.5, 18), kGreen, 1.5, 3.5);
            Sheet(p, QRectF(14.5, 9.5, 8, 12), kPaleBlue);
        };
        h["vgmgImage5"] = [](QPainter &p) {
            Clipboard(p, QRectF(2.5, 3.5, 10, 13));
            Arrow(p, QPointF(10, 18), QPointF(13.5, 18), kGreen, 1.5, 3.5);
            // Each page lies 2 units left of and below the one before, so painting from the back
            // leaves the blue one whole in front.
            Box(p, QRectF(17.5, 6.5, 5, 11), kPaper, kInk, 1);
            Box(p, QRectF(15.5, 8.5, 5, 11), kPaper, kInk, 1);
            Box(p, QRectF(13.5, 10.5, 6, 11), kPaleBlue, kInk, 1);
        };
        return h;
    }();
    return pictures;
}

} // namespace

QStringList ToolPictureNames()
{
    QStringList names = Pictures().keys();
    // A hash yields its keys in no fixed order. Sorting makes the written tables repeatable and
    // gives PrerenderedIndex the order its search needs. It goes by character code, so capitals
    // come first: tBObjVertTop before tbBringToFront.
    names.sort();
    return names;
}

bool HasToolPicture(const QString &name)
{
    return Pictures().contains(name);
}

// Gives a null image for an unknown name or a side below 1. RenderToolPictures recognises that by
// its format and size and stops.
QImage DrawToolPicture(const QString &name, int side)
{
    const auto it = Pictures().constFind(name);
    if (it == Pictures().constEnd() || side < 1)
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, and the pictures leave much of the square
    // unpainted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // From here the drawing functions work in grid units at any side: at 16 the factor is 2/3, and
    // the middle, 12, lands on pixel 8.
    p.scale(side / 24.0, side / 24.0);
    (*it)(p);
    return image;
}

// Works in place on 32-bit premultiplied pixels, the format DrawToolPicture returns; scanLine
// first detaches the image if its pixels are shared, so other copies keep their colours.
void FadeToolPicture(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(line[x]) * 2 / 5;
            // The grey is taken from the unpremultiplied colour, or soft edges would come out too
            // dark. Opaque kBlue (46, 107, 198) has grey 100 and its alpha drops from 255 to 102,
            // so each stored channel becomes about 40. Fully transparent pixels stay 0.
            const int grey = qGray(qUnpremultiply(line[x]));
            line[x] = qPremultiply(qRgba(grey, grey, grey, a));
        }
    }
}

// Gives an empty string when no raw font can be had; PrerenderedForApplicationFont then answers
// false, since it compares this with a face that is not empty.
QString ToolPictureFace(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return {};
    // The head table's revision (bytes 4 to 7) and whole-file checksum
    // adjustment (8 to 11) change with every release of a face.
    const QByteArray head = raw.fontTable("head");
    // The eight bytes become 16 hex digits after the family and style. RenderToolPictures checks
    // the part before the first slash against the family it expects, so the family has to stay in
    // front.
    return raw.familyName() + QLatin1Char('/') + raw.styleName() + QLatin1Char('/') +
           QString::fromLatin1(head.mid(4, 8).toHex());
}
