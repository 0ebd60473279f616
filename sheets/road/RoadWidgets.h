#pragma once
// Small pieces the print road's windows share: a control made at a fixed
// place, and the PDF file name asked through the modal seam.
#include <QString>
#include <QWidget>

template <class W> W *At(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// The name of a PDF to print into; empty when the user cancelled.
QString AskPdfFileNameDialog(QWidget *owner);

