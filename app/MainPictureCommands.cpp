// The main window's picture hooks: every page gets its clip-art folders, a
// picture file dropped on a page is placed on it as a picture object, the
// clip-art tool asks for a connection, and the image commands open the image
// editor or apply a flip or quarter turn to the selected pictures.
#include "ImageEditCommands.h"
#include "MainCommands.h"
#include "ModalRunner.h"
#include "XQDImage.h"
#include "XQDesigner.h"
#include "frm_Main.h"
#include "uCommon.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The selected picture objects of the page, first selected first.
std::vector<TXQImage *> SelectedPictures(const TXQDesigner *d)
{
    std::vector<TXQImage *> out;
    if (!d)
        return out;
    for (const TXQSelEntry &e : d->SelectedObjects())
        if (auto *img = dynamic_cast<TXQImage *>(e.obj))
            out.push_back(img);
    return out;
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
}

void Tfrm_Main::BindPictureCommands()
{
    TCommandList &c = *m_commands;
    // The clip-art tool needs the clip-art service: it is armed only while a
    // connection is there.
    if (c.HasHandler("XQClipArtCmd"))
        c.Bind("XQClipArtCmd", [this](QObject *sender) {
            if (!IsInternetAvailable()) {
                ShowMessageBox(this, QStringLiteral("인터넷 연결 후 사용해주세요."), QStringLiteral("확인"),
                               TMsgButtons::OK, TMsgIcon::Information);
                return;
            }
            DrawToolSelected(sender);
        });

    c.Bind("ImageEditCmd", [this](QObject *) {
        const auto pictures = SelectedPictures(CurrentDesigner());
        if (!pictures.empty())
            EditPictureObject(*pictures.front(), ImageTempDir(), this);
    });
    const struct {
        const char *command;
        int code;
        bool all; // the turns act on every selected picture, the flips on the first
    } oneShots[] = {{"Image90CWCmd", mtTurnClockwise, true},
                    {"mnuS_ImgUC", mtTurnCounterClockwise, true},
                    {"ImageHFlipCmd", mtFlipLeftRight, false},
                    {"ImageVFlipCmd", mtFlipTopBottom, false}};
    for (const auto &o : oneShots) {
        const int code = o.code;
        const bool all = o.all;
        c.Bind(o.command, [this, code, all](QObject *) {
            for (TXQImage *img : SelectedPictures(CurrentDesigner())) {
                OneshotPictureObject(*img, code, ImageTempDir(), Settings.mnMaxImageUndoLevel);
                if (!all)
                    break;
            }
        });
    }
}

QString Tfrm_Main::ImageTempDir() const
{
    QString dir = Settings.XQTempDir;
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/Plakato8-") + qEnvironmentVariable("USER");
    QDir().mkpath(dir);
    return dir.endsWith('/') ? dir : dir + '/';
}
