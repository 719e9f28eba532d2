#pragma once
// Builder of the map polygon files (".COR") of the sample data set: reads the
// GeoJSON boundaries, projects them into the pixels of the map picture,
// simplifies the borders until every territory fits the file's limits and writes the
// fixed 19-byte records.
//
// Files and the codes (autonomía, provincia, municipio) of their territories:
//   A00.COR  autonomías of Spain       aa "00" "000"   (Canary Islands in an inset)
//   A09.COR  provincias of Catalonia   "09" pp "000"
//   Ppp.COR  municipios of provincia   "09" pp mmm
//   Ccc.COR  municipios of comarca     pp pp mmm       (the comarca painters read
//                                                     the provincia from the first two)
//   D08.COR  districts of Barcelona    "09" "08" "0"+dd
// Territories are in code order (the few too small to draw, shown as small
// squares, last), each with its rings together; ring numbers run from 1
// through the file.
#include <QByteArray>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace samplemaps
{

// Limits of the reader of the map files.
constexpr int kMaxTerritories = 500;
constexpr int kMaxPointsPerTerritory = 999;
constexpr int kMaxRingsPerTerritory = 999;
constexpr int kMaxRecords = 32767;
constexpr int kRecordSize = 19;

// The map picture of the map windows is 404 x 400 pixels (the turnout
// window's is a little larger); every map is fitted inside it.
constexpr QSize kPicture{404, 400};
constexpr int kMargin = 6;

// The reader rewrites ring 8623 of provincia "25" to municipio "912".
constexpr quint32 kRewrittenRing = 8623;

class MapError : public std::runtime_error
{
  public:
    explicit MapError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct TerritoryCodes {
    QByteArray autonomia; // 2 digits
    QByteArray provincia; // 2 digits
    QByteArray municipio; // 3 digits
    QByteArray code() const { return autonomia + provincia + municipio; }
};

using GeoRing = std::vector<QPointF>;    // longitude, latitude
using GeoPolygon = std::vector<GeoRing>; // outer ring first, then its holes

struct GeoTerritory {
    TerritoryCodes codes;
    std::vector<GeoPolygon> polygons;
    bool inset = false; // drawn apart, below the rest (the Canary Islands)
};

struct PixelRing {
    std::vector<QPointF> points;
    bool hole = false;
};

struct PixelTerritory {
    TerritoryCodes codes;
    std::vector<PixelRing> rings;
};

using MapRing = std::vector<QPoint>;

struct MapTerritory {
    TerritoryCodes codes;
    std::vector<MapRing> rings;
    bool placeholder = false; // too small to draw: a small square stands for it
    int pointCount() const;
};

struct MapDefinition {
    QString fileName; // "P08.COR"
    std::vector<GeoTerritory> territories;
};

// Equirectangular projection scaled by the cosine of the mean latitude,
// y downwards, fitted and centred in the picture. Inset territories are moved
// below the bottom-left corner of the others before fitting.
[[nodiscard]] std::vector<PixelTerritory> projectToPicture(const std::vector<GeoTerritory> &territories,
                                                           QSize picture = kPicture, int margin = kMargin);

// Simplifies, rounds and orients one territory (outer rings with positive
// area in y-down coordinates, holes negative, so the winding rule keeps the
// holes empty). Tolerance grows until the territory fits the point and ring
// limits, starting at `tolerance`; throws MapError when it never does.
[[nodiscard]] MapTerritory fitTerritory(const PixelTerritory &territory, double tolerance = 0.5);

// Fits every territory, coarsening the whole map when it exceeds the record
// limit; throws MapError when the map cannot fit. A border shared by two
// territories is simplified once, so both get the same points. Placeholder squares go last,
// so they are painted over their neighbours and stay visible.
[[nodiscard]] std::vector<MapTerritory> fitMap(const std::vector<PixelTerritory> &territories);

// The file's bytes; checks every limit and numbers the rings.
[[nodiscard]] QByteArray encodeMap(const std::vector<MapTerritory> &territories);

// Every map of the sample set from the GeoJSON folder; `notes` receives what
// was left out on purpose.
[[nodiscard]] std::vector<MapDefinition> defineMaps(const QString &geoDir, QStringList *notes = nullptr);

// Builds and writes every map into outDir (created when missing). Returns one
// summary line per file; throws MapError naming the file that cannot be built.
QStringList buildMaps(const QString &geoDir, const QString &outDir, QStringList *notes = nullptr);

} // namespace samplemaps
