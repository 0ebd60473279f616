#pragma once
// Pages whose labels are each designed as a user designs them: every label
// shown in turn as the label view shows a clicked label (the shown label is
// stored to its layer file first), given its own objects, and the page left
// on label 1. And the check that a page read back from a file holds what was
// designed: the designed labels, each with its own objects, and no others.
#include "XQDLabel.h"
#include "XQDImage.h"
#include "XQDShapes.h"
#include "XQDesigner.h"
#include "label_sheet_helpers.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

namespace labeldesigns {

// A product of 500 labels on A4: 20 across and 25 down, 10 x 11.48 mm each,
// margins of 5 mm, no gaps.
inline TSheetRecord Sheet500()
{
    TSheetRecord r = labeltest::A4Labels3x7("A4-500");
    TXQSheetInfo &i = r.SheetInfo;
    i.LabelRows = 20; // across
    i.LabelCols = 25; // down
    i.LeftMargin = i.RightMargin = i.TopMargin = i.BottomMargin = 5;
    i.DistRows = 0;
    return r;
}

// A PNG of random RGB pixels, which no encoder can pack, of about Bytes.
inline QByteArray NoisePng(int Bytes, quint32 Seed = 8)
{
    const int side = static_cast<int>(std::lround(std::sqrt(Bytes / 3.0)));
    QImage image(side, side, QImage::Format_RGB888);
    QRandomGenerator random(Seed);
    for (int y = 0; y < side; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < side * 3; ++x)
            line[x] = static_cast<uchar>(random.generate());
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return png;
}

// The shown label's objects, one by one, as they are made.
inline TXQLabel *PutText(TXQDesigner &page, const QString &Caption, long double Left, long double Top,
                         long double Width, long double Height)
{
    page.CreateToDesigner = true;
    auto *t = static_cast<TXQLabel *>(page.CreateObject(otLabel));
    t->SetObjectBounds(page.Sheet().LeftMM() + Left, page.Sheet().TopMM() + Top, Width, Height);
    t->SetCaption(Caption);
    return t;
}

inline TXQImage *PutPicture(TXQDesigner &page, const QByteArray &Png, long double Left, long double Top,
                            long double Width, long double Height)
{
    page.CreateToDesigner = true;
    auto *img = static_cast<TXQImage *>(page.CreateObject(otImage));
    TXQPicture p;
    p.Assign(pcPng, Png);
    img->SetPicture(p);
    img->SetImageAlign(TXQImage::iaStretch);
    img->SetObjectBounds(page.Sheet().LeftMM() + Left, page.Sheet().TopMM() + Top, Width, Height);
    return img;
}

inline TXQGraphic *PutRect(TXQDesigner &page, long double Left, long double Top, long double Width, long double Height)
{
    page.CreateToDesigner = true;
    TXQGraphic *r = page.CreateObject(otRect);
    r->SetObjectBounds(page.Sheet().LeftMM() + Left, page.Sheet().TopMM() + Top, Width, Height);
    r->Brush().SetColor(clBlack);
    r->Brush().SetStyle(bsSolid);
    return r;
}

// Designs labels 1..Labels of the page: each shown as the label view shows a
// clicked label, then Fill(page, label) gives it its objects. The page is
// left showing label 1 (every other label stored in its layer file). Fill
// answers false to stop; so does a label that cannot be stored or shown.
// Thumbnails are not drawn on the way, as the page draws them only for a
// label view that shows them.
inline bool DesignLabels(TXQDesigner &page, int Labels, const std::function<bool(TXQDesigner &, int)> &Fill)
{
    const bool thumbnails = page.CreateLabelImage;
    page.CreateLabelImage = false;
    bool ok = true;
    for (int label = 1; ok && label <= Labels; ++label)
        ok = page.ShowLabel(label) && Fill(page, label);
    ok = ok && page.ShowLabel(1);
    page.CreateLabelImage = thumbnails;
    return ok;
}

// What a designed label is to hold: how many objects of each kind.
using TKindCounts = std::map<TObjectType, int>;

// Whether page (read back from a file) holds Labels designed labels, label n
// holding Expected(n) objects by kind, and no other label designed: empty,
// or what is wrong. The objects are read from each label's stored layer, so
// the page must not have changed since it was read. They are read onto a
// page apart: a text read onto a page tells that page it changed, which
// costs what the page's question costs.
inline QString CheckDesignedLabels(TXQDesigner &page, int Labels, const std::function<TKindCounts(int)> &Expected)
{
    TXQDesigner scratch;
    const int count = static_cast<int>(page.SheetInfo().LabelCount());
    if (count < Labels)
        return QStringLiteral("the product has %1 labels, not %2").arg(count).arg(Labels);
    for (int label = 1; label <= count; ++label) {
        const bool designed = label <= Labels;
        if (page.LabelDesigned(label) != designed)
            return QStringLiteral("label %1 is %2designed").arg(label).arg(designed ? "not " : "");
        if (!designed)
            continue;
        std::optional<QByteArray> layer;
        if (!page.CopyOfLabel(label, layer) || !layer)
            return QStringLiteral("label %1's objects cannot be read").arg(label);
        QBuffer in(&*layer);
        in.open(QIODevice::ReadOnly);
        std::vector<std::unique_ptr<TXQGraphic>> objects;
        if (!scratch.LoadObject(in, objects))
            return QStringLiteral("label %1's objects cannot be read").arg(label);
        TKindCounts held;
        for (const auto &o : objects)
            ++held[o->ObjectType()];
        if (held != Expected(label))
            return QStringLiteral("label %1 holds %2 objects, not its own design").arg(label).arg(objects.size());
    }
    return QString();
}

} // namespace labeldesigns
