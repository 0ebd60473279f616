#include "BytesCompare.h"

#include "BinaryStream.h"

#include <cstring>

namespace {

// Smaller pieces are compared each time: keeping them costs more.
constexpr qsizetype kKeptPiece = 64 * 1024;

} // namespace

TBytesCompare::TBytesCompare(const QByteArray &Expected, TKept *Kept) : FExpected(Expected), FKept(Kept)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // What was kept against other expected bytes says nothing of these.
    if (FKept && (FKept->Expected.constData() != FExpected.constData() || FKept->Expected.size() != FExpected.size()))
        FKept->Pieces.clear();
    FNext.Expected = FExpected;
}

TBytesCompare::~TBytesCompare()
{
    if (FKept)
        *FKept = std::move(FNext);
}

void TBytesCompare::Compare(const char *data, qint64 len)
{
    if (FEqual && (len > FExpected.size() - FAt || std::memcmp(FExpected.constData() + FAt, data, size_t(len)) != 0))
        FEqual = false;
    FAt += len;
}

qint64 TBytesCompare::writeData(const char *data, qint64 len)
{
    Compare(data, len);
    return len;
}

void TBytesCompare::WritePiece(const QByteArray &Bytes)
{
    const qint64 at = FAt;
    if (Bytes.size() >= kKeptPiece && FKept) {
        const auto kept = FKept->Pieces.find(at);
        if (kept != FKept->Pieces.end() && kept->second.constData() == Bytes.constData()
            && kept->second.size() == Bytes.size() && Bytes.size() <= FExpected.size() - FAt) {
            // Equal at its place, whatever came before it: kept for the
            // comparison after this one too.
            FAt += Bytes.size();
            FNext.Pieces.emplace(at, Bytes);
            return;
        }
    }
    Compare(Bytes.constData(), Bytes.size());
    if (FEqual && Bytes.size() >= kKeptPiece)
        FNext.Pieces.emplace(at, Bytes);
}

void WritePieceBytes(QIODevice &Out, const QByteArray &Bytes)
{
    if (auto *compare = dynamic_cast<TBytesCompare *>(&Out))
        compare->WritePiece(Bytes);
    else
        WriteBytes(Out, Bytes);
}
