#pragma once
// Code page 949 (Korean, the system ANSI code page of the files we read and
// write). Used only at file and network edges.
#include <QByteArray>
#include <QString>

struct Cp949Result {
    bool ok = true;         // false when some character had no mapping
    int firstBadIndex = -1; // UTF-16 index (encode) or byte offset (decode) of the first failure
};

// Characters without a CP949 mapping become '?' and are reported.
QByteArray EncodeCp949(const QString &text, Cp949Result *result = nullptr);
// Invalid byte sequences become U+FFFD and are reported.
QString DecodeCp949(const QByteArray &bytes, Cp949Result *result = nullptr);
// Byte length of the text in CP949 (a Hangul syllable counts two).
int Cp949Length(const QString &text);
