#pragma once
// An independent reader of the map polygon files, so the tests check the
// builder's output against the file format rather than against itself.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace correader
{

struct Territory {
    QByteArray code; // autonomía + provincia + municipio
    std::vector<std::vector<QPoint>> rings;
    int points() const;
    QRect bounds() const;
};

struct MapFile {
    int records = 0;
    std::vector<Territory> territories;
};

// Reads the records, groups them into rings and territories as the map
// engine does (rings by change of ring number, territories by change of codes
// where a ring starts, ring 8623 of provincia "25" re-coded to "912"), and
// enforces the engine's limits. Returns an empty optional-like result with
// `error` set when the file would not load.
struct ReadResult {
    MapFile map;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
ReadResult read(const QByteArray &bytes);
ReadResult readFile(const QString &path);

} // namespace correader
