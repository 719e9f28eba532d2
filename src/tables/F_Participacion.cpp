/*
 * Builds the turnout window: a summary block of caption and figure labels for the selected scope,
 * with a column pair for each of the two elections, above a grid that lists one row per
 * sub-territory of that scope. CargaParticipacion is the entry point: it freezes the grid, calls
 * CargaDatosParticipacion to fill the summary labels and the shared turnout arrays, then builds
 * the grid statement with SqlRejillaParticipacion and refreshes Data1 unless a municipio's list is
 * already loaded. The comarcas button and the band strip change shared state and reload through
 * CargaParticipacion. The constructor only lays out the widgets, and alCargar applies the
 * configured colours once they are known.
 */
#include "tables/F_Participacion.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/db/Database.h"
#include "platform/format/Formato.h"
#include "platform/grid/Rejilla.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/Unidades.h"
#include "ventanas/Controles.h"
#include "ventanas/Formularios.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace General;
using namespace controles;

namespace
{

// Rows of the summary block: y, caption label, and the four figure labels
// (2015 value, 2015 %, 2011 value, 2011 %).
struct FilaResumen {
    // Top of the row, shared by its caption and its four figure labels.
    int y;
    // Index into Label3 and into the parallel kCaptionsRotulo and kTagsRotulo tables.
    int rotulo;
    // Indexes into Participacion, one per slot of kColumnasX and kColumnasAncho, in the column
    // order given above.
    int etiquetas[4];
};
// Across the seven rows the figure indexes cover Participacion 0 to 27 once each, so every slot of
// that array is created here. The caption indexes cover Label3 except 5 to 8, which the column
// headings take further down. The voters row (caption 10) lists its figures in falling order, 23
// to 20.
constexpr FilaResumen kFilas[] = {
    {1140, 0, {0, 24, 9, 25}}, {1425, 9, {18, 26, 19, 27}},  {1695, 1, {1, 5, 10, 14}},
    {1965, 2, {2, 6, 11, 15}}, {2235, 10, {23, 22, 21, 20}}, {2520, 4, {4, 8, 13, 17}},
    {9570, 3, {3, 7, 12, 16}},
};
// Left edge of each figure column. The same four x values serve every row.
constexpr int kColumnasX[4] = {5940, 8010, 9450, 11250};
// Width of each figure column, matched by position with kColumnasX.
constexpr int kColumnasAncho[4] = {1290, 780, 1200, 825};

} // namespace

