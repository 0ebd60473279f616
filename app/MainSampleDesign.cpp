// The main window's side of the sample-design window: opening a sample as
// the document, and the sample-design command.
#include "MainSheetCommands.h"

#include "DesignFileHead.h"
#include "ModalRunner.h"
#include "XQDesigner.h"
#include "XQSheet.h"
#include "frm_Main.h"
#include "frm_SampleDesign.h"
#include "frm_SelectSheet.h"

#include <QAction>

bool TMainSheetLink::FileCloseCommand()
{
    return m_main.FileCloseCmdExecute(&m_main);
}

TDesignFileCheck TMainSheetLink::CheckDesignFile(const QString &file)
{
    // The leading :: reaches the free function of this name; without it the lookup stops at this
    // member, which takes only one argument.
    return ::CheckDesignFile(file, &m_main);
}

bool TMainSheetLink::LoadCheckedDesign(TDesignFileCheck &checked)
{
    // The document read replaces the open one whole.
    if (m_main.Doc().mnDesignerCnt > 0)
        OnlyFileClose();
    // The former document is closed by now, and nothing here brings it back when the load fails.
    // DocumentOpen is asked only after a load that reported success.
    return m_main.LoadFromLumitraFile(checked) && m_main.DocumentOpen();
}

QString TMainSheetLink::SetNewFileVerAutoSave(const TDesignFileCheck &checked, const QString &kind)
{
    return m_main.SetNewFileVerAutoSave(checked.FileName, kind, checked.Head.Version);
}

void TMainSheetLink::ResetToolsAfterOpen()
{
    m_main.DrawToolSelected(m_main.Action(QStringLiteral("XQNoSelectCmd")));
    m_main.SetObjectPosition(0, 0, 0, 0);
    m_main.SetObjectPositionEnabled(false);
    m_main.SetAlignMenuEnabled(0);
}

void TMainSheetLink::ShowFirstPage() { m_main.SelectPageAt(0); }

void TMainSheetLink::SetSampleFlag(bool v) { m_main.Flag_Sample = v; }

void InstallSampleDesignCommand(Tfrm_Main &main, std::function<Tfrm_SelectSheet &()> sheets)
{
    // main is held by reference and must outlive the command; sheets is copied and called at each
    // use of the command, not at installation.
    main.Commands().Bind(QStringLiteral("FileSampleDesignCmd"), [&main, sheets](QObject *) {
        Tfrm_SelectSheet &selection = sheets();
        // An unset check counts as no connection, and testing it first keeps an empty callable
        // from being called.
        if (!selection.InternetAvailable || !selection.InternetAvailable()) {
            ShowMessageBox(&main, QStringLiteral("인터넷 연결 후 사용해주세요."), QStringLiteral("확인"), TMsgButtons::OK,
                           TMsgIcon::None);
            return;
        }
        // The samples of the current page's product.
        TXQDesigner *page = main.CurrentDesigner();
        // Spaces are taken out of a copy, so the sheet keeps its own name: "AB 12" gives "AB12".
        // The category prefix is built from this form too, while CodeName goes over unchanged.
        const QString type = page ? QString(page->Sheet().TypeName).remove(QLatin1Char(' ')) : QString();
        TfrmSampleDesign window(selection.Catalogue().Database(), selection.MainLink, &selection, &main);
        window.GetCode_2 = type;
        window.GetCode_1 = SampleCategoryPrefix(type);
        window.GetCode_3 = page ? page->Sheet().CodeName : QString();
        window.mnDspMode = 1;
        ModalRunner::Current().RunDialog(window);
    });
}
