/*
 * Stateless helpers that work only on the names, sizes and flags passed in, without reading the
 * disk.
 */
#include "MainDocument.h"

#include <QFileInfo>

QString ReplaceExistingFileQuestion(const QString &fileName)
{
    return QStringLiteral("이미 '") + QFileInfo(fileName).fileName() + QStringLiteral("' 파일이 있습니다.  ")
           + QStringLiteral("기존 파일을 이 파일로 바꾸시겠습니까?");
}

bool IsRecentDesignName(const QString &fileName)
{
    return fileName.right(3).compare(QLatin1String("DGF"), Qt::CaseInsensitive) == 0;
}

bool KeepsZoomOnOpen(qint64 fileSize)
{
    return fileSize < 2048000;
}

TFileMenuEnabled FileMenuEnabled(const TFileMenuState &s)
{
    TFileMenuEnabled e;
    e.save = s.doc && s.anyModified;
    // The conditional binds last: a mixed current sheet or a second page gives false, otherwise
    // the open document decides.
    e.sheetChange = (s.currentInUse && s.mixedSheet) || s.pages > 1 ? false : s.doc;
    e.landscape = s.doc && !(s.currentInUse && s.mixedSheet);
    e.docCommands = s.doc;
    e.fieldInsert = s.doc && s.memberTableOpen;
    return e;
}

QStringList QtNameFilters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split('|');
    // Text and patterns come in pairs; a last text without patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        // Qt reads patterns from the parentheses, so the caption's own are replaced:
        // "Clip(*.a)|*.a;*.b" gives "Clip(*.a *.b)".
        const int paren = text.indexOf('(');
        if (paren >= 0)
            text.truncate(paren);
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        out << text + '(' + patterns + ')';
    }
    return out;
}
