/*
 * Decodes a map polygon file of fixed 19-byte records, one point each, into territories made of
 * rings. Where the file breaks the record layout or a limit, it returns an error text instead of a
 * map. read walks the records in order and keeps the ring number and codes of the last ring start:
 * a changed ring number opens a ring, and if the codes also changed, a territory. Limits are
 * checked after every point, so the first record that crosses one ends the read.
 */
#include "CorReader.h"

#include <QFile>

namespace correader
{

namespace
{
// Little-endian: bytes 01 00 00 00 give 1. The caller must leave four bytes from `at`.
quint32 u32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}
} // namespace

int Territory::points() const
{
    int n = 0;
    for (const auto &r : rings)
        n += int(r.size());
    return n;
}

QRect Territory::bounds() const
{
    // Each point adds a 1×1 box, so the right and bottom edges include the farthest point. A
    // territory with no points gives a null QRect.
    QRect box;
    for (const auto &r : rings)
        for (const QPoint &p : r)
            box |= QRect(p, QSize(1, 1));
    return box;
}

ReadResult read(const QByteArray &bytes)
{
    ReadResult result;
    // A trailing fragment of up to 9 bytes is ignored; 10 to 18 is a broken record.
    const qsizetype count = (bytes.size() + 9) / 19;
    if (count == 0)
        return {{}, QStringLiteral("no whole record")};
    if (count * 19 > bytes.size())
        return {{}, QStringLiteral("last record runs short")};
    if (count > 32767)
        return {{}, QStringLiteral("%1 records").arg(count)};

    MapFile &map = result.map;
    map.records = int(count);
    quint32 currentRing = 0;
    QByteArray currentCodes;
    for (qsizetype j = 0; j < count; ++j) {
        const qsizetype at = j * 19;
        // Layout per record: ring at 0, autonomía at 4, provincia at 6, x at 8, municipio at 12, y
        // at 15.
        const quint32 ring = u32(bytes, at), x = u32(bytes, at + 8), y = u32(bytes, at + 15);
        if (ring >= 0x80000000u || x >= 0x80000000u || y >= 0x80000000u)
            return {{}, QStringLiteral("integer of 2^31 or more in record %1").arg(j + 1)};
        const QByteArray autonomia = bytes.mid(at + 4, 2), provincia = bytes.mid(at + 6, 2);
        QByteArray municipio = bytes.mid(at + 12, 3);
        // This is the re-coding the header describes, applied before the codes are compared.
        if (ring == 8623 && provincia == "25")
            municipio = "912";
        const QByteArray codes = autonomia + provincia + municipio;
        if (j == 0 || ring != currentRing) {
            if (j == 0 || codes != currentCodes)
                map.territories.push_back({codes, {}});
            map.territories.back().rings.emplace_back();
            currentRing = ring;
            currentCodes = codes;
        }
        Territory &t = map.territories.back();
        t.rings.back().emplace_back(int(x), int(y));
        if (map.territories.size() > 500)
            return {{}, QStringLiteral("more than 500 territories")};
        if (t.rings.size() > 999 || t.points() > 999)
            return {
                {},
                QStringLiteral("territory %1 beyond 999 rings or points").arg(QString::fromLatin1(t.code))};
    }
    return result;
}

ReadResult readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("cannot open %1").arg(path)};
    return read(file.readAll());
}

} // namespace correader
