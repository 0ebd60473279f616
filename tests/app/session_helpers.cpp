/*
 * Plays lists of steps on a real main window and reports the first rule that breaks. RandomSteps
 * turns a seed into a list, and Run builds a fresh Session for it, so no window state passes from
 * one run to the next. The session's hooks answer message boxes and dialogs, guided by the answer
 * fields that are set before a command is issued. After each step the pending events are processed
 * and the checks run. RunSeeds hands a failing list to Shrink, which plays shorter and shorter
 * versions of it.
 */
#include "print_range_answers.h"
#include "session_runner.h"

namespace session::detail {

Session::Session(Reach r) : reach(r)
{
    // Both hooks are in place before the window is shown, since showing it and the first
    // FileNewCmd already bring up dialogs.
    runner.onMessage = [this](const MessageRequest &m) {
        if (m.text == kSaveQuestionText) {
            closeQuestions++;
            // Cancel wins when both flags are set. With neither set, the save question falls
            // through to the last return and gets Yes, unless it offers OK alone.
            if (cancelOnQuestion)
                return int(mrCancel);
            if (discardOnQuestion)
                return int(mrNo);
        }
        if (m.text.contains(QStringLiteral("더 최신의")))
            return versionAnswer;
        if (m.text.endsWith(QStringLiteral("기존 파일을 이 파일로 바꾸시겠습니까?"))) {
            replaceQuestions++;
            return replaceAnswer;
        }
        return int(m.buttons == TMsgButtons::OK ? mrOk : mrYes);
    };
    runner.onDialog = [this](QDialog &dlg) { return Answer(dlg); };
    // The real product dialog over the shipped catalogue: New, 용지변경
    // and the re-application of a page's product go through it.
    if (DataModuleReady())
        InstallSheetSelection(w, *data.module);
    w.resize(1000, 700);
    w.show();
    // Active, as on screen: focus moves on clicks, which ends text editing.
    QApplication::setActiveWindow(&w);
    // What the start posts (the product dialog) comes before the session.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    w.Commands().Execute("FileNewCmd", &w);
}

Session::~Session()
{
    // This body runs while the window still exists. The data module's pointer to a main window is
    // cleared before the session's members are destroyed.
    w.Doc().ForgetNames();
    if (data.module)
        data.module->MainWindow = nullptr;
}

// A finding carries the index of the step that failed, or -1 when the whole list went through. A
// design that shows no outline at the start counts as a failure at step 0.
Finding Session::Run(const Steps &steps)
{
    if (!w.CurrentPageShowsOutline())
        return {0, "start", "no outline after 새로 만들기"};
    ResetBaselines();
    for (size_t i = 0; i < steps.size(); ++i) {
        // Cleared for each step because Fail keeps the first failure it is given and ignores later
        // ones.
        failure = {};
        QElapsedTimer clock;
        clock.start();
        Before(steps[i]);
        Issue(steps[i]);
        // Work that the step posted to the event loop has to be done before the checks look at the
        // window.
        QApplication::processEvents();
        if (trace)
            std::fprintf(stderr, "step %d %s {%d, %d, %d}: %d objects on label %d of page %d%s, %lld ms\n", int(i),
                         kOpNames[int(steps[i].op)], steps[i].a, steps[i].b, steps[i].c,
                         Page() ? Page()->ObjectCount() : -1,
                         Page() ? Page()->CurrentLabel() : -1, w.Doc().mnCurrDesigner,
                         Page() && Page()->PropertyEditing() ? " (editing a text)" : "",
                         qint64(clock.elapsed()));
        // A failure recorded while the step was being issued stands by itself, and the general
        // checks are skipped.
        if (failure.isEmpty())
            Check(steps[i]);
        if (!failure.isEmpty())
            return {int(i), rule, failure, printsByData};
    }
    return {-1, {}, {}, printsByData};
}

void Session::Fail(const char *which, const QString &detail)
{
    if (!failure.isEmpty())
        return;
    rule = QString::fromLatin1(which);
    failure = detail;
}

int Session::Answer(QDialog &dlg)
{
    // While a hook is set it decides for every dialog, so none of the answers below apply.
    if (dialogHook)
        return dialogHook(dlg);
    if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
        // Queued paths are used up in order, one for each file dialog. An empty queue means
        // cancel.
        if (fileAnswers.isEmpty())
            return int(QDialog::Rejected);
        fd->selectFile(fileAnswers.takeFirst());
        return int(QDialog::Accepted);
    }
    if (qobject_cast<TfrmPrnPreview *>(&dlg))
        return int(QDialog::Rejected);
    // The product dialog the program shows at start is left with 취소:
    // the session begins with 새로 만들기. New: the session's product, portrait.
    if (auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg))
        return AnswerSheetDialog(*sheet, kProducts[0], false, sheet->mbFstShow);
    // A property dialog: one of its number fields set, then OK or Cancel.
    const auto spins = dlg.findChildren<QAbstractSpinBox *>();
    // One number picks both the field and its value. With propertyValue 30 and four fields, 30 % 4
    // picks index 2, and 30 / 7 = 4 sets it 4 percent up its range: 8 for a range of 0 to 200. The
    // number must not be negative, as it serves as an index.
    if (propertyAnswer == QDialog::Accepted && !spins.isEmpty()) {
        QAbstractSpinBox *s = spins[propertyValue % spins.size()];
        if (auto *ds = qobject_cast<QDoubleSpinBox *>(s))
            ds->setValue(ds->minimum() + (ds->maximum() - ds->minimum()) * ((propertyValue / 7) % 100) / 100.0);
        else if (auto *is = qobject_cast<QSpinBox *>(s))
            is->setValue(is->minimum() + int((qint64(is->maximum()) - is->minimum()) * ((propertyValue / 7) % 100) / 100));
    }
    if (propertyAnswer == QDialog::Accepted)
        for (QPushButton *b : dlg.findChildren<QPushButton *>())
            if (b->isEnabled() && (b->text() == QStringLiteral("확인") || b->objectName().contains("OK", Qt::CaseInsensitive))) {
                // Clicking the real button runs the dialog's own handler, so a dialog that does
                // not accept the value reports its own result instead of a forced OK.
                b->click();
                return dlg.result() == QDialog::Accepted ? int(QDialog::Accepted) : dlg.result();
            }
    return propertyAnswer;
}

