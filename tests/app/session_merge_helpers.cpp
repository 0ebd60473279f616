/*
 * Drives merge data through the main window's own commands and checks what a bound design must
 * keep. Bind opens the address book through the data manager and places fields; the steps that
 * move the member, choose a range or print by data then need that open member table and return at
 * once without it. Results are held against three references: the address book itself, the bytes a
 * save would write, and words and pixels read back from printed PDFs. A broken rule goes to Fail
 * under the step's name. The steps share the window, the runner's messages, the dialog hook and
 * the queued file answers, so each sets these up just before the command that uses them.
 */
#include "session_runner.h"

#include "XQLanguageResource.h"

namespace session::detail {

// Builds the data module on the first call and keeps it for later ones. A module that did not
// connect is kept too: later calls ask the same one again and build no other.
bool Session::DataModuleReady()
{
    if (!data.module) {
        QDir().mkpath(QFileInfo(MergeFile()).path());
        data.module = std::make_unique<TfrmDM>(TCatalogueFolders{QString(), QString(), mergerun::ProgramFolder()});
        // The session owns the module; the global frmDM is a plain pointer to it, good only as
        // long as data.module holds it.
        frmDM = data.module.get();
        data.module->MainWindow = &w;
    }
    return data.module->connLumitra.Connected();
}

// Picks one of three roads inside the data manager: converting the workbook when no merge file
// exists yet, the recent list, or the open page. File dialogs raised on the way are answered by
// the hook ThroughDataManager has set.
void Session::OpenMergeFile(TfrmDataManager &m, bool made, bool recent)
{
    if (!made) {
        m.MenuClick(QStringLiteral("lbmLM1_6"));
        m.btnFileConvert1_6->click();
        return;
    }
    if (recent) {
        m.MenuClick(QStringLiteral("lbmLM1_5"));
        for (int i = 0; i < m.lstMRUData->count(); ++i)
            if (m.lstMRUData->item(i)->data(Qt::UserRole).toString() == MergeFile()) {
                // Only the entry whose stored path equals the merge file is ticked, and the return
                // keeps the open page below from being used as well.
                m.lstMRUData->item(i)->setCheckState(Qt::Checked);
                m.btnMRUOpen->click();
                return;
            }
    }
    // Reached when the recent list was not asked for, and also when it was but does not hold the
    // merge file.
    m.MenuClick(QStringLiteral("lbmLM1_4"));
}

// Runs the data manager command with a hook that answers every dialog, and returns how many data
// managers came up: 0 when the command was refused before showing one, -1 when the workbook could
// not be copied. The caller's place function works the field dialog and gives its result.
int Session::ThroughDataManager(const char *step, bool recent, bool newDesign,
                                const std::function<int(TfrmSetFieldPos &)> &place)
{
    const QString workbook = work.filePath(QStringLiteral("주소록.xlsx"));
    if (!QFileInfo::exists(workbook) && !QFile::copy(mergerun::Fixture("foreign/주소록.xlsx"), workbook)) {
        Fail(step, QStringLiteral("the address book could not be copied"));
        return -1;
    }
    // Read before the command runs, because the conversion may create the file midway; the hook
    // must go on answering for the state the step began in.
    const bool made = QFileInfo::exists(MergeFile());
    int managers = 0;
    dialogHook = [&](QDialog &dlg) {
        if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
            // Must come before the general answer below, which would choose the merge file in this
            // dialog too and accept it.
            if (fd->objectName() == QLatin1String("sdDesign"))
                return int(QDialog::Rejected);
            // The workbook is chosen only in an open dialog while there is no merge file yet. A
            // save dialog gets the merge file's name, and so does an open dialog once the file
            // exists.
            fd->selectFile(fd->acceptMode() == QFileDialog::AcceptOpen && !made ? workbook : MergeFile());
            return int(QDialog::Accepted);
        }
        if (auto *convert = dynamic_cast<TfrmConvertDB *>(&dlg))
            return convert->exec();
        if (auto *p = dynamic_cast<TfrmSetFieldPos *>(&dlg)) {
            p->show();
            return place(*p);
        }
        if (auto *m = dynamic_cast<TfrmDataManager *>(&dlg)) {
            ++managers;
            m->show();
            OpenMergeFile(*m, made, recent);
            m->btnLBLDesign->click();
            m->radCurrGRMember5_1->setChecked(true);
            (newDesign ? m->rbNewDesign : m->rbCurrentDesign)->setChecked(true);
            m->btnLBLDesign5_1->click();
            // The manager was shown rather than executed here, so the code its own buttons left is
            // read back and passed on as the hook's answer.
            return m->result();
        }
        return int(QDialog::Rejected);
    };
    Run("DataCreateOpenCmd");
    // The hook refers to locals of this call and must not outlive it.
    dialogHook = nullptr;
    return managers;
}

