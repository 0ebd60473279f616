// The label page view of each page and the popup that works on whole labels:
// cut, copy, paste (also of a label copied on another page), paste to every
// label of the current page, and delete.
#include "DgnPrimitives.h"
#include "MainCommands.h"
#include "PathJoin.h"
#include "XQDPvLabel.h"
#include "XQDesigner.h"
#include "frm_Main.h"
#include "uCommon.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// The small marker pictures of the view: a designed label's corner dot, and
// the arrow and plus at the drop target of a move and of a copy drag.
QImage Marker(char kind)
{
    QImage img(9, 9, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(6, 99, 176));
    switch (kind) {
    case 'c':
        p.drawEllipse(QRect(1, 1, 6, 6));
        break;
    case '+':
        p.drawRect(3, 0, 3, 9);
        p.drawRect(0, 3, 9, 3);
        break;
    default:
        p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(8, 4), QPoint(0, 8)}));
        break;
    }
    return img;
}

} // namespace

TXQPvLabel *Tfrm_Main::CurrentLabelView() const
{
    if (Doc().mnCurrDesigner < 0 || Doc().mnCurrDesigner >= static_cast<int>(xqPrvLabel.size()))
        return nullptr;
    return xqPrvLabel[Doc().mnCurrDesigner];
}

void Tfrm_Main::CreateLabelView(int nValue, QWidget *thumbTab, TXQDesigner *d)
{
    if (static_cast<int>(xqPrvLabel.size()) <= nValue)
        xqPrvLabel.resize(nValue + 1);
    auto *v = new TXQPvLabel(thumbTab);
    v->setObjectName(QStringLiteral("xqPrvLabel%1").arg(nValue));
    v->SetAcceptLabelChange(true);
    v->setGeometry(1, 9, 180, 256);
    v->PopupMenu = pmEdit;
    v->SetDesigner(d);
    v->SetContentImage(Marker('c'));
    v->SetCopyImage(Marker('+'));
    v->SetMoveImage(Marker('>'));
    v->AfterLabelChange = [this](TXQPvLabel *sender, int n) { XQPrvLabelAfterLabelChange(sender, n); };
    v->OnClick = [this](TXQPvLabel *) { mbPrvClicked = true; };
    d->SetPreviewLabelSheetSize(v->width() - 3, v->height() - 3);
    v->show();
    xqPrvLabel[nValue] = v;
    v->SyncFromDesigner();
}

void Tfrm_Main::SyncLabelViews()
{
    for (int i = 0; i < static_cast<int>(xqPrvLabel.size()); ++i)
        if (xqPrvLabel[i] && i < Doc().mnDesignerCnt && Doc().xqChkArray[i])
            xqPrvLabel[i]->SyncFromDesigner();
}

void Tfrm_Main::RepaintLabelView()
{
    if (TXQPvLabel *v = CurrentLabelView())
        v->update();
}

void Tfrm_Main::XQPrvLabelAfterLabelChange(TXQPvLabel *, int)
{
    const bool outline = CurrentPageShowsOutline();
    pnLeft1->pnPreImg->setVisible(!outline);
    pnLeft1->pgPrvSheet->setVisible(outline);
    mbPrvClicked = false;
}

void Tfrm_Main::LabelCutClick()
{
    if (TXQPvLabel *v = CurrentLabelView())
        v->Cut();
}

void Tfrm_Main::LabelCopyClick()
{
    TXQPvLabel *v = CurrentLabelView();
    TXQDesigner *d = CurrentDesigner();
    if (!v || !d)
        return;
    if (!v->MultiSelectedCheck()) {
        // Kept for a paste on another page.
        FLabelCopy.Start(Doc().mnCurrDesigner, JoinPath(XQTempDir(), QStringLiteral("k_copy000.$$$")));
        if (!d->SaveLayerToClipFile(FLabelCopy.CopyPath(), -2))
            MsgError(this, QStringLiteral("라벨 디자인을 복사하지 못했습니다.\n") + d->LastFileError());
    }
    v->Copy();
}