F_Participacion::F_Participacion(QWidget *padre) : Ventana(padre)
{
    setWindowTitle(QStringLiteral("Participación"));
    setWindowFlags(Qt::FramelessWindowHint);
    colorFondo(this, RGB(255, 255, 255));
    setFont(fuente(QStringLiteral("Arial"), 8.25, true));
    resize(ui::tw(13290), ui::tw(7665));

    const QFont arial = fuente(QStringLiteral("Arial"), 8.25);
    const QFont arial9b = fuente(QStringLiteral("Arial"), 9, true);

    // The header band starts at x -15 and is 22500 wide, far more than the window's 13290, so it
    // spans the whole top edge.
    CabeceraFRM = forma(this, QStringLiteral("CabeceraFRM"), -15, 0, 22500, 540, ColorCabeceraVentana);
    Lb_Ambito = etiqueta(this, QStringLiteral("Lb_Ambito"), 150, 45, 8415, 285, QStringLiteral("Ámbito: "),
                         fuente(QStringLiteral("Arial"), 14.25));

    sh_act = forma(this, QStringLiteral("sh_act"), 5520, 720, 3270, 330, ColorEleccionActual);
    sh_ant = forma(this, QStringLiteral("sh_ant"), 9300, 720, 3270, 330, ColorEleccionAnterior);
    // Only slots 4 and 5 of Label1 are ever created. The other four stay null.
    Label1[4] = etiqueta(this, nombreElemento("Label1", 4), 5535, 780, 3255, 225, QStringLiteral("2015"),
                         arial9b, Qt::AlignCenter);
    Label1[5] = etiqueta(this, nombreElemento("Label1", 5), 9315, 780, 3255, 225, QStringLiteral("2011"),
                         arial9b, Qt::AlignCenter);
    // White text on the year headings is the initial look. alCargar later turns the 2011 heading's
    // text black and sets both backgrounds to the election colours.
    colorTexto(Label1[4], RGB(255, 255, 255));
    colorTexto(Label1[5], RGB(255, 255, 255));

    // Parallel to kCaptionsRotulo and Label3. Entries 3 and 10 are empty, and the loop below
    // leaves those two labels without a tag.
    static const char *const kTagsRotulo[11] = {"1", "2", "3", "", "5", "7", "8", "7", "8", "99", ""};
    // Entries 5 to 8 are the grid's column headings and the rest are row captions. Entry 10 is
    // replaced on every load by CargaParticipacion with its Spanish or Catalan text.
    static const char *const kCaptionsRotulo[11] = {"Censo",
                                                    "Participación a las 14 horas",
                                                    "Participación a las 18 horas",
                                                    "Participación a las 20 horas",
                                                    "Abstención",
                                                    "Censo",
                                                    "Participación",
                                                    "Censo",
                                                    "Participación",
                                                    "Mesas",
                                                    "Total votantes"};
    // Each row makes one caption and four figure labels, all at the row's y and all 180 high.
    for (const FilaResumen &f : kFilas) {
        // The voters caption is placed 15 further left and made 15 wider than the other captions.
        const bool diez = f.rotulo == 10;
        Label3[f.rotulo] =
            etiqueta(this, nombreElemento("Label3", f.rotulo), diez ? 195 : 210, f.y, diez ? 3015 : 3000, 180,
                     QString::fromUtf8(kCaptionsRotulo[f.rotulo]), arial);
        for (int c = 0; c < 4; ++c) {
            const int i = f.etiquetas[c];
            Participacion[i] =
                etiqueta(this, nombreElemento("Participacion", i), kColumnasX[c], f.y, kColumnasAncho[c], 180,
                         QString(), arial, Qt::AlignRight | Qt::AlignVCenter);
            colorFondo(Participacion[i], RGB(255, 255, 255));
        }
    }
    // The 20:00 row lies below the visible window and is never shown.
    Label3[3]->hide();
    // Only the caption of the y 9570 row is hidden. Its four figures keep the visibility that
    // CargaDatosParticipacion gives them.
    Label3[3]->setFont(fuente(QStringLiteral("Verdana"), 8.25));
    // These are the four figures of the y 9570 row. They get Verdana and a boxed frame, unlike
    // every other figure.
    for (int i : {3, 7, 12, 16}) {
        Participacion[i]->setFont(fuente(QStringLiteral("Verdana"), 8.25));
        Participacion[i]->setFrameShape(QFrame::Box);
    }
    // Column headings of the grid.
    const int xs[4] = {5550, 7380, 9270, 10845};
    // The headings share y 3015 with Lb_pParticip, so the four of them and that label form one
    // heading line above the grid.
    const int ws[4] = {1695, 1410, 1395, 1200};
    for (int k = 0; k < 4; ++k)
        Label3[5 + k] =
            etiqueta(this, nombreElemento("Label3", 5 + k), xs[k], 3015, ws[k], 210,
                     QString::fromUtf8(kCaptionsRotulo[5 + k]), arial9b, Qt::AlignRight | Qt::AlignVCenter);
    // Tags are set after both loops, because only then do all eleven Label3 entries exist.
    for (int i = 0; i < 11; ++i)
        if (*kTagsRotulo[i])
            ponTag(Label3[i], QString::fromLatin1(kTagsRotulo[i]));

    // Separators between the summary rows, listed as index and y. Index 4 is never created, and 6
    // lies below 7. Line1 7 sits at 2460 and Line1 6 at 2730.
    const std::pair<int, int> lineas[] = {{1, 1380}, {2, 1650}, {3, 1920}, {5, 2190}, {6, 2730}, {7, 2460}};
    for (auto [i, y] : lineas)
        Line1[i] = linea(this, nombreElemento("Line1", i), 180, 12525, y, 0xC0C0C0);
    // The darker rule at 3225 sits just under the heading line and above the grid's top at 3270.
    Line1[0] = linea(this, nombreElemento("Line1", 0), 180, 12570, 3225, 0x808080);

    Lb_pParticip = etiqueta(this, QStringLiteral("Lb_pParticip"), 195, 3015, 4575, 255,
                            QStringLiteral("Nombre"), arial9b);
    ponTag(Lb_pParticip, QStringLiteral("6"));

    // These widths size the six column rulers. CargaParticipacion later sizes the grid from rulers
    // 0 to 4 only.
    const int anchos[6] = {5430, 1590, 1575, 1860, 1395, 480};
    reglasColumnas(this, col.data(), 210, 3255, 195, anchos);
    // The height of this ruler is passed to ui::dimensionaRejilla together with the row count each
    // time the list is reloaded.
    row = regla(this, QStringLiteral("row"), 495, 3300, 270, 3930);

    // The first five names match the aliases NOMBRE, C1 to C4 of SqlRejillaParticipacion's SELECT.
    // C2 and C4 take percent formats and reach the grid from the query already divided by 100.0.
    const QVector<ui::ColumnaRejilla> columnas = {
        columnaTexto(QStringLiteral("Nombre")),
        columnaNumero(QStringLiteral("C1"), QStringLiteral("##,##0"), ColorTextoColumnas),
        columnaNumero(QStringLiteral("c2"), QStringLiteral("0.00%"), ColorTextoColumnas),
        columnaNumero(QStringLiteral("c3"), QStringLiteral("##,##0")),
        columnaNumero(QStringLiteral("c4"), QStringLiteral("##0.00%")),
        columnaNumero(QString(), QStringLiteral("0.00%")),
    };
    Grid_participacion =
        creaRejilla(this, QStringLiteral("Grid_participacion"), 210, 3270, 12405, 4050, columnas);

    BtComarcas = new ui::Boton3D(QStringLiteral("BtComarcas"), this);
    BtComarcas->setGeometry(ui::twRect(75, 8685, 2085, 285));
    // The constructor hides the button, and nothing in this file shows it again.
    BtComarcas->hide();
    connect(BtComarcas, &QAbstractButton::clicked, this, [this] { BtComarcas_Click(); });
    // Each strip button reports its index to ssTramo_Click, which compares that button's tag with
    // the current band.
    tiraTramos(this, ssTramo, 8580, -645, 8640, [this](int i) { ssTramo_Click(i); });
}

