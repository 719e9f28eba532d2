/*
 * Loads a map file of fixed 19-byte records into the module's territory tables and draws it.
 * CargaMapa names the file from NivelMapa and the key. DecodificaMapa then groups consecutive
 * records into rings and rings into territories without touching the tables, and instala replaces
 * the tables and builds one cached region path per territory. Drawing goes through caminoDe, which
 * uses that cached region, with the outlines drawn first and the painter of the selected tab after
 * them. Hit-testing and drill-down read the same regions and territory codes, so they only give
 * results after a load.
 */
#include "maps/PintaMapas.h"

#include "estado/General.h"
#include "maps/LienzoMapa.h"
#include "maps/f_PintaMapas.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "maps/f_PintaMapasResultados.h"
#include "platform/db/Database.h"
#include "platform/ficheros/FicheroSeguro.h"
#include "platform/format/Formato.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Unidades.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace PintaMapas
{

ErrorMapa::ErrorMapa(const QString &fichero, const QString &motivo)
    : std::runtime_error(
          QStringLiteral("No se ha podido cargar el mapa %1: %2").arg(fichero, motivo).toStdString()),
      fichero_(fichero), motivo_(motivo)
{
}

RegionMapa::RegionMapa(QPainterPath camino) : camino_(std::move(camino))
{
    ++vivas_;
}

RegionMapa::~RegionMapa()
{
    --vivas_;
}

namespace
{

// Reads four bytes as an unsigned little-endian integer, byte 0 lowest: bytes 01 02 00 00 give
// 513. Each byte goes through uint8_t first so a negative char cannot spread its sign bits into
// the result.
std::uint32_t entero(const char *b)
{
    return std::uint32_t(std::uint8_t(b[0])) | std::uint32_t(std::uint8_t(b[1])) << 8 |
           std::uint32_t(std::uint8_t(b[2])) << 16 | std::uint32_t(std::uint8_t(b[3])) << 24;
}

// True when all n bytes are ASCII digits; n of 0 gives true.
bool sonDigitos(const char *b, int n)
{
    for (int i = 0; i < n; ++i)
        if (b[i] < '0' || b[i] > '9')
            return false;
    return true;
}

} // namespace

// Characters 0-1, 2-3 and 4-5 of the key are autonomía, provincia and comarca; a shorter key just
// yields shorter or empty parts. Example: provincia level with key "01020300" gives "P02.COR".
// Municipio maps reuse the provincia file.
QString NombreFicheroMapa(int nivel, const QString &clave)
{
    const QString autonomia = clave.mid(0, 2), provincia = clave.mid(2, 2), comarca = clave.mid(4, 2);
    switch (nivel) {
    case General::NivelTotal:
        return QStringLiteral("A00.COR");
    case General::NivelAutonomia:
        return QStringLiteral("A%1.COR").arg(autonomia);
    case General::NivelProvincia:
    case General::NivelMunicipio:
        return QStringLiteral("P%1.COR").arg(provincia);
    case General::NivelDistrito:
        return QStringLiteral("D%1.COR").arg(provincia);
    case General::NivelComarca:
        return QStringLiteral("C%1.COR").arg(comarca);
    default:
        throw ErrorMapa(QStringLiteral("(nivel %1)").arg(nivel),
                        QStringLiteral("no hay mapa para este nivel"));
    }
}

RegistroMapa DecodificaRegistro(const QByteArray &contenido, int j, const QString &fichero, bool corrige)
{
    // Record j starts at (j-1)*19, so record 3 starts at byte 38. The cast to qsizetype comes
    // before the multiply, so a large j cannot overflow int.
    const qsizetype inicio = qsizetype(j - 1) * LargoRegistro;
    // The reported byte count is never negative: a 48-byte file and j=3 report 10 of 19 bytes.
    if (j < 1 || inicio + LargoRegistro > contenido.size())
        throw ErrorMapa(fichero, QStringLiteral("el registro %1 está incompleto (%2 de %3 bytes)")
                                     .arg(j)
                                     .arg(std::max<qsizetype>(0, contenido.size() - inicio))
                                     .arg(LargoRegistro));
    const char *b = contenido.constData() + inicio;
    // Layout: ring in bytes 0-3, autonomía 4-5, provincia 6-7, X 8-11, municipio 12-14, Y 15-18.
    const std::uint32_t anillo = entero(b), x = entero(b + 8), y = entero(b + 15);
    // Rejecting the top bit lets each value become a std::int32_t without changing.
    if (anillo >= 0x80000000u || x >= 0x80000000u || y >= 0x80000000u)
        throw ErrorMapa(fichero, QStringLiteral("el registro %1 tiene un valor de 2^31 o más").arg(j));
    if (!sonDigitos(b + 4, 4) || !sonDigitos(b + 12, 3))
        throw ErrorMapa(fichero, QStringLiteral("el registro %1 tiene códigos que no son cifras").arg(j));
    RegistroMapa r;
    r.Anillo = std::int32_t(anillo);
    r.Autonomia = QString::fromLatin1(b + 4, 2);
    r.Provincia = QString::fromLatin1(b + 6, 2);
    r.X = std::int32_t(x);
    r.Municipio = QString::fromLatin1(b + 12, 3);
    r.Y = std::int32_t(y);
    // One ring of provincia 25 is stored with the wrong municipio.
    if (corrige && r.Anillo == 8623 && r.Provincia == QLatin1String("25"))
        r.Municipio = QStringLiteral("912");
    return r;
}

MapaDecodificado DecodificaMapa(const QByteArray &contenido, const QString &clave, const QString &fichero)
{
    // Length over 19 rounded to the nearest: a trailing fragment of 10 bytes
    // or more is a record whose fields run short, and fails below.
    const qsizetype n = (contenido.size() + LargoRegistro / 2) / LargoRegistro;
    // An input under 10 bytes rounds to 0 and is rejected here. A 47-byte file gives 2 records and
    // its last 9 bytes are ignored, while 48 bytes give 3 records.
    if (n < 1)
        throw ErrorMapa(fichero,
                        QStringLiteral("no contiene ningún registro (%1 bytes)").arg(contenido.size()));
    // The record limit is checked before anything is decoded.
    if (n > MaxRegistros)
        throw ErrorMapa(fichero, QStringLiteral("tiene más de %1 registros").arg(MaxRegistros));

    MapaDecodificado m;
    m.contenido = contenido;
    m.registros.reserve(std::size_t(n));
    // Index 0 of codigos and poligonos holds an empty entry, so territory k sits at index k as in
    // the 1-based module arrays; numTerritorios subtracts it.
    m.codigos.emplace_back();
    m.poligonos.emplace_back();
    // Whether there is an enclave depends only on the key. territorioEnclave stays 0 unless a
    // territory with autonomía "08" is closed.
    m.conEnclave = clave.mid(2, 2) == QLatin1String("00") && clave.mid(0, 2) == QLatin1String("14");

    // The first record seeds the current ring and codes, so record 1 in the loop never opens a new
    // ring. The open territory starts with one ring counter at 0.
    const RegistroMapa primero = DecodificaRegistro(contenido, 1, fichero);
    std::int32_t anillo = primero.Anillo;
    QString autonomia = primero.Autonomia, provincia = primero.Provincia, municipio = primero.Municipio;
    PoligonoTerritorio t;
    t.VerticesAnillo.push_back(0);

    // Before its code is pushed, numTerritorios counts the closed territories; after the push it
    // equals the index of the territory being closed, which is the value kept as
    // territorioEnclave. If several "08" territories close, the last one wins. Resetting t leaves
    // the next territory empty until the loop pushes its first ring counter.
    auto cierra = [&] {
        if (m.numTerritorios() >= MaxTerritorios)
            throw ErrorMapa(fichero, QStringLiteral("tiene más de %1 territorios").arg(MaxTerritorios));
        t.NumAnillos = std::int32_t(t.VerticesAnillo.size());
        m.codigos.push_back(autonomia + provincia + municipio);
        if (m.conEnclave && autonomia == QLatin1String("08"))
            m.territorioEnclave = m.numTerritorios();
        m.poligonos.push_back(std::move(t));
        t = PoligonoTerritorio{};
    };

    for (int j = 1; j <= n; ++j) {
        RegistroMapa r = DecodificaRegistro(contenido, j, fichero);
        if (r.Anillo != anillo) {
            // The codes are compared only where a ring starts.
            if (r.Autonomia != autonomia || r.Provincia != provincia || r.Municipio != municipio) {
                cierra();
            } else if (int(t.VerticesAnillo.size()) >= MaxAnillos) {
                throw ErrorMapa(fichero, QStringLiteral("el territorio %1%2%3 tiene más de %4 anillos")
                                             .arg(autonomia, provincia, municipio)
                                             .arg(MaxAnillos));
            }
            t.VerticesAnillo.push_back(0);
            anillo = r.Anillo;
            autonomia = r.Autonomia;
            provincia = r.Provincia;
            municipio = r.Municipio;
        }
        // The limit is checked before the point is added, so the 1000th point of a territory
        // fails. NumPuntos is a std::int16_t, which holds 999.
        if (int(t.PuntosContorno.size()) >= MaxPuntos)
            throw ErrorMapa(fichero, QStringLiteral("el territorio %1%2%3 tiene más de %4 puntos")
                                         .arg(autonomia, provincia, municipio)
                                         .arg(MaxPuntos));
        t.PuntosContorno.emplace_back(r.X, r.Y);
        t.PuntosRegion.emplace_back(r.X, r.Y);
        ++t.VerticesAnillo.back();
        t.NumPuntos = std::int16_t(t.PuntosContorno.size());
        m.registros.push_back(std::move(r));
    }
    // The last territory closes after the loop, so every accepted file yields at least one
    // territory.
    cierra();
    return m;
}

// Grows RegistrosFicheroMapa to at least j entries, with new entries left default, and then
// decodes record j; j below 1 does nothing. A failed decode throws before the entry is assigned.
void LeeRegistroMapa(std::int32_t j, std::int16_t)
{
    if (j < 1)
        return;
    if (RegistrosFicheroMapa.size() < std::size_t(j))
        RegistrosFicheroMapa.resize(std::size_t(j));
    RegistrosFicheroMapa[std::size_t(j - 1)] =
        DecodificaRegistro(ContenidoFicheroMapa, j, QStringLiteral("(cargado)"));
}

void BorraRegiones()
{
    // Resetting an empty pointer does nothing, so calling this twice releases nothing twice.
    for (auto &region : RegionTerritorio)
        region.reset();
}

namespace
{

// Puts a decoded map into the module tables; from here on nothing can fail.
void instala(MapaDecodificado &&m)
{
    // The selection is cleared and the old regions released before the new tables arrive, so no
    // region of the previous map outlives its index.
    SeleccionMapa = -1;
    BorraRegiones();
    ContenidoFicheroMapa = std::move(m.contenido);
    RegistrosFicheroMapa = std::move(m.registros);
    NumTerritorios = std::int16_t(m.numTerritorios());
    // Every slot up to MaxTerritorios is rewritten: codes for 0..NumTerritorios, with 0 as the
    // empty placeholder, and empty text beyond. A smaller map therefore keeps no codes of a larger
    // one.
    for (int k = 0; k <= MaxTerritorios; ++k)
        CodigoTerritorio[k] = k <= NumTerritorios ? m.codigos[std::size_t(k)] : QString();
    PoligonosTerritorio = std::move(m.poligonos);
    MapaConEnclave = m.conEnclave;
    TerritorioEnclave = std::int16_t(m.territorioEnclave);
    // Regions are built only after PoligonosTerritorio is replaced, because CaminoTerritorio reads
    // that vector.
    for (int k = 1; k <= NumTerritorios; ++k)
        RegionTerritorio[k] = std::make_unique<RegionMapa>(CaminoTerritorio(k));
}

void ejecutaPintor(QPainter &p, const QString &clave, bool porNivel)
{
    // Without porNivel the level is 0, which picks the level 0-3 painter of each tab.
    const int nivel = porNivel ? General::NivelAmbitoSeleccionado : 0;
    // A map reads a few rows per territory: all in one read transaction.
    const std::shared_ptr<db::Database> base = General::BaseElecciones;
    // The grouped read lives until the function returns, so it spans the painter's reads. With no
    // database it is not created, and the painters get closed tables from TablaElecciones.
    std::optional<db::LecturaAgrupada> lectura;
    if (base)
        lectura.emplace(*base);
    switch (General::FichaSeleccionada) {
    case General::FichaParticipacion: {
        f_PintaMapas *w = f_PintaMapas::instancia();
        if (nivel >= 0 && nivel <= 3)
            PintaMapaParticipacion(p, w, clave);
        else if (nivel == General::NivelDistrito)
            PintaMapaParticipacionDistritos(p, w, clave);
        else if (nivel == General::NivelComarca)
            PintaMapaParticipacionComarca(p, w, clave);
        break;
    }
    case General::FichaEscrutinio: {
        f_PintaMapasResultados *w = f_PintaMapasResultados::instancia();
        if (nivel >= 0 && nivel <= 3)
            PintaMapaGanadores(p, w, clave);
        else if (nivel == General::NivelDistrito)
            PintaMapaGanadoresDistritos(p, w, clave);
        else if (nivel == General::NivelComarca)
            PintaMapaGanadoresComarca(p, w, clave);
        break;
    }
    case General::FichaCandidaturas:
        // Set before the painter runs, so it already holds this key while the map is painted.
        CodigoAmbitoCandidatura = clave;
        PintaMapaCandidaturaPorNivel(p, f_PintaMapasCandidaturas::instancia(), clave, nivel);
        break;
    default:
        break; // outlines only
    }
}

} // namespace

void PreparaPincel(QPainter &p, const QColor &trazo)
{
    // Antialiasing is off so borders land on whole pixels without blending. With no brush, fills
    // come only from fillPath in PintaTerritorio.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(trazo, 1));
    p.setBrush(Qt::NoBrush);
}

void PintaMapaCandidaturaPorNivel(QPainter &p, f_PintaMapasCandidaturas *w, const QString &clave, int nivel)
{
    // ModoMapaCandidatura is passed by reference, so the painter can change the module's mode.
    if (nivel >= 0 && nivel <= 3)
        PintaMapaCandidatura(p, w, clave, ModoMapaCandidatura);
    else if (nivel == General::NivelDistrito)
        PintaMapaCandidaturaDistritos(p, w, clave, ModoMapaCandidatura);
    else if (nivel == General::NivelComarca)
        PintaMapaCandidaturaComarca(p, w, clave, ModoMapaCandidatura);
}

void CargaMapa(QWidget *pMapa, const QString &clave, bool porNivel)
{
    ui::CursorEspera espera;
    const QString copia = clave; // the caller's key stays as it is
    // The file comes from NivelMapa, not from porNivel, so the caller must set NivelMapa first.
    const QString ruta = General::uneRuta(General::RutaMapas, NombreFicheroMapa(NivelMapa, copia));
    QFile fichero(ruta);
    // Existence is tested apart from opening so that a missing file gets its own reason.
    if (!fichero.exists())
        throw ErrorMapa(ruta, QStringLiteral("el fichero no existe"));
    if (!fichero.open(QIODevice::ReadOnly))
        throw ErrorMapa(ruta, QStringLiteral("no se puede leer (%1)").arg(fichero.errorString()));
    // The whole file is decoded before instala, so an ErrorMapa leaves the tables and the picture
    // as they were.
    MapaDecodificado mapa = DecodificaMapa(fichero.readAll(), copia, ruta);
    fichero.close();
    instala(std::move(mapa));

    auto *lienzo = qobject_cast<LienzoMapa *>(pMapa);
    QImage provisional;
    // Without a LienzoMapa the drawing goes into a throwaway white 408x406 image. Tables,
    // ColorTerritorio and labels are still updated, but nothing is shown.
    if (lienzo)
        lienzo->limpia();
    else
        provisional = QImage(408, 406, QImage::Format_RGB32), provisional.fill(Qt::white);
    {
        // The painter lives only in this block, so it is finished before update asks for a
        // repaint.
        QPainter p(lienzo ? &lienzo->imagen() : &provisional);
        PreparaPincel(p, lienzo ? lienzo->colorTrazo() : QColor(Qt::black));
        // Outlines go first. The tab painter then fills over them, and PintaTerritorio draws each
        // outline again on top of its fill.
        for (int k = 1; k <= NumTerritorios; ++k)
            DibujaContorno(p, k);
        ejecutaPintor(p, copia, porNivel);
    }
    if (lienzo)
        lienzo->update();
}

void VuelcaComarcasTexto(const QString &destino)
{
    ui::CursorEspera espera;
    const QString ruta = General::uneRuta(General::RutaMapas, QStringLiteral("C00.COR"));
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        throw ErrorMapa(ruta, QStringLiteral("no se puede leer (%1)").arg(fichero.errorString()));
    const QByteArray contenido = fichero.readAll();
    // Same rounding as DecodificaMapa. An empty file gives n 0 and an empty output, and a trailing
    // fragment of 10 to 18 bytes makes the last record throw.
    const int n = int((contenido.size() + LargoRegistro / 2) / LargoRegistro);
    ficheros::guarda(destino, [&](QIODevice &salida, QString *) {
        for (int j = 1; j <= n; ++j) {
            // corrige is false, so the dump shows each municipio exactly as stored.
            const RegistroMapa r = DecodificaRegistro(contenido, j, ruta, false);
            // A line reads like "M:001 L:5 X:100 Y:200".
            const QString linea =
                QStringLiteral("M:%1 L:%2 X:%3 Y:%4").arg(r.Municipio).arg(r.Anillo).arg(r.X).arg(r.Y);
            // A failed write returns false, which ends the loop and reports the failure to
            // ficheros::guarda.
            if (salida.write(General::fija(linea, 24).toLatin1() + '\n') < 0)
                return false;
        }
        return true;
    });
}

void VuelcaComarcasTexto()
{
    VuelcaComarcasTexto(QDir::home().filePath(QStringLiteral("Comarcas.txt")));
}

QPainterPath CaminoTerritorio(int k)
{
    QPainterPath camino;
    camino.setFillRule(Qt::WindingFill);
    // An out-of-range k, including the placeholder 0, gives an empty path.
    if (k < 1 || k >= int(PoligonosTerritorio.size()))
        return camino;
    const PoligonoTerritorio &t = PoligonosTerritorio[std::size_t(k)];
    std::size_t i = 0;
    // One cursor i walks PuntosRegion across the rings: with VerticesAnillo {4, 3}, points 0-3
    // form ring 1 and points 4-6 form ring 2. Both loops also stop at the ends of their vectors.
    for (std::int32_t a = 0; a < t.NumAnillos && a < std::int32_t(t.VerticesAnillo.size()); ++a) {
        QPolygonF anillo;
        for (std::int32_t v = 0; v < t.VerticesAnillo[std::size_t(a)] && i < t.PuntosRegion.size(); ++v)
            anillo << QPointF(t.PuntosRegion[i++]);
        // Empty rings are skipped, so no empty subpath is added.
        if (anillo.isEmpty())
            continue;
        camino.addPolygon(anillo);
        camino.closeSubpath();
    }
    return camino;
}

namespace
{

QPainterPath caminoDe(int k)
{
    // Uses the cached region of a loaded territory; otherwise builds the path from the polygons,
    // which is empty for an out-of-range k.
    if (k >= 1 && k <= MaxTerritorios && RegionTerritorio[k])
        return RegionTerritorio[k]->camino();
    return CaminoTerritorio(k);
}

// The outline alone, whatever brush the painter holds.
void trazaContorno(QPainter &p, const QPainterPath &camino)
{
    // The caller's brush is restored afterwards, so the next fill is unaffected.
    const QBrush pincel = p.brush();
    p.setBrush(Qt::NoBrush);
    p.drawPath(camino);
    p.setBrush(pincel);
}

} // namespace

void DibujaContorno(QPainter &p, int k)
{
    trazaContorno(p, caminoDe(k));
}

void PintaTerritorio(QPainter &p, int k, std::int32_t color)
{
    const QPainterPath camino = caminoDe(k);
    // Fill first, then outline, so the border stays on top of the colour.
    p.fillPath(camino, ui::colorBGR(color));
    trazaContorno(p, camino);
}

void PintaEnclave(QPainter &p)
{
    // Called after every territory is filled, so white replaces whatever colour the enclave's own
    // index received.
    if (MapaConEnclave && TerritorioEnclave > 0)
        PintaTerritorio(p, TerritorioEnclave, General::RGB(255, 255, 255));
}

int FranjaPromedio(double p, double m)
{
    // Lower bounds are inclusive. With m=60: 54.9 gives 1, 55 gives 2, 60 gives 3 and 65 gives 4.
    if (p < m - 5)
        return 1;
    if (p < m)
        return 2;
    if (p < m + 5)
        return 3;
    return 4;
}

int FranjaVariacion(double v)
{
    // Lower bounds are inclusive: -10 gives 2, -5 gives 3, 0 gives 4, 5 gives 5 and 10 gives 6;
    // anything below -10 gives 1.
    if (v < -10)
        return 1;
    if (v < -5)
        return 2;
    if (v < 0)
        return 3;
    if (v < 5)
        return 4;
    if (v < 10)
        return 5;
    return 6;
}

// ---------------------------------------------------------------- painters

db::Tabla TablaElecciones(const QString &tabla, const QString &indice)
{
    return General::BaseElecciones ? General::BaseElecciones->abreTabla(tabla, indice) : db::Tabla();
}

QString TextoPorcentaje(const std::optional<double> &v)
{
    return v ? fmt::formatea(*v, QStringLiteral("##0.#0")) + QLatin1Char('%') : QString();
}

void NombraAmbito(QLabel *etiqueta, const QVariantList &claves, const QString &sufijo)
{
    // The label is left as it is when there is no label, no table or no matching row.
    if (etiqueta && General::TablaAmbitos && General::TablaAmbitos->seek(claves))
        etiqueta->setText(General::TablaAmbitos->texto(QStringLiteral("NOMBRE")).trimmed() + sufijo);
}

// ---------------------------------------------------------------- hit-test and drill-down

int TerritorioEnPunto(double x, double y)
{
    // Halves go to the even neighbour.
    const QPointF punto(std::nearbyint(x), std::nearbyint(y));
    // Territories are scanned in index order and the first region holding the point wins;
    // territories without a region are skipped. With halves to even, 2.5 becomes 2 and 3.5 becomes
    // 4.
    for (int k = 1; k <= NumTerritorios; ++k)
        if (RegionTerritorio[k] && RegionTerritorio[k]->camino().contains(punto))
            return k;
    return 0;
}

QString ObtenComarcaMunicipio(const QString &provincia, const QString &municipio)
{
    // A provincia or autonomía has no comarca of its own.
    if (municipio == QLatin1String("000"))
        return QStringLiteral("00");
    const std::shared_ptr<db::Database> base = General::BaseElecciones;
    // With no database open the result is an empty string.
    if (!base)
        return {};
    // No index starts with PROVINCIA and MUNICIPIO, and a map asks for every
    // territory: the whole table is read once per database into a table of
    // its own, the first row in key order winning as before.
    static std::weak_ptr<db::Database> leida;
    static QHash<QString, QString> comarcas;
    // The table is reloaded when the open database is not the cached one. A database that has
    // since been destroyed locks to null and also forces a reload.
    if (leida.lock() != base) {
        comarcas.clear();
        const db::Recordset rs = base->consulta(
            QStringLiteral("SELECT PROVINCIA, MUNICIPIO, COMARCA FROM AMBITOS WHERE MUNICIPIO <> '000'"
                           " ORDER BY AUTONOMIA, PROVINCIA, COMARCA, MUNICIPIO, DISTRITO"));
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QString clave = rs.valor(i, 0).toString() + u'|' + rs.valor(i, 1).toString();
            if (!comarcas.contains(clave))
                comarcas.insert(clave, rs.valor(i, 2).toString());
        }
        leida = base;
    }
    // A pair that is not in the table gives an empty QString.
    return comarcas.value(provincia + u'|' + municipio);
}

