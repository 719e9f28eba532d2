/*
 * Holds the program's shared state and the scope helpers that read and change it. IniciaEstado
 * resets every value and refills the table of single-province autonomías, which
 * AjustaUniprovincial needs. The scope lives as one 11-character key in CodigoAmbitoSeleccionado:
 * DescomponeCodigoAmbito splits it into the five code parts, and ObtenNombreAmbito and
 * HayFiltroTramo read those parts. Name and tramo look-ups go to TablaAmbitos and BaseElecciones
 * and return empty text when these are unset or the row is missing. The installation helpers read
 * the database password, the compiled-in schemas and the code columns that start-up checks.
 */
#include "estado/General.h"

#include "platform/settings/Ajustes.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include "platform/db/Comprobacion.h"
#include "platform/db/Database.h"

#include <QDir>

namespace General
{

QString uneRuta(const QString &carpeta, const QString &fichero)
{
    // An empty folder gives the bare file name, which then resolves against the working directory.
    if (carpeta.isEmpty())
        return fichero;
    // Settings written on other systems end folders with a backslash: both count.
    if (carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\')))
        return carpeta + fichero;
    return carpeta + QLatin1Char('/') + fichero;
}

// Repeats the header's start values, so a test can return to them after any change.
void IniciaEstado()
{
    CodigoAutonomia = QStringLiteral("00");
    CodigoProvincia = QStringLiteral("00");
    CodigoComarca = QStringLiteral("00");
    CodigoMunicipio = QStringLiteral("000");
    CodigoDistrito = QStringLiteral("00");
    AutonomiaPorDefecto = QStringLiteral("00");
    TramoSeleccionado = QStringLiteral("0");
    // The chained assignments give all three tramos "0" in one statement.
    TramoEscrutinio = TramoParticipacion = TramoCandidatura = QStringLiteral("0");

    ColorTextoEncabezado = ColorTextoColumnas = ColorTextoEtiquetas = RGB(0, 0, 0);
    ColorMenuSeleccionado = ColorLineaInforme = RGB(0, 0, 0);
    ColorFondoEncabezado = RGB(220, 221, 223);
    ColorEleccionActual = RGB(28, 69, 119);
    // Must follow the line above: the title and current-values colours copy the current-election
    // colour.
    ColorTitulo = ColorValoresActuales = ColorEleccionActual;
    ColorEleccionAnterior = RGB(224, 224, 224);
    ColorCabeceraVentana = ColorBandaInforme = RGB(52, 84, 123);
    ColorMenuNormal = RGB(255, 255, 255);
    ColorFilaAlterna = RGB(244, 247, 251);
    ColorBarraTitulo = RGB(28, 68, 119);
    AltoFilaRejilla = 20;

    ModoVistaSeleccionado = 0;
    DesgloseComarcas = false;
    FiltroTramoActivo = true;
    MargenMapaImpreso = 2200;
    AnalisisConAnios = false;
    ImprimiendoDiputacion = ImprimiendoMapa = ImprimiendoGrafico = ImprimiendoTarta = false;
    VistaPreviaActiva = false;
    PrevisualizarImpresion = false;

    PartidoJudicialCargado = QStringLiteral("00000");
    IslaCargada = CircunscripcionCargada = QStringLiteral("000");
    PartidoJudicialElegido = QStringLiteral("00000");
    IslaElegida = CircunscripcionElegida = QStringLiteral("000");
    InstitucionSeleccionada = 0;
    ModoSelecDip = 0;

    NivelAmbitoSeleccionado = 0;
    ClavesCargadasParticipacion.fill(ClaveEnBlanco);
    ClavesCargadasEscrutinio.fill(ClaveEnBlanco);
    ClavesCargadasCandidatura.fill(ClaveEnBlanco);
    ClavesCargadasAnalisis.fill(ClaveEnBlanco);
    ClavesCargadasFichas.fill(ClaveEnBlanco);
    CandidaturasCargadas.fill(QStringLiteral("000"));
    NombreAmbitoSeleccionado = QStringLiteral("TOTAL");
    FichaSeleccionada = 0;
    SubvistaParticipacion = SubvistaEscrutinio = SubvistaCandidatura = SubvistaAnalisis = 0;
    // Participation starts at -1 (not yet shown) while the other tabs start at 0, as in the
    // header.
    SubvistaParticipacionMostrada = -1;
    SubvistaEscrutinioMostrada = SubvistaCandidaturaMostrada = SubvistaAnalisisMostrada = 0;
    FichaMostrada = -1;
    // Must run after the five parts are reset, giving "00000000000", the total scope.
    CodigoAmbitoSeleccionado =
        CodigoAutonomia + CodigoProvincia + CodigoComarca + CodigoMunicipio + CodigoDistrito;
    CodigoAmbitoElegido.clear();
    CandidaturaElegida.clear();
    // Four blanks, the same value the header starts with.
    CandidaturaSeleccionada = fija(QString(), 4);
    CandidaturaAlternativa.clear();
    AmbitoCambiado = false;
    BotonComarcasPulsado = false;
    // The header leaves this empty; only this reset gives the title.
    TituloAplicacion = QStringLiteral("Elecciones 2015");
    IdiomaSeleccionado = QStringLiteral("Castellano");
    IdiomaAnterior.clear();
    VistasIncrustadas = false;

    CensoAmbito.fill(-1);
    PPresencia14Ambito.fill(-1);
    PPresencia18Ambito.fill(-1);
    PVotosAmbito.fill(-1);
    PAbstencionAmbito.fill(-1);

    // Without this refill AjustaUniprovincial would find no rows and never change the level.
    InicializaTablasProvincias();
}

// ---------------------------------------------------------------- scope model

void DescomponeCodigoAmbito()
{
    // Padding to 11 keeps every mid() in range: "0301" becomes "0301" plus seven blanks, so the
    // comarca part is two blanks and the municipality three.
    const QString clave = fija(CodigoAmbitoSeleccionado, 11);
    CodigoAutonomia = clave.mid(0, 2);
    CodigoProvincia = clave.mid(2, 2);
    CodigoComarca = clave.mid(4, 2);
    CodigoMunicipio = clave.mid(6, 3);
    CodigoDistrito = clave.mid(9, 2);
}

void CompruebaBarcelona()
{
    // Only splits the key again, like DescomponeCodigoAmbito.
    DescomponeCodigoAmbito();
}

void AjustaUniprovincial()
{
    // Only an autonomía-level scope is turned into its single province.
    if (NivelAmbitoSeleccionado != NivelAutonomia)
        return;
    // Rows 0..8 are filled; rows 9 and 10 stay empty and are not read.
    for (int i = 0; i <= 8; ++i) {
        const auto &fila = AutonomiasUniprovinciales[i];
        // Matches only the whole autonomía key: row {"03","33"} turns "03000000000" into
        // "03330000000" at province level.
        if (CodigoAmbitoSeleccionado == fila[0] + QStringLiteral("000000000")) {
            CodigoAmbitoSeleccionado = fila[0] + fila[1] + QStringLiteral("0000000");
            NivelAmbitoSeleccionado = NivelProvincia;
            return;
        }
    }
}

bool HayFiltroTramo()
{
    // True only while the filter is on and either the scope is above municipality (municipio
    // "000") or a tramo other than "0" is chosen.
    return (CodigoMunicipio == QLatin1String("000") || TramoSeleccionado != QLatin1String("0")) &&
           FiltroTramoActivo;
}

void InicializaTablasProvincias()
{
    // Autonomía code and the code of its single province, read by AjustaUniprovincial.
    static const char *const filas[9][2] = {{"03", "33"}, {"04", "07"}, {"06", "39"},
                                            {"12", "28"}, {"13", "31"}, {"15", "30"},
                                            {"16", "26"}, {"18", "51"}, {"19", "52"}};
    // Clears all 11 rows first, column 2 included, which is never filled.
    for (auto &fila : AutonomiasUniprovinciales)
        fila = {QString(), QString(), QString()};
    for (int i = 0; i < 9; ++i) {
        AutonomiasUniprovinciales[i][0] = QLatin1String(filas[i][0]);
        AutonomiasUniprovinciales[i][1] = QLatin1String(filas[i][1]);
    }
}

void ReiniciaSeleccionDiputacion(QWidget *)
{
    // The window argument is not used; only the institution goes back to none.
    InstitucionSeleccionada = InstitucionNinguna;
}

} // namespace General

// ---------------------------------------------------------------- look-ups by name

namespace General
{

namespace
{

// Name of the AMBITOS row with these codes; "" when the row is missing.
QString nombreDe(const QString &a, const QString &p, const QString &c, const QString &m, const QString &d)
{
    // Both a missing table and a missing row give an empty name.
    if (!TablaAmbitos || !TablaAmbitos->seek({a, p, c, m, d}))
        return {};
    return TablaAmbitos->texto(QStringLiteral("NOMBRE"));
}

} // namespace

QString ObtenNombreAmbito()
{
    // Municipality scope: the province name, " - ", the municipality name, and the district name
    // when the district is not "00".
    if (CodigoMunicipio != QLatin1String("000")) {
        QString nombre = nombreDe(CodigoAutonomia, CodigoProvincia, QStringLiteral("00"),
                                  QStringLiteral("000"), QStringLiteral("00"))
                             .trimmed();
        // The municipality and district names are not trimmed, unlike the province name.
        nombre += QStringLiteral(" - ") + nombreDe(CodigoAutonomia, CodigoProvincia, CodigoComarca,
                                                   CodigoMunicipio, QStringLiteral("00"));
        if (CodigoDistrito != QLatin1String("00"))
            nombre += QStringLiteral(" - ") + nombreDe(CodigoAutonomia, CodigoProvincia, CodigoComarca,
                                                       CodigoMunicipio, CodigoDistrito);
        return nombre;
    }
    // Comarca scope: only the comarca's own row.
    if (CodigoComarca != QLatin1String("00"))
        return nombreDe(CodigoAutonomia, CodigoProvincia, CodigoComarca, QStringLiteral("000"),
                        QStringLiteral("00"))
            .trimmed();
    // Province, autonomía and total scopes: the row with comarca, municipality and district
    // zeroed; for an autonomía the province part is "00".
    return nombreDe(CodigoAutonomia, CodigoProvincia, QStringLiteral("00"), QStringLiteral("000"),
                    QStringLiteral("00"))
        .trimmed();
}

QString ObtenTramo(const QString &autonomia, const QString &provincia, const QString &comarca,
                   const QString &municipio)
{
    // Above municipality level the tramo is the operator's choice, not a database value.
    if (municipio == QLatin1String("000"))
        return TramoSeleccionado;
    if (!BaseElecciones)
        return {};
    // A map asks once per territory: one cached statement on the whole key.
    const db::Recordset rs = BaseElecciones->consulta(
        QStringLiteral("SELECT TRAMO FROM AMBITOS WHERE AUTONOMIA = ? AND PROVINCIA = ? AND COMARCA = ?"
                       " AND MUNICIPIO = ? AND DISTRITO = '00'"),
        {autonomia, provincia, comarca, municipio});
    // A municipality with no AMBITOS row gets an empty tramo.
    return rs.vacio() ? QString() : rs.texto(QStringLiteral("TRAMO"));
}

QString CarpetaPrograma()
{
    return QCoreApplication::applicationDirPath();
}

QString ClaveBaseDatos()
{
    QString clave;
    // An empty registry value counts as absent and falls through to the settings file.
    if (settings::LeeValorRegistro(QStringLiteral("ClaveBaseDatos"), clave) == settings::kExito &&
        !clave.isEmpty())
        return clave;
    const QSettings instalada(uneRuta(CarpetaPrograma(), QStringLiteral("Vortane2015 pro.ini")),
                              QSettings::IniFormat);
    // A file or key that is missing gives an empty password.
    return instalada.value(QStringLiteral("ClaveBaseDatos")).toString();
}

int ClavePorNivel(int nivel)
{
    // The values are not the level numbers: comarca (level 5) reads CLAVE 2, and total and
    // autonomía both read 0.
    switch (nivel) {
    case NivelProvincia:
        return 1;
    case NivelMunicipio:
        return 3;
    case NivelDistrito:
        return 4;
    case NivelComarca:
        return 2;
    default:
        return 0;
    }
}

namespace
{

QString esquema(const QString &nombre)
{
    QFile f(QStringLiteral(":/esquemas/") + nombre);
    // A resource that cannot be opened gives an empty schema rather than a failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

QString EsquemaElecciones()
{
    return esquema(QStringLiteral("elecciones.sql"));
}

QString EsquemaIdiomas()
{
    return esquema(QStringLiteral("idiomas.sql"));
}

std::vector<db::ColumnaCodigo> CodigosElecciones()
{
    struct Columna {
        const char *nombre;
        int cifras;
    };
    const Columna autonomia{"AUTONOMIA", 2}, provincia{"PROVINCIA", 2}, comarca{"COMARCA", 2},
        municipio{"MUNICIPIO", 3}, distrito{"DISTRITO", 2}, candidatura{"CANDIDATURA", 4},
        estatal{"AGR_ESTATAL", 4}, autonomica{"AGR_AUTONOMICA", 4}, provincial{"AGR_PROVINCIAL", 4};
    // Each table lists its code columns with their digit counts; tables sharing a column reuse one
    // Columna.
    const std::pair<const char *, std::vector<Columna>> tablas[] = {
        {"AMBITOS", {autonomia, provincia, comarca, municipio, distrito}},
        {"AUTONOMIAS", {autonomia}},
        {"PROVINCIAS", {autonomia, provincia, municipio}},
        {"ESCRUTINIO", {autonomia, provincia, comarca, municipio, distrito}},
        {"RESULTADOS",
         {autonomia, provincia, comarca, municipio, distrito, candidatura, estatal, autonomica, provincial}},
        {"CANDIDATURAS", {candidatura, estatal, autonomica, provincial}},
        {"PARTIDOS", {candidatura}},
        {"RESULTADOS_ANT", {autonomia, provincia, comarca, municipio, distrito, candidatura}},
        {"CANDIDATURAS_ANT", {candidatura, estatal, autonomica, provincial}},
    };
    std::vector<db::ColumnaCodigo> codigos;
    // Flattens to one entry per table and column, in the listed order: 38 entries in all.
    for (const auto &[tabla, columnas] : tablas)
        for (const Columna &c : columnas)
            codigos.push_back({QLatin1String(tabla), QLatin1String(c.nombre), c.cifras});
    return codigos;
}

} // namespace General
