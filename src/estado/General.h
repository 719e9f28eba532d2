#pragma once
// Module General: the shared state of the program and the shell's procedures.
//
// The state is module-level on purpose: every subsystem reads and writes the
// same scope, view and print state by name. Fixed-length texts are QString
// kept at their length with fija(); colours are BGR-packed integers as RGB()
// builds them (convert when painting).
//
// IniciaEstado() gives every value its start-up value; tests call it to begin
// from a clean state. It touches no database and no window.

#include "estado/Idioma.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace db
{
struct ColumnaCodigo;
}

class QWidget;
class QLabel;

namespace db
{
class Database;
class Tabla;
} // namespace db

namespace General
{

// ---------------------------------------------------------------- helpers

// Colour as the program stores it: red in the low byte, blue in the high one.
constexpr std::int32_t RGB(int r, int g, int b)
{
    return static_cast<std::int32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// Bit that marks a palette-relative colour; masked off when painting.
constexpr std::int32_t PaletaRelativa = 0x2000000;

// A text stored in a fixed-length string: cut or padded with blanks.
inline QString fija(const QString &valor, int largo)
{
    return valor.left(largo).leftJustified(largo, QLatin1Char(' '));
}
// Folder joined with a file name, adding the separator when the folder lacks it.
QString uneRuta(const QString &carpeta, const QString &fichero);

// Codes of the view state.
enum TipoFicha : std::int16_t {
    FichaParticipacion = 0,
    FichaEscrutinio = 1,
    FichaCandidaturas = 2,
    FichaAnalisis = 3
};
enum ModoVista : std::int16_t { VistaTablas = 0, VistaMapa = 1, VistaBarras = 2, VistaTarta = 3 };
enum AccionIcono : std::int16_t {
    IconoImprimir = 0,
    IconoPrevia = 1,
    IconoCopiar = 2,
    IconoGuardar = 3,
    IconoVolver = 4,
    IconoTarta = 5,
    IconoMapa = 6,
    IconoBarras = 7,
    IconoAyuda = 8
};
// Scope levels: 0 total, 1 autonomía, 2 provincia, 3 municipio, 4 distrito, 5 comarca.
enum NivelAmbito : std::int16_t {
    NivelTotal = 0,
    NivelAutonomia,
    NivelProvincia,
    NivelMunicipio,
    NivelDistrito,
    NivelComarca
};

// The language lives in module Idioma; General reads it by the same name.
using Idioma::IdiomaAnterior;
using Idioma::IdiomaSeleccionado;

inline const QString ClaveEnBlanco = QString(11, QLatin1Char(' '));

// ---------------------------------------------------------------- folders and files

inline QString RutaDatos;                   // election and language databases
inline QString RutaAnalisis;                // analysis database (copy of RutaDatos)
inline QString RutaMapas;                   // map polygon files
inline QString RutaAyuda;                   // help page inicio.html
inline QString RutaVideos;                  // videos program
inline QString FicheroElecciones;           // "Vortane2015.mdb"
inline bool PrevisualizarImpresion = false; // quick print opens the preview

// ---------------------------------------------------------------- databases

inline std::shared_ptr<db::Database> BaseElecciones; // read-only, whole run
inline std::shared_ptr<db::Database> BaseIdiomas;    // read-only, whole run
inline std::shared_ptr<db::Database> BaseAnalisis;   // read-write; unset when missing
inline std::shared_ptr<db::Tabla> TablaAmbitos;      // AMBITOS, index PrimaryKey
inline std::shared_ptr<db::Tabla> TablaTextos;       // Textos, index Primarykey

// ---------------------------------------------------------------- scope

inline QString CodigoAmbitoSeleccionado = QStringLiteral("00000000000"); // 11
inline QString CodigoAutonomia = QStringLiteral("00");                   // 2
inline QString CodigoProvincia = QStringLiteral("00");                   // 2
inline QString CodigoComarca = QStringLiteral("00");                     // 2
inline QString CodigoMunicipio = QStringLiteral("000");                  // 3
inline QString CodigoDistrito = QStringLiteral("00");                    // 2
inline std::int16_t NivelAmbitoSeleccionado = 0;
inline QString NombreAmbitoSeleccionado = QStringLiteral("TOTAL");
inline QString TramoSeleccionado = QStringLiteral("0"); // 1
inline QString TramoEscrutinio = QStringLiteral("0");   // 1
inline QString TramoParticipacion = QStringLiteral("0");
inline QString TramoCandidatura = QStringLiteral("0");
inline bool FiltroTramoActivo = true;
inline QString AutonomiaPorDefecto = QStringLiteral("00");
inline bool DesgloseComarcas = false;
inline bool AmbitoCambiado = false;
inline bool BotonComarcasPulsado = false;
// Rows 0..8: autonomía (column 0) and its only province (column 1).
inline std::array<std::array<QString, 3>, 11> AutonomiasUniprovinciales;

// Outputs of the scope chooser, read by the scope button.
inline QString CodigoAmbitoElegido;
inline QString CandidaturaElegida;

// Selected candidature: AGR_ESTATAL (4) and a second grouping code.
inline QString CandidaturaSeleccionada = QStringLiteral("    ");
inline QString CandidaturaAlternativa;

// Provincial institutions (only 0 is ever stored).
enum TipoInstitucion : std::int16_t {
    InstitucionNinguna = 0,
    InstitucionDiputacion,
    InstitucionCabildo,
    InstitucionJuntas
};
inline std::int16_t InstitucionSeleccionada = 0;
inline QString PartidoJudicialCargado = QStringLiteral("00000"); // 5
inline QString IslaCargada = QStringLiteral("000");              // 3
inline QString CircunscripcionCargada = QStringLiteral("000");   // 3
inline QString PartidoJudicialElegido = QStringLiteral("00000");
inline QString IslaElegida = QStringLiteral("000");
inline QString CircunscripcionElegida = QStringLiteral("000");
inline std::int16_t ModoSelecDip = 0;

// ---------------------------------------------------------------- view state

inline std::int16_t FichaSeleccionada = 0;
inline std::int16_t FichaMostrada = -1; // -1: nothing shown yet
inline std::int16_t SubvistaParticipacion = 0, SubvistaEscrutinio = 0, SubvistaCandidatura = 0,
                    SubvistaAnalisis = 0;
inline std::int16_t SubvistaParticipacionMostrada = -1, SubvistaEscrutinioMostrada = 0,
                    SubvistaCandidaturaMostrada = 0, SubvistaAnalisisMostrada = 0;
// Per sub-view, the scope key each view was last loaded with; blank forces a reload.
inline std::array<QString, 3> ClavesCargadasParticipacion{ClaveEnBlanco, ClaveEnBlanco, ClaveEnBlanco};
inline std::array<QString, 3> ClavesCargadasEscrutinio{ClaveEnBlanco, ClaveEnBlanco, ClaveEnBlanco};
inline std::array<QString, 3> ClavesCargadasCandidatura{ClaveEnBlanco, ClaveEnBlanco, ClaveEnBlanco};
inline std::array<QString, 3> ClavesCargadasAnalisis{ClaveEnBlanco, ClaveEnBlanco, ClaveEnBlanco};
inline std::array<QString, 4> ClavesCargadasFichas{ClaveEnBlanco, ClaveEnBlanco, ClaveEnBlanco,
                                                   ClaveEnBlanco};
// Per sub-view of the candidatures tab, the candidature it was loaded with.
inline std::array<QString, 3> CandidaturasCargadas{QStringLiteral("000"), QStringLiteral("000"),
                                                   QStringLiteral("000")};
inline std::int16_t ModoVistaSeleccionado = 0;
inline bool VistasIncrustadas = false; // table windows are children of frmMenu

// ---------------------------------------------------------------- printing

inline bool VistaPreviaActiva = false;
inline bool ImprimiendoMapa = false;
inline bool ImprimiendoGrafico = false;
inline bool ImprimiendoTarta = false;
inline bool ImprimiendoDiputacion = false;
inline bool AnalisisConAnios = false;
inline std::int16_t MargenMapaImpreso = 2200;
inline QString TituloAplicacion; // "Elecciones 2015" once start-up has set it

// ---------------------------------------------------------------- turnout of the scope last loaded
// Element 0: 2015, 1: 2011, 2: never written. -1: not available.

inline std::array<std::int32_t, 3> CensoAmbito{-1, -1, -1};
inline std::array<float, 3> PPresencia14Ambito{-1, -1, -1};
inline std::array<float, 3> PPresencia18Ambito{-1, -1, -1};
inline std::array<float, 3> PVotosAmbito{-1, -1, -1};
inline std::array<float, 3> PAbstencionAmbito{-1, -1, -1};

// ---------------------------------------------------------------- colours

inline std::int32_t ColorTextoEncabezado = RGB(0, 0, 0);
inline std::int32_t ColorTextoColumnas = RGB(0, 0, 0);
inline std::int32_t ColorTextoEtiquetas = RGB(0, 0, 0);
inline std::int32_t ColorMenuSeleccionado = RGB(0, 0, 0);
inline std::int32_t ColorLineaInforme = RGB(0, 0, 0);
inline std::int32_t ColorFondoEncabezado = RGB(220, 221, 223);
inline std::int32_t ColorEleccionActual = RGB(28, 69, 119);
inline std::int32_t ColorTitulo = RGB(28, 69, 119);
inline std::int32_t ColorValoresActuales = RGB(28, 69, 119);
inline std::int32_t ColorEleccionAnterior = RGB(224, 224, 224);
inline std::int32_t ColorCabeceraVentana = RGB(52, 84, 123);
inline std::int32_t ColorBandaInforme = RGB(52, 84, 123);
inline std::int32_t ColorMenuNormal = RGB(255, 255, 255);
inline std::int32_t ColorFilaAlterna = RGB(244, 247, 251);
inline std::int32_t ColorBarraTitulo = RGB(28, 68, 119);
inline std::int16_t AltoFilaRejilla = 20; // pixels

// ---------------------------------------------------------------- start-up

// Gives every value above its start value (no database, no window).
void IniciaEstado();

// ---------------------------------------------------------------- scope model

void DescomponeCodigoAmbito();
void CompruebaBarcelona();
void AjustaUniprovincial();
QString ObtenNombreAmbito();
// CLAVE of the ESCRUTINIO and RESULTADOS rows read at a scope level.
int ClavePorNivel(int nivel);
bool HayFiltroTramo();
QString ObtenTramo(const QString &autonomia, const QString &provincia, const QString &comarca,
                   const QString &municipio);
void InicializaTablasProvincias();
void ReiniciaSeleccionDiputacion(QWidget *ventana);

// ---------------------------------------------------------------- actions

// True while a tab change, a scope change or a toolbar action runs: the clicks
// that its yields to the event loop let through are dropped, so no second
// action runs in the middle of the first one.
inline bool AccionEnCurso = false;
class AccionExclusiva
{
  public:
    AccionExclusiva() : ocupada_(AccionEnCurso) { AccionEnCurso = true; }
    ~AccionExclusiva()
    {
        if (!ocupada_)
            AccionEnCurso = false;
    }
    AccionExclusiva(const AccionExclusiva &) = delete;
    AccionExclusiva &operator=(const AccionExclusiva &) = delete;
    // Another action was already running: the caller must do nothing.
    [[nodiscard]] bool ocupada() const { return ocupada_; }

  private:
    bool ocupada_;
};

// ---------------------------------------------------------------- installation

// The election database password: the installation setting ClaveBaseDatos of
// the settings key when it holds one, else of the settings file shipped
// beside the program ("Vortane2015 pro.ini"). Never shown or logged.
QString ClaveBaseDatos();

// The schemas that the election and language databases are read into when
// they come as Jet files (compiled in; see resources/Recursos.h).
QString EsquemaElecciones();
QString EsquemaIdiomas();
// The code columns of the election database (scopes and candidatures): every
// look-up and every scope key takes them as zero-padded digits, so start-up
// refuses a file where one holds anything else.
std::vector<db::ColumnaCodigo> CodigosElecciones();

// Folder of the program's executable, without a trailing separator.
QString CarpetaPrograma();

} // namespace General