QByteArray Session::ObjectsOf(TXQDesigner *d)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    d->SaveAllObjectToStream(b);
    return b.data();
}

QByteArray Session::DocumentBytes()
{
    // The leading :: reaches the free function, which the member of the same name hides here.
    return ::DocumentBytes(w, work.filePath("snapshot.dgf"));
}

void Session::ResetBaselines()
{
    // Entries are keyed by page pointer, so old ones are dropped before the pages now in use are
    // recorded, each with its objects' bytes and the length of its undo list.
    baselines.clear();
    for (size_t i = 0; i < w.Doc().xqDesigner.size(); ++i)
        if (w.Doc().xqChkArray[i] && w.Doc().xqDesigner[i])
            baselines[w.Doc().xqDesigner[i]] = {ObjectsOf(w.Doc().xqDesigner[i]), w.Doc().xqDesigner[i]->Edits().UndoList().size()};
}

bool Session::Run(const char *command)
{
    QAction *a = w.Action(QString::fromLatin1(command));
    // A missing or disabled action is not executed, and false tells the caller that nothing
    // happened.
    if (!a || !a->isEnabled())
        return false;
    w.Commands().Execute(QString::fromLatin1(command), a);
    return true;
}

void Session::Button(const char *name)
{
    if (auto *b = w.findChild<QToolButton *>(QString::fromLatin1(name)); b && b->isEnabled())
        b->click();
}

QString Session::NewFolderFile()
{
    // Each call moves to a new folder, f1, f2 and so on, so the fixed name doc.dgf does not meet
    // an earlier file.
    const QString folder = work.filePath(QStringLiteral("f%1").arg(++folders));
    QDir().mkpath(folder);
    return folder + QStringLiteral("/doc.dgf");
}

