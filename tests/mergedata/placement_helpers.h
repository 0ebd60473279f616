#pragma once
// A main-window double for the placement hosts: one page with a 3 x 7
// product, the shared clipboard stream, and a log of the calls it answers.
#include "FieldPlacement.h"
#include "ModalRunner.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "uCommon.h"
#include "label_sheet_helpers.h"

#include <QStringList>
#include <memory>

namespace placementtest {

using labeltest::Fields;
using labeltest::Sheet;

struct FakeMain : IFieldPlacementMainLink {
    std::unique_ptr<TXQDesigner> page = std::make_unique<TXQDesigner>();
    std::shared_ptr<QByteArray> clip = std::make_shared<QByteArray>();
    QString name = "/tmp/현재.dgf";
    QStringList log;
    bool saves = true;
    int sheetAnswer = mrOk;

    FakeMain()
    {
        page->resize(600, 600);
        page->ApplySheetRecord(Sheet("LS-3107", 3, 7));
        page->Edits().SetXQMS(clip);
    }
    TMainDataBinding binding;
    QWidget *Window() override { return nullptr; }
    const TMainDataBinding &DataBinding() const override { return binding; }
    void SetDataFormExitState(int State) override { binding.mnDataFormExitState = State; }
    QString XQBaseDir() const override { return "/tmp/"; }
    QString XQ7Dir() const override { return "/tmp/"; }
    QString XQDataDir() const override { return "/tmp/"; }
    void OpenActiveMember(int Mode, int GroupID, const QString &ix) override
    {
        binding.MembersAsked(Mode, ix);
        log << QString("bind %1 %2 %3").arg(Mode).arg(GroupID).arg(ix);
    }
    void BindPage(int slot) override { log << QString("bound %1").arg(slot); }
    void SetDataBtnEnabled() override {}
    void DisableDataFileButtons() override { log << "data file buttons off"; }
    void SetDataGridColumnWidths(int w) override { log << QString("widths %1").arg(w); }
    int CurrentPage() const override { return 0; }
    TXQDesigner *Page(int slot) override { return slot == 0 ? page.get() : nullptr; }
    std::shared_ptr<QByteArray> ClipboardStream() override { return clip; }
    // As the window asks: only unsaved work is asked about.
    bool LeaveDocument(const QString &question) override
    {
        if (!page || !page->Modified())
            return true;
        switch (MsgYesNoCancel(nullptr, question)) {
        case 1: return SaveDocument();
        case 2: return true;
        default: return false;
        }
    }
    bool SaveDocument() override
    {
        log << "save";
        if (saves)
            page->SetModified(false);
        return saves;
    }
    QString DocumentName() const override { return name; }
    void CloseDocument() override
    {
        log << "close";
        name.clear();
        page.reset();
    }
    void RestartWithFirstPage() override
    {
        log << "restart";
        page = std::make_unique<TXQDesigner>();
        page->resize(600, 600);
        page->Edits().SetXQMS(clip);
    }
    void ClearDocumentName() override
    {
        log << "clear name";
        name.clear();
    }
    void FileNewFromWizard(int Gubun) override
    {
        log << QString("new from wizard %1").arg(Gubun);
        if (name.isEmpty())
            name = "/tmp/새 디자인.dgf";
    }
    int ShowSheetDialog() override
    {
        log << "sheet dialog";
        return sheetAnswer;
    }
    void SetSheetToDesign(TXQDesigner *p) override
    {
        log << "apply sheet";
        p->ApplySheetRecord(Sheet("LS-3208", 2, 8));
    }
};

} // namespace placementtest
