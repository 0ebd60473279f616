#pragma once
// Rich texts made to cost their layout what their letters happen to measure
// rather than what their box shows: letters with neither height nor width
// (zero-width joiners), one letter under thousands of combining marks, and a
// text switching its face at every letter among thousands of faces no one
// has installed. The suites, the fuzz seeds and the benchmarks build them
// here, so that no large file is kept.
#include <QChar>
#include <QString>

namespace hostile {

// `count` zero-width joiners at 10 pt.
inline QString JoinersRtf(int count)
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + QStringLiteral("\\u8205?").repeated(count) +
           QStringLiteral("\\par}");
}

// One letter carrying `count` combining acute accents.
inline QString MarksRtf(int count)
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a") + QStringLiteral("\\u769?").repeated(count) +
           QStringLiteral("\\par}");
}

// One letter carrying `count` combining acute accents, as plain text.
inline QString MarkedLetter(int count)
{
    return QStringLiteral("a") + QString(count, QChar(0x301));
}

// A font table of `faces` made-up faces and a text that switches among them
// `switches` times, a letter each time.
inline QString FacesRtf(int faces, int switches)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl");
    for (int f = 0; f < faces; ++f)
        rtf += QStringLiteral("{\\f%1 Face%1;}").arg(f);
    rtf += QStringLiteral("}\\fs20 ");
    for (int s = 0; s < switches; ++s)
        rtf += QStringLiteral("\\f%1 %2").arg((s * 7919) % faces).arg(QChar(u'A' + s % 26));
    return rtf + QStringLiteral("\\par}");
}

} // namespace hostile
