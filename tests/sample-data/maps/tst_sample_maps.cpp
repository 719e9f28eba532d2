/*
 * Checks the sample map files, and the builder that makes them, against the map engine's own
 * decoder. decode turns file bytes into territories of integer rings, or into the engine's error
 * text. The file tests read VT_BIN_DIR/Mapas and compare the result with the municipio CSV under
 * VT_SOURCE_DIR. The process tests run the SAMPLE_MAPS_EXE tool on real or generated GeoJSON. The
 * builder tests feed pixel territories through fitTerritory, fitMap and encodeMap and check the
 * shapes, codes and limit errors that come back.
 */
#include "MapBuilder.h"
#include "maps/PintaMapas.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainterPath>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

using namespace samplemaps;

// QTest data columns and QFETCH need the vector registered as a metatype.
Q_DECLARE_METATYPE(std::vector<samplemaps::PixelTerritory>)

namespace
{

QString mapsDir()
{
    return qEnvironmentVariable("VT_BIN_DIR") + QStringLiteral("/Mapas");
}
QString geoDir()
{
    return qEnvironmentVariable("VT_SOURCE_DIR") + QStringLiteral("/data/source/geo");
}

QStringList allMapFiles()
{
    // Seven fixed names plus C01 to C42 make 49 files. For c = 5 the padding gives "C05.COR".
    QStringList names{"A00.COR", "A09.COR", "P08.COR", "P17.COR", "P25.COR", "P43.COR", "D08.COR"};
    for (int c = 1; c <= 42; ++c)
        names.append(QStringLiteral("C%1.COR").arg(c, 2, 10, QLatin1Char('0')));
    return names;
}

struct Municipio {
    QByteArray provincia, municipio, comarca;
};

// Names in the list may hold commas inside quotes.
QList<QByteArray> splitCsvLine(const QByteArray &line)
{
    // It starts with one empty cell, so an empty line yields one cell. Quote characters only
    // toggle the state and are dropped, so `"a,b",c` gives `a,b` and `c`.
    QList<QByteArray> cells{QByteArray()};
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            cells.append(QByteArray());
        else
            cells.back().append(c);
    }
    return cells;
}

// The municipio list of the results side, independent of the boundaries.
std::vector<Municipio> municipiosFromCsv()
{
    QFile file(geoDir() + QStringLiteral("/cat_municipis_comarca_poblacio.csv"));
    // Without the CSV the list is empty, and the tests that use it then fail on their counts.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> header = splitCsvLine(file.readLine().trimmed());
    const auto ine = header.indexOf("ine5"), comarca = header.indexOf("comarca_2015");
    std::vector<Municipio> out;
    while (!file.atEnd()) {
        const QList<QByteArray> cells = splitCsvLine(file.readLine().trimmed());
        // Lines with too few cells are skipped. An ine5 such as "08019" splits into provincia "08"
        // and municipio "019".
        if (cells.size() > std::max(ine, comarca))
            out.push_back({cells[ine].left(2), cells[ine].mid(2), cells[comarca]});
    }
    return out;
}

struct Territory {
    QByteArray code; // autonomía + provincia + municipio
    std::vector<MapRing> rings;

    QRect bounds() const
    {
        // The box is the union of 1×1 pixel boxes, so right() and bottom() are the largest
        // coordinates themselves.
        QRect box;
        for (const MapRing &ring : rings)
            for (const QPoint &p : ring)
                box |= QRect(p, QSize(1, 1));
        return box;
    }
};

struct Decoded {
    std::vector<Territory> territories;
    QString error; // why the program would not load the file
    bool ok() const { return error.isEmpty(); }
};

// Reads a file with the map engine's own decoder (written apart from the
// builder), so a file that passes here is one the program loads, grouped into
// territories and rings as the program groups it.
Decoded decode(const QByteArray &bytes, const QString &name = QStringLiteral("(built)"))
{
    Decoded out;
    try {
        // The engine throws ErrorMapa for any file the program would refuse; its text becomes
        // `error` below.
        const PintaMapas::MapaDecodificado map = PintaMapas::DecodificaMapa(bytes, QString(), name);
        // Territories are numbered from 1 in both poligonos and codigos, so the loop runs up to
        // numTerritorios inclusive.
        for (int k = 1; k <= map.numTerritorios(); ++k) {
            const PintaMapas::PoligonoTerritorio &polygon = map.poligonos[size_t(k)];
            Territory t{map.codigos[size_t(k)].toLatin1(), {}};
            auto point = polygon.PuntosContorno.cbegin();
            // PuntosContorno holds every ring's points back to back. With counts {4, 3}, ring one
            // takes points 0–3 and ring two takes 4–6.
            for (const std::int32_t vertices : polygon.VerticesAnillo) {
                t.rings.emplace_back(point, point + vertices);
                point += vertices;
            }
            out.territories.push_back(std::move(t));
        }
    } catch (const PintaMapas::ErrorMapa &e) {
        out.error = QString::fromUtf8(e.what());
    }
    return out;
}

