#include "session_runner.h"

#include "XQDCustomLabel.h"
#include "XQPDocument.h"
#include "XQPPage.h"
#include "row_recorder.h"

#include <QCoreApplication>

namespace session::detail {

std::vector<TXQDesigner *> Session::PagesInUse() const
{
    std::vector<TXQDesigner *> out;
    for (size_t i = 0; i < w.Doc().xqDesigner.size() && i < w.Doc().xqChkArray.size(); ++i)
        if (w.Doc().xqChkArray[i] && w.Doc().xqDesigner[i])
            out.push_back(w.Doc().xqDesigner[i]);
    return out;
}

void Session::Before(const Step &s)
{
    pagesBefore.clear();
    for (TXQDesigner *p : PagesInUse())
        pagesBefore[p] = {p->Edits().UndoList().size(), ObjectsOf(p), p->CurrentLabel(),
                          KeepsPlaces(s.op) ? FixedPlaces(*p) : std::vector<long double>(),
                          p->PrintSettings().PrintRepeatGubun, HoldsPerLabelDesigns(*p)};
}

std::vector<bool> Session::LabelsHoldingObjects(TXQDesigner &p)
{
    const int n = int(std::min<int64_t>(p.SheetInfo().LabelCount(), TXQDesigner::kMaxLabel));
    std::vector<bool> holds(size_t(n + 1), false);
    if (!p.TakesLabelCopies())
        return holds;
    const int shown = p.CurrentLabel();
    const QVector<TXQGraphic *> objects = p.Objects();
    for (int s = 0; s <= n; ++s) {
        if (s == shown && shown != 0) {
            holds[size_t(s)] = std::any_of(objects.begin(), objects.end(), [](const TXQGraphic *o) { return o->Layer() > 10000; });
        } else if (s == 0 && shown == 0) {
            holds[0] = !objects.isEmpty();
        } else if (s == 0 && p.IncludeMaster()) {
            holds[0] = std::any_of(objects.begin(), objects.end(),
                                   [](const TXQGraphic *o) { return o->Layer() >= 1 && o->Layer() <= 10000; });
        } else if (p.LabelSlots().Designed(s)) {
            std::vector<std::unique_ptr<TXQGraphic>> stored;
            holds[size_t(s)] = p.ListFromTempClipFile(stored, s, false) && !stored.empty();
        }
    }
    return holds;
}

bool Session::HoldsPerLabelDesigns(TXQDesigner &p)
{
    const std::vector<bool> holds = LabelsHoldingObjects(p);
    return std::find(holds.begin() + std::min<size_t>(2, holds.size()), holds.end(), true) != holds.end();
}

void Session::CheckDesignedLabels()
{
    const std::vector<TXQDesigner *> pages = PagesInUse();
    for (size_t i = 0; i < pages.size(); ++i) {
        TXQDesigner &p = *pages[i];
        const std::vector<bool> holds = LabelsHoldingObjects(p);
        for (size_t s = 0; s < holds.size(); ++s) {
            if (p.LabelDesigned(int(s)) != holds[s])
                return Fail("designed", QStringLiteral("label %1 of page %2 counts as %3 while it holds %4 (label %5 shown)")
                                            .arg(s)
                                            .arg(i + 1)
                                            .arg(holds[s] ? "not designed" : "designed")
                                            .arg(holds[s] ? "objects" : "none")
                                            .arg(p.CurrentLabel()));
            // No mark outlives the objects of a label the page shows: a road
            // that reads marks before storing would find it.
            const bool shown = int(s) == p.CurrentLabel() || (s == 0 && (p.CurrentLabel() == 0 || p.IncludeMaster()));
            if (shown && !holds[s] && p.LabelSlots().Designed(int(s)))
                return Fail("designed", QStringLiteral("label %1 of page %2 is shown empty and still marked designed")
                                            .arg(s)
                                            .arg(i + 1));
        }
    }
}

void Session::CheckPrintUnit(const Step &s)
{
    const std::vector<TXQDesigner *> pages = PagesInUse();
    for (size_t i = 0; i < pages.size(); ++i) {
        TXQDesigner &p = *pages[i];
        const auto before = pagesBefore.find(&p);
        if (before == pagesBefore.end() || before->second.unit == puSheets
            || p.PrintSettings().PrintRepeatGubun != puSheets)
            continue;
        // The preview's own change: several pages, a mixed product, or a
        // page holding designs per label when it was shown.
        if (pages.size() > 1 || p.SheetInfo().MixLBLCnt > 0 || before->second.perLabel || HoldsPerLabelDesigns(p))
            continue;
        return Fail("print unit", QStringLiteral("%1 turned page %2 to print by sheets, though only its first label "
                                                 "holds a design")
                                      .arg(QString::fromLatin1(kOpNames[int(s.op)]))
                                      .arg(i + 1));
    }
}

void Session::CheckSavedState(const Step &)
{
    if (!w.DocumentOpen())
        return;
    // The events the step queued run first: the window hears again then
    // when the page's answer turned meanwhile.
    QCoreApplication::processEvents();
    const bool unsaved = w.AnyPageModified();
    if (w.Action("FileSaveCmd")->isEnabled() != unsaved)
        return Fail("saved state", QStringLiteral("Save is %1 while the design counts as %2")
                                       .arg(unsaved ? "off" : "on", unsaved ? "unsaved" : "saved"));
    const QFileInfo file(w.Doc().mstrCurrentDGFFile);
    if (file.completeBaseName() == QStringLiteral("새 디자인") || !file.isFile())
        return;
    // After every step, whatever came before it: the design counts as
    // unsaved exactly when a save would write other bytes than its file holds.
    const QByteArray now = DocumentBytes(), held = ReadAll(file.filePath());
    if (!unsaved && now != held)
        Fail("saved state", QStringLiteral("the design counts as saved, but a save would write other bytes than "
                                           "its file holds (%1)")
                                .arg(Difference(held, now)));
    else if (unsaved && now == held)
        Fail("saved state", QStringLiteral("the design counts as unsaved, but a save would write the bytes its "
                                           "file holds"));
}

void Session::CheckPlaces(const Step &s)
{
    if (!KeepsPlaces(s.op))
        return;
    const std::vector<TXQDesigner *> pages = PagesInUse();
    for (size_t i = 0; i < pages.size(); ++i) {
        const auto before = pagesBefore.find(pages[i]);
        if (before == pagesBefore.end() || before->second.label != pages[i]->CurrentLabel())
            continue;
        const std::vector<long double> now = FixedPlaces(*pages[i]), &was = before->second.places;
        for (size_t k = 0; k < std::max(now.size(), was.size()); ++k)
            if (k >= now.size() || k >= was.size() || std::fabs(double(now[k] - was[k])) > 1e-6)
                return Fail("places", QStringLiteral("object %1 of page %2 left its place on label %3: %4 → %5 mm")
                                          .arg(k / 4 + 1)
                                          .arg(i + 1)
                                          .arg(pages[i]->CurrentLabel())
                                          .arg(k < was.size() ? double(was[k]) : -1.0)
                                          .arg(k < now.size() ? double(now[k]) : -1.0));
    }
}

void Session::CheckUndoSteps(const Step &s)
{
    if (!KeepsUndoBaseline(s)) {
        undoObjects.clear();
        return;
    }
    for (TXQDesigner *p : PagesInUse()) {
        const auto before = pagesBefore.find(p);
        if (before == pagesBefore.end()) {
            undoObjects.erase(p);
            continue;
        }
        std::vector<QByteArray> &stack = undoObjects[p];
        const size_t was = before->second.depth, now = p->Edits().UndoList().size();
        const size_t most = size_t(std::max(1, p->Edits().MaxUndoLevel()));
        stack.resize(was);
        if (was >= most || now >= most) {
            stack.assign(now, QByteArray()); // the oldest steps drop off: positions unknown
            continue;
        }
        if (now > was) {
            // A step that made several undo steps gives no objects to
            // compare with for any single one of them.
            stack.push_back(now == was + 1 ? before->second.objects : QByteArray());
            stack.resize(now);
        } else if (now < was && s.op != Op::Undo && s.op != Op::UndoAll) {
            // The list emptied by the program (a product change starts it
            // again): no step of it is there to be undone.
            stack.assign(now, QByteArray());
        } else if (now < was) {
            const QByteArray want = stack[now];
            stack.resize(now);
            if (!want.isEmpty() && ObjectsOf(p) != want)
                return Fail("undo", QStringLiteral("undo to %1 steps does not give back the objects from before "
                                                   "the step that made step %2 (%3)")
                                        .arg(now)
                                        .arg(now + 1)
                                        .arg(Difference(want, ObjectsOf(p))));
        }
    }
}

void Session::Check(const Step &s)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && (qobject_cast<QDialog *>(top) || qobject_cast<QMenu *>(top)))
            return Fail("dialog", QStringLiteral("%1 left open").arg(top->objectName()));
    if (ShowsOnly(s) && DocumentBytes() != beforeBytes)
        return Fail("unchanged", QStringLiteral("showing the document changed its saved bytes (%1)")
                                     .arg(Difference(beforeBytes, DocumentBytes())));
    if (ShowsOnly(s) && w.AnyPageModified() != beforeUnsaved)
        return Fail("unchanged", QStringLiteral("showing the document made it %1")
                                     .arg(beforeUnsaved ? "count as saved" : "count as unsaved"));
    // Whatever a step pressed has ended with it: no page goes on moving or
    // sizing, or shows a band or an outline of its objects.
    for (size_t i = 0; i < w.Doc().xqDesigner.size(); ++i)
        if (TXQDesigner *p = w.Doc().Page(int(i)); p && (p->Moving() || p->Sizing() || !p->Overlay().isEmpty()))
            return Fail("gesture", QStringLiteral("page %1 is left %2").arg(i + 1).arg(
                                       p->Moving() ? "moving" : p->Sizing() ? "sizing" : "showing outlines"));
    CheckSavedState(s);
    if (!failure.isEmpty())
        return;
    CheckPlaces(s);
    if (!failure.isEmpty())
        return;
    CheckUndoSteps(s);
    if (!failure.isEmpty())
        return;
    CheckBinding();
    if (!failure.isEmpty())
        return;
    CheckShownLabels();
    if (!failure.isEmpty())
        return;
    CheckDesignedLabels();
    if (!failure.isEmpty())
        return;
    CheckPrintUnit(s);
    if (!failure.isEmpty())
        return;
    TXQDesigner *d = Page();
    if (!d)
        return;
    CheckCommandState(*d);
    CheckTextRows(*d);
    if (!failure.isEmpty())
        return;
    // A step that shows another label (a product change that drops the
    // shown one) starts again, as a label click does.
    if (!KeepsUndoBaseline(s) || d->CurrentLabel() != beforeLabel) {
        ResetBaselines();
        return;
    }
    // A baseline past the end of the list (undone below it, or trimmed)
    // can no longer be reached: it starts again here.
    for (size_t i = 0; i < w.Doc().xqDesigner.size(); ++i) {
        TXQDesigner *p = w.Doc().xqChkArray[i] ? w.Doc().xqDesigner[i] : nullptr;
        if (!p)
            continue;
        auto it = baselines.find(p);
        const size_t depth = p->Edits().UndoList().size();
        // The list emptied by the program on a step that is no undo: what
        // it held before is out of reach, and the baseline starts here.
        const auto before = pagesBefore.find(p);
        const bool emptied = s.op != Op::Undo && s.op != Op::UndoAll && before != pagesBefore.end()
                             && depth < before->second.depth;
        if (it == baselines.end() || emptied || depth < it->second.depth
            || int(depth) >= p->Edits().MaxUndoLevel())
            baselines[p] = {ObjectsOf(p), depth};
    }
}