bool Session::Save()
{
    if (!savedPath.isEmpty())
        QDir().mkpath(QFileInfo(savedPath).path());
    // Queued in case the save asks for a file name. The queue is emptied afterwards, or an unused
    // path would answer some later file dialog.
    fileAnswers = QStringList{NewFolderFile()};
    const bool ok = w.FileSaveCmdExecute(&w);
    fileAnswers.clear();
    // A failed save leaves savedPath at the last file that was really written.
    if (ok)
        savedPath = w.Doc().mstrCurrentDGFFile;
    return ok;
}

QString Session::PrintPdf(const QString &name, const char *command)
{
    const QString pdf = work.filePath(name);
    // Removed first, so that a PDF left by an earlier print under this name cannot pass for the
    // new one.
    QFile::remove(pdf);
    bool printed = false;
    // The hook refers to local variables, so it must be reset before this function returns. The
    // preview is answered with Rejected even after printing, which ends it; printed alone tells
    // whether a PDF was made.
    dialogHook = [&](QDialog &dlg) {
        if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg))
            return testsupport::PrintEveryRecord(*range);
        if (auto *p = qobject_cast<TfrmPrnPreview *>(&dlg)) {
            p->ChoosePrinter(kPdfPrinterName);
            p->AskPdfFileName = [pdf] { return pdf; };
            printed = p->acPrintExecute();
        }
        return int(QDialog::Rejected);
    };
    w.Commands().Execute(QString::fromLatin1(command), w.Action(QString::fromLatin1(command)));
    dialogHook = nullptr;
    return printed ? pdf : QString();
}

QStringList Session::PrintedWords(const QString &name)
{
    const QString pdf = PrintPdf(name);
    return pdf.isEmpty() ? QStringList() : jobtest::LookOf(pdf, 40).text;
}

QPoint Session::LabelCentre(TXQPvLabel &v, int n) const
{
    const TXQSheetInfo &s = v.SheetInfo();
    const int across = std::max(1, s.LabelRows);
    // Any n from 0 up wraps onto the sheet, and slots count from 1, row by row. With LabelRows 3
    // (the labels across) and LabelCols 7, n = 25 gives 25 % 21 + 1 = slot 5, which is column 1,
    // row 1 counted from 0. The max calls keep the divisors from being zero.
    const int slot = n % std::max(1, s.LabelRows * s.LabelCols) + 1;
    const TRect b = v.CellBox(v.SheetRect(), (slot - 1) % across, (slot - 1) / across);
    return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
}

void Session::LabelMouse(QEvent::Type type, int n, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    TXQPvLabel *v = w.CurrentLabelView();
    if (!v)
        return;
    const QPoint at = LabelCentre(*v, n);
    // Follows Qt's convention: a release no longer lists its button as held, while a move names no
    // button of its own but does list the held one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, v->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
    QApplication::sendEvent(v, &e);
}

void Session::ClickLabel(int n, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    LabelMouse(QEvent::MouseButtonPress, n, button, mods);
    LabelMouse(QEvent::MouseButtonRelease, n, button, mods);
}

void Session::DragLabels(int a, int b, int c)
{
    // The Ctrl click acts on label a by itself. The Shift drag that follows runs from b to c, with
    // the button held until the release.
    ClickLabel(a, Qt::LeftButton, Qt::ControlModifier);
    LabelMouse(QEvent::MouseButtonPress, b, Qt::LeftButton, Qt::ShiftModifier);
    LabelMouse(QEvent::MouseMove, c, Qt::LeftButton, Qt::ShiftModifier);
    LabelMouse(QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::ShiftModifier);
}

void Session::LabelMenu(int n, const char *item)
{
    if (!w.pmEdit)
        return;
    ClickLabel(n, Qt::RightButton);
    // Emitted by hand so that whatever is connected to it has run before the item's enabled state
    // is read.
    emit w.pmEdit->aboutToShow();
    if (QAction *a = w.pmEdit->findChild<QAction *>(QString::fromLatin1(item)); a && a->isEnabled())
        a->trigger();
    w.pmEdit->hide();
    // A popup takes no activation under a window manager; offscreen it
    // keeps it after hiding, and the page would then take no focus.
    w.activateWindow();
    QApplication::processEvents();
}

} // namespace session::detail