Decoded decodeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("cannot open %1").arg(path)};
    return decode(file.readAll(), path);
}

QList<QByteArray> codesOf(const Decoded &map)
{
    QList<QByteArray> codes;
    for (const auto &t : map.territories)
        codes.append(t.code);
    // Sorting lets the comparison ignore the order of territories in the file.
    std::sort(codes.begin(), codes.end());
    return codes;
}

const Territory *find(const Decoded &map, const QByteArray &code)
{
    for (const auto &t : map.territories)
        if (t.code == code)
            return &t;
    return nullptr;
}

QPainterPath regionOf(const std::vector<MapRing> &rings)
{
    QPainterPath path;
    // Under WindingFill a point is inside when the windings around it do not add up to zero. A
    // hole only stays empty when it runs opposite to its outline.
    path.setFillRule(Qt::WindingFill);
    for (const MapRing &ring : rings) {
        QPolygon polygon;
        for (const QPoint &p : ring)
            polygon << p;
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    return path;
}

// Shoelace sum, signed by direction. For (0,0),(2,0),(2,2),(0,2) the terms 0+4+4+0 give 8, so the
// area is 4. Zero means a collapsed ring.
double ringArea(const MapRing &ring)
{
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const QPoint &a = ring[i], &b = ring[(i + 1) % ring.size()];
        sum += double(a.x()) * b.y() - double(b.x()) * a.y();
    }
    return sum / 2;
}

std::vector<QPointF> square(QPointF topLeft, double side)
{
    // Corners only: the first point is not repeated to close the ring.
    return {topLeft, topLeft + QPointF(side, 0), topLeft + QPointF(side, side), topLeft + QPointF(0, side)};
}

std::vector<QPointF> circle(QPointF centre, double radius, int points)
{
    std::vector<QPointF> out;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * std::numbers::pi * i / points;
        out.emplace_back(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
    }
    return out;
}

PixelTerritory territoryOf(const QByteArray &code, std::vector<std::vector<QPointF>> rings)
{
    // Splits "0908001" into "09", "08", "001". Every ring gets the false flag, which the hole test
    // sets to true for its hole.
    PixelTerritory t{{code.left(2), code.mid(2, 2), code.mid(4, 3)}, {}};
    for (auto &r : rings)
        t.rings.push_back({std::move(r), false});
    return t;
}

QByteArray municipioCode(int i)
{
    // For example, 7 gives "007".
    return QByteArray::number(i).rightJustified(3, '0');
}

QJsonObject squareFeature(const QString &id, const QJsonObject &properties, double lon, double lat)
{
    // A GeoJSON ring is in lon/lat order and closed by repeating its first point, here a square
    // 0.01 degrees wide.
    const QJsonArray ring{QJsonArray{lon, lat}, QJsonArray{lon + 0.01, lat},
                          QJsonArray{lon + 0.01, lat + 0.01}, QJsonArray{lon, lat + 0.01},
                          QJsonArray{lon, lat}};
    // Appended, not braced: a braced single array is a copy of it for some compilers.
    QJsonArray anillos;
    anillos.append(ring);
    return QJsonObject{{"type", "Feature"},
                       {"id", id},
                       {"properties", properties},
                       {"geometry", QJsonObject{{"type", "Polygon"}, {"coordinates", anillos}}}};
}

void writeCollection(const QString &path, const QJsonArray &features)
{
    QFile file(path);
    // On failure QVERIFY returns only from this helper; the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"type", "FeatureCollection"}, {"features", features}}).toJson());
}

} // namespace

class TestSampleMaps : public QObject
{
    Q_OBJECT

  private slots:
    // --- The files of the sample data set --------------------------------

