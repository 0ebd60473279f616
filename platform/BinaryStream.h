#pragma once
// Little-endian primitives of our binary files on any QIODevice. Reads that
// run past the end throw StreamReadError instead of inventing data.
#include "Numbers.h"

#include <QByteArray>
#include <QIODevice>
#include <cstdint>
#include <stdexcept>

class StreamReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void WriteBytes(QIODevice &out, const QByteArray &bytes);
void WriteByte(QIODevice &out, uint8_t value);
void WriteUInt16(QIODevice &out, uint16_t value);
void WriteInt32(QIODevice &out, int32_t value);
void WriteExtended(QIODevice &out, long double value);
void WriteExtendedBytes(QIODevice &out, const ExtendedBytes &bytes);

// Exactly count bytes, or StreamReadError.
QByteArray ReadBytes(QIODevice &in, qint64 count);
uint8_t ReadByte(QIODevice &in);
uint16_t ReadUInt16(QIODevice &in);
int32_t ReadInt32(QIODevice &in);
long double ReadExtended(QIODevice &in);
// Bytes between the position and the end; -1 for a sequential device.
qint64 BytesLeft(const QIODevice &in);
