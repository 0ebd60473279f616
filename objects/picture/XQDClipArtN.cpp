/*
 * Places clip art from the library window and otherwise behaves as a picture object. Mode 1 takes
 * its metafile from RunClipArtWindow, while the remaining modes lead to the inherited picture
 * handling.
 */
#include "XQDClipArtN.h"

#include "UClipart.h"
#include "XQLanguageResource.h"

TXQClipArtN::TXQClipArtN(TXQDesignSurface *AOwner)
    : TXQImage(AOwner)
{
    FObjectType = otClipArtN;
    FObjectName = GetLangText(9);
}

bool TXQClipArtN::ShowPropertyEditor(int Mode)
{
    switch (Mode) {
    case 1: {
        const QString metafile =
            RunClipArtWindow(FDesigner ? FDesigner->DialogOwner() : nullptr, FObjectName + GetLangText(15));
        // An empty path (nothing applied) or a file that does not read places nothing.
        if (metafile.isEmpty() || !LoadPictureFile(metafile))
            return false;
        // Recorded only after a successful load. Unlike the base class, this mode finishes without
        // opening the picture dialog.
        strSrcName = metafile;
        BringOntoLabel();
        if (FDesigner)
            FDesigner->SetModified(true);
        Repaint();
        Refit();
        return true;
    }
    case 2:
    case 3:
        // Set before the dialog runs, because its title is built from FObjectName.
        FObjectName = GetLangText(9);
        return PictureDialog(Mode);
    default:
        return TXQImage::ShowPropertyEditor(Mode);
    }
}