void F_Participacion::alCargar()
{
    // Formatting runs inside paso, but translation below is called directly so that its exception
    // reaches the caller.
    paso([&] { FormateaVentana(this); });
    // Not a step to skip: a language file that fails here ends start-up.
    TraduceFormulario(this);

    // Grid columns: text colours; the rest of the styling comes with the grid.
    Grid_participacion->setAltoFila(AltoFilaRejilla);

    // This is the same list of 2015 figures that CargaDatosParticipacion shows with the 2015
    // block.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 18, 22, 23, 24, 26})
        colorTexto(Participacion[i], ColorValoresActuales);
    colorTexto(Participacion[27], RGB(0, 0, 0));

    colorFondo(Label1[4], ColorEleccionActual);
    colorFondo(Label1[5], ColorEleccionAnterior);
    colorTexto(Label1[5], RGB(0, 0, 0));
    colorFondo(sh_act, ColorEleccionActual);
    colorFondo(sh_ant, ColorEleccionAnterior);

    colorTexto(Lb_pParticip, ColorTextoEtiquetas);
    for (int i = 5; i <= 8; ++i)
        colorTexto(Label3[i], ColorTextoEtiquetas);
}

void F_Participacion::BtComarcas_Click()
{
    // The flag is flipped before the reload, and the caption text 150 or 160 is set only after
    // CargaParticipacion returns.
    BotonComarcasPulsado = !BotonComarcasPulsado;
    CargaParticipacion();
    BtComarcas->setText(Idioma::Texto(BotonComarcasPulsado ? 150 : 160));
    ClavesCargadasCandidatura[SubvistaCandidatura] = QStringLiteral("999999999");
}

void F_Participacion::ssTramo_Click(int Index)
{
    const QString tag = ssTramo[Index]->tag();
    // A click on the band already active does nothing: no state change and no reload.
    if (tag != TramoParticipacion) {
        TramoParticipacion = tag;
        CargaParticipacion();
    }
}