// One number chooses both fields and road. The low three bits of s.a % 7 + 1, which runs from 1 to
// 7, pick the fields, so at least one is placed; s.a / 7 % 2 picks the recent list. With s.a = 8
// the mask is 2, giving kFields[1] alone, and the recent list is used; with s.a = 6 the mask is 7,
// giving three fields by the other road.
void Session::Bind(const Step &s)
{
    if (!DataModuleReady())
        return Fail("bind", QStringLiteral("the data module found no catalogue beside the program"));
    // Closed first, so that a table found open after the hand-over is the one this step bound.
    if (w.MemberTableOpen())
        Run("DataCloseCmd");
    QStringList fields;
    for (int i = 0; i < 3; ++i)
        if ((s.a % 7 + 1) & (1 << i))
            fields << QString::fromUtf8(kFields[i]);
    int placements = 0;
    QStringList messages;
    const auto onMessage = runner.onMessage;
    // Listens in on the messages for the failure text below while the handler that was there still
    // gives the answers.
    runner.onMessage = [&](const MessageRequest &m) {
        messages << m.text;
        return onMessage(m);
    };
    // "라벨디자인": the current group into the design being edited, "적용".
    const int managers = ThroughDataManager("bind", s.a / 7 % 2, false, [&](TfrmSetFieldPos &place) {
        ++placements;
        mergerun::AddFields(place.lstAllField, place.btnAddOne, fields);
        place.btnOK->click();
        return place.result();
    });
    // Put back before any return below, since the listening handler refers to locals of this
    // function.
    runner.onMessage = onMessage;
    // Refused (several pages, labels designed one by one): nothing opened.
    if (managers <= 0)
        return;
    if (!w.MemberTableOpen() || w.dsActiveMember->RecordCount() != int(mergerun::AddressBook().size()))
        return Fail("bind", QStringLiteral("the hand-over bound no member table of 12 (%1)").arg(messages.join('|')));
    if (placements != 1)
        return Fail("bind", QStringLiteral("the hand-over placed fields %1 times").arg(placements));
    ShowsCurrentMember("bind");
}

// Compares the name and postal code texts on the page with the address book's entry for the member
// shown. It passes silently with no table, no page or no members.
void Session::ShowsCurrentMember(const char *which)
{
    if (!w.MemberTableOpen() || !Page())
        return;
    // The members bound need not be the whole book (현재자료 may choose
    // fewer): the member shown is the book's entry of its serial number,
    // the order the book was read in.
    if (w.dsActiveMember->RecordCount() == 0)
        return;
    // Serial numbers count from 1 and the book from 0. A value that is no number converts to 0 and
    // gives -1, which the range check catches before the book is indexed.
    const int at = w.dsActiveMember->Value(FieldMemberNo).toInt() - 1;
    if (at < 0 || at >= int(mergerun::AddressBook().size()))
        return Fail(which, QStringLiteral("the bound data stands on member %1").arg(at + 1));
    const mergerun::Member &m = mergerun::AddressBook()[size_t(at)];
    for (const TXQGraphic *o : Page()->Objects())
        if (auto *t = dynamic_cast<const TXQData *>(o)) {
            // A data text on another field gets an empty expectation and is not compared.
            const QString want = t->DataField() == QStringLiteral("이름")       ? QString::fromUtf8(m.name)
                                 : t->DataField() == QStringLiteral("우편번호") ? QString::fromUtf8(m.postNo)
                                                                               : QString();
            if (!want.isEmpty() && t->Caption() != want)
                return Fail(which, QStringLiteral("the data text of %1 shows [%2] on member %3 [%4]")
                                       .arg(t->DataField(), t->Caption())
                                       .arg(at + 1)
                                       .arg(want));
        }
}

