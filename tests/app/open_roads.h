#pragma once
// The roads that bring a design file to the main window's open: 열기 with the
// file as the dialog's answer, the recent list's entry for it, or a drop on
// the page shown.
#include "app_test_helpers.h"
#include "frm_Main.h"

#include <QApplication>
#include <QStringList>

namespace openroads {

enum class Road { Dialog, Recent, Drop };

inline const char *RoadName(Road r)
{
    return r == Road::Dialog ? "열기" : r == Road::Recent ? "최근 파일" : "끌어 놓기";
}

// Answers holds what the open dialog is to answer; the file is added to it
// for 열기.
inline void OpenByRoad(Tfrm_Main &w, Road road, const QString &file, QStringList &answers)
{
    switch (road) {
    case Road::Dialog:
        answers << file;
        w.Commands().Execute("FileOpenCmd", &w);
        break;
    case Road::Recent:
        w.MRUListClick(file);
        break;
    case Road::Drop:
        DropFile(w.CurrentDesigner()->viewport(), file);
        QApplication::processEvents();
        break;
    }
}

} // namespace openroads
