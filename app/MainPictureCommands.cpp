// The main window's picture hooks: every page gets its clip-art folders, a
// picture file dropped on a page is placed on it as a picture object, the
// clip-art tool asks for a connection, and the image commands open the image
// editor or apply a flip or quarter turn to the selected pictures.
#include "FileChooser.h"
#include "ImageEditCommands.h"
#include "MainCommands.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "XQDImage.h"
#include "XQDesigner.h"
#include "MainDocument.h"
#include "MainObjectState.h"
#include "frm_Main.h"
#include "uDefine.h"
#include "uCommon.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSaveFile>
#include <QFileInfo>

namespace {

QString NoTempFolderText()
{
    return QStringLiteral("임시 폴더를 만들 수 없습니다.");
}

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
    return JoinPath(GetShellFolderPath(QStringLiteral("Personal")), QStringLiteral("Lumitra/Plakato8/ClipArt/"));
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
        TXQDesigner *d = CurrentDesigner();
        auto *img = d && !d->SelectedObjects().isEmpty() ? dynamic_cast<TXQImage *>(d->SelectedObjects().first().obj)
                                                        : nullptr;
        if (!img)
            return;
        const QString temp = ImageTempDir();
        if (temp.isEmpty())
            MsgError(this, NoTempFolderText());
        else
            EditPictureObject(*img, temp, this);
    });
    // Sender Tags 50, 51, 63 and 64 stand for the effect codes.
    for (const char *n : {"Image90CWCmd", "mnuS_ImgUC", "ImageHFlipCmd", "ImageVFlipCmd"})
        c.Bind(n, [this](QObject *sender) { PictureEffectClick(sender); });
    c.Bind("ImageSaveFileCmd", [this](QObject *) { ImageSaveFileCmdExecute(); });
    if (QMenu *image = findChild<QMenu *>(QStringLiteral("mnuImage")))
        connect(image, &QMenu::aboutToShow, this, [this] {
            const TXQDesigner *d = CurrentDesigner();
            const bool picture = d && !d->SelectedObjects().isEmpty()
                                 && dynamic_cast<const TXQImage *>(d->SelectedObjects().first().obj);
            m_commands->SetEnabled(QStringLiteral("ImageSaveFileCmd"), picture);
            m_commands->SetEnabled(QStringLiteral("mnuS_ImgUC"), picture);
        });
}

int Tfrm_Main::PictureEffectCode(int tag)
{
    switch (tag) {
    case 50: return mtFlipLeftRight;
    case 51: return mtFlipTopBottom;
    case 63: return mtTurnClockwise;
    case 64: return mtTurnCounterClockwise;
    default: return 0;
    }
}

void Tfrm_Main::PictureEffectClick(QObject *sender)
{
    TXQDesigner *d = CurrentDesigner();
    if (!d || d->SelectedObjects().isEmpty())
        return;
    const int code = PictureEffectCode(SenderTag(sender));
    const bool turn = code == mtTurnClockwise || code == mtTurnCounterClockwise;
    // Turns act on every selected picture, mirrors on the first selected object.
    std::vector<TXQImage *> targets;
    if (turn)
        targets = SelectedPictures(d);
    else if (auto *img = dynamic_cast<TXQImage *>(d->SelectedObjects().first().obj))
        targets.push_back(img);
    const QString temp = ImageTempDir();
    if (temp.isEmpty() && !targets.empty()) {
        MsgError(this, NoTempFolderText());
        return;
    }
    bool replaced = false;
    for (TXQImage *img : targets) {
        // A metafile has no editable pixels here: no result, the picture stays.
        if (img->Picture().Kind() == pcMetafile)
            continue;
        replaced |= OneshotPictureObject(*img, code, temp, Settings.mnMaxImageUndoLevel);
    }
    if (!replaced)
        return;
    d->SetModified(true);
    if (turn)
        d->CurrentLabelToLabelImage();
    d->viewport()->update();
}

void Tfrm_Main::ImageSaveFileCmdExecute()
{
    const TXQDesigner *d = CurrentDesigner();
    const auto *img = d && !d->SelectedObjects().isEmpty()
                          ? dynamic_cast<const TXQImage *>(d->SelectedObjects().first().obj)
                          : nullptr;
    if (!img || img->Picture().Bytes().isEmpty())
        return;
    static const struct {
        uint8_t kind;
        const char *ext;
        const char *filter;
    } classes[] = {{pcBitmap, "BMP", "Bitmaps (*.bmp)|*.bmp|"},
                   {pcJpeg, "JPG", "JPEG Image File (*.jpg)|*.jpg|"},
                   {pcGif, "GIF", "CompuServe GIF Image (*.gif)|*.gif|"},
                   {pcIcon, "ICO", "Icons (*.ico)|*.ico|"},
                   {pcMetafile, "WMF", "Metafiles (*.wmf)|*.wmf"},
                   {pcPng, "PNG", "Portable Network Graphics (*.png)|*.png"}};
    // Another class keeps what the dialog had at its previous use.
    for (const auto &k : classes)
        if (k.kind == img->Picture().Kind()) {
            m_pictureSaveExt = QString::fromLatin1(k.ext);
            m_pictureSaveFilter = QString::fromLatin1(k.filter);
        }
    QStringList filters = QtNameFilters(m_pictureSaveFilter);
    filters.removeAll(QString());
    const QString file = ChooseSaveFile(this, QString(), QString(), filters.join(QStringLiteral(";;")),
                                        m_pictureSaveExt.toLower(), QString(), QStringLiteral("SaveDialog"));
    if (file.isEmpty() || QFileInfo(file).isDir())
        return;
    if (QFileInfo::exists(file)
        && !AskYesNo(this, ReplaceExistingFileQuestion(file)))
        return;
    // The picture in its own format, as its stored bytes.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(img->Picture().Bytes()) != img->Picture().Bytes().size()
        || !out.commit())
        MsgError(this, QStringLiteral("'") + QFileInfo(file).fileName() + QStringLiteral("' 파일을 저장할 수 없습니다."));
}

QString Tfrm_Main::ImageTempDir() const
{
    // The pictures in hand-over are the user's work: inside the run's private folder.
    if (!XQTempDir().isEmpty()) {
        const QString dir = JoinPath(XQTempDir(), QStringLiteral("image/"));
        QDir().mkpath(dir);
        return WithSeparator(dir);
    }
    // Without one, a folder of this run's own under the configured or the
    // system's temporary folder: never a name another user could know and
    // make first.
    if (!m_imageTempDir) {
        const QString parent = Settings.XQTempDir.isEmpty() ? QDir::tempPath() : Settings.XQTempDir;
        QDir().mkpath(parent);
        m_imageTempDir = std::make_unique<QTemporaryDir>(JoinPath(parent, QStringLiteral("Plakato8-image-XXXXXX")));
    }
    return m_imageTempDir->isValid() ? WithSeparator(m_imageTempDir->path()) : QString();
}
