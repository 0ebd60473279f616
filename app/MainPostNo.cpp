// The main window's postal-code lookup ("우편번호 검색"): the search dialog
// for one use; nothing is taken over, the user copies what was found.
#include "frm_Main.h"

#include "DataModule.h"
#include "ModalRunner.h"
#include "ZipCodeDialog.h"

void Tfrm_Main::DataSearchPostNoCmdExecute()
{
    if (!frmDM)
        return;
    {
        TfrmZipCode dialog(*frmDM, this);
        ModalRunner::Current().RunDialog(dialog);
    }
    frmDM->qrZipCode->Close();
}