    void everyFileLoadsWithinLimits_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : allMapFiles())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyFileLoadsWithinLimits()
    {
        QFETCH(QString, name);
        QFile file(mapsDir() + '/' + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray bytes = file.readAll();
        // Whole records only: a trailing fragment would mean a broken write.
        QCOMPARE(bytes.size() % kRecordSize, 0);
        const auto result = decode(bytes);
        QVERIFY2(result.ok(), qPrintable(result.error));

        std::set<QByteArray> seen;
        for (const auto &t : result.territories) {
            // The engine starts a territory at each change of codes, so a code met again after
            // another code shows up as a second territory.
            QVERIFY2(seen.insert(t.code).second, "a territory is split in two");
            QVERIFY(!t.bounds().isEmpty());
            QVERIFY2(QRect(0, 0, kPicture.width(), kPicture.height()).contains(t.bounds()),
                     t.code.constData());
            for (const auto &ring : t.rings)
                QVERIFY2(ring.size() >= 3 && ringArea(ring) != 0, t.code.constData());
            // Some pixel of the territory must answer a click.
            const QPainterPath region = regionOf(t.rings);
            bool clickable = false;
            const QRect box = t.bounds();
            // Pixel positions are tried row by row until one lies in the region under the winding
            // rule.
            for (int y = box.top(); y <= box.bottom() && !clickable; ++y)
                for (int x = box.left(); x <= box.right() && !clickable; ++x)
                    clickable = region.contains(QPointF(x, y));
            QVERIFY2(clickable, t.code.constData());
        }
    }

    void territoriesOfEachFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<QByteArray>>("expected");

        std::map<QString, QList<QByteArray>> expected;
        for (int a = 1; a <= 19; ++a)
            expected["A00.COR"].append(QByteArray::number(a).rightJustified(2, '0') + "00000");
        expected["A09.COR"] = {"0908000", "0917000", "0925000", "0943000"};
        for (int d = 1; d <= 10; ++d)
            expected["D08.COR"].append("09080" + QByteArray::number(d).rightJustified(2, '0'));
        // Comarca files carry the provincia in the first two characters.
        for (const Municipio &m : municipiosFromCsv()) {
            // For provincia "25", municipio "120" and comarca "13", P25.COR expects "0925120" and
            // C13.COR expects "2525120".
            expected[QString::fromLatin1("P" + m.provincia + ".COR")].append("09" + m.provincia +
                                                                             m.municipio);
            expected[QString::fromLatin1("C" + m.comarca + ".COR")].append(m.provincia + m.provincia +
                                                                           m.municipio);
        }
        // This compares only the number of files; a name outside allMapFiles would show up in
        // territoriesOfEachFile as a file that cannot be opened.
        QCOMPARE(expected.size(), size_t(allMapFiles().size()));
        for (auto &[name, codes] : expected) {
            std::sort(codes.begin(), codes.end());
            QTest::newRow(qPrintable(name)) << name << codes;
        }
    }

    void territoriesOfEachFile()
    {
        QFETCH(QString, name);
        QFETCH(QList<QByteArray>, expected);
        const auto result = decodeFile(mapsDir() + '/' + name);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(codesOf(result), expected);
    }

    void everyMunicipioInOnePAndOneCFile()
    {
        const std::vector<Municipio> municipios = municipiosFromCsv();
        // The CSV must hold exactly this many municipios.
        QCOMPARE(municipios.size(), size_t(947));
        std::map<QByteArray, int> inP, inC;
        for (const QString &name : allMapFiles()) {
            const auto result = decodeFile(mapsDir() + '/' + name);
            QVERIFY2(result.ok(), qPrintable(result.error));
            for (const auto &t : result.territories) {
                // mid(2) drops the leading pair ("09" in P files, the repeated provincia in C
                // files), so both give provincia + municipio keys.
                if (name.startsWith('P'))
                    ++inP[t.code.mid(2)];
                else if (name.startsWith('C'))
                    ++inC[t.code.mid(2)];
            }
        }
        for (const Municipio &m : municipios) {
            const QByteArray key = m.provincia + m.municipio;
            QVERIFY2(inP[key] == 1 && inC[key] == 1, key.constData());
        }
        // Equal sizes mean no map holds a municipio outside the CSV.
        QCOMPARE(inP.size(), municipios.size());
        QCOMPARE(inC.size(), municipios.size());
    }

    // Catches flipped or transposed axes: the west lies left, the north up.
    void mapsKeepTheirOrientation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("west");
        QTest::addColumn<QByteArray>("east");
        QTest::addColumn<QByteArray>("north");
        QTest::addColumn<QByteArray>("south");
        QTest::newRow("A00") << "A00.COR" << QByteArray("1100000") << QByteArray("0900000")
                             << QByteArray("0300000") << QByteArray("0100000");
        QTest::newRow("A09") << "A09.COR" << QByteArray("0925000") << QByteArray("0917000")
                             << QByteArray("0917000") << QByteArray("0943000");
        QTest::newRow("P08") << "P08.COR" << QByteArray("0908102") << QByteArray("0908019")
                             << QByteArray("0908022") << QByteArray("0908019");
        QTest::newRow("C13") << "C13.COR" << QByteArray("0808101") << QByteArray("0808015")
                             << QByteArray("0808015") << QByteArray("0808101");
        QTest::newRow("D08") << "D08.COR" << QByteArray("0908005") << QByteArray("0908010")
                             << QByteArray("0908007") << QByteArray("0908001");
    }

    void mapsKeepTheirOrientation()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, west);
        QFETCH(QByteArray, east);
        QFETCH(QByteArray, north);
        QFETCH(QByteArray, south);
        const auto result = decodeFile(mapsDir() + '/' + name);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const auto *w = find(result, west), *e = find(result, east);
        const auto *n = find(result, north), *s = find(result, south);
        QVERIFY(w && e && n && s);
        QVERIFY(w->bounds().center().x() < e->bounds().center().x());
        // Picture y grows downward, so north has the smaller y.
        QVERIFY(n->bounds().center().y() < s->bounds().center().y());
    }

    void canaryIslandsSitApartBelowTheRest()
    {
        const auto result = decodeFile(mapsDir() + "/A00.COR");
        QVERIFY2(result.ok(), qPrintable(result.error));
        const auto *canarias = find(result, "0500000");
        QVERIFY(canarias);
        const QRect inset = canarias->bounds();
        for (const auto &t : result.territories)
            if (&t != canarias)
                QVERIFY2(t.bounds().bottom() < inset.top(), t.code.constData());
        QVERIFY(inset.center().x() < kPicture.width() / 2);
    }

    void buildIsRepeatable()
    {
        QTemporaryDir first, second;
        // The tool runs twice into separate directories, each with a 60-second limit; then every
        // file must match byte for byte.
        for (const QTemporaryDir *dir : {&first, &second}) {
            QProcess tool;
            tool.start(QStringLiteral(SAMPLE_MAPS_EXE), {geoDir(), dir->path()});
            QVERIFY(tool.waitForFinished(60000));
            QCOMPARE(tool.exitCode(), 0);
        }
        for (const QString &name : allMapFiles()) {
            QFile a(first.filePath(name)), b(second.filePath(name));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(name));
        }
    }

    void toolFailsWithTheFileAndTheLimit()
    {
        // 501 municipios in one provincia cannot go into one map.
        QTemporaryDir geo, out;
        QJsonArray municipios;
        for (int i = 1; i <= 501; ++i) {
            const QString ine = QStringLiteral("08") + QString::fromLatin1(municipioCode(i));
            municipios.append(squareFeature(ine,
                                            QJsonObject{{"ine", ine}, {"provincia", "08"}, {"comarca", "01"}},
                                            1 + (i % 25) * 0.02, 41 + (i / 25) * 0.02));
        }
        writeCollection(geo.filePath("cat_municipis.geojson"), municipios);
        writeCollection(geo.filePath("es_autonomias_ine.geojson"), {squareFeature("09", {}, 1, 41)});
        writeCollection(geo.filePath("cat_provincies.geojson"),
                        {squareFeature("08", QJsonObject{{"provincia", "08"}}, 1, 41)});
        writeCollection(geo.filePath("bcn_districtes.geojson"),
                        {squareFeature("01", QJsonObject{{"distrito", "01"}}, 2, 41)});

        QProcess tool;
        tool.start(QStringLiteral(SAMPLE_MAPS_EXE), {geo.path(), out.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        // A normal exit with code 1, not a crash. The message must name the file, the count found
        // and the limit, and P08.COR must not be written.
        QCOMPARE(tool.exitCode(), 1);
        const QString message = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(message.contains("P08.COR") && message.contains("501 territories") &&
                     message.contains("500"),
                 qPrintable(message));
        QVERIFY(!QFile::exists(out.filePath("P08.COR")));
    }

    // --- Builder ---------------------------------------------------------

    void ringNumbersNeverMergeOrGetRecoded()
    {
        // Enough rings of provincia "25" to pass the number the map engine re-codes.
        std::vector<MapTerritory> territories;
        // 27 × 333 = 8991 rings in all. Each territory has 333 triangles, 999 points, exactly at
        // the per-territory limit.
        for (int t = 1; t <= 27; ++t) {
            MapTerritory territory{{"09", "25", municipioCode(t)}, {}, false};
            for (int r = 0; r < 333; ++r)
                territory.rings.push_back({{r, t}, {r + 2, t}, {r, t + 2}});
            territories.push_back(territory);
        }
        const auto result = decode(encodeMap(territories));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.territories.size(), territories.size());
        for (size_t t = 0; t < territories.size(); ++t) {
            // Codes come back in input order and each territory keeps all 333 rings, so no two
            // rings were joined and none was given another code.
            QCOMPARE(result.territories[t].code, territories[t].codes.code());
            QCOMPARE(result.territories[t].rings.size(), size_t(333));
        }
    }

    void holesStayEmptyUnderTheWindingRule_data()
    {
        QTest::addColumn<bool>("holeReversed");
        QTest::newRow("hole drawn like its outline") << false;
        QTest::newRow("hole drawn the other way") << true;
    }

    void holesStayEmptyUnderTheWindingRule()
    {
        QFETCH(bool, holeReversed);
        std::vector<QPointF> hole = square({40, 40}, 40);
        if (holeReversed)
            std::reverse(hole.begin(), hole.end());
        // Outline from 10 to 110, hole from 40 to 80. (20,20) is between them, and (60,60) is
        // inside the hole.
        PixelTerritory t{{"09", "08", "001"}, {{square({10, 10}, 100), false}, {hole, true}}};
        const MapTerritory fitted = fitTerritory(t);
        QCOMPARE(fitted.rings.size(), size_t(2));
        const QPainterPath region = regionOf(fitted.rings);
        QVERIFY(region.contains(QPointF(20, 20)));
        QVERIFY(!region.contains(QPointF(60, 60)));
    }

    void tinyTerritoryStaysVisibleAndClickable()
    {
        // Boundaries collapsed to a line still need a shape; it goes last so
        // the neighbour's fill does not cover it.
        const std::vector<PixelTerritory> territories{
            territoryOf("0908001", {{{200.1, 100.1}, {200.4, 100.1}, {200.1, 100.1}}}),
            territoryOf("0908002", {square({150, 50}, 100)})};
        const std::vector<MapTerritory> fitted = fitMap(territories);
        QCOMPARE(fitted.size(), size_t(2));
        // The collapsed territory is expected last, with one ring around (200,100) at most 3
        // pixels wide.
        QCOMPARE(fitted[0].codes.code(), QByteArray("0908002"));
        QCOMPARE(fitted[1].codes.code(), QByteArray("0908001"));
        QCOMPARE(fitted[1].rings.size(), size_t(1));
        const QPainterPath region = regionOf(fitted[1].rings);
        QVERIFY(region.contains(QPointF(200, 100)));
        QVERIFY(region.boundingRect().width() <= 3);
    }

    // Two neighbours share a wavy border; one also has a dense coast that
    // only fits coarser. Simplified each on its own the border would come out
    // twice with different points (a double line on the map).
    void neighboursShareTheSimplifiedBorder_data()
    {
        QTest::addColumn<int>("coastPoints");
        QTest::newRow("same tolerance") << 0;
        QTest::newRow("one side coarsened") << 3000;
    }

    void neighboursShareTheSimplifiedBorder()
    {
        QFETCH(int, coastPoints);
        std::vector<QPointF> border; // from (200, 20) down to (200, 380)
        for (int i = 0; i <= 360; ++i)
            border.emplace_back(200 + 3 * std::sin(i / 7.0) + 0.4 * std::sin(i * 1.3), 20 + i);
        std::vector<QPointF> west{{20, 380}, {20, 20}};
        west.insert(west.end(), border.begin(), border.end());
        // East walks the same border in the opposite direction, as a neighbour's outline does.
        std::vector<QPointF> east(border.rbegin(), border.rend());
        for (int i = 0; i <= coastPoints; ++i) // coast from (380, 20) down to (380, 380)
            east.emplace_back(380 + 0.8 * std::sin(i * 0.9), 20 + 360.0 * i / std::max(coastPoints, 1));
        if (coastPoints == 0)
            east.insert(east.end(), {{380, 20}, {380, 380}});
        const std::vector<MapTerritory> fitted =
            fitMap({territoryOf("0908001", {west}), territoryOf("0908002", {east})});
        QCOMPARE(fitted.size(), size_t(2));
        const auto borderPoints = [](const MapTerritory &t) {
            std::set<std::pair<int, int>> points;
            // Only points with x between 150 and 250 are counted, which keeps the coasts at x = 20
            // and x = 380 out.
            for (const QPoint &p : t.rings.front())
                if (p.x() > 150 && p.x() < 250)
                    points.insert({p.x(), p.y()});
            return points;
        };
        QVERIFY(fitted[1].pointCount() <= kMaxPointsPerTerritory);
        QVERIFY(borderPoints(fitted[0]).size() > 2);
        // Both sides must keep the same integer points along the border.
        QCOMPARE(borderPoints(fitted[0]), borderPoints(fitted[1]));
    }

    void denseOutlinesAreSimplifiedToFit_data()
    {
        QTest::addColumn<int>("rings");
        QTest::addColumn<int>("pointsPerRing");
        QTest::newRow("one ring of 5000 points") << 1 << 5000;
        QTest::newRow("sixty rings that only fit coarser") << 60 << 400;
    }

    void denseOutlinesAreSimplifiedToFit()
    {
        QFETCH(int, rings);
        QFETCH(int, pointsPerRing);
        std::vector<std::vector<QPointF>> circles;
        const double radius = 30;
        for (int r = 0; r < rings; ++r)
            circles.push_back(circle({40.0 + 65 * (r % 10), 40.0 + 65 * (r / 10)}, radius, pointsPerRing));
        const MapTerritory fitted = fitTerritory(territoryOf("0908019", circles));
        QVERIFY(fitted.pointCount() <= kMaxPointsPerTerritory);
        QCOMPARE(fitted.rings.size(), size_t(rings));
        for (const MapRing &ring : fitted.rings)
            QVERIFY(std::abs(ringArea(ring) / (std::numbers::pi * radius * radius) - 1) < 0.05);
    }

    void whatCannotFitFailsClearly_data()
    {
        QTest::addColumn<std::vector<PixelTerritory>>("territories");
        QTest::addColumn<QString>("message");

        std::vector<PixelTerritory> many;
        for (int i = 1; i <= 501; ++i)
            many.push_back(territoryOf("0908" + municipioCode(i),
                                       {square({1.0 * (i % 20) * 20, 1.0 * (i / 20) * 20}, 10)}));
        QTest::newRow("501 territories") << many << "501 territories; a map holds at most 500";

        std::vector<std::vector<QPointF>> islands;
        for (int i = 0; i < 1000; ++i)
            islands.push_back(square({1.0 * (i % 40) * 30, 1.0 * (i / 40) * 30}, 20));
        QTest::newRow("1000 large rings") << std::vector<PixelTerritory>{territoryOf("0908001", islands)}
                                          << "at most 999 rings and 999 points";

        std::vector<PixelTerritory> heavy;
        std::vector<std::vector<QPointF>> twentyIslands(islands.begin(), islands.begin() + 20);
        // 500 territories × 20 squares × 4 corners = 40000 points before fitting.
        for (int i = 1; i <= 500; ++i)
            heavy.push_back(territoryOf("0908" + municipioCode(i), twentyIslands));
        QTest::newRow("more than 32767 records") << heavy << "at most 32767 records";

        const PixelTerritory one = territoryOf("0908001", {square({10, 10}, 20)});
        QTest::newRow("same code twice") << std::vector<PixelTerritory>{one, one} << "0908001 appears twice";
        QTest::newRow("code not digits")
            << std::vector<PixelTerritory>{territoryOf("09080A1", {square({10, 10}, 20)})}
            << "not 2 + 2 + 3 digits";
    }

    void whatCannotFitFailsClearly()
    {
        QFETCH(std::vector<PixelTerritory>, territories);
        QFETCH(QString, message);
        try {
            (void)encodeMap(fitMap(territories));
            QFAIL("the map was accepted");
        } catch (const MapError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
    }
};

QTEST_GUILESS_MAIN(TestSampleMaps)
#include "tst_sample_maps.moc"