// The label places of the objects whose size must not depend on the member. Data texts that size
// themselves are left out, since their extent may rightly follow the words shown.
std::vector<long double> Session::FixedPlaces(const TXQDesigner &d)
{
    return testsupport::PlacesOnLabel(d, [](const TXQGraphic &o) {
        auto *t = dynamic_cast<const TXQData *>(&o);
        return !t || !t->AutoSize();
    });
}

// Moves to another member, back and forth again, checking that fixed objects stay put and that a
// member shown again gives the same bytes. The bytes may differ between two members, so each
// comparison is made on the same member.
void Session::MoveRecord(const Step &s)
{
    TXQDesigner *d = Page();
    if (!w.MemberTableOpen() || !d)
        return;
    const int from = w.dsActiveMember->RecNo();
    const QByteArray before = DocumentBytes();
    const std::vector<long double> places = FixedPlaces(*d);
    if (!Run(kMemberMoves[s.a % 4]))
        return;
    const int to = w.dsActiveMember->RecNo();
    // An exact comparison with no tolerance: a difference in the last bit counts as a move.
    if (FixedPlaces(*d) != places)
        return Fail("record", QStringLiteral("member %1 → %2 moved or sized objects").arg(from + 1).arg(to + 1));
    ShowsCurrentMember("record");
    const QByteArray shown = DocumentBytes();
    // Set by number, not by a command, because the opposite command need not lead back to the same
    // record.
    w.dsActiveMember->SetRecNo(from);
    if (DocumentBytes() != before)
        return Fail("record", QStringLiteral("back on member %1 from %2 the design saves other bytes")
                                  .arg(from + 1)
                                  .arg(to + 1));
    w.dsActiveMember->SetRecNo(to);
    if (DocumentBytes() != shown)
        Fail("record", QStringLiteral("member %1 shown again saves other bytes").arg(to + 1));
}

bool Session::NoMemberBound()
{
    return w.MemberTableOpen() && w.dsActiveMember->RecordCount() == 0 && Page() && Page()->UsedDB();
}

// Tries to print and returns true only if nothing was printed and the reason, GetLangText(6), was
// given exactly once and as the last message.
bool Session::RefusedForNoMember(const char *step)
{
    // The message list runs through the whole session; only those added after this point belong to
    // this print.
    const int told = int(runner.messages.size());
    if (!PrintPdf(QStringLiteral("nothing.pdf"), "FilePrnRange").isEmpty()) {
        Fail(step, QStringLiteral("with no member bound the design printed"));
        return false;
    }
    QStringList said;
    for (int i = told; i < int(runner.messages.size()); ++i)
        said << runner.messages[i].text;
    // A barcode of the page that cannot be drawn is told of first, as on
    // every print.
    if (said.isEmpty() || said.last() != GetLangText(6) || said.count(GetLangText(6)) != 1) {
        Fail(step, QStringLiteral("with no member bound the print was not refused with its reason: [%1]")
                       .arg(said.join(QLatin1Char('|'))));
        return false;
    }
    return true;
}