// ---------------------------------------------------------------- grid SQL

// Every join to AMBITOS names all five key columns, even those the scope
// already fixes: with one missing SQLite seeks on a prefix of the key only
// and scans the rest.

SentenciaSql SqlRejillaParticipacion(int nivel)
{
    // This must run first. It sets the Codigo globals that the next line copies.
    DescomponeCodigoAmbito();
    const QString aut = CodigoAutonomia, prov = CodigoProvincia, com = CodigoComarca, mun = CodigoMunicipio;
    SentenciaSql s;
    QString &q = s.sql;
    // Every ? in q must be matched by a value appended to p in the same textual order. Each case
    // therefore pushes its parameters right after the fragment that holds their placeholders.
    QVariantList &p = s.parametros;
    // Damaged figures read as not available, as in the summary.
    q = QStringLiteral(
            "SELECT '> ' || AMBITOS.NOMBRE AS NOMBRE, CUENTA(ESCRUTINIO.CENSO_ACT) AS C1, %1/100.0 AS C2, "
            "CUENTA(ESCRUTINIO.CENSO_ANT) AS C3, %2/100.0 AS C4, ")
            .arg(cifraEscrutinio(QStringLiteral("ESCRUTINIO.PVOTOS_ACT")),
                 cifraEscrutinio(QStringLiteral("ESCRUTINIO.PVOTOS_ANT")));
    // The band filter is appended in the middle of each WHERE, so its value goes between the
    // ESCRUTINIO and AMBITOS parameters.
    const QString tramo = QStringLiteral(" AND ESCRUTINIO.TRAMO = ?");
    switch (nivel) {
    // One row per autonomía: CLAVE 0 rows at autonomía level, joined to AUTONOMIAS. They are
    // ordered by code, not by name. There are no parameters unless a band filter applies.
    case NivelTotal:
        q += QStringLiteral("ESCRUTINIO.AUTONOMIA, ESCRUTINIO.PROVINCIA, ESCRUTINIO.MUNICIPIO"
                            " FROM ESCRUTINIO, AUTONOMIAS AS AMBITOS"
                            " WHERE ESCRUTINIO.CLAVE = 0 AND ESCRUTINIO.AUTONOMIA <> '00'"
                            " AND ESCRUTINIO.PROVINCIA = '00' AND ESCRUTINIO.MUNICIPIO = '000'");
        if (HayFiltroTramo()) {
            q += tramo;
            p << TramoSeleccionado;
        }
        q += QStringLiteral(" AND AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA ORDER BY ESCRUTINIO.AUTONOMIA");
        break;
    case NivelAutonomia:
        // The autonomía's comarcas when DesgloseComarcas is set (provincia '00', comarca not
        // '00'), otherwise its provincias (provincia not '00', comarca '00'). Without a band the
        // parameters are [aut, aut], and with one they are [aut, band, aut].
        q += QStringLiteral(
            "ESCRUTINIO.AUTONOMIA, ESCRUTINIO.PROVINCIA, ESCRUTINIO.COMARCA, ESCRUTINIO.MUNICIPIO, "
            "ESCRUTINIO.DISTRITO FROM ESCRUTINIO, AMBITOS WHERE ESCRUTINIO.AUTONOMIA = ?");
        p << aut;
        q += DesgloseComarcas
                 ? QStringLiteral(" AND ESCRUTINIO.PROVINCIA = '00' AND ESCRUTINIO.COMARCA <> '00'")
                 : QStringLiteral(" AND ESCRUTINIO.PROVINCIA <> '00' AND ESCRUTINIO.COMARCA = '00'");
        q += QStringLiteral(" AND ESCRUTINIO.MUNICIPIO = '000' AND ESCRUTINIO.DISTRITO = '00'");
        if (HayFiltroTramo()) {
            q += tramo;
            p << TramoSeleccionado;
        }
        q += QStringLiteral(" AND AMBITOS.AUTONOMIA = ? AND AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA");
        p << aut;
        q += DesgloseComarcas
                 ? QStringLiteral(" AND AMBITOS.PROVINCIA = '00' AND AMBITOS.COMARCA = ESCRUTINIO.COMARCA")
                 : QStringLiteral(" AND AMBITOS.PROVINCIA = ESCRUTINIO.PROVINCIA AND AMBITOS.COMARCA = '00'");
        q += QStringLiteral(" AND AMBITOS.MUNICIPIO = '000' AND AMBITOS.DISTRITO = '00'"
                            " ORDER BY AMBITOS.NOMBRE COLLATE ESPANOL");
        break;
    case NivelProvincia:
    // Provincia and municipio build the same statement, the municipios of the provincia, from aut
    // and prov only. Two municipios of one provincia therefore give equal text and parameters,
    // which CargaParticipacion relies on to keep its list. The band filter here depends on
    // TramoSeleccionado not being "0", not on HayFiltroTramo.
    case NivelMunicipio:
        q += QStringLiteral(
            "ESCRUTINIO.AUTONOMIA, ESCRUTINIO.PROVINCIA, ESCRUTINIO.COMARCA, ESCRUTINIO.MUNICIPIO, "
            "ESCRUTINIO.DISTRITO FROM ESCRUTINIO, AMBITOS"
            " WHERE ESCRUTINIO.AUTONOMIA = ? AND ESCRUTINIO.PROVINCIA = ?"
            " AND ESCRUTINIO.MUNICIPIO <> '000'");
        p << aut << prov;
        if (TramoSeleccionado != QLatin1String("0")) {
            q += tramo;
            p << TramoSeleccionado;
        }
        q += QStringLiteral(
            " AND ESCRUTINIO.DISTRITO = '00' AND AMBITOS.AUTONOMIA = ? AND AMBITOS.PROVINCIA = ?"
            " AND AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA AND AMBITOS.PROVINCIA = ESCRUTINIO.PROVINCIA"
            " AND AMBITOS.COMARCA = ESCRUTINIO.COMARCA AND AMBITOS.MUNICIPIO = ESCRUTINIO.MUNICIPIO"
            " AND AMBITOS.DISTRITO = ESCRUTINIO.DISTRITO ORDER BY AMBITOS.NOMBRE COLLATE ESPANOL");
        p << aut << prov;
        break;
    // The districts of the municipio, with eight parameters and no band filter at this level.
    case NivelDistrito:
        q += QStringLiteral(
            "ESCRUTINIO.AUTONOMIA, ESCRUTINIO.PROVINCIA, ESCRUTINIO.COMARCA, ESCRUTINIO.DISTRITO, "
            "ESCRUTINIO.MUNICIPIO FROM ESCRUTINIO, AMBITOS"
            " WHERE ESCRUTINIO.AUTONOMIA = ? AND ESCRUTINIO.PROVINCIA = ? AND ESCRUTINIO.COMARCA = ?"
            " AND ESCRUTINIO.MUNICIPIO = ? AND ESCRUTINIO.DISTRITO <> '00'"
            " AND AMBITOS.AUTONOMIA = ? AND AMBITOS.PROVINCIA = ? AND AMBITOS.COMARCA = ?"
            " AND AMBITOS.MUNICIPIO = ? AND AMBITOS.DISTRITO <> '00'"
            " AND AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA AND AMBITOS.PROVINCIA = ESCRUTINIO.PROVINCIA"
            " AND AMBITOS.COMARCA = ESCRUTINIO.COMARCA AND AMBITOS.MUNICIPIO = ESCRUTINIO.MUNICIPIO"
            " AND AMBITOS.DISTRITO = ESCRUTINIO.DISTRITO ORDER BY AMBITOS.NOMBRE COLLATE ESPANOL");
        p << aut << prov << com << mun << aut << prov << com << mun;
        break;
    // The municipios of the comarca within the autonomía, with the provincia left open. The
    // parameters are [aut, com], then the band if any, then [aut, com].
    case NivelComarca:
        q += QStringLiteral(
            "ESCRUTINIO.AUTONOMIA, ESCRUTINIO.PROVINCIA, ESCRUTINIO.COMARCA, ESCRUTINIO.MUNICIPIO, "
            "ESCRUTINIO.DISTRITO FROM ESCRUTINIO, AMBITOS"
            " WHERE ESCRUTINIO.AUTONOMIA = ? AND ESCRUTINIO.COMARCA = ?"
            " AND ESCRUTINIO.MUNICIPIO <> '000' AND ESCRUTINIO.DISTRITO = '00'");
        p << aut << com;
        if (TramoSeleccionado != QLatin1String("0")) {
            q += tramo;
            p << TramoSeleccionado;
        }
        q += QStringLiteral(
            " AND AMBITOS.AUTONOMIA = ? AND AMBITOS.COMARCA = ?"
            " AND AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA AND AMBITOS.PROVINCIA = ESCRUTINIO.PROVINCIA"
            " AND AMBITOS.COMARCA = ESCRUTINIO.COMARCA"
            " AND AMBITOS.MUNICIPIO = ESCRUTINIO.MUNICIPIO AND AMBITOS.DISTRITO = ESCRUTINIO.DISTRITO"
            " ORDER BY AMBITOS.NOMBRE COLLATE ESPANOL");
        p << aut << com;
        break;
    default:
        // Any other level returns empty text with no parameters.
        s = {};
    }
    return s;
}

