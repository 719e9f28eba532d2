#pragma once
// Module PintaMapas: the map engine. It reads the polygon file of a scope
// level into the territory tables below, builds one region per territory,
// draws the outlines into the map picture of the window in front and hands
// over to the painter of the tab. The tables outlive the map windows: the
// printed map pages redraw from them.
//
// Territory arrays are indexed from 1 (element 0 unused), as every reader
// counts territories; point lists inside a territory are plain vectors.

#include <QByteArray>
#include <QPainterPath>
#include <QPoint>
#include <QString>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QColor;
class QLabel;
class QPainter;
class QWidget;
class f_PintaMapas;
class f_PintaMapasResultados;
class f_PintaMapasCandidaturas;
namespace db
{
class Tabla;
}

namespace PintaMapas
{

// ---------------------------------------------------------------- file format and limits

inline constexpr int LargoRegistro = 19;
inline constexpr int MaxRegistros = 32767;
inline constexpr int MaxTerritorios = 500;
inline constexpr int MaxPuntos = 999;  // per territory, all rings together
inline constexpr int MaxAnillos = 999; // per territory
inline constexpr int MaxColores = 5000;

// A map file that cannot be loaded. what() (UTF-8) names the file and the
// reason, ready for the operator.
class ErrorMapa : public std::runtime_error
{
  public:
    ErrorMapa(const QString &fichero, const QString &motivo);
    [[nodiscard]] const QString &fichero() const { return fichero_; }
    [[nodiscard]] const QString &motivo() const { return motivo_; }

  private:
    QString fichero_;
    QString motivo_;
};

struct RegistroMapa {
    std::int32_t Anillo = 0;
    QString Autonomia; // 2
    QString Provincia; // 2
    std::int32_t X = 0;
    QString Municipio; // 3 (district maps: district in the last two)
    std::int32_t Y = 0;
};

struct PoligonoTerritorio {
    std::vector<QPoint> PuntosContorno;       // all rings, one after the other, in file order
    std::vector<QPoint> PuntosRegion;         // the same points; painters and the printed map draw from these
    std::vector<std::int32_t> VerticesAnillo; // vertex count of each ring, in order
    std::int32_t NumAnillos = 0;
    std::int16_t NumPuntos = 0;
};

// The fill region of one territory (winding rule, all its rings). Live
// regions are counted so a test can see every one released exactly once.
class RegionMapa
{
  public:
    explicit RegionMapa(QPainterPath camino);
    ~RegionMapa();
    RegionMapa(const RegionMapa &) = delete;
    RegionMapa &operator=(const RegionMapa &) = delete;
    [[nodiscard]] const QPainterPath &camino() const { return camino_; }
    [[nodiscard]] static int vivas() { return vivas_; }

