#include "report/ZipPackage.h"

#include <array>
#include <stdexcept>

namespace report {

namespace {

void Put16(QByteArray& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.append(bytes, 2);
}

void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// 1980-01-01 00:00, the earliest time zip holds: the same bytes for the same report.
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr std::uint16_t kUtf8Names = 1 << 11;

// Raw deflate data: qCompress gives a 4-byte length, then a zlib stream (a
// 2-byte header without a preset dictionary, the deflate data, a 4-byte Adler-32).
QByteArray Deflate(const QByteArray& data) {
    const QByteArray zlib = qCompress(data, 6);
    if (zlib.size() < 10) throw std::runtime_error("deflate failed");
    return zlib.mid(6, zlib.size() - 10);
}

std::uint32_t Checked(qsizetype size) {
    if (size < 0 || static_cast<quint64>(size) > 0xFFFFFFFFu) throw std::length_error("zip entry too large");
    return static_cast<std::uint32_t>(size);
}

}  // namespace

// The fields the local header and the central directory share, from the
// version needed to the name's length.
void ZipPackage::PutEntryFields(QByteArray& out, const Entry& e) {
    Put16(out, 20);  // version needed: 2.0
    Put16(out, kUtf8Names);
    Put16(out, e.method);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, e.crc);
    Put32(out, e.packedSize);
    Put32(out, e.size);
    Put16(out, static_cast<std::uint16_t>(e.name.size()));
}

std::uint32_t ZipPackage::Crc32(const QByteArray& data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : data) crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void ZipPackage::Add(const QString& name, const QByteArray& data, bool deflate) {
    Entry entry;
    entry.name = name.toUtf8();
    entry.crc = Crc32(data);
    entry.size = Checked(data.size());
    deflate = deflate && !data.isEmpty();
    QByteArray packed = deflate ? Deflate(data) : data;
    if (deflate && packed.size() >= data.size()) {
        packed = data;
        deflate = false;
    }
    entry.packedSize = Checked(packed.size());
    entry.method = deflate ? 8 : 0;
    entry.offset = Checked(body_.size());
    Put32(body_, 0x04034B50);
    PutEntryFields(body_, entry);
    Put16(body_, 0);  // no extra field
    body_ += entry.name;
    body_ += packed;
    entries_.push_back(entry);
}

QByteArray ZipPackage::Finish() const {
    QByteArray out = body_;
    const std::uint32_t directory = Checked(out.size());
    for (const Entry& e : entries_) {
        Put32(out, 0x02014B50);
        // Made by 2.0 on Unix: readers take the names as UTF-8 (flag 11), not
        // as a DOS code page, and the attributes as a file's mode.
        Put16(out, (3 << 8) | 20);
        PutEntryFields(out, e);
        Put16(out, 0);               // extra
        Put16(out, 0);               // comment
        Put16(out, 0);               // disk
        Put16(out, 0);               // internal attributes
        Put32(out, 0100644u << 16);  // external attributes: a regular file, rw-r--r--
        Put32(out, e.offset);
        out += e.name;
    }
    const std::uint32_t directorySize = Checked(out.size()) - directory;
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint16_t>(entries_.size()));
    Put16(out, static_cast<std::uint16_t>(entries_.size()));
    Put32(out, directorySize);
    Put32(out, directory);
    Put16(out, 0);  // no comment
    return out;
}

}  // namespace report