void SeleccionaTerritorioMapa(QWidget *ventana, double X, double Y)
{
    if (!ventana)
        return;
    auto *lbSelec = ventana->findChild<QLabel *>(QStringLiteral("lb_selec"));
    // The label is cleared first, so a miss or a failed seek leaves it empty.
    if (lbSelec)
        lbSelec->clear();
    const int k = TerritorioEnPunto(X, Y);
    if (k > 0 && lbSelec && General::TablaAmbitos) {
        const QString &codigo = CodigoTerritorio[k];
        const QString a = codigo.mid(0, 2), b = codigo.mid(2, 2), m = codigo.mid(4, 3);
        QVariantList claves;
        if (General::NivelAmbitoSeleccionado == General::NivelDistrito) {
            // A district: the municipio is the scope's, the district the last two characters.
            const QString &ambito = General::CodigoAmbitoSeleccionado;
            claves = {a, b, ambito.mid(4, 2), ambito.mid(6, 3), codigo.right(2)};
        } else {
            // Any other level: the comarca is looked up from provincia and municipio, and the
            // district is "00".
            claves = {a, b, ObtenComarcaMunicipio(b, m), m, QStringLiteral("00")};
        }
        if (General::TablaAmbitos->seek(claves))
            lbSelec->setText(General::TablaAmbitos->texto(QStringLiteral("NOMBRE")));
    }
    // The map is repainted even when no territory was hit.
    if (QWidget *pMapa = ventana->findChild<QWidget *>(QStringLiteral("pMapa")))
        pMapa->update();
}

void AmpliaTerritorioSeleccionado()
{
    // An out-of-range selection does nothing and leaves every flag as it was.
    if (TerritorioSeleccionado < 1 || TerritorioSeleccionado > NumTerritorios)
        return;
    const QString &codigo = CodigoTerritorio[TerritorioSeleccionado];
    General::AmbitoCambiado = false;
    // Example: code "0102003" gives "01020000300", made of autonomía, provincia, comarca "00",
    // municipio and district "00".
    CodigoAmbitoMapa =
        codigo.mid(0, 2) + codigo.mid(2, 2) + QStringLiteral("00") + codigo.mid(4, 3) + QStringLiteral("00");
    // One level deeper, capped at 3: NivelMapa 0 gives 1, 1 gives 2, and 2 or more gives 3.
    General::NivelAmbitoSeleccionado = std::int16_t(NivelMapa >= 3 ? 3 : NivelMapa + 1);
    General::FichaMostrada = -1;
    // AmbitoCambiado was reset above and is set again only when NivelMapa is 2 or 3.
    if (NivelMapa == 2 || NivelMapa == 3)
        General::AmbitoCambiado = true;
}

} // namespace PintaMapas