// ---------------------------------------------------------------- loaders

void CargaParticipacion()
{
    auto *v = F_Participacion::carga();
    // The grid is kept from painting rather than hidden, and the pointer is
    // left alone: a load takes a millisecond or two, and hiding, disabling
    // and the hourglass each cost round trips to a display server.
    const RejillaCongelada congelada(v->Grid_participacion);
    paso([&] { AjustaUniprovincial(); });
    // The scope is recorded as loaded before any step runs.
    ClavesCargadasParticipacion[0] = CodigoAmbitoSeleccionado;
    // This must come before the statement is built. CargaDatosParticipacion may raise
    // NivelAmbitoSeleccionado to NivelDistrito, and it re-splits the scope code that
    // SqlRejillaParticipacion reads.
    paso([&] { CargaDatosParticipacion(); });
    paso([&] { DescomponeCodigoAmbito(); });
    // A municipio shows its provincia's list: moving between municipios of one
    // provincia keeps the list already loaded instead of reading it again.
    const SentenciaSql lista = SqlRejillaParticipacion(NivelAmbitoSeleccionado);
    // The list is kept only at municipio level, only when rows are loaded, and only when both the
    // text and the parameters equal those last refreshed. Any other case refreshes.
    const bool mismaLista = NivelAmbitoSeleccionado == NivelMunicipio && !v->Data1.Recordset.vacio() &&
                            lista.sql == v->Data1.RecordSource && lista.parametros == v->Data1.Parametros;
    paso([&] {
        // The voters caption is written on every load, even when the list is kept.
        v->Label3[10]->setText(!Idioma::EsCatalan() ? QStringLiteral("Total votantes")
                                                    : QStringLiteral("Total votants"));
    });
    if (!mismaLista) {
        paso([&] {
            v->Data1.RecordSource = lista.sql;
            v->Data1.Parametros = lista.parametros;
            try {
                v->Data1.Refresh();
            } catch (...) {
                // Clearing the source means the next load's comparison cannot match, so the stale
                // rows are never taken as current. The grid is not rebound either, because
                // vinculaRejilla is skipped by the rethrow.
                v->Data1.RecordSource.clear(); // the rows kept are not this statement's
                throw;
            }
            vinculaRejilla(v->Grid_participacion, v->Data1.Recordset);
        });
        // Sizing happens only after a refresh. A kept list keeps its size.
        paso([&] {
            // The widths come from the rulers; the grid's own width stays.
            // No pass of the event loop first: the rulers' widths are set
            // already, and the pass only painted the window once more.
            ui::dimensionaRejilla(*v->Grid_participacion, v->Data1.Recordset.recordCount(), v->row->height(),
                                  anchos(v->col.data(), {0, 1, 2, 3, 4}));
        });
    }
    v->show();
}

