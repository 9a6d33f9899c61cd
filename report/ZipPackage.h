#pragma once
// A zip archive built in memory, as OpenDocument packages are: entries in
// the order added, each stored or deflated, with their CRC-32; no
// encryption, no zip64 (an entry and the archive stay below 4 GiB).

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace report {

class ZipPackage {
public:
    // Adds an entry; stored ones are kept byte for byte (the package's
    // "mimetype" must be, and first).
    void Add(const QString& name, const QByteArray& data, bool deflate = true);
    // The archive's bytes: the entries and the central directory.
    QByteArray Finish() const;

    // The CRC-32 of zip (polynomial 0xEDB88320), for tests.
    static std::uint32_t Crc32(const QByteArray& data);

private:
    struct Entry {
        QByteArray name;  // UTF-8
        std::uint32_t crc;
        std::uint32_t size;
        std::uint32_t packedSize;
        std::uint16_t method;  // 0 stored, 8 deflated
        std::uint32_t offset;
    };
    static void PutEntryFields(QByteArray& out, const Entry& e);

    std::vector<Entry> entries_;
    QByteArray body_;
};

}  // namespace report
