/*
 * Carries a picture object's image out to a file, through the editor and back into the object.
 * Both commands first write the picture's bytes to a working file and load the editor from it, so
 * a picture that can't be written or loaded ends the command before the object is touched. The
 * editor names its output in ImageFile, which TakeResult loads before it sets the object's box.
 */
#include "ImageEditCommands.h"

#include "ModalRunner.h"
#include "PathJoin.h"
#include "UEditImage.h"
#include "XQDImage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// The unedited picture in its own format, as "$.$$$".
bool WriteOriginal(const TXQImage &object, const QString &path)
{
    // A write error surfaces in commit, which then returns false and leaves an existing file of
    // that name as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(object.Picture().Bytes());
    return f.commit();
}

void TakeResult(TXQImage &object, const QString &file, bool swap)
{
    if (!object.LoadPictureFile(file))
        return;
    // The left and top edges stay put: with swap, a 200 by 100 box at (10, 20) becomes (10, 20,
    // 110, 220).
    const int l = object.Left(), t = object.Top();
    const int w = swap ? object.Height() : object.Width(), h = swap ? object.Width() : object.Height();
    object.SetObjectBounds(TRect(l, t, l + w, t + h));
    object.Repaint();
    if (TXQDesignSurface *d = object.Designer())
        d->UpdateSelectedObject(&object);
}

} // namespace

bool EditPictureObject(TXQImage &object, const QString &tempDir, QWidget *owner)
{
    if (!object.Picture().HasGraphic())
        return false;
    TfrmEditImage editor(WithSeparator(tempDir), owner);
    const QString original = JoinPath(tempDir, QStringLiteral("$.$$$"));
    if (!WriteOriginal(object, original) || !editor.LoadFromFile(original))
        return false;
    editor.mstrImgOriPath = original;
    editor.SetSourceImage(editor.Picture());
    editor.SrcKind = object.Picture().Kind();
    editor.ImageExt = TfrmEditImage::ExtForKind(editor.SrcKind);
    ModalRunner::Current().RunDialog(editor);
    // The decision rests on ApplyImage and the file, not on how the dialog was closed.
    if (!editor.ApplyImage || !QFile::exists(editor.ImageFile))
        return false;
    TakeResult(object, editor.ImageFile, false);
    if (TXQDesignSurface *d = object.Designer()) {
        d->SetModified(true);
        d->CurrentLabelToLabelImage();
    }
    return true;
}

bool OneshotPictureObject(TXQImage &object, int menuTag, const QString &tempDir, int maxUndoLevel)
{
    if (!object.Picture().HasGraphic())
        return false;
    TfrmEditImage editor(WithSeparator(tempDir));
    const QString original = JoinPath(tempDir, QStringLiteral("$.$$$"));
    if (!WriteOriginal(object, original) || !editor.LoadFromFile(original))
        return false;
    // The same rule as the window: a metafile comes back as a JPEG.
    editor.ImageExt = TfrmEditImage::ExtForKind(object.Picture().Kind());
    editor.MenuTag = menuTag;
    editor.MaxUndoLevel = maxUndoLevel;
    editor.OneshotImageEffect();
    if (editor.ImageFile.isEmpty() || !QFile::exists(editor.ImageFile))
        return false;
    TakeResult(object, editor.ImageFile, menuTag == mtTurnClockwise || menuTag == mtTurnCounterClockwise);
    return true;
}