void Tfrm_Main::LabelPasteClick()
{
    TXQPvLabel *v = CurrentLabelView();
    if (!v)
        return;
    v->Paste(FLabelCopy);
}

void Tfrm_Main::LabelDeleteClick()
{
    if (TXQPvLabel *v = CurrentLabelView())
        v->Delete();
}

void Tfrm_Main::PasteCurrentPageAllClick()
{
    TXQPvLabel *v = CurrentLabelView();
    TXQDesigner *d = CurrentDesigner();
    // A bound page takes no label copies (its thumbnail refuses them), and
    // reading its label back from the layer files would undo what it shows.
    if (Doc().mnDesignerCnt == 0 || !v || !d || !CurrentPageShowsOutline() || !d->TakesLabelCopies())
        return;
    if (v->MixedLabelCnt() > 0) {
        MsgInfo(this, QStringLiteral("복합라벨은 전체 붙여넣기 기능을 지원하지 않습니다."));
        return;
    }
    v->ApplyAll(true);
    // The page shows what its label now holds.
    if (!d->CurrentLabelFromTempClipFile(true, d->IncludeMaster()))
        MsgError(this, QStringLiteral("라벨 디자인을 읽지 못했습니다.\n") + d->LastFileError());
    v->SyncFromDesigner();
}

void Tfrm_Main::PastePageAllClick()
{
    TXQPvLabel *sv = CurrentLabelView();
    TXQDesigner *src = CurrentDesigner();
    // 1. A page bound to merge data is one design for every member: its
    // labels take no copies, here as in its thumbnail's own commands.
    if (Doc().mnDesignerCnt == 0 || !sv || !src || !CurrentPageShowsOutline() || !src->TakesLabelCopies())
        return;
    if (sv->MixedLabelCnt() > 0 || src->SheetInfo().MixLBLCnt > 0) {
        MsgInfo(this, QStringLiteral("복합라벨은 전체 붙여넣기 기능을 지원하지 않습니다."));
        return;
    }
    // 2.
    if (!MsgYesNo(this, QStringLiteral("현재 페이지 또는 다른 페이지에 편집내용이 있는 라벨이 있는경우,\r\n기존의 "
                                       "내용은 무시하고 덮어쓰게됩니다.\r\n계속 하시겠습니까?")))
        return;
    // 3. The current label spreads over its own page first.
    const int S = Doc().mnCurrDesigner;
    const int L = src->CurrentLabel();
    // Storing the label for the spread has flagged it exactly when it holds
    // objects of its own: a label emptied since its file was written keeps
    // that file unflagged, and nothing of it comes back or goes out.
    sv->ApplyAll(false);
    src->CurrentLabelFromTempClipFile(true, src->IncludeMaster());
    sv->SyncFromDesigner();
    // Every label of every other page becomes what label L shows here: the
    // master layer of this page and L's own layer on each label. The bytes
    // are read once; a layer without a design leaves its copies empty.
    struct TLayerCopy {
        std::optional<QByteArray> bytes;
        QImage picture;
    };
    TLayerCopy master, label;
    // Read from the page's own layer store, as every road that reads a
    // layer does: a layer that cannot be read stops the paste before any
    // other page changes, with the cause.
    for (auto [n, c] : {std::pair<int, TLayerCopy *>{0, &master}, {L, &label}}) {
        if (!src->CopyOfLabel(n, c->bytes)) {
            MsgError(this, QStringLiteral("라벨 디자인을 읽지 못했습니다.\n") + src->LastFileError());
            return;
        }
        c->picture = src->LabelImage(n);
    }
    const int N = std::min(sv->SheetInfo().LabelRows * sv->SheetInfo().LabelCols, TXQDesigner::kMaxLabel);
    // 4.
    for (int i = 0; i < Doc().mnDesignerCnt; ++i) {
        if (i == S || !Doc().xqChkArray[i] || !Doc().xqDesigner[i])
            continue;
        TXQDesigner *d = Doc().xqDesigner[i];
        SelectPageAt(pgDesigner->indexOf(tbDesigner[i]));
        // The page counts as changed by the labels that take other bytes
        // than it holds: what it shows is stored first.
        if (!d->CurrentLabelToTempClipFile()) {
            MsgError(this, QStringLiteral("라벨 디자인을 임시 파일에 저장하지 못했습니다.\n") + d->LastFileError());
            continue;
        }
        for (int n = 0; n <= N; ++n) {
            const TLayerCopy &c = n == 0 ? master : label;
            if (!d->TakeLabel(n, c.bytes, c.picture)) {
                MsgError(this, QStringLiteral("라벨 디자인을 복사하지 못했습니다.\n") + d->LastFileError());
                break;
            }
        }
        // The page shows its first label, now a copy like all the others.
        if (!d->ShowLabel(1, false))
            MsgError(this, QStringLiteral("라벨 디자인을 읽지 못했습니다.\n") + d->LastFileError());
        if (TXQPvLabel *v = i < static_cast<int>(xqPrvLabel.size()) ? xqPrvLabel[i].data() : nullptr) {
            v->MultiSelectInitialize();
            v->SyncFromDesigner();
        }
    }
    // 5.
    SelectPageAt(pgDesigner->indexOf(tbDesigner[S]));
}

