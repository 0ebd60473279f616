/*
 * Keeps decoded pictures in one mutex-guarded store, ordered by last use and bounded by a byte
 * budget. A request settles the decode size, looks for picture and size together, and on a miss
 * decodes without the lock, then takes it again to count and store the result. A source that fails
 * to decode is marked and answered with a null image from then on.
 */
#include "DecodedPictures.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <list>
#include <mutex>
#include <new>

namespace {

struct TKept {
    QByteArray Key;
    QImage Image;
    long long Bytes = 0;
};

// Every list entry has one Index entry pointing at it, and BytesHeld is the sum of their Bytes.
// The methods do not lock; the caller holds Lock. Index can keep iterators because those of a
// std::list survive moves and the erasing of other entries.
struct TStore {
    std::mutex Lock;
    std::list<TKept> Order; // most recently drawn first
    QHash<QByteArray, std::list<TKept>::iterator> Index;
    long long Budget = DecodedPictures::kDefaultBudgetBytes;
    DecodedPictures::TCounts Counts;

    void Forget(std::list<TKept>::iterator it)
    {
        // Bytes and Key are read before the erase, which destroys the entry.
        Counts.BytesHeld -= it->Bytes;
        Index.remove(it->Key);
        Order.erase(it);
    }
    void Fit()
    {
        while (Counts.BytesHeld > Budget && !Order.empty())
            Forget(std::prev(Order.end()));
    }
    void DropAll()
    {
        Order.clear();
        Index.clear();
        Counts.BytesHeld = 0;
    }
};

TStore &Store()
{
    static TStore store;
    return store;
}

long long BytesOf(const QImage &image)
{
    return static_cast<long long>(image.sizeInBytes());
}

// The size is part of the key, so one picture drawn at 200x100 and at 400x200 takes two entries.
QByteArray KeyFor(const TPictureSource &source, QSize size)
{
    QByteArray key = source.Key();
    key += '@';
    key += QByteArray::number(size.width());
    key += 'x';
    key += QByteArray::number(size.height());
    return key;
}

QImage Kept(const TPictureSource &source, QSize size)
{
    if (size.isEmpty())
        return QImage();
    const QByteArray key = KeyFor(source, size);
    TStore &s = Store();
    {
        const std::lock_guard<std::mutex> hold(s.Lock);
        const auto found = s.Index.constFind(key);
        if (found != s.Index.constEnd()) {
            // Moves the node to the front without copying it, so the iterator in Index stays
            // valid.
            s.Order.splice(s.Order.begin(), s.Order, found.value());
            return s.Order.front().Image;
        }
    }
    // Decoded outside the lock: a decode is long, and what it makes is the
    // same whoever makes it.
    QImage image;
    long long filled = 0;
    try {
        image = source.Decode(size, &filled);
        // A decoder may answer with more pixels than asked for; callers count on exactly this
        // size.
        if (!image.isNull() && image.size() != size)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } catch (const std::bad_alloc &) {
        // Memory ran out: what is kept goes, and this picture is missing
        // from this drawing only.
        const std::lock_guard<std::mutex> hold(s.Lock);
        s.DropAll();
        return QImage();
    }
    const std::lock_guard<std::mutex> hold(s.Lock);
    ++s.Counts.Decodes;
    s.Counts.PixelsDecoded += filled;
    s.Counts.LargestDecode = std::max(s.Counts.LargestDecode, filled);
    if (image.isNull()) {
        source.SetFailed();
        return image;
    }
    const long long bytes = BytesOf(image);
    // An image over the whole budget is returned but not kept. Another thread may have stored the
    // same key during the decode, and a second entry would break the pairing of list and index.
    if (bytes <= s.Budget && !s.Index.contains(key)) {
        s.Order.push_front(TKept{key, image, bytes});
        s.Index.insert(key, s.Order.begin());
        s.Counts.BytesHeld += bytes;
        // The new entry survives, as it is at the front and fits by itself: with a budget of 96
        // MiB and 90 held, adding 10 drops entries from the back until at most 96 remain.
        s.Fit();
        s.Counts.PeakBytesHeld = std::max(s.Counts.PeakBytesHeld, s.Counts.BytesHeld);
    }
    return image;
}

} // namespace

namespace DecodedPictures {

QSize DecodeSizeFor(QSize natural, QSize drawn)
{
    if (natural.isEmpty() || drawn.isEmpty())
        return QSize();
    // Widened before multiplying, since 50000 x 50000 overflows an int. A picture of 2048 x 2048
    // is exactly at the bound and still decoded whole.
    if (static_cast<long long>(natural.width()) * natural.height() <= kWholePicturePixels)
        return natural;
    // Each side is limited separately, without keeping the proportions: 6000x4000 drawn at
    // 800x5000 is decoded at 800x4000.
    return QSize(std::min(natural.width(), drawn.width()), std::min(natural.height(), drawn.height()));
}

QImage ForDrawing(const TPictureSource &source, QSize drawn)
{
    if (source.Failed())
        return QImage();
    return Kept(source, DecodeSizeFor(source.Size(), drawn));
}

QImage Whole(const TPictureSource &source)
{
    if (source.Failed())
        return QImage();
    return Kept(source, source.Size());
}

long long BudgetBytes()
{
    TStore &s = Store();
    const std::lock_guard<std::mutex> hold(s.Lock);
    return s.Budget;
}

void SetBudgetBytes(long long bytes)
{
    TStore &s = Store();
    const std::lock_guard<std::mutex> hold(s.Lock);
    s.Budget = std::max(0LL, bytes);
    s.Fit();
}

void Clear()
{
    TStore &s = Store();
    const std::lock_guard<std::mutex> hold(s.Lock);
    s.DropAll();
}

TCounts Counts()
{
    TStore &s = Store();
    const std::lock_guard<std::mutex> hold(s.Lock);
    return s.Counts;
}

void ResetCounts()
{
    TStore &s = Store();
    const std::lock_guard<std::mutex> hold(s.Lock);
    // BytesHeld is what Fit measures the budget by, not just a statistic; zeroing it while
    // pictures are kept would let the store outgrow its budget.
    const long long held = s.Counts.BytesHeld;
    s.Counts = TCounts();
    s.Counts.BytesHeld = held;
    s.Counts.PeakBytesHeld = held;
}

} // namespace DecodedPictures
