// The main window's picture hooks: every page gets its clip-art folders, and
// a picture file dropped on a page is placed on it as a picture object.
#include "XQDImage.h"
#include "XQDesigner.h"
#include "frm_Main.h"
#include "uCommon.h"

#include <QFileInfo>

namespace {

bool IsPictureFile(const QString &fileName)
{
    static const QStringList kinds = {"bmp", "jpg", "jpeg", "gif", "png", "ico", "wmf", "emf"};
    return kinds.contains(QFileInfo(fileName).suffix().toLower());
}

QString ClipArtFolder()
{
    QString dir = GetShellFolderPath(QStringLiteral("Personal"));
    if (!dir.endsWith('/'))
        dir += '/';
    return dir + QStringLiteral("Lumitra/Plakato8/ClipArt/");
}

} // namespace

void Tfrm_Main::AttachPictureEvents(TXQDesigner *d)
{
    if (XQClipArtDir.isEmpty())
        XQClipArtDir = ClipArtFolder();
    d->FClipArtDir = XQClipArtDir;
    d->FCClipArtDir = XQClipArtDir;
    d->OnDropFiles = [](TXQDesigner *page, const QString &fileName) {
        if (IsPictureFile(fileName))
            page->InsertImageFile(fileName, TXQImage::iaProportional, -1, -1, -1, -1);
        else
            page->LoadFromFile(fileName);
    };
}

void Tfrm_Main::BindPictureCommands()
{
}