namespace session {

using detail::Session;
using detail::kOpNames;
using detail::kWeights;

Steps RandomSteps(std::uint32_t seed, int count)
{
    std::mt19937 rng(seed);
    // The drawn index is cast straight to Op, so kWeights has to follow the order of the enum.
    std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
    std::uniform_int_distribution<int> arg(0, 9999);
    Steps out;
    // Braces evaluate from left to right, so the draws come in the fixed order op, a, b, c, and a
    // seed repeats its list with the same standard library.
    for (int i = 0; i < count; ++i)
        out.push_back({Op(pick(rng)), arg(rng), arg(rng), arg(rng)});
    return out;
}

const char *OpName(Op op)
{
    // A value past the table, such as Op::Count where the table ends there, gives "?" instead of
    // reading beyond it.
    return size_t(op) < std::size(kOpNames) ? kOpNames[size_t(op)] : "?";
}

QString Describe(const Steps &steps)
{
    QStringList parts;
    for (const Step &s : steps)
        parts << QStringLiteral("{Op::%1, %2, %3, %4}").arg(kOpNames[int(s.op)]).arg(s.a).arg(s.b).arg(s.c);
    return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}

Finding Run(const Steps &steps, Reach reach)
{
    // As the program's start does, before the window offers its tools: the
    // kinds of barcode, and the interface's own font, in which the window's
    // captions are drawn while the design's text keeps its own.
    RegisterBarcodeObjectKinds();
    // Declared before the session, so it is destroyed after it and the font stays in force while
    // the window closes.
    const testsupport::ScopedInterfaceFont interfaceFont;
    Session s(reach);
    return s.Run(steps);
}

Steps Shrink(Steps steps, const QString &rule)
{
    // The rule must match as well, or shrinking could drift to a different failure. Candidates are
    // played with the default Reach::User.
    auto fails = [&](const Steps &candidate) {
        const Finding f = Run(candidate);
        return f.failed() && f.rule == rule;
    };
    // Only the steps up to the failing one matter.
    const Finding first = Run(steps);
    if (first.failed())
        steps.resize(size_t(first.step) + 1);
    // Large pieces are tried first to save runs. Ten steps are cut in chunks of 5, then 2, then 1,
    // and the pass with 1 repeats for as long as it still drops something.
    for (size_t chunk = std::max<size_t>(1, steps.size() / 2);; chunk = std::max<size_t>(1, chunk / 2)) {
        bool dropped = false;
        for (size_t at = 0; at < steps.size();) {
            Steps candidate = steps;
            candidate.erase(candidate.begin() + long(at), candidate.begin() + long(std::min(steps.size(), at + chunk)));
            if (!candidate.empty() && fails(candidate)) {
                // The position stays put after a drop, because the steps that followed have moved
                // up into it.
                steps = candidate;
                dropped = true;
            } else {
                at += chunk;
            }
        }
        // Here no single step can be left out without losing the failure, except that a list of
        // one step is never emptied.
        if (chunk == 1 && !dropped)
            return steps;
    }
}

SeedRun RunSeeds(std::uint32_t first, int seeds, int stepsPerSeed)
{
    SeedRun out;
    for (int i = 0; i < seeds; ++i) {
        const std::uint32_t seed = first + std::uint32_t(i);
        const Steps steps = RandomSteps(seed, stepsPerSeed);
        const Finding f = Run(steps);
        out.seeds++;
        // f.step counts from 0, so a failure at index 4 means five steps were played. The tally by
        // kind below stops at the same step.
        out.steps += f.failed() ? f.step + 1 : stepsPerSeed;
        for (size_t k = 0; k < steps.size() && (!f.failed() || int(k) <= f.step); ++k)
            out.issued[size_t(steps[k].op)]++;
        if (!f.failed())
            continue;
        const Steps shortest = Shrink(steps, f.rule);
        // Played once more for its detail, which may differ from that of the full list.
        const Finding again = Run(shortest);
        // The step number belongs to the seed's full list, not to the shortest one. The four texts
        // go into a single arg call, so a percent sign inside one of them is not taken for a
        // placeholder.
        out.findings << QStringLiteral("seed %1, step %2: %3: %4\n  shortest: %5\n  (%6)")
                            .arg(seed)
                            .arg(f.step)
                            .arg(f.rule, f.detail, Describe(shortest), again.detail);
    }
    return out;
}

} // namespace session