// Every page stands on a label its product has: a label past the product's
// last is neither printed nor saved, and what the page shows there is lost.
void Session::CheckShownLabels()
{
    const std::vector<TXQDesigner *> pages = PagesInUse();
    for (size_t i = 0; i < pages.size(); ++i) {
        const TXQSheetInfo &s = pages[i]->SheetInfo();
        const int64_t labels = s.LabelCount();
        const int shown = pages[i]->CurrentLabel();
        if (labels > 0 && (shown < 1 || shown > labels))
            return Fail("shown label", QStringLiteral("page %1 shows label %2 of a product with %3 labels")
                                           .arg(i + 1)
                                           .arg(shown)
                                           .arg(labels));
    }
}

// Every reader of the binding tells the same: a bound page is a document's
// only page, and the member table, 자료닫기, the data module's connection and
// the window's data-file name show the shown page's own data or none.
void Session::CheckBinding()
{
    const mergerun::DataReaders readers = mergerun::ReadDataReaders(w, data.module.get());
    if (const QString why = readers.Disagreement(); !why.isEmpty())
        return Fail("binding", why);
    if (readers.tableOpen && !SameFile(w.mstrCurrentMDBFile(), readers.shownPage))
        return Fail("binding", QStringLiteral("the page is bound to %1 and the window names %2")
                                   .arg(readers.shownPage, w.mstrCurrentMDBFile()));
    // One store: a page bound to the data shown answers with the window's
    // binding, so a save writes the members the window shows.
    if (!readers.tableOpen)
        return;
    const std::vector<TXQDesigner *> pages = PagesInUse();
    for (size_t i = 0; i < pages.size(); ++i) {
        const TXQDataBinding b = pages[i]->Binding();
        if (!pages[i]->UsedDB() || !SameFile(b.CurrentMDBFile, w.mstrCurrentMDBFile()))
            continue;
        const TXQDataBinding live = w.ShownBinding().value_or(TXQDataBinding{});
        if (!(b == live))
            return Fail("binding", QStringLiteral("page %1 holds %2 %3 '%4' group %5, the window shows %6 %7 '%8' group %9")
                                       .arg(i + 1)
                                       .arg(b.CurrentDataMode)
                                       .arg(b.CurrentSelectMode)
                                       .arg(b.CurrentIndexField)
                                       .arg(b.CurrentGroupID)
                                       .arg(live.CurrentDataMode)
                                       .arg(live.CurrentSelectMode)
                                       .arg(live.CurrentIndexField)
                                       .arg(live.CurrentGroupID));
    }
}