void CargaDatosParticipacion()
{
    auto *v = F_Participacion::carga();
    // Nothing of the previous scope may survive: every figure and shared value
    // starts blank, and a figure label is hidden unless its year's block
    // shows it. The labels take their visibility once, on the way out.
    VisibilidadDiferida visibilidad;
    for (QLabel *l : v->Participacion)
        visibilidad.blanquea(l);
    // Index 0 holds the _ACT figures and index 1 the _ANT ones. A value of -1 marks one as
    // missing.
    for (int i = 0; i <= 1; ++i) {
        CensoAmbito[i] = -1;
        PPresencia14Ambito[i] = PPresencia18Ambito[i] = PVotosAmbito[i] = PAbstencionAmbito[i] = -1;
    }

    DescomponeCodigoAmbito();
    // A district code other than "00" forces the distrito level, whatever level was selected.
    if (CodigoDistrito != QLatin1String("00"))
        NivelAmbitoSeleccionado = NivelDistrito;
    NombreAmbitoSeleccionado = ObtenNombreAmbito();
    v->Lb_Ambito->setText(NombreAmbitoSeleccionado);

    QString sql =
        QStringLiteral("SELECT ") +
        cifrasEscrutinio(QStringLiteral(
            "CENSO_ACT, CENSO_ANT, MESAS_ACT, PMESAS_ACT, MESAS_ANT, VOTOS_ACT, VOTOS_ANT, PVOTOS_ACT, "
            "PVOTOS_ANT,"
            " PCENSO_ACT, PRESENCIA_14_ACT, PRESENCIA_18_ACT, PRESENCIA_14_ANT, PRESENCIA_18_ANT,"
            " PPRESENCIA_14_ACT, PPRESENCIA_18_ACT, PPRESENCIA_14_ANT, PPRESENCIA_18_ANT,"
            " ABSTENCION_ACT, PABSTENCION_ACT, ABSTENCION_ANT, PABSTENCION_ANT")) +
        QStringLiteral(" FROM ESCRUTINIO WHERE AUTONOMIA = ? AND PROVINCIA = ? AND COMARCA = ? AND MUNICIPIO "
                       "= ? AND DISTRITO = ?");
    // The parameters follow the key order of the WHERE, and the band value is appended last to
    // match its placeholder.
    QVariantList p{CodigoAutonomia, CodigoProvincia, CodigoComarca, CodigoMunicipio, CodigoDistrito};
    if (HayFiltroTramo()) {
        sql += QStringLiteral(" AND TRAMO = ?");
        p << TramoSeleccionado;
    }
    // Several rows only for a municipio read without band: one row each, so the
    // order is a tie-break that never decides in practice.
    sql += QStringLiteral(" ORDER BY CLAVE, TRAMO LIMIT 1");
    db::Recordset rs = BaseElecciones->consulta(sql, p);
    // With no row, the function leaves every figure blank and every array at -1. The deferred
    // visibility object then hides all the labels as it goes out of scope.
    if (rs.vacio()) {
        ponEscrutadoAmbito(QVariant());
        return;
    }

    // A null PCENSO_ACT shows as "0,00%". Otherwise textoEscrutado formats the value.
    ponEscrutado(rs.esNulo(QStringLiteral("PCENSO_ACT"))
                     ? QStringLiteral("0,00%")
                     : textoEscrutado(rs.valor(QStringLiteral("PCENSO_ACT")).toDouble()));

    auto nulo = [&](const char *c) { return rs.esNulo(QLatin1String(c)); };
    auto real = [&](const char *c) { return rs.valor(QLatin1String(c)).toFloat(); };
    // A year's percentages are read only when that year's census is present. Without the census
    // they stay -1 even if the row holds them.
    if (!nulo("CENSO_ACT")) {
        CensoAmbito[0] = rs.valor(QStringLiteral("CENSO_ACT")).toInt();
        if (!nulo("PPRESENCIA_14_ACT"))
            PPresencia14Ambito[0] = real("PPRESENCIA_14_ACT");
        if (!nulo("PPRESENCIA_18_ACT"))
            PPresencia18Ambito[0] = real("PPRESENCIA_18_ACT");
        if (!nulo("PVOTOS_ACT"))
            PVotosAmbito[0] = real("PVOTOS_ACT");
        if (!nulo("PABSTENCION_ACT"))
            PAbstencionAmbito[0] = real("PABSTENCION_ACT");
    }
    if (!nulo("CENSO_ANT")) {
        CensoAmbito[1] = rs.valor(QStringLiteral("CENSO_ANT")).toInt();
        if (!nulo("PPRESENCIA_14_ANT"))
            PPresencia14Ambito[1] = real("PPRESENCIA_14_ANT");
        if (!nulo("PPRESENCIA_18_ANT"))
            PPresencia18Ambito[1] = real("PPRESENCIA_18_ANT");
        if (!nulo("PVOTOS_ANT"))
            PVotosAmbito[1] = real("PVOTOS_ANT");
        if (!nulo("PABSTENCION_ANT"))
            PAbstencionAmbito[1] = real("PABSTENCION_ANT");
    }

    auto &P = v->Participacion;
    // A null column leaves its label blank, as set at the start.
    auto cuenta = [&](int i, const char *c) {
        if (!nulo(c))
            P[i]->setText(fmt::formatea(rs.valor(QLatin1String(c)), kCuentas));
    };
    // The test is against the -1 missing mark: 0 is shown, and -1 is left blank.
    auto pct = [&](int i, float valor) {
        if (valor > -1)
            P[i]->setText(porcentaje(double(valor), kPorcentaje));
    };
    // The abstention's share is below 0 when more vote than the roll holds,
    // and may be -1 or less, the arrays' mark for a missing one: read the row.
    auto pctAbstencion = [&](int i, const char *c) {
        if (!nulo(c))
            P[i]->setText(porcentaje(rs.valor(QLatin1String(c)), kPorcentaje));
    };

    if (CensoAmbito[0] > -1) {
        P[0]->setText(fmt::formatea(double(CensoAmbito[0]), kCuentas));
        // PCENSO_ACT gets three outcomes: null gives "0,00%", exactly 100.0 gives the fixed
        // "100,00%", and any other value is formatted through porcentaje with "##0.00".
        if (nulo("PCENSO_ACT"))
            P[24]->setText(QStringLiteral("0,00%"));
        else if (rs.valor(QStringLiteral("PCENSO_ACT")).toDouble() == 100.0)
            P[24]->setText(QStringLiteral("100,00%"));
        else
            P[24]->setText(porcentaje(rs.valor(QStringLiteral("PCENSO_ACT")), QStringLiteral("##0.00")));
        cuenta(23, "VOTOS_ACT");
        cuenta(18, "MESAS_ACT");
        if (!nulo("PMESAS_ACT"))
            P[26]->setText(porcentaje(rs.valor(QStringLiteral("PMESAS_ACT")), QStringLiteral("##0.00")));
        cuenta(1, "PRESENCIA_14_ACT");
        cuenta(2, "PRESENCIA_18_ACT");
        cuenta(4, "ABSTENCION_ACT");
        pct(5, PPresencia14Ambito[0]);
        pct(6, PPresencia18Ambito[0]);
        pct(22, PVotosAmbito[0]);
        pctAbstencion(8, "PABSTENCION_ACT");
        // The 2015 labels of the voters row are shown with their block, so
        // they do not depend on the 2011 census being present.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 18, 22, 23, 24, 26})
            visibilidad.muestra(P[i]);
    }
    if (CensoAmbito[1] > -1) {
        P[9]->setText(fmt::formatea(double(CensoAmbito[1]), kCuentas));
        // The 2011 census share is written as "100,00%" whenever that census exists. The table
        // share in label 27 is written only when MESAS_ANT is present.
        P[25]->setText(QStringLiteral("100,00%"));
        if (!nulo("MESAS_ANT")) {
            cuenta(19, "MESAS_ANT");
            P[27]->setText(QStringLiteral("100,00%"));
        }
        cuenta(10, "PRESENCIA_14_ANT");
        cuenta(11, "PRESENCIA_18_ANT");
        cuenta(21, "VOTOS_ANT");
        cuenta(13, "ABSTENCION_ANT");
        pct(14, PPresencia14Ambito[1]);
        pct(15, PPresencia18Ambito[1]);
        pct(20, PVotosAmbito[1]);
        pctAbstencion(17, "PABSTENCION_ANT");
        // This range also holds the 2015 labels 18 and 22 to 26. With a 2011 census but no 2015
        // one, they are shown blank.
        for (int i = 9; i <= 27; ++i)
            visibilidad.muestra(P[i]);
    }
}
