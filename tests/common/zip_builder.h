#pragma once
// ZIP archives written with libzip for the suites that hand archives to the
// code under test: names stored byte for byte, an entry marked as a link where
// asked; and archives of zeros written by hand, whose headers may claim what
// they like. Include only from suites that link libzip.
#include <QByteArray>
#include <QtEndian>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/stat.h>
#include <vector>
#include <zip.h>
#include <zlib.h>

#include "test_support.h"

namespace testsupport {

struct ZipEntry {
    QByteArray name;
    QByteArray data;
    bool symlink = false;
};

// The archive's bytes; empty when libzip could not write it.
inline QByteArray MakeZip(const std::vector<ZipEntry> &entries)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("a.zip");
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return {};
    for (const ZipEntry &e : entries) {
        zip_source_t *src = zip_source_buffer(z, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        const zip_int64_t index = zip_file_add(z, e.name.constData(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        if (index >= 0 && e.symlink)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    if (zip_close(z) != 0)
        return {};
    return ReadAll(path);
}

// One entry of mebibytes * 1 MiB zero bytes (none at all for 0), deflated. claimedBytes: the
// unpacked size its headers state (the true size when negative).
struct ZeroEntry {
    QByteArray name;
    quint32 mebibytes = 1;
    qint64 claimedBytes = -1;
};

// An entry written by hand: its deflated bytes and what its headers state.
struct RawEntry {
    QByteArray name;
    QByteArray deflated;
    quint32 crc = 0;
    quint32 size = 0;
};

// The archive's bytes, headers as given.
inline QByteArray RawZip(const std::vector<RawEntry> &entries)
{
    auto le16 = [](QByteArray &out, quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    auto le32 = [](QByteArray &out, quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    QByteArray archive, directory;
    for (const RawEntry &e : entries) {
        auto common = [&](QByteArray &out) {
            le16(out, 20); // version needed
            le16(out, 0);  // flags
            le16(out, 8);  // deflate
            le16(out, 0);  // time
            le16(out, 0x21); // 1980-01-01
            le32(out, e.crc);
            le32(out, static_cast<quint32>(e.deflated.size()));
            le32(out, e.size);
            le16(out, static_cast<quint16>(e.name.size()));
            le16(out, 0); // extra
        };
        const quint32 offset = static_cast<quint32>(archive.size());
        le32(archive, 0x04034b50);
        common(archive);
        archive += e.name + e.deflated;
        le32(directory, 0x02014b50);
        le16(directory, 20); // made by
        common(directory);
        le16(directory, 0); // comment
        le16(directory, 0); // disk
        le16(directory, 0); // internal attributes
        le32(directory, 0); // external attributes
        le32(directory, offset);
        directory += e.name;
    }
    const quint32 at = static_cast<quint32>(archive.size());
    archive += directory;
    le32(archive, 0x06054b50);
    le16(archive, 0);
    le16(archive, 0);
    le16(archive, static_cast<quint16>(entries.size()));
    le16(archive, static_cast<quint16>(entries.size()));
    le32(archive, static_cast<quint32>(directory.size()));
    le32(archive, at);
    le16(archive, 0);
    return archive;
}

// Raw deflate of the data at the best compression, ended as flush says
// (Z_FINISH: a whole stream; Z_FULL_FLUSH: a block that can be repeated).
inline QByteArray Deflated(const QByteArray &data, int flush = Z_FINISH)
{
    QByteArray out(static_cast<int>(compressBound(static_cast<uLong>(data.size()))) + 64, '\0');
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.truncate(out.size() - static_cast<int>(z.avail_out));
    deflateEnd(&z);
    return out;
}

inline RawEntry DeflatedEntry(const QByteArray &name, const QByteArray &data)
{
    return {name, Deflated(data),
            static_cast<quint32>(crc32(0L, reinterpret_cast<const Bytef *>(data.constData()), static_cast<uInt>(data.size()))),
            static_cast<quint32>(data.size())};
}

// Data whose deflated size, times ratio, plus offset is exactly its own size:
// a few hundred bytes of noise, then zeros. Empty when no such length is
// found near where the ratio is met.
inline QByteArray DataPackedAt(int ratio, int offset)
{
    QByteArray noise(300, '\0');
    quint32 x = 12345;
    for (char &c : noise) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    auto packed = [&noise](int zeros) { return Deflated(noise + QByteArray(zeros, '\0')).size(); };
    // For each packed size c, the one length that would be exactly at the
    // ratio; its packed size falls behind c by about one every other step,
    // so it meets c.
    for (int c = packed(0); c < packed(0) + 100000; ++c) {
        const int zeros = ratio * c + offset - static_cast<int>(noise.size());
        if (zeros < 0)
            continue;
        const int got = packed(zeros);
        if (got == c)
            return noise + QByteArray(zeros, '\0');
        if (got < c - 2)
            break;
    }
    return {};
}

// The archive's bytes. One mebibyte of zeros is deflated once, flushed to a
// byte boundary with the window reset, and repeated: about 1 KiB a mebibyte,
// the ratio of the bombs met in the wild.
inline QByteArray ZipOfZeros(const std::vector<ZeroEntry> &entries)
{
    const QByteArray mebibyte(1 << 20, '\0');
    const QByteArray block = Deflated(mebibyte, Z_FULL_FLUSH);
    uLong mebibyteCrc = crc32(0L, reinterpret_cast<const Bytef *>(mebibyte.constData()), 1u << 20);
    std::vector<RawEntry> raw;
    for (const ZeroEntry &e : entries) {
        QByteArray data;
        uLong crc = crc32(0L, Z_NULL, 0);
        for (quint32 i = 0; i < e.mebibytes; ++i) {
            data += block;
            crc = crc32_combine(crc, mebibyteCrc, 1 << 20);
        }
        data += QByteArray("\x03\x00", 2); // an empty final block
        const quint32 size = static_cast<quint32>(e.claimedBytes < 0 ? qint64(e.mebibytes) << 20 : e.claimedBytes);
        raw.push_back({e.name, data, static_cast<quint32>(crc), size});
    }
    return RawZip(raw);
}

} // namespace testsupport