void Session::CurrentData(const Step &s)
{
    // The command is offered only while members are bound.
    if (!w.MemberTableOpen())
        return;
    const int managers = WithDataManager("DataCurrentCmd", [&s](TfrmDataManager &m) {
        m.btnLBLDesign->click();
        // The order matters: the button at index i must be the one that binds by mode i + 1, which
        // is checked below. For s.a = 6116 the index is 0 and the expected mode 1.
        QRadioButton *const ranges[] = {m.radSelectMember5_1, m.radCurrGRMember5_1, m.radAllGRMember5_1,
                                        m.radSelectGRMember5_1};
        ranges[s.a % 4]->setChecked(true);
        m.btnLBLDesign5_1->click();
    });
    if (managers != 1)
        return Fail("current data", QStringLiteral("현재자료 showed %1 data managers").arg(managers));
    if (!w.MemberTableOpen())
        return Fail("current data", QStringLiteral("the members are no longer bound"));
    if (w.DataBinding().mnCurrentSelectMode != s.a % 4 + 1)
        return Fail("current data", QStringLiteral("range %1 chosen, the members bound by range %2")
                                        .arg(s.a % 4 + 1)
                                        .arg(w.DataBinding().mnCurrentSelectMode));
    ShowsCurrentMember("current data");
}

// An object that just touches the label's edge is within it, as the comparisons are strict.
// Without a page the answer is false.
bool Session::WithinLabel() const
{
    const TXQDesigner *d = Page();
    if (!d)
        return false;
    const long double left = d->Sheet().LeftMM(), top = d->Sheet().TopMM();
    for (const TXQGraphic *o : d->Objects())
        if (o->LeftMM() < left || o->TopMM() < top || o->LeftMM() + o->WidthMM() > left + d->LabelWidth() ||
            o->TopMM() + o->HeightMM() > top + d->LabelHeight())
            return false;
    return true;
}

// Returns a description of the first misplaced or miscounted member, or an empty string. Empty
// also means the printout could not be judged, as when an object reaches past the label or the
// product is not the first one.
QString Session::MembersMisplaced(const QString &pdf) const
{
    const auto &book = mergerun::AddressBook();
    const std::vector<mergerun::Word> words = mergerun::WordsOf(pdf);
    // Members are read back only while every object lies within the
    // label: one dragged past its edge prints into the neighbour's area or
    // off the page (clipping is off unless asked for), where its words run
    // into others or are lost.
    if (!WithinLabel() || Page()->Sheet().CodeName != QLatin1String(kProducts[0].code))
        return {};
    // With the landscape command checked, words are not assigned to labels; only how often each
    // member's words occur in the whole PDF is compared.
    const bool byPosition = !w.Action("FileSheetScapeCmd")->isChecked();
    std::vector<std::vector<int>> seen(2, std::vector<int>(book.size(), 0));
    for (int label = 0; label < 21; ++label) {
        const QStringList found =
            byPosition ? mergerun::WordsInLabel(words, label) : QStringList();
        for (size_t m = 0; m < book.size(); ++m)
            for (int kind = 0; kind < 2; ++kind) {
                const int n = int(found.count(QString::fromUtf8(kind ? book[m].postNo : book[m].name)));
                // Member m belongs on label m, both from 0, so labels beyond the book's end must
                // hold no member. Index 4 found on label 5 is reported as member 5 on label 6.
                // Words are matched by text alone, so names and postal codes in the book must be
                // unique.
                if (n && int(m) != label)
                    return QStringLiteral("member %1 printed on label %2").arg(m + 1).arg(label + 1);
                seen[size_t(kind)][m] += n;
            }
    }
    if (!byPosition)
        for (const mergerun::Word &word : words)
            for (size_t m = 0; m < book.size(); ++m)
                for (int kind = 0; kind < 2; ++kind)
                    seen[size_t(kind)][m] += word.text == QString::fromUtf8(kind ? book[m].postNo : book[m].name);
    // Member 1 sets the count for the others. A design with two name texts gives 2 for everyone,
    // and a field that was never placed gives 0 for everyone; both pass.
    for (int kind = 0; kind < 2; ++kind)
        for (size_t m = 1; m < book.size(); ++m)
            if (seen[size_t(kind)][m] != seen[size_t(kind)][0])
                return QStringLiteral("member %1's %2 printed %3 times, member 1's %4 times")
                    .arg(m + 1)
                    .arg(kind ? "postal code" : "name")
                    .arg(seen[size_t(kind)][m])
                    .arg(seen[size_t(kind)][0]);
    return {};
}

