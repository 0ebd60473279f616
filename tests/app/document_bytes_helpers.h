#pragma once
// The bytes the main window's design is saved as, taken through its own save
// into a scratch file while every page keeps its unsaved mark, so taking them
// changes nothing the window goes on to do.
#include "XQDesigner.h"
#include "byte_difference.h"
#include "frm_Main.h"
#include "test_support.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

inline QByteArray DocumentBytes(Tfrm_Main &w, const QString &scratch)
{
    if (!w.DocumentOpen())
        return {};
    std::vector<std::pair<TXQDesigner *, bool>> marks;
    for (size_t i = 0; i < w.Doc().xqDesigner.size(); ++i)
        if (w.Doc().xqChkArray[i] && w.Doc().xqDesigner[i])
            marks.emplace_back(w.Doc().xqDesigner[i], w.Doc().xqDesigner[i]->Modified());
    QFile::remove(scratch);
    const bool ok = w.SaveToLumitraFile(scratch);
    for (auto &[d, m] : marks)
        d->SetModified(m);
    return ok ? testsupport::ReadAll(scratch) : QByteArray("(snapshot failed)");
}