void Tfrm_Main::BindLabelCommands()
{
    pmEdit = new QMenu(this);
    pmEdit->setObjectName(QStringLiteral("pmEdit"));
    const struct {
        const char *name;
        const char16_t *caption;
        void (Tfrm_Main::*handler)();
    } items[] = {{"mnCut", u"잘라내기", &Tfrm_Main::LabelCutClick},
                 {"mnCopy", u"복사", &Tfrm_Main::LabelCopyClick},
                 {"mnPaste", u"붙여넣기", &Tfrm_Main::LabelPasteClick},
                 {"mnCurrPasteAll", u"현재 페이지에만 전체 붙여넣기", &Tfrm_Main::PasteCurrentPageAllClick},
                 {"mnPasteAll", u"전체 페이지에 전체 붙여넣기", &Tfrm_Main::PastePageAllClick},
                 {"mnDelete", u"지우기", &Tfrm_Main::LabelDeleteClick}};
    for (const auto &it : items) {
        QAction *a = pmEdit->addAction(QString::fromUtf16(it.caption));
        a->setObjectName(QString::fromLatin1(it.name));
        connect(a, &QAction::triggered, this, it.handler);
    }
    // What the right-clicked label offers.
    connect(pmEdit, &QMenu::aboutToShow, this, [this] {
        TXQPvLabel *v = CurrentLabelView();
        const int state = v ? v->PopupMenuState() : 0;
        const bool slot = v && v->RightClickedLabelNo() >= 1;
        const bool design = state >= 13;
        const bool paste = slot && ((state & 2) != 0 || FLabelCopy.PastesOn(Doc().mnCurrDesigner));
        for (QAction *a : pmEdit->actions()) {
            const QString n = a->objectName();
            if (n == QLatin1String("mnCut") || n == QLatin1String("mnCopy") || n == QLatin1String("mnDelete"))
                a->setEnabled(design);
            else if (n == QLatin1String("mnPaste"))
                a->setEnabled(paste);
        }
    });
    for (TXQPvLabel *v : xqPrvLabel)
        if (v)
            v->PopupMenu = pmEdit;
    if (auto *b = pnLeft1->findChild<QToolButton *>(QStringLiteral("vgmgImage4"))) {
        b->setEnabled(true);
        connect(b, &QToolButton::clicked, this, &Tfrm_Main::PasteCurrentPageAllClick);
    }
}