// Prints by data and checks that printing left the saved bytes and the unsaved state alone and put
// the members where they belong. The checks form one chain, so only the first broken rule is
// reported, and printsByData counts only prints that pass them all.
QString Session::PrintByDataChecked(const QString &name)
{
    const QByteArray bytes = DocumentBytes();
    const bool unsaved = w.AnyPageModified();
    const QString pdf = PrintPdf(name, "FilePrnRange");
    if (pdf.isEmpty()) {
        Fail("print by data", QStringLiteral("printing by data to PDF did not print"));
        return {};
    }
    if (DocumentBytes() != bytes)
        Fail("unchanged", QStringLiteral("printing by data changed the saved bytes"));
    else if (w.AnyPageModified() != unsaved)
        Fail("unchanged", QStringLiteral("printing by data made the design %1").arg(unsaved ? "count as saved" : "count as unsaved"));
    else if (const QString wrong = MembersMisplaced(pdf); !wrong.isEmpty())
        Fail("print by data", wrong);
    else
        ++printsByData;
    // Depends on the session's failure and not just on this print, so callers can stop on an empty
    // path.
    return failure.isEmpty() ? pdf : QString();
}

// Prints twice with another label clicked and, where possible, another member shown between. Words
// and pixels must match, because a print by data may not depend on what the window happens to
// show.
void Session::PrintByData(const Step &s)
{
    if (!w.MemberTableOpen())
        return;
    if (NoMemberBound()) {
        RefusedForNoMember("print by data");
        return;
    }
    const QString first = PrintByDataChecked(QStringLiteral("data-first.pdf"));
    if (first.isEmpty())
        return;
    const jobtest::PdfLook a = jobtest::LookOf(first, 40);
    ClickLabel(s.b);
    const int from = w.dsActiveMember->RecNo();
    Run(kMemberMoves[s.c % 4]);
    // The chosen move may lead nowhere, such as going to the first member from the first. It then
    // jumps to the far end: to the last from record 0, otherwise to the first.
    if (w.dsActiveMember->RecNo() == from)
        Run(from ? "DataFirstCmd" : "DataLastCmd");
    const QString second = PrintByDataChecked(QStringLiteral("data-second.pdf"));
    if (second.isEmpty())
        return;
    const jobtest::PdfLook b = jobtest::LookOf(second, 40);
    if (a.text != b.text)
        Fail("print by data", QStringLiteral("the printout's text depends on the shown member: [%1] / [%2]")
                                  .arg(a.text.join('|'), b.text.join('|')));
    else if (a.pages != b.pages)
        Fail("print by data", QStringLiteral("the printout's pixels depend on the shown member"));
}

