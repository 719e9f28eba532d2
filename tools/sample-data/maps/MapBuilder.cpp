/*
 * Turns GeoJSON area files into binary map files of fixed-size point records, one file per map.
 * buildMaps asks defineMaps for every map, each a list of territory codes with longitude/latitude
 * polygons. Each map then goes through projectToPicture, which scales it into pixel space with an
 * optional inset, and fitMap, which simplifies outlines until the per-territory and per-file
 * limits hold. Last comes encodeMap, which checks the result and writes the records. Borders
 * shared by neighbouring territories are cut into common chains and simplified once, so both sides
 * keep identical points. Any violation throws MapError, which readFeatures and buildMaps prefix
 * with the file, feature or map concerned.
 */
#include "MapBuilder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

namespace samplemaps
{

namespace
{

// Islands and holes smaller than this (in square pixels) are invisible on the
// picture; dropping them saves points for the outlines that matter.
constexpr double kMinRingArea = 2.0;
// Beyond a few pixels a territory would no longer resemble itself: such a map
// has to fail rather than be drawn as blobs.
constexpr double kMaxTolerance = 4.0;
// Each time a territory or a whole map fails its limits, its tolerance is multiplied by this.
constexpr double kToleranceStep = 1.5;
constexpr double kStartTolerance = 0.5;

// Shoelace formula over the implicitly closed ring, where the last point joins the first. The
// square (0,0),(2,0),(2,2),(0,2) gives (0 + 4 + 4 + 0) / 2 = 4. The sign follows the direction of
// travel, which orient uses to turn rings.
double signedArea(const std::vector<QPointF> &ring)
{
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const QPointF &a = ring[i];
        const QPointF &b = ring[(i + 1) % ring.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum / 2;
}

// The same on integer points, summed in long long so products of large pixel coordinates cannot
// overflow int.
double signedArea(const MapRing &ring)
{
    long long sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const QPoint &a = ring[i];
        const QPoint &b = ring[(i + 1) % ring.size()];
        sum += static_cast<long long>(a.x()) * b.y() - static_cast<long long>(b.x()) * a.y();
    }
    return static_cast<double>(sum) / 2;
}

// Projects p onto the segment and clamps to its ends: p (1,1), a (0,0), b (2,0) give t = 0.5, foot
// (1,0) and distance 1. A zero-length segment falls back to the distance to a.
double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    if (len2 == 0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0);
    const QPointF q = a + t * ab;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// Rounds to whole pixels and keeps one of each run of points that land together: (0.2,0.3) then
// (0.4,-0.2) both become (0,0), kept once. Trailing copies of the first point go too, since a
// MapRing is closed implicitly. The result may have fewer than 3 points, which build drops.
MapRing roundRing(const std::vector<QPointF> &points)
{
    MapRing ring;
    ring.reserve(points.size());
    for (const QPointF &p : points) {
        const QPoint q(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
        if (ring.empty() || ring.back() != q)
            ring.push_back(q);
    }
    while (ring.size() > 1 && ring.back() == ring.front())
        ring.pop_back();
    return ring;
}

// Outer rings end with positive signed area and holes with negative, reversing the points when
// needed; a ring of zero area is left as it is.
void orient(MapRing &ring, bool hole)
{
    const double area = signedArea(ring);
    if ((hole && area > 0) || (!hole && area < 0))
        std::reverse(ring.begin(), ring.end());
}

// A territory smaller than a pixel still needs a region the operator can see
// and click: a small square at the place of its largest ring.
MapRing placeholderRing(const PixelTerritory &territory)
{
    const PixelRing *largest = nullptr;
    double largestArea = -1;
    for (const PixelRing &ring : territory.rings) {
        const double area = std::abs(signedArea(ring.points));
        if (!ring.hole && !ring.points.empty() && area > largestArea) {
            largest = &ring;
            largestArea = area;
        }
    }
    // The centre is the plain average of the largest outer ring's points, and stays (0,0) when no
    // outer ring has points. Clamping to at least 1 keeps every corner at 0 or more, as encodeMap
    // requires: centre (0.3, 5.6) gives corners from (0,5) to (2,7). The square's area of 4 is
    // above kMinRingArea.
    QPointF centre;
    if (largest) {
        for (const QPointF &p : largest->points)
            centre += p;
        centre /= static_cast<double>(largest->points.size());
    }
    const int cx = std::max(1, static_cast<int>(std::lround(centre.x())));
    const int cy = std::max(1, static_cast<int>(std::lround(centre.y())));
    MapRing square{{cx - 1, cy - 1}, {cx + 1, cy - 1}, {cx + 1, cy + 1}, {cx - 1, cy + 1}};
    orient(square, false);
    return square;
}

QString codeText(const TerritoryCodes &codes)
{
    return QString::fromLatin1(codes.code());
}

// Exact length and ASCII digits only: isDigits("08", 2) holds, while "8" and "0A" fail.
bool isDigits(const QByteArray &text, int length)
{
    return text.size() == length &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Little-endian: 0x01020304 is appended as the bytes 04 03 02 01.
void appendUInt32(QByteArray &out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// ---- GeoJSON -------------------------------------------------------------

struct Feature {
    // Empty when the GeoJSON id is missing or not a string.
    QString id;
    QJsonObject properties;
    // Each polygon is an outer ring followed by its holes, in the order GeoJSON gives them.
    std::vector<GeoPolygon> polygons;
};

GeoRing readRing(const QJsonArray &coordinates)
{
    GeoRing ring;
    ring.reserve(coordinates.size());
    for (const QJsonValue &c : coordinates) {
        const QJsonArray pair = c.toArray();
        // A third value such as an altitude is ignored; fewer than two numbers fail.
        if (pair.size() < 2 || !pair[0].isDouble() || !pair[1].isDouble())
            throw MapError(QStringLiteral("a coordinate is not a longitude/latitude pair"));
        ring.emplace_back(pair[0].toDouble(), pair[1].toDouble());
    }
    return ring;
}

GeoPolygon readPolygon(const QJsonArray &rings)
{
    GeoPolygon polygon;
    for (const QJsonValue &r : rings)
        polygon.push_back(readRing(r.toArray()));
    return polygon;
}

// Only the top-level features array is read; a missing array gives no features and so fails below.
// Polygon and MultiPolygon are the only geometries accepted, and an error inside a feature is
// rethrown with the file and feature id in front.
std::vector<Feature> readFeatures(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MapError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (doc.isNull())
        throw MapError(QStringLiteral("%1 is not valid JSON: %2").arg(path, error.errorString()));

    std::vector<Feature> features;
    for (const QJsonValue &value : doc.object().value(QLatin1String("features")).toArray()) {
        const QJsonObject object = value.toObject();
        Feature feature;
        const QJsonValue id = object.value(QLatin1String("id"));
        feature.id = id.isString() ? id.toString() : QString();
        feature.properties = object.value(QLatin1String("properties")).toObject();
        const QJsonObject geometry = object.value(QLatin1String("geometry")).toObject();
        const QString type = geometry.value(QLatin1String("type")).toString();
        const QJsonArray coordinates = geometry.value(QLatin1String("coordinates")).toArray();
        try {
            if (type == QLatin1String("Polygon")) {
                feature.polygons.push_back(readPolygon(coordinates));
            } else if (type == QLatin1String("MultiPolygon")) {
                for (const QJsonValue &p : coordinates)
                    feature.polygons.push_back(readPolygon(p.toArray()));
            } else {
                throw MapError(QStringLiteral("geometry of type \"%1\" is not an area").arg(type));
            }
        } catch (const MapError &e) {
            throw MapError(
                QStringLiteral("%1, feature \"%2\": %3").arg(path, feature.id, QString::fromUtf8(e.what())));
        }
        features.push_back(std::move(feature));
    }
    if (features.empty())
        throw MapError(QStringLiteral("%1 holds no features").arg(path));
    return features;
}

// A property that is missing or not a JSON string reads as empty, which then fails the digit
// checks in defineMaps.
QByteArray property(const Feature &feature, const char *name)
{
    return feature.properties.value(QLatin1String(name)).toString().toLatin1();
}

// Orders by code() compared as bytes, so each map's territories come out in the same order
// whatever the order of the GeoJSON features.
void sortByCode(std::vector<GeoTerritory> &territories)
{
    std::sort(territories.begin(), territories.end(),
              [](const GeoTerritory &a, const GeoTerritory &b) { return a.codes.code() < b.codes.code(); });
}

// The results files number the autonomías differently from the statistics
// institute; Gibraltar has no election code.
const std::map<QByteArray, QByteArray> &electionCodeOfAutonomia()
{
    // Keys are the codes read from the autonomía feature ids and values the codes used in the
    // results files; a key missing here makes defineMaps fail.
    static const std::map<QByteArray, QByteArray> codes{
        {"01", "01"}, {"02", "02"}, {"03", "03"}, {"04", "04"}, {"05", "05"}, {"06", "06"}, {"07", "08"},
        {"08", "07"}, {"09", "09"}, {"10", "17"}, {"11", "10"}, {"12", "11"}, {"13", "12"}, {"14", "15"},
        {"15", "13"}, {"16", "14"}, {"17", "16"}, {"18", "18"}, {"19", "19"}};
    return codes;
}
const QByteArray kGibraltar = "20";
const QByteArray kCanarias = "05"; // election code
const QByteArray kCataluna = "09";

} // namespace

// Also the territory's record count, since encodeMap writes one record per point.
int MapTerritory::pointCount() const
{
    int count = 0;
    for (const MapRing &ring : rings)
        count += static_cast<int>(ring.size());
    return count;
}

// Works in three passes. It first projects every point with an equirectangular projection, then
// moves inset territories under the main ones, and finally scales and centres everything into the
// picture less its margin.
std::vector<PixelTerritory> projectToPicture(const std::vector<GeoTerritory> &territories, QSize picture,
                                             int margin)
{
    struct Box {
        double minX = std::numeric_limits<double>::max(), minY = minX;
        double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
        void add(const QPointF &p)
        {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        bool valid() const { return minX <= maxX; }
    };

    // Insets are left out of the latitude range unless every territory is an inset, so a distant
    // inset does not change the main map's proportions.
    bool anyMain = false;
    for (const GeoTerritory &t : territories)
        anyMain = anyMain || !t.inset;

    Box latitudes;
    for (const GeoTerritory &t : territories)
        if (!t.inset || !anyMain)
            for (const GeoPolygon &polygon : t.polygons)
                for (const GeoRing &ring : polygon)
                    for (const QPointF &p : ring)
                        latitudes.add(p);
    if (!latitudes.valid())
        throw MapError(QStringLiteral("the map has no points"));
    // Longitudes are shrunk by the cosine of the middle latitude, so that a degree east is as long
    // as it is on the ground there; at 40 degrees the factor is about 0.766.
    const double scaleX = std::cos((latitudes.minY + latitudes.maxY) / 2 * std::numbers::pi / 180);

    std::vector<PixelTerritory> out;
    Box mainBox, insetBox;
    for (const GeoTerritory &t : territories) {
        PixelTerritory pt{t.codes, {}};
        for (const GeoPolygon &polygon : t.polygons) {
            for (size_t r = 0; r < polygon.size(); ++r) {
                PixelRing ring;
                // The first ring of each polygon is its outline; later ones are its holes.
                ring.hole = r > 0;
                for (const QPointF &p : polygon[r]) {
                    // Latitude is negated so north comes out at the top in pixel coordinates,
                    // which grow downwards.
                    const QPointF q(p.x() * scaleX, -p.y());
                    ring.points.push_back(q);
                    (t.inset ? insetBox : mainBox).add(q);
                }
                // Rings close by themselves in the file.
                while (ring.points.size() > 1 && ring.points.back() == ring.points.front())
                    ring.points.pop_back();
                pt.rings.push_back(std::move(ring));
            }
        }
        out.push_back(std::move(pt));
    }

    if (insetBox.valid() && mainBox.valid()) {
        // The inset's left edge goes onto the main map's left edge, and its top goes below the
        // main map's bottom, at a gap of 3% of the main map's height. A main map 100 units high
        // leaves a gap of 3.
        const double gap = 0.03 * (mainBox.maxY - mainBox.minY);
        const QPointF shift(mainBox.minX - insetBox.minX, mainBox.maxY + gap - insetBox.minY);
        for (size_t i = 0; i < territories.size(); ++i)
            if (territories[i].inset)
                for (PixelRing &ring : out[i].rings)
                    for (QPointF &p : ring.points)
                        p += shift;
    }

    Box all;
    for (const PixelTerritory &t : out)
        for (const PixelRing &ring : t.rings)
            for (const QPointF &p : ring.points)
                all.add(p);
    // One scale for both axes keeps the shape, and the floors keep a single-point map from
    // dividing by zero. With a 400 by 300 picture, margin 10 and a map 2 wide and 1 high, the
    // scale is min(380/2, 280/1) = 190. The offsets are then 10 and 10 + (280 - 190) / 2 = 55.
    const double width = std::max(all.maxX - all.minX, 1e-9);
    const double height = std::max(all.maxY - all.minY, 1e-9);
    const double availW = picture.width() - 2.0 * margin;
    const double availH = picture.height() - 2.0 * margin;
    const double scale = std::min(availW / width, availH / height);
    const double offX = margin + (availW - width * scale) / 2;
    const double offY = margin + (availH - height * scale) / 2;
    for (PixelTerritory &t : out)
        for (PixelRing &ring : t.rings)
            for (QPointF &p : ring.points)
                p = QPointF(offX + (p.x() - all.minX) * scale, offY + (p.y() - all.minY) * scale);
    return out;
}

namespace
{

// Douglas-Peucker on an open chain whose two ends stay (a closed chain starts
// and ends at the same point).
std::vector<QPointF> simplifyChain(const std::vector<QPointF> &chain, double tolerance)
{
    // Uses an explicit stack instead of recursion. For the chain (0,0),(1,0.3),(2,0), the middle
    // point lies 0.3 from the line: it is dropped at tolerance 0.5 and kept at 0.2. A point
    // exactly at the tolerance is dropped, since the test is strict.
    const size_t n = chain.size();
    if (n <= 2)
        return chain;
    std::vector<bool> keep(n, false);
    keep[0] = keep[n - 1] = true;
    std::vector<std::pair<size_t, size_t>> stack{{0, n - 1}};
    while (!stack.empty()) {
        const auto [first, last] = stack.back();
        stack.pop_back();
        double maxDist = -1;
        size_t index = first;
        for (size_t i = first + 1; i < last; ++i) {
            const double d = distanceToSegment(chain[i], chain[first], chain[last]);
            if (d > maxDist) {
                maxDist = d;
                index = i;
            }
        }
        // index stays at first when no point lies between first and last, which closes that span.
        if (index != first && maxDist > tolerance) {
            keep[index] = true;
            stack.emplace_back(first, index);
            stack.emplace_back(index, last);
        }
    }
    std::vector<QPointF> out;
    for (size_t i = 0; i < n; ++i)
        if (keep[i])
            out.push_back(chain[i]);
    return out;
}

using PointKey = std::pair<double, double>;

// Points match by exact double values. A border is shared only where the neighbours' input
// coordinates are identical, and the same arithmetic in projectToPicture keeps them identical.
PointKey keyOf(const QPointF &p)
{
    return {p.x(), p.y()};
}

// Used to pick one of a chain's two directions as canonical, comparing points by x, then y.
bool lexicographicallyBefore(const std::vector<QPointF> &a, const std::vector<QPointF> &b)
{
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const QPointF &x, const QPointF &y) { return keyOf(x) < keyOf(y); });
}

// The outlines of a map cut into chains at the points where the set of rings
// running through them changes: a border between two neighbours is one chain,
// simplified once, so both neighbours get the same points and the border is
// drawn as one line. A ring that meets no other (an island, an enclave's
// hole and outline) is one closed chain from its lowest point.
class SharedBorders
{
  public:
    explicit SharedBorders(const std::vector<PixelTerritory> &territories) : territories_(territories)
    {
        // Maps each distinct point to the ids of the rings through it, each ring listed once. All
        // points of one ring are visited before the next id, so checking the last entry is enough.
        // Ids number the rings of all territories in order.
        std::map<PointKey, std::vector<int>> ringsAt;
        int ringId = 0;
        for (const PixelTerritory &t : territories)
            for (const PixelRing &ring : t.rings) {
                for (const QPointF &p : ring.points) {
                    std::vector<int> &ids = ringsAt[keyOf(p)];
                    if (ids.empty() || ids.back() != ringId)
                        ids.push_back(ringId);
                }
                ++ringId;
            }
        // Cutting needs the complete ringsAt, so it starts only after every ring has been counted.
        pieces_.resize(territories.size());
        for (size_t t = 0; t < territories.size(); ++t)
            for (const PixelRing &ring : territories[t].rings)
                pieces_[t].push_back(cut(ring.points, ringsAt, static_cast<int>(t)));
    }

    // The territory with each border simplified at the largest tolerance of
    // the territories that share it.
    MapTerritory build(size_t t, const std::vector<double> &tolerances) const
    {
        const PixelTerritory &territory = territories_[t];
        MapTerritory out{territory.codes, {}, false};
        bool anyOuter = false;
        for (size_t r = 0; r < territory.rings.size(); ++r) {
            std::vector<QPointF> points;
            for (const Piece &piece : pieces_[t][r]) {
                double tolerance = 0;
                // A border takes the largest tolerance among the territories using it, so both
                // sides simplify the same chain alike and keep the same points.
                for (int user : chains_[piece.chain].users)
                    tolerance = std::max(tolerance, tolerances[user]);
                std::vector<QPointF> part = simplifyChain(chains_[piece.chain].points, tolerance);
                if (piece.reversed)
                    std::reverse(part.begin(), part.end());
                // Consecutive pieces share their end point, so each piece after the first skips
                // its first point. The last piece ends where the first began, and roundRing
                // removes that copy.
                points.insert(points.end(), part.begin() + (points.empty() ? 0 : 1), part.end());
            }
            MapRing ring = roundRing(points);
            // Rings under 3 points or under kMinRingArea square pixels after rounding are dropped,
            // holes included.
            if (ring.size() < 3 || std::abs(signedArea(ring)) < kMinRingArea)
                continue;
            const bool hole = territory.rings[r].hole;
            orient(ring, hole);
            out.rings.push_back(std::move(ring));
            anyOuter = anyOuter || !hole;
        }
        // When no outline survives, the territory becomes a placeholder square with its holes
        // dropped too, and is flagged so fitMap can move it to the end.
        out.placeholder = !anyOuter;
        if (out.placeholder)
            out.rings = {placeholderRing(territory)};
        return out;
    }

  private:
    struct Chain {
        std::vector<QPointF> points;
        std::vector<int> users; // territories, ascending
    };
    struct Piece {
        int chain = 0;
        bool reversed = false;
    };

    std::vector<Piece> cut(const std::vector<QPointF> &ring,
                           const std::map<PointKey, std::vector<int>> &ringsAt, int territory)
    {
        const size_t n = ring.size();
        if (n == 0)
            return {};
        const auto setAt = [&](size_t i) -> const std::vector<int> & {
            return ringsAt.at(keyOf(ring[i % n]));
        };
        // A node is a point whose ring set differs from that of the point before or after it,
        // where a border with another ring begins or ends. Say points 2, 3 and 4 of a six-point
        // ring are shared with a neighbour. The nodes are then 1, 2, 4 and 5, and the chains run
        // 1-2, 2-4, 4-5 and 5-0-1. The chain 2-4 is the one the neighbour cuts too.
        std::vector<size_t> nodes;
        for (size_t i = 0; i < n; ++i)
            if (setAt(i) != setAt(i + n - 1) || setAt(i) != setAt(i + 1))
                nodes.push_back(i);
        std::vector<Piece> pieces;
        // Without nodes, the ring either touches nothing else or coincides entirely with one other
        // ring, such as an enclave and the hole around it. Starting at its smallest point by x,
        // then y, and repeating that point at the end makes both copies the same closed chain.
        if (nodes.empty()) {
            const size_t low = static_cast<size_t>(
                std::min_element(ring.begin(), ring.end(),
                                 [](const QPointF &a, const QPointF &b) { return keyOf(a) < keyOf(b); }) -
                ring.begin());
            std::vector<QPointF> loop;
            for (size_t i = 0; i <= n; ++i)
                loop.push_back(ring[(low + i) % n]);
            pieces.push_back(add(std::move(loop), territory));
            return pieces;
        }
        for (size_t k = 0; k < nodes.size(); ++k) {
            const size_t from = nodes[k];
            // The last chain wraps past the end: nodes[0] + n is read modulo n.
            const size_t to = k + 1 < nodes.size() ? nodes[k + 1] : nodes[0] + n;
            std::vector<QPointF> chain;
            for (size_t i = from; i <= to; ++i)
                chain.push_back(ring[i % n]);
            pieces.push_back(add(std::move(chain), territory));
        }
        return pieces;
    }

    // The same border seen from either side, in either direction, is one chain.
    Piece add(std::vector<QPointF> chain, int territory)
    {
        // A chain and its reverse share one key, the lexicographically smaller direction; the
        // returned flip tells build to turn the stored points back. A territory is listed once per
        // chain, and since territories are cut in ascending order, users stays ascending.
        std::vector<QPointF> reversed(chain.rbegin(), chain.rend());
        const bool flip = lexicographicallyBefore(reversed, chain);
        std::vector<PointKey> key;
        for (const QPointF &p : flip ? reversed : chain)
            key.push_back(keyOf(p));
        auto [it, added] = index_.try_emplace(std::move(key), static_cast<int>(chains_.size()));
        if (added)
            chains_.push_back({flip ? std::move(reversed) : std::move(chain), {}});
        std::vector<int> &users = chains_[it->second].users;
        if (users.empty() || users.back() != territory)
            users.push_back(territory);
        return {it->second, flip};
    }

    // A reference: the territories passed to the constructor must outlive this object, as they do
    // inside fitTerritories.
    const std::vector<PixelTerritory> &territories_;
    // For each territory, one list of pieces per ring, in ring order; each piece names a chain and
    // its direction.
    std::vector<std::vector<std::vector<Piece>>> pieces_; // territory, ring
    std::vector<Chain> chains_;
    // Canonical point sequence to chain index, so a border cut a second time from the other side
    // finds its chain.
    std::map<std::vector<PointKey>, int> index_;
};

bool fitsLimits(const MapTerritory &t)
{
    // Checked on build's rounded and filtered result, not on the input rings.
    return static_cast<int>(t.rings.size()) <= kMaxRingsPerTerritory &&
           t.pointCount() <= kMaxPointsPerTerritory;
}

// Every territory at `tolerance` at least; a territory over the point or ring
// limits is coarsened on its own, and its borders with it.
std::vector<MapTerritory> fitTerritories(const std::vector<PixelTerritory> &territories, double tolerance)
{
    // A territory with no rings is rejected here instead of being turned into a placeholder.
    for (const PixelTerritory &t : territories)
        if (t.rings.empty())
            throw MapError(QStringLiteral("territory %1 has no outline").arg(codeText(t.codes)));
    const SharedBorders borders(territories);
    // One tolerance per territory, with a floor of 0.01.
    std::vector<double> tolerances(territories.size(), std::max(tolerance, 0.01));
    // Every pass rebuilds all territories, because coarsening one changes the borders it shares
    // and so its neighbours' points too. Each territory over a limit has its own tolerance
    // multiplied by kToleranceStep. The passes repeat until all fit, or until a tolerance would
    // exceed kMaxTolerance.
    while (true) {
        std::vector<MapTerritory> out;
        bool allFit = true;
        for (size_t t = 0; t < territories.size(); ++t) {
            out.push_back(borders.build(t, tolerances));
            if (fitsLimits(out.back()))
                continue;
            allFit = false;
            tolerances[t] *= kToleranceStep;
            if (tolerances[t] > kMaxTolerance)
                throw MapError(
                    QStringLiteral("territory %1 still has %2 rings and %3 points when simplified as "
                                   "far as it can be; a territory holds at most %4 rings and %5 points")
                        .arg(codeText(out.back().codes))
                        .arg(out.back().rings.size())
                        .arg(out.back().pointCount())
                        .arg(kMaxRingsPerTerritory)
                        .arg(kMaxPointsPerTerritory));
        }
        if (allFit)
            return out;
    }
}

} // namespace

MapTerritory fitTerritory(const PixelTerritory &territory, double tolerance)
{
    // The territory alone, with no neighbours to share borders with.
    return fitTerritories({territory}, tolerance).front();
}

std::vector<MapTerritory> fitMap(const std::vector<PixelTerritory> &territories)
{
    if (territories.size() > static_cast<size_t>(kMaxTerritories))
        throw MapError(QStringLiteral("%1 territories; a map holds at most %2")
                           .arg(territories.size())
                           .arg(kMaxTerritories));
    int records = 0;
    // The whole map is tried at 0.5, 0.75, 1.125, 1.6875, about 2.53 and about 3.80; the next
    // step, about 5.70, is past kMaxTolerance. Each try starts afresh in fitTerritories, which may
    // still raise single territories higher. The first try whose total points fit kMaxRecords is
    // kept.
    for (double tol = kStartTolerance; tol <= kMaxTolerance; tol *= kToleranceStep) {
        std::vector<MapTerritory> out = fitTerritories(territories, tol);
        records = 0;
        for (const MapTerritory &t : out)
            records += t.pointCount();
        if (records <= kMaxRecords) {
            // Placeholders move to the end, and both groups keep their sorted order within
            // themselves.
            std::stable_partition(out.begin(), out.end(),
                                  [](const MapTerritory &t) { return !t.placeholder; });
            return out;
        }
    }
    throw MapError(
        QStringLiteral("%1 points when simplified as far as it can be; a map file holds at most %2 records")
            .arg(records)
            .arg(kMaxRecords));
}

QByteArray encodeMap(const std::vector<MapTerritory> &territories)
{
    if (territories.empty())
        throw MapError(QStringLiteral("the map has no territories"));
    if (territories.size() > static_cast<size_t>(kMaxTerritories))
        throw MapError(QStringLiteral("%1 territories; a map holds at most %2")
                           .arg(territories.size())
                           .arg(kMaxTerritories));
    // long long, so the sum and the reserve below cannot overflow before the comparison with
    // kMaxRecords.
    long long records = 0;
    std::vector<QByteArray> codes;
    for (const MapTerritory &t : territories) {
        const QString code = codeText(t.codes);
        // The code fields must be 2, 2 and 3 ASCII digits, the widths the fixed records below rely
        // on.
        if (!isDigits(t.codes.autonomia, 2) || !isDigits(t.codes.provincia, 2) ||
            !isDigits(t.codes.municipio, 3))
            throw MapError(QStringLiteral("territory code \"%1\" is not 2 + 2 + 3 digits").arg(code));
        if (t.rings.empty())
            throw MapError(QStringLiteral("territory %1 has no rings").arg(code));
        if (static_cast<int>(t.rings.size()) > kMaxRingsPerTerritory)
            throw MapError(QStringLiteral("territory %1 has %2 rings; the limit is %3")
                               .arg(code)
                               .arg(t.rings.size())
                               .arg(kMaxRingsPerTerritory));
        if (t.pointCount() > kMaxPointsPerTerritory)
            throw MapError(QStringLiteral("territory %1 has %2 points; the limit is %3")
                               .arg(code)
                               .arg(t.pointCount())
                               .arg(kMaxPointsPerTerritory));
        for (const MapRing &ring : t.rings) {
            if (ring.empty())
                throw MapError(QStringLiteral("territory %1 has an empty ring").arg(code));
            for (const QPoint &p : ring)
                if (p.x() < 0 || p.y() < 0)
                    throw MapError(
                        QStringLiteral("territory %1 has a point at negative coordinates").arg(code));
        }
        records += t.pointCount();
        codes.push_back(t.codes.code());
    }
    // Rings of one code that follow each other merge into one territory when
    // read, so a code must not come back within a map.
    std::sort(codes.begin(), codes.end());
    // Duplicates are found on a sorted copy, so the map's own order is untouched.
    if (const auto dup = std::adjacent_find(codes.begin(), codes.end()); dup != codes.end())
        throw MapError(QStringLiteral("territory %1 appears twice").arg(QString::fromLatin1(*dup)));
    if (records > kMaxRecords)
        throw MapError(
            QStringLiteral("%1 records; a map file holds at most %2").arg(records).arg(kMaxRecords));

    // Each point is one record: ring number (4 bytes), autonomía, provincia, x (4 bytes),
    // municipio, y (4 bytes). Integers are little-endian, and codes are their 2, 2 and 3 digit
    // characters.
    QByteArray out;
    out.reserve(static_cast<qsizetype>(records * kRecordSize));
    // Ring numbers count from 1 across the whole file, not per territory.
    quint32 ring = 0;
    for (const MapTerritory &t : territories) {
        for (const MapRing &r : t.rings) {
            // Every ring gets a new number so consecutive rings never merge;
            // skip the number the reader would re-code to another municipio.
            ++ring;
            // Only territories of provincia 25 other than municipio 912 skip this number, and the
            // skip moves every later number up by one.
            if (ring == kRewrittenRing && t.codes.provincia == "25" && t.codes.municipio != "912")
                ++ring;
            for (const QPoint &p : r) {
                appendUInt32(out, ring);
                out.append(t.codes.autonomia);
                out.append(t.codes.provincia);
                // The negative check above makes these casts exact.
                appendUInt32(out, static_cast<quint32>(p.x()));
                out.append(t.codes.municipio);
                appendUInt32(out, static_cast<quint32>(p.y()));
            }
        }
    }
    return out;
}

std::vector<MapDefinition> defineMaps(const QString &geoDir, QStringList *notes)
{
    // Returns the maps in a fixed order: A00, A09, the P files by provincia, the C files by
    // comarca, then D08. Four GeoJSON files are read from geoDir, and notes may be null.
    const QDir dir(geoDir);
    std::vector<MapDefinition> maps;

    // Spain by autonomía, the Canary Islands in an inset.
    {
        MapDefinition a00{QStringLiteral("A00.COR"), {}};
        for (Feature &f : readFeatures(dir.filePath(QStringLiteral("es_autonomias_ine.geojson")))) {
            // The feature id carries the autonomía's code. It is swapped for the election code,
            // with provincia "00" and municipio "000".
            const QByteArray ine = f.id.toLatin1();
            if (ine == kGibraltar) {
                if (notes)
                    notes->append(
                        QStringLiteral("A00.COR: left out Gibraltar (feature %1), which has no election code")
                            .arg(f.id));
                continue;
            }
            const auto it = electionCodeOfAutonomia().find(ine);
            if (it == electionCodeOfAutonomia().end())
                throw MapError(
                    QStringLiteral("es_autonomias_ine.geojson: unknown autonomía code \"%1\"").arg(f.id));
            // Only Canarias becomes an inset, tested on its election code.
            GeoTerritory t{{it->second, "00", "000"}, std::move(f.polygons), it->second == kCanarias};
            a00.territories.push_back(std::move(t));
        }
        sortByCode(a00.territories);
        maps.push_back(std::move(a00));
    }

    // Catalonia by provincia.
    {
        MapDefinition a09{QStringLiteral("A09.COR"), {}};
        for (Feature &f : readFeatures(dir.filePath(QStringLiteral("cat_provincies.geojson")))) {
            const QByteArray provincia = property(f, "provincia");
            if (!isDigits(provincia, 2))
                throw MapError(QStringLiteral("cat_provincies.geojson: bad provincia \"%1\"")
                                   .arg(QString::fromLatin1(provincia)));
            // Each provincia is a territory under the Catalonia code, with municipio "000".
            a09.territories.push_back({{kCataluna, provincia, "000"}, std::move(f.polygons), false});
        }
        sortByCode(a09.territories);
        maps.push_back(std::move(a09));
    }

    // Municipios by provincia and by comarca. The comarca painters take the
    // provincia from the first two characters of the territory code, so those
    // files carry the provincia in both code fields.
    {
        std::map<QByteArray, MapDefinition> byProvincia, byComarca;
        for (Feature &f : readFeatures(dir.filePath(QStringLiteral("cat_municipis.geojson")))) {
            const QByteArray ine = property(f, "ine");
            const QByteArray provincia = property(f, "provincia");
            const QByteArray comarca = property(f, "comarca");
            if (!isDigits(ine, 5) || !ine.startsWith(provincia) || !isDigits(comarca, 2))
                throw MapError(
                    QStringLiteral("cat_municipis.geojson: municipio \"%1\" has provincia \"%2\" and "
                                   "comarca \"%3\"")
                        .arg(QString::fromLatin1(ine), QString::fromLatin1(provincia),
                             QString::fromLatin1(comarca)));
            // The municipio is the ine without its provincia: "08019" gives "019".
            const QByteArray municipio = ine.mid(2);
            MapDefinition &p = byProvincia[provincia];
            p.fileName = QStringLiteral("P%1.COR").arg(QString::fromLatin1(provincia));
            // The polygons are copied into the provincia map here and moved into the comarca map
            // only on the next use; the move has to come second.
            p.territories.push_back({{kCataluna, provincia, municipio}, f.polygons, false});
            MapDefinition &c = byComarca[comarca];
            c.fileName = QStringLiteral("C%1.COR").arg(QString::fromLatin1(comarca));
            c.territories.push_back({{provincia, provincia, municipio}, std::move(f.polygons), false});
        }
        // std::map keeps each group in ascending key order, so P files follow provincia order and
        // C files comarca order.
        for (auto *group : {&byProvincia, &byComarca})
            for (auto &[key, map] : *group) {
                sortByCode(map.territories);
                maps.push_back(std::move(map));
            }
    }

    // The districts of Barcelona: the district number in the last two
    // characters of the municipio field.
    {
        MapDefinition d08{QStringLiteral("D08.COR"), {}};
        for (Feature &f : readFeatures(dir.filePath(QStringLiteral("bcn_districtes.geojson")))) {
            const QByteArray distrito = property(f, "distrito");
            if (!isDigits(distrito, 2))
                throw MapError(QStringLiteral("bcn_districtes.geojson: bad distrito \"%1\"")
                                   .arg(QString::fromLatin1(distrito)));
            // Distrito "03" gives municipio "003", under provincia "08".
            d08.territories.push_back({{kCataluna, "08", "0" + distrito}, std::move(f.polygons), false});
        }
        sortByCode(d08.territories);
        maps.push_back(std::move(d08));
    }
    return maps;
}

QStringList buildMaps(const QString &geoDir, const QString &outDir, QStringList *notes)
{
    // Every map is defined before the folder is created or any file written, so a bad GeoJSON file
    // stops the run with nothing written.
    const std::vector<MapDefinition> maps = defineMaps(geoDir, notes);
    if (!QDir().mkpath(outDir))
        throw MapError(QStringLiteral("cannot create the folder %1").arg(outDir));
    QStringList summary;
    for (const MapDefinition &map : maps) {
        QByteArray bytes;
        try {
            bytes = encodeMap(fitMap(projectToPicture(map.territories)));
        } catch (const MapError &e) {
            // The error is prefixed with the map's file name.
            throw MapError(map.fileName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any earlier map file in place.
        QSaveFile file(QDir(outDir).filePath(map.fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw MapError(QStringLiteral("%1: cannot write: %2").arg(file.fileName(), file.errorString()));
        // Records are counted back from the byte size.
        summary.append(QStringLiteral("%1: %2 territories, %3 records")
                           .arg(map.fileName)
                           .arg(map.territories.size())
                           .arg(bytes.size() / kRecordSize));
    }
    return summary;
}

} // namespace samplemaps
