// Sheet pictures, decoded once for each file as it stands.
#include "XQSheet.h"

#include "XQPicture.h"

#include <QFile>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <list>
#include <sys/stat.h>

namespace {

// What tells one file from another and from itself changed: a picture
// rewritten, replaced or grown under its name is read again. The change time
// is the one stamp no writer sets: a file rewritten in place to its old size
// with its modification time put back still shows a new change time.
struct TFileIdentity {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    mode_t Mode = 0;
    off_t Size = 0;
    long long ModifiedNs = 0;
    long long ChangedNs = 0;

    bool operator==(const TFileIdentity &o) const
    {
        return Exists == o.Exists && Device == o.Device && Inode == o.Inode && Mode == o.Mode && Size == o.Size &&
               ModifiedNs == o.ModifiedNs && ChangedNs == o.ChangedNs;
    }
};

TFileIdentity IdentityOf(const QString &path)
{
    // stat never opens the file: a FIFO's name is looked at, never waited on.
    TFileIdentity id;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.Exists = true;
    id.Device = st.st_dev;
    id.Inode = st.st_ino;
    id.Mode = st.st_mode;
    id.Size = st.st_size;
    id.ModifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    id.ChangedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return id;
}

struct TKeptPicture {
    QString Path;
    TFileIdentity Identity;
    QImage Picture;
    QString Why; // what the user is told when the picture is not shown
    // The windows it was handed out to already (gone ones drop out).
    std::vector<QPointer<QWidget>> ToldTo;
};

// The pictures read last, the latest first. Kept within a byte bound, save
// the latest: a design's outline, its label page view and the sheet dialog
// ask for the same one or two.
constexpr size_t kKeptPictures = 8;
constexpr qint64 kKeptBytes = 256LL * 1024 * 1024;

std::list<TKeptPicture> &Kept()
{
    static std::list<TKeptPicture> kept;
    return kept;
}

int &Decodes()
{
    static int decodes = 0;
    return decodes;
}

void Trim(std::list<TKeptPicture> &kept)
{
    qint64 bytes = 0;
    size_t n = 0;
    for (auto it = kept.begin(); it != kept.end();) {
        bytes += it->Picture.sizeInBytes();
        ++n;
        if (n > 1 && (n > kKeptPictures || bytes > kKeptBytes)) {
            bytes -= it->Picture.sizeInBytes();
            --n;
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
}

TKeptPicture Read(const QString &path, const TFileIdentity &identity)
{
    TKeptPicture read;
    read.Path = path;
    read.Identity = identity;
    ++Decodes();
    TXQPicture picture;
    QString error;
    TNamedFileRefusal refusal = TNamedFileRefusal::None;
    if (!picture.LoadFromFile(path, &error, &refusal)) {
        // A missing file is the caller's to tell ("이미지 파일 못 찾음." in
        // the sheet dialog, nothing on a page); anything else the user hears
        // of, with the reason when the file was refused for what it is.
        if (refusal != TNamedFileRefusal::CannotOpen || identity.Exists)
            read.Why = TXQPicture::UnreadableFileText(path, refusal, error);
        return read;
    }
    // A metafile has no pixels of its own; the outline shows none for it.
    read.Picture = picture.Image();
    return read;
}

} // namespace

QImage LoadSheetPicture(const QString &path, QString *why, QWidget *asker)
{
    if (why)
        why->clear();
    if (path.isEmpty())
        return QImage();
    const TFileIdentity identity = IdentityOf(path);
    std::list<TKeptPicture> &kept = Kept();
    auto it = kept.begin();
    while (it != kept.end() && it->Path != path)
        ++it;
    if (it != kept.end() && !(it->Identity == identity)) {
        kept.erase(it);
        it = kept.end();
    }
    if (it == kept.end())
        kept.push_front(Read(path, identity));
    else if (it != kept.begin())
        kept.splice(kept.begin(), kept, it);
    TKeptPicture &entry = kept.front();
    if (why && !entry.Why.isEmpty()) {
        // Told once in each window: a page, its label page view and the
        // sheet dialog of one main window ask in turn.
        QWidget *window = asker;
        while (window && window->parentWidget())
            window = window->parentWidget();
        auto &told = entry.ToldTo;
        told.erase(std::remove_if(told.begin(), told.end(), [](const QPointer<QWidget> &w) { return w.isNull(); }),
                   told.end());
        if (std::find(told.begin(), told.end(), window) == told.end()) {
            told.emplace_back(window);
            *why = entry.Why;
        }
    }
    const QImage picture = entry.Picture;
    Trim(kept);
    return picture;
}

int SheetPictureDecodes()
{
    return Decodes();
}

QImage SheetPictureForView(const QImage &picture, const QSize &box)
{
    if (picture.isNull() || box.isEmpty() || (picture.width() <= box.width() && picture.height() <= box.height()))
        return picture;
    struct TScaled {
        qint64 Key;
        QSize Box;
        QImage Image;
    };
    static std::list<TScaled> scaled;
    for (auto it = scaled.begin(); it != scaled.end(); ++it) {
        if (it->Key == picture.cacheKey() && it->Box == box) {
            scaled.splice(scaled.begin(), scaled, it);
            return scaled.front().Image;
        }
    }
    // As the painter draws it unsmoothed, so the view shows the same pixels
    // it showed scaling at every paint.
    scaled.push_front({picture.cacheKey(), box, picture.scaled(box, Qt::IgnoreAspectRatio, Qt::FastTransformation)});
    while (scaled.size() > 4)
        scaled.pop_back();
    return scaled.front().Image;
}