  private:
    QPainterPath camino_;
    static inline int vivas_ = 0;
};

// ---------------------------------------------------------------- module tables

inline std::int16_t NivelMapa = 0;      // scope level the map is loaded for; set by the caller of CargaMapa
inline QByteArray ContenidoFicheroMapa; // the whole file of the last load
inline std::vector<RegistroMapa> RegistrosFicheroMapa; // element j-1 is record j
inline std::int16_t NumTerritorios = 0;
inline std::array<QString, MaxTerritorios + 1> CodigoTerritorio; // autonomía(2) provincia(2) municipio(3)
inline std::array<std::unique_ptr<RegionMapa>, MaxTerritorios + 1> RegionTerritorio;
inline std::vector<PoligonoTerritorio> PoligonosTerritorio;        // [k], k = 1..NumTerritorios
inline std::array<std::int32_t, MaxColores + 1> ColorTerritorio{}; // plain BGR, written by the painters
inline bool MapaConEnclave = false;
inline std::int16_t TerritorioEnclave = 0;
inline std::int32_t SeleccionMapa = -1;
inline std::int16_t TerritorioSeleccionado = 0;
inline QString CodigoAmbitoMapa;             // scope key held by the open map window
inline QString CodigoAmbitoCandidatura;      // scope key of the last candidature map
inline std::int16_t ModoMapaCandidatura = 1; // 1 share, 2 change, 3 most voted
inline std::int16_t ClaseUltimoTerritorio = 0;
inline std::int32_t ColorTerritorioEspecial = 0;

// Fixed palettes: turnout classes 1..4 and no data (5); single-provincia autonomías (1..19).
inline std::array<std::int32_t, 6> PaletaParticipacion{};
inline std::array<std::int16_t, 20> IndicadorUniprovincial{};

// Legend of the winners map: rows 0..NumFilasLeyenda (-1 when empty), at most 20
// candidatures and a closing "Otros" row with code "3998".
inline std::array<QString, 31> CodigoLeyenda;
inline std::array<QString, 31> SiglaLeyenda;
inline std::array<std::int32_t, 31> ColorLeyenda{};
inline std::int16_t NumFilasLeyenda = -1;

// ---------------------------------------------------------------- start-up

// Fills the fixed palettes and sets the candidature map mode to 1.
void InicializaTablasMapa();

// ---------------------------------------------------------------- loading

// File of a map level: "A00.COR", "A"+autonomía, "P"+provincia (levels 2, 3),
// "D"+provincia (4), "C"+comarca (5). Throws ErrorMapa for another level.
[[nodiscard]] QString NombreFicheroMapa(int nivel, const QString &clave);

// A decoded map file, not yet in the module tables.
struct MapaDecodificado {
    QByteArray contenido;
    std::vector<RegistroMapa> registros;
    std::vector<QString> codigos;              // [k], k = 1..n
    std::vector<PoligonoTerritorio> poligonos; // [k], k = 1..n
    bool conEnclave = false;
    int territorioEnclave = 0;
    [[nodiscard]] int numTerritorios() const { return int(codigos.size()) - 1; }
};

// Decodes record j (from 1) of a file's bytes. corrige applies the fix of
// ring 8623 of provincia "25". Throws ErrorMapa (short record, value of 2^31
// or more, codes that are not digits).
[[nodiscard]] RegistroMapa DecodificaRegistro(const QByteArray &contenido, int j, const QString &fichero,
                                              bool corrige = true);
// Decodes and groups a whole file for a scope key; throws ErrorMapa on any
// fault or limit, leaving the module tables untouched.
[[nodiscard]] MapaDecodificado DecodificaMapa(const QByteArray &contenido, const QString &clave,
                                              const QString &fichero);

// Decodes record j of ContenidoFicheroMapa into RegistrosFicheroMapa(j).
void LeeRegistroMapa(std::int32_t j, std::int16_t largo = LargoRegistro);

// Loads the map of NivelMapa for the key into the tables, draws the outlines
// into pMapa (a LienzoMapa) and runs the painter of the current tab (by
// NivelAmbitoSeleccionado when porNivel, else the level 0-3 painter). A file
// that cannot be loaded throws ErrorMapa and changes nothing.
void CargaMapa(QWidget *pMapa, const QString &clave, bool porNivel = true);

// Releases the regions of the loaded map; a region already released is skipped.
void BorraRegiones();

// Writes one line per record of "C00.COR" to a text file (a diagnostic).
void VuelcaComarcasTexto(const QString &destino);
void VuelcaComarcasTexto();

// ---------------------------------------------------------------- drawing

// The pen of a map painting: the outline colour, one pixel, no smoothing.
void PreparaPincel(QPainter &p, const QColor &trazo);
// Outline and region path of territory k from its rings (winding rule).
[[nodiscard]] QPainterPath CaminoTerritorio(int k);
// Fills territory k with a plain BGR colour and draws its outline over it
// with the painter's pen.
void PintaTerritorio(QPainter &p, int k, std::int32_t color);
// Outline only.
void DibujaContorno(QPainter &p, int k);
// The enclave of the loaded map, if any, back to white over its host.
void PintaEnclave(QPainter &p);

// Class 1..4 of a share against a mean (5 points either side).
[[nodiscard]] int FranjaPromedio(double p, double m);
// Class 1..6 of a change in points (-10, -5, 0, 5, 10 bounds).
[[nodiscard]] int FranjaVariacion(double v);

// ---------------------------------------------------------------- painters

// A table of the election database on one of its indices; a closed table
// when no database is open.
[[nodiscard]] db::Tabla TablaElecciones(const QString &tabla, const QString &indice);
// "12,34%" for a figure, blank for none.
[[nodiscard]] QString TextoPorcentaje(const std::optional<double> &v);
// Writes the AMBITOS name of the keys, trimmed and followed by sufijo, in
// the label; the label keeps its text when the row is not there.
void NombraAmbito(QLabel *etiqueta, const QVariantList &claves, const QString &sufijo = {});

void PintaMapaParticipacion(QPainter &p, f_PintaMapas *w, const QString &clave);
void PintaMapaParticipacionDistritos(QPainter &p, f_PintaMapas *w, const QString &clave);
void PintaMapaParticipacionComarca(QPainter &p, f_PintaMapas *w, const QString &clave);
void PintaMapaGanadores(QPainter &p, f_PintaMapasResultados *w, const QString &clave);
void PintaMapaGanadoresDistritos(QPainter &p, f_PintaMapasResultados *w, const QString &clave);
void PintaMapaGanadoresComarca(QPainter &p, f_PintaMapasResultados *w, const QString &clave);
void PintaMapaCandidatura(QPainter &p, f_PintaMapasCandidaturas *w, const QString &clave, std::int16_t &modo);
void PintaMapaCandidaturaDistritos(QPainter &p, f_PintaMapasCandidaturas *w, const QString &clave,
                                   std::int16_t &modo);
void PintaMapaCandidaturaComarca(QPainter &p, f_PintaMapasCandidaturas *w, const QString &clave,
                                 std::int16_t &modo);
// The candidature painter of a scope level (0 to 3, 4 districts, 5 comarca)
// in mode ModoMapaCandidatura; nothing for another level.
void PintaMapaCandidaturaPorNivel(QPainter &p, f_PintaMapasCandidaturas *w, const QString &clave, int nivel);

// ---------------------------------------------------------------- hit-test and drill-down

// Index of the first territory whose region holds the point (rounded half to
// even), 0 when none.
[[nodiscard]] int TerritorioEnPunto(double x, double y);
// Names the territory under (X, Y) of pMapa in the window's lb_selec.
void SeleccionaTerritorioMapa(QWidget *ventana, double X, double Y);
// COMARCA of a municipio from AMBITOS ("" when absent); "00" for municipio "000".
[[nodiscard]] QString ObtenComarcaMunicipio(const QString &provincia, const QString &municipio);
void AmpliaTerritorioSeleccionado();

} // namespace PintaMapas

namespace General
{

// Colour scale of the candidature maps (1..10, from COLORES) and candidature
// palette indexed by CANDIDATURAS.COLOR (0 is the grey of "no colour").
inline std::array<std::int32_t, 11> PaletaColores{};
inline std::array<std::int32_t, 9001> PaletaCandidaturas{};

// Builds both palettes from the election database. Throws on an eleventh
// COLORES row or a colour component that is Null or outside 0..255.
void CargaColores();

// Pseudo-random numbers in [0, 1) with a fixed start, shared by the palette
// and the hemicycle; ReiniciaAleatorio() starts the sequence again.
[[nodiscard]] double Aleatorio();
void ReiniciaAleatorio();

} // namespace General
