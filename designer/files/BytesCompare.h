#pragma once
// A device that compares what is written to it with bytes it was given, as
// the writing goes, keeping none of it: whether a list a save would write
// is the one a file holds, without making the list.
#include <QByteArray>
#include <QIODevice>

#include <map>

class TBytesCompare : public QIODevice {
public:
    // Large pieces (pictures) found equal at their place in the expected
    // bytes, kept from one comparison to the next: a piece written again
    // from the very same bytes at that place is equal without reading them.
    // The pieces are held, so their bytes can neither change (shared bytes
    // are copied before they are written to) nor be freed and made again.
    struct TKept {
        QByteArray Expected;
        std::map<qint64, QByteArray> Pieces;
    };
    // Kept may be null: nothing is kept.
    TBytesCompare(const QByteArray &Expected, TKept *Kept);
    ~TBytesCompare() override;
    TBytesCompare(const TBytesCompare &) = delete;
    TBytesCompare &operator=(const TBytesCompare &) = delete;
    // Whether everything written so far is the expected bytes, all of them.
    bool Equal() const { return FEqual && FAt == FExpected.size(); }
    // Writes a large piece as WriteBytes does, comparing it once.
    void WritePiece(const QByteArray &Bytes);

protected:
    qint64 writeData(const char *data, qint64 len) override;
    qint64 readData(char *, qint64) override { return -1; }

private:
    void Compare(const char *data, qint64 len);
    const QByteArray FExpected;
    TKept *FKept;
    TKept FNext;
    qint64 FAt = 0;
    bool FEqual = true;
};

// Writes Bytes to Out; a comparing device compares a large piece once.
void WritePieceBytes(QIODevice &Out, const QByteArray &Bytes);