// Every plain text the page shows prints the very rows the page paints at
// its zoom, whatever label, zoom or reading led here. A text reaching past
// its label is left out: the page clips it to the label as paper does only
// when asked to.
void Session::CheckTextRows(TXQDesigner &d)
{
    const TXQSheetGeometry g = d.SheetGeometry();
    for (TXQGraphic *o : d.Objects()) {
        if (o->LeftMM() < g.Left || o->TopMM() < g.Top || o->LeftMM() + o->WidthMM() > g.Left + g.Width ||
            o->TopMM() + o->HeightMM() > g.Top + g.Height)
            continue;
        auto *t = dynamic_cast<TXQCustomLabel *>(o);
        if (!t || !t->Parented() || !t->Visible() || (o->ObjectType() != otLabel && o->ObjectType() != otVLabel) ||
            t->Caption().contains(QLatin1Char('{')))
            continue;
        testsupport::RowRecorder page(t->Left() + t->Width() + 100, t->Top() + t->Height() + 100, d.PixelsPerInch());
        {
            QPainter painter(&page);
            t->PaintOn(painter);
        }
        TXQPDocument doc;
        doc.Clear();
        doc.Header()->SetVisible(false);
        doc.Footer()->SetVisible(false);
        t->Print(*doc.Canvas(), 0, 0, 0, 0);
        testsupport::RowRecorder paper(30000, 30000, 600);
        {
            TCanvas canvas(&paper);
            for (const auto &p : doc.CurrentPageObject()->Objects())
                p->Draw(canvas, 600, TPoint(0, 0), nullptr);
        }
        if (page.Rows() != paper.Rows())
            return Fail("text rows", QStringLiteral("paper prints the rows [%1] where the page shows [%2] at %3 %")
                                         .arg(paper.Rows().join('|'), page.Rows().join('|'))
                                         .arg(d.Zoom()));
    }
}