// Saves, closes and opens the design, then checks that it finds its data, counts as saved, prints
// the same words and settles to stable bytes when saved again.
void Session::Reopen()
{
    const QStringList printed = PrintedWords(QStringLiteral("before-reopen.pdf"));
    // The print unit is no part of the file: a page the preview turned to
    // sheets while it held designs per label (the preview's own rule; the rule
    // of the print unit checked that it did) keeps sheets after its designs
    // per label went, and prints a sheet of its one design where the page
    // read again prints one label. The pages read again print under the
    // units the pages printed under before, so that only the design decides.
    std::map<int, int> units;
    for (int i = 0; i < w.Doc().mnDesignerCnt; ++i)
        if (TXQDesigner *p = w.Doc().Page(i))
            units[i] = p->PrintSettings().PrintRepeatGubun;
    const QString dataBefore = w.MemberTableOpen() ? w.mstrCurrentMDBFile() : QString();
    if (!Save())
        return Fail("reopen", QStringLiteral("the save before closing failed"));
    const QString file = w.Doc().mstrCurrentDGFFile;
    // Read now, while the file is as the first save left it; the later saves go to new files.
    const QByteArray saved = ReadAll(file);
    // Data open with the page unbound (a design dropped on the bound
    // page) reopens without it: the page is what the file binds.
    const bool bound = w.MemberTableOpen() && Page() && Page()->UsedDB();
    const int member = bound ? w.dsActiveMember->RecNo() : -1;
    // Reset so that only a question asked by this close is counted.
    closeQuestions = 0;
    w.Commands().Execute("FileCloseCmd", &w);
    if (closeQuestions)
        return Fail("reopen", QStringLiteral("closing a saved document asked to save"));
    fileAnswers = QStringList{file};
    w.Commands().Execute("FileOpenCmd", &w);
    if (!w.DocumentOpen() || !Page())
        return Fail("reopen", QStringLiteral("the saved file does not open"));
    if (bound && (!w.MemberTableOpen() || w.mstrCurrentMDBFile() != MergeFile()))
        return Fail("reopen", QStringLiteral("the reopened design did not find its merge file"));
    if (bound && w.AnyPageModified())
        return Fail("reopen", QStringLiteral("the reopened bound design counts as unsaved"));
    // Done after the unsaved check, so that check judges the opening alone. The same member must
    // be shown again because the saved bytes may depend on it.
    if (bound && w.dsActiveMember->RecNo() != member)
        w.dsActiveMember->SetRecNo(member);
    for (const auto &[slot, unit] : units)
        if (TXQDesigner *p = w.Doc().Page(slot); p && unit == puSheets)
            p->PrintSettings().PrintRepeatGubun = unit;
    // The design prints the same words as before the save, over the same
    // data: a data file found again on the way (one that had moved) merges
    // what it could not before.
    const QString dataAfter = w.MemberTableOpen() ? w.mstrCurrentMDBFile() : QString();
    if (const QStringList again = PrintedWords(QStringLiteral("after-reopen.pdf"));
        dataAfter == dataBefore && again != printed)
        return Fail("reopen", QStringLiteral("the reopened design prints [%1] where it printed [%2]")
                                  .arg(again.join('|'), printed.join('|')));
    fileAnswers = QStringList{NewFolderFile()};
    if (!w.FileSaveAsCmdExecute(&w))
        return Fail("reopen", QStringLiteral("the reopened document does not save"));
    savedPath = w.Doc().mstrCurrentDGFFile;
    const QByteArray again = ReadAll(w.Doc().mstrCurrentDGFFile);
    // Equal bytes end the step here; only a difference leads to the second round.
    if (again == saved)
        return;
    // A read renumbers the groups from the page's highest id: what a save
    // writes once the file has been read back must then hold, a second
    // round giving the same bytes.
    const QString second = w.Doc().mstrCurrentDGFFile;
    w.Commands().Execute("FileCloseCmd", &w);
    fileAnswers = QStringList{second};
    w.Commands().Execute("FileOpenCmd", &w);
    // Queued only now, because the open command above needs its own answer first.
    fileAnswers = QStringList{NewFolderFile()};
    if (!w.DocumentOpen() || !w.FileSaveAsCmdExecute(&w))
        return Fail("reopen", QStringLiteral("the twice reopened document does not save"));
    savedPath = w.Doc().mstrCurrentDGFFile;
    const QByteArray third = ReadAll(w.Doc().mstrCurrentDGFFile);
    // Compared with the second save, not the first, which was already found to differ.
    if (third != again)
        Fail("reopen", QStringLiteral("save, open, save, open, save: the last two differ (%1)")
                           .arg(Difference(again, third)));
}

} // namespace session::detail
