#pragma once
// A preview file as an attacker writes one: a single page of the largest
// size a file may give (2 m square) covered in letters of the largest size a
// file may give (2,000 pt, 70 cm tall), in text records placed over the page
// and in text boxes as large as the page. Each record is a few hundred
// bytes; what costs is the ink of its letters.
#include "BinaryStream.h"
#include "XQPObjects.h"
#include "XQPStream.h"

#include <QBuffer>
#include <QByteArray>
#include <QPoint>
#include <QString>

namespace hostile {

constexpr int kHugePageUnits = 200000; // 1/100 mm
constexpr int kHugeLetterPoints = 2000;

// The letters of text record i: a few Hangul syllables and wide Latin ones.
inline QString HugeLetterRow(int i, int letters)
{
    static const QString alphabet = QStringLiteral("가나다라마바사아자차카타파하WMQB");
    QString row;
    for (int k = 0; k < letters; ++k)
        row += alphabet.at((i + k) % alphabet.size());
    return row;
}

// Where text record i starts, in 1/100 mm: on a grid of `across` x `across`
// cells over a page `side` wide, the same cells again after every `across`^2
// records.
inline QPoint HugeLetterPlace(int i, int across, int side)
{
    const int cell = side / across;
    return QPoint((i % across) * cell, (i / across) % across * cell);
}

// The file: texts records of `letters` letters each, then boxes text boxes
// the size of the page holding `boxLetters` letters each, on a square page
// `side` 1/100 mm wide.
inline QByteArray HugeLettersPreviewFile(int texts, int letters, int across, int boxes, int boxLetters,
                                         int side = kHugePageUnits)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    WriteExtendedBytes(out, Key("2.12"));
    TXQPExtValueList v;
    v.AddIntVal("10.00", 2);
    v.AddIntVal("2.01", side);
    v.AddIntVal("2.02", side);
    v.SaveToStream(out);
    // No header or footer: the page holds nothing but the letters.
    for (const int block : {6, 7}) {
        v.AddIntVal("10.00", block);
        v.AddIntVal(block == 6 ? "6.04" : "7.04", 0);
        v.SaveToStream(out);
    }
    v.AddIntVal("10.00", 5);
    v.AddIntVal("5.02", 1);
    v.SaveToStream(out);
    v.AddIntVal("10.00", 1);
    v.SaveToStream(out);
    auto face = [](TXQPTextObject &t) {
        t.FFont.Name = QStringLiteral("굴림");
        t.FFont.Size = kHugeLetterPoints;
        t.FFont.Color = clBlack;
        t.FBrush.Style = bsClear;
        t.FPreviewPage = 1;
    };
    for (int i = 0; i < texts; ++i) {
        TXQPTextObject t;
        face(t);
        const QPoint at = HugeLetterPlace(i, across, side);
        t.FX = at.x();
        t.FY = at.y();
        t.FCaption = HugeLetterRow(i, letters);
        SaveObjectToStream(t, out);
    }
    for (int i = 0; i < boxes; ++i) {
        TXQPTextBoxObject t;
        face(t);
        t.FX2 = t.FY2 = side;
        t.FCaption = HugeLetterRow(i, boxLetters);
        SaveObjectToStream(t, out);
    }
    return bytes;
}

} // namespace hostile