void Session::CheckCommandState(TXQDesigner &d)
{
    if (!w.DocumentOpen() || d.DrawObjectType() != otNone)
        return;
    const auto &sel = d.SelectedObjects();
    const int count = int(sel.size());
    const TXQGraphic *first = count ? sel[0].obj : nullptr;
    auto enabled = [&](const char *name) {
        if (QAction *a = w.Action(QString::fromLatin1(name)))
            return a->isEnabled();
        QWidget *c = w.findChild<QWidget *>(QString::fromLatin1(name));
        return c && c->isEnabled();
    };
    const struct {
        const char *name;
        bool want;
    } rows[] = {
        {"EditPropertyCmd", first != nullptr},
        {"ObjLockCmd", first != nullptr},
        {"tbBringToFront", first != nullptr},
        {"tbObjBind", count >= 2},
        {"tbObjRelease", !first && count == 1},
        {"tbObjHorzLeft", first && count >= 2},
        {"tBObjVertEqual", first && count >= 3},
        {"ImageEditCmd", first && ObjectKinds::IsPictureEdit(first->ObjectType())},
        {"seLeft", first && count == 1},
    };
    for (const auto &r : rows)
        if (enabled(r.name) != r.want)
            return Fail("command state", QStringLiteral("%1 is %2 for %3 selected (first %4)")
                                             .arg(r.name, enabled(r.name) ? "enabled" : "disabled")
                                             .arg(count)
                                             .arg(first ? "an object" : "a group or none"));
}

} // namespace session::detail
