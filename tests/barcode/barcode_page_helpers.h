#pragma once
// Placing barcodes on a real page the way a user does (the kind's tool, then
// a click), and reading printed preview pages back as pixels, directly or
// through a PDF rasterised by pdftoppm.
#include "GdiCanvas.h"
#include "../objects/objects_test_helpers.h"

#include "ModalRunner.h"
#include "XQDesigner.h"
#include "XQRecordSource.h"
#include "XQPDocument.h"
#include "XQPPage.h"
#include "pdf_tools.h"

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>

#include <vector>

inline void ClickWithTool(TXQDesigner &page, TObjectType kind, int x, int y)
{
    page.SetDrawObjectType(kind);
    page.XQMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, x, y, otDesigner);
    page.XQMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, x, y, otDesigner);
}

// A recorded preview page drawn at ppi, as printing draws it.
inline QImage PageImage(const TXQPPage &page, long double wMm, long double hMm, int ppi)
{
    QImage img(static_cast<int>(wMm * ppi / 25.4L), static_cast<int>(hMm * ppi / 25.4L), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    TCanvas canvas(&p);
    const_cast<TXQPPage &>(page).DrawContent(canvas, ppi, TPoint(0, 0), true);
    return img;
}

// The page written to a PDF of wMm x hMm and read back at each resolution;
// empty where pdftoppm failed.
inline std::vector<QImage> PdfPageImages(const TXQPPage &page, qreal wMm, qreal hMm, std::vector<int> ppis)
{
    std::vector<QImage> images;
    QTemporaryDir dir;
    if (!dir.isValid())
        return images;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QSizeF(wMm, hMm), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        QPainter p(&writer);
        TCanvas canvas(&p);
        const_cast<TXQPPage &>(page).DrawContent(canvas, 600, TPoint(0, 0), true);
    }
    for (int ppi : ppis)
        images.push_back(testsupport::RenderPdfPage(pdf, ppi));
    return images;
}

// A preview document with one empty page and no header or footer.
struct Preview {
    TXQPDocument doc;
    Preview()
    {
        doc.Clear();
        doc.Header()->SetVisible(false);
        doc.Footer()->SetVisible(false);
    }
    TXQPCanvas &Canvas() { return *doc.Canvas(); }
    const TXQPPage &Page() const { return *doc.CurrentPageObject(); }
};

// Merge data of a few rows with a movable current record.
class FakeRecords : public TXQRecordSource {
public:
    QStringList names{QStringLiteral("선택"), QStringLiteral("이름"), QStringLiteral("회사"), QStringLiteral("전화"),
                      QStringLiteral("주소")};
    std::vector<QStringList> rows;
    int row = 0;
    bool open = true;

    bool Active() const override { return open && row < static_cast<int>(rows.size()); }
    QStringList FieldNames() const override { return names; }
    QString DisplayText(const QString &field) const override
    {
        const int at = names.indexOf(field);
        return Active() && at >= 0 ? rows[row].value(at) : QString();
    }
    void MoveTo(int r)
    {
        row = r;
        emit DataChange();
    }
    void SetOpen(bool value)
    {
        open = value;
        emit ActiveChange();
        emit DataChange();
    }
};

// A page with a window, so its barcodes share one dialog as on a real page.
class PageSurface : public FakeSurface {
public:
    QWidget window;
    QWidget *DialogOwner() override { return &window; }
};


// Answers every dialog with its OK button after edit (if any) ran.
struct OkRunner : ScriptedModalRunner {
    std::function<void(QDialog &)> edit;
    explicit OkRunner(std::function<void(QDialog &)> f = {}) : edit(std::move(f))
    {
        onDialog = [this](QDialog &d) {
            if (edit)
                edit(d);
            if (auto *ok = d.findChild<QPushButton *>(QStringLiteral("btOk")))
                ok->click();
            else
                d.accept();
            return d.result();
        };
    }
};
