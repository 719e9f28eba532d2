/*
 * Builds the count-and-seats tab and loads it for the scope held in the General globals (the
 * Codigo* parts, NivelAmbitoSeleccionado, TramoSeleccionado). The constructor only places widgets;
 * alCargar then translates and colours them. CargaEscrutinio is the entry point for each load: it
 * freezes the grid, runs CargaResumenEscrutinio to fill the numbered Escrutinio labels, then binds
 * the candidature query to Data1 and sizes the grid by its rulers. FilaEscrutinio,
 * ColumnasEscrutinio and TextoSinCandidaturas are shared with the previous-election window. Both
 * loaders need DescomponeCodigoAmbito to have split the scope code before they bind the Codigo*
 * globals.
 */
#include "tables/F_Escrutinio.h"

#include "estado/Fallos.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "estado/Servicios.h"
#include "platform/db/Database.h"
#include "platform/format/Formato.h"
#include "platform/grid/Rejilla.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Unidades.h"
#include "tables/F_Escrutinio_Anterior.h"
#include "ventanas/Controles.h"
#include "ventanas/Formularios.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace General;
using namespace controles;

F_Escrutinio::F_Escrutinio(QWidget *padre) : Ventana(padre)
{
    paginaFicha(this, QStringLiteral("Escrutinio"));

    const QFont arial = fuente(QStringLiteral("Arial"), 8.25);
    const QFont arial9b = fuente(QStringLiteral("Arial"), 9, true);
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;

    CabeceraFRM = forma(this, QStringLiteral("CabeceraFRM"), 150, 540, 12450, 30, ColorCabeceraVentana);
    Lb_Ambito = etiqueta(this, QStringLiteral("Lb_Ambito"), 420, 45, 11000, 345, QStringLiteral("Ámbito"),
                         fuente(QStringLiteral("Arial"), 14.25));

    pic_actual = new QWidget(this);
    pic_actual->setObjectName(QStringLiteral("pic_actual"));
    pic_actual->setGeometry(ui::twRect(8655, 750, 2895, 300));
    // Label1[4] is a child of pic_actual, so its 0,30 position is relative to that strip;
    // Label1[5] is placed on the window itself.
    Label1[4] = etiqueta(pic_actual, nombreElemento("Label1", 4), 0, 30, 2895, 240, QStringLiteral("2015"),
                         fuente(QStringLiteral("Arial"), 9.75, true), Qt::AlignCenter);
    colorTexto(Label1[4], RGB(255, 255, 255));
    Label1[5] = etiqueta(this, nombreElemento("Label1", 5), 14460, 960, 2475, 240, QStringLiteral("2009"),
                         arial9b, Qt::AlignCenter);

    // Design captions; the language texts replace them at load.
    static const char *const kRotulos[6] = {"Censo escrutado", "Total votantes", "Votos a candidaturas",
                                            "Votos en blanco", "Votos nulos",    "Concejales a elegir"};
    // Each caption's y is its row; the six captions share x 450 except Label3[4], placed at 465.
    const int ysRotulo[6] = {1125, 1410, 1710, 2010, 2310, 2610};
    for (int i = 0; i <= 5; ++i) {
        Label3[i] = etiqueta(this, nombreElemento("Label3", i), i == 4 ? 465 : 450, ysRotulo[i], 4500, 270,
                             QString::fromUtf8(kRotulos[i]), arial);
        // Tags 1 to 6 number these captions; Lb_pParticip, Label3[6] and Label3[8] carry on with
        // 7, 8 and 9, while Label3[7] is given no tag.
        ponTag(Label3[i], QString::number(i + 1));
    }

    // Current figures and percentages; the previous election's lie to the
    // right of the visible width.
    const std::pair<int, int> actuales[] = {{0, 1080}, {1, 1395}, {2, 1695},
                                            {3, 1995}, {4, 2295}, {18, 2595}};
    // Each pair is an index into Escrutinio and its y. Indices 0 to 4 and 18 hold counts in the
    // 1200-wide column at x 8925; 20 and 5 to 8 hold percentages in the 780-wide column at x
    // 10350. The loader writes to these same indices, e.g. 20 takes PCENSO_ACT and 5 takes
    // PVOTOS_ACT.
    const std::pair<int, int> pctActuales[] = {{20, 1080}, {5, 1395}, {6, 1695}, {7, 1995}, {8, 2295}};
    // Previous-election counts use 9 to 13 and 19; their percentages use 21 and 14 to 17. This
    // matches the second block of CargaResumenEscrutinio.
    const std::pair<int, int> anteriores[] = {{9, 1290},  {10, 1530}, {11, 1770},
                                              {12, 2010}, {13, 2250}, {19, 2490}};
    const std::pair<int, int> pctAnteriores[] = {{21, 1290}, {14, 1530}, {15, 1770}, {16, 2010}, {17, 2250}};
    for (auto [i, y] : actuales)
        Escrutinio[i] =
            etiqueta(this, nombreElemento("Escrutinio", i), 8925, y, 1200, 240, QString(), arial, derecha);
    for (auto [i, y] : pctActuales)
        Escrutinio[i] =
            etiqueta(this, nombreElemento("Escrutinio", i), 10350, y, 780, 240, QString(), arial, derecha);
    for (auto [i, y] : anteriores)
        Escrutinio[i] = etiqueta(this, nombreElemento("Escrutinio", i), i == 9 ? 14460 : 14475, y, 1350, 240,
                                 QString(), arial, derecha);
    for (auto [i, y] : pctAnteriores)
        Escrutinio[i] =
            etiqueta(this, nombreElemento("Escrutinio", i), 16020, y, 915, 240, QString(), arial, derecha);
    // Labels 22 to 25 sit in one row at y 8000, 1300 apart (x 8925, 10225, 11525, 12825).
    // CargaResumenEscrutinio neither blanks nor fills them.
    for (int i = 22; i <= 25; ++i)
        Escrutinio[i] = etiqueta(this, nombreElemento("Escrutinio", i), 8925 + (i - 22) * 1300, 8000, 1200,
                                 240, QString(), arial, derecha);
    // The boxed labels are exactly the previous election's counts and percentages.
    for (int i : {9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 21})
        Escrutinio[i]->setFrameShape(QFrame::Box);

    // ysLinea[0] is the darker rule under the candidature header; entries 1 to 6 separate the
    // caption rows. Line1[6], at 2835, is the one alCargar hides at municipio level.
    const int ysLinea[7] = {3270, 1350, 1635, 1935, 2235, 2535, 2835};
    for (int i = 1; i <= 6; ++i)
        Line1[i] = linea(this, nombreElemento("Line1", i), 450, 12150, ysLinea[i], 0xC0C0C0);
    Line1[0] = linea(this, nombreElemento("Line1", 0), 450, 12000, ysLinea[0], 0x808080);

    sh_cabecera = forma(this, QStringLiteral("sh_cabecera"), 450, 2970, 11685, 390, ColorFondoEncabezado);
    Lb_pParticip = etiqueta(this, QStringLiteral("Lb_pParticip"), 540, 3015, 5000, 255,
                            QStringLiteral("Candidaturas"), arial9b);
    ponTag(Lb_pParticip, QStringLiteral("7"));
    Label3[6] = etiqueta(this, nombreElemento("Label3", 6), 8010, 3015, 1725, 210, QStringLiteral("Votos"),
                         arial9b, derecha);
    ponTag(Label3[6], QStringLiteral("8"));
    Label3[7] = etiqueta(this, nombreElemento("Label3", 7), 9810, 3015, 765, 210, QStringLiteral("  %"),
                         arial9b, Qt::AlignCenter);
    Label3[8] = etiqueta(this, nombreElemento("Label3", 8), 10635, 3015, 975, 210,
                         QStringLiteral("Concejales"), arial9b, derecha);
    ponTag(Label3[8], QStringLiteral("9"));

    // The grid starts hidden; CargaEscrutinio shows it at the end of the first load.
    Grid_Escrutinio =
        creaRejilla(this, QStringLiteral("Grid_Escrutinio"), 450, 3300, 11655, 3615, ColumnasEscrutinio());
    Grid_Escrutinio->hide();
    // A cut name can be read whole in its tip; the votes column shows none.
    consejosDeCelda(Grid_Escrutinio, {1});

    // Pairs of ruler index and width for col 0 to 3 and 7; dimensionaPorReglas later sizes the
    // grid from these rulers and from row.
    const std::pair<int, int> reglas[] = {{0, 8280}, {1, 1005}, {2, 765}, {3, 1095}, {7, 450}};
    reglasColumnas(this, col.data(), 450, 7500, 195, reglas);
    row = regla(this, QStringLiteral("row"), 300, 3300, 150, 3615);

    bt_anterior = new ui::Boton3D(QStringLiteral("bt_anterior"), this);
    bt_anterior->setText(QStringLiteral("Resultados 2011"));
    bt_anterior->setFont(fuente(QStringLiteral("Verdana"), 8.25, true));
    bt_anterior->setTag(QStringLiteral("15"));
    bt_anterior->setGeometry(ui::twRect(9525, 7065, 2580, 375));
    // The click handler opens the previous-election dialog modally.
    connect(bt_anterior, &QAbstractButton::clicked, this, [this] { bt_anterior_Click(); });

    // One strip button per band in ssTramo; a click passes the button's index to ssTramo_Click.
    tiraTramos(this, ssTramo, 450, 700, 8475, [this](int i) { ssTramo_Click(i); });
}

void F_Escrutinio::alCargar()
{
    // FormateaVentana runs inside paso, as a step whose failure is noted rather than stopping the
    // load, unlike TraduceFormulario just below.
    paso([&] { FormateaVentana(this); });
    // Not a step to skip: a language file that fails here ends start-up.
    TraduceFormulario(this);
    // At municipio level the seat caption, the "to elect" caption and its rule are hidden.
    // CargaResumenEscrutinio sets the visibility of Label3[5] and Label3[8] again on each load,
    // testing the district level instead.
    const bool municipio = NivelAmbitoSeleccionado == NivelMunicipio;
    Label3[8]->setVisible(!municipio);
    Label3[5]->setVisible(!municipio);
    Line1[6]->setVisible(!municipio);

    Grid_Escrutinio->setAltoFila(AltoFilaRejilla);
    // The header shape is widened to the grid's width so its captions line up over the grid's
    // columns.
    sh_cabecera->resize(Grid_Escrutinio->width(), sh_cabecera->height());
    // Only current-election labels take the current-value colour, including 22 and 23; the
    // previous election's labels keep their default text colour.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 18, 20, 22, 23})
        colorTexto(Escrutinio[i], ColorValoresActuales);
    colorFondo(Label1[4], ColorEleccionActual);
    colorFondo(pic_actual, ColorEleccionActual);
    colorFondo(Label1[5], ColorEleccionAnterior);
    colorTexto(Label1[5], RGB(0, 0, 0));
    for (QLabel *l : {Lb_pParticip, Label3[6], Label3[7], Label3[8]})
        colorTexto(l, ColorTextoEtiquetas);
}

void F_Escrutinio::bt_anterior_Click()
{
    F_Escrutinio_Anterior::Cargar();
}

// TramoEscrutinio keeps the band last loaded, so clicking the band already shown causes no reload.
void F_Escrutinio::ssTramo_Click(int Index)
{
    const QString tag = ssTramo[Index]->tag();
    if (tag != TramoEscrutinio) {
        TramoEscrutinio = tag;
        CargaEscrutinio();
    }
}

// Field names bind the first four columns to the query's DENOMINACION, VOTOS_ACT, PVOTOS_ACT and
// CONCEJALES_ACT. The fifth column has no field and only a number format.
QVector<ui::ColumnaRejilla> ColumnasEscrutinio()
{
    return {
        columnaTexto(QStringLiteral("Denominacion")),
        columnaNumero(QStringLiteral("votos_act"), QStringLiteral("##,##0"), ColorTextoColumnas),
        columnaNumero(QStringLiteral("pvotos_act"), QStringLiteral("##0.00"), ColorTextoColumnas),
        columnaNumero(QStringLiteral("Concejales_act"), QStringLiteral("##,###"), ColorTextoColumnas),
        columnaNumero(QString(), QStringLiteral("###,##0")),
    };
}

// ---------------------------------------------------------------- loaders

db::Recordset FilaEscrutinio(const QString &columnas)
{
    // The placeholders are bound in the order of p: the level's CLAVE, then autonomía, provincia,
    // comarca, municipio and distrito. TRAMO is added last and only under a band filter. With no
    // filter the row with the lowest TRAMO is the one returned, because of the ORDER BY with LIMIT
    // 1.
    QString sql = QStringLiteral("SELECT ") + cifrasEscrutinio(columnas) +
                  QStringLiteral(" FROM ESCRUTINIO WHERE CLAVE = ? AND AUTONOMIA = ? AND PROVINCIA = ?"
                                 " AND COMARCA = ? AND MUNICIPIO = ? AND DISTRITO = ?");
    QVariantList p{ClavePorNivel(NivelAmbitoSeleccionado),
                   CodigoAutonomia,
                   CodigoProvincia,
                   CodigoComarca,
                   CodigoMunicipio,
                   CodigoDistrito};
    if (HayFiltroTramo()) {
        sql += QStringLiteral(" AND TRAMO = ?");
        p << TramoSeleccionado;
    }
    sql += QStringLiteral(" ORDER BY TRAMO LIMIT 1");
    return BaseElecciones->consulta(sql, p);
}

QString TextoSinCandidaturas(int nivel)
{
    // Each known level puts its own text before the shared suffix. For example, NivelProvincia
    // gives Texto(110) + " " + Texto(130). Comarca uses a fixed word rather than a language text,
    // and any other level gives an empty string.
    const QString sufijo = QLatin1Char(' ') + Idioma::Texto(130);
    switch (nivel) {
    case NivelAutonomia:
        return Idioma::Texto(100) + sufijo;
    case NivelProvincia:
        return Idioma::Texto(110) + sufijo;
    case NivelMunicipio:
        return Idioma::Texto(120) + sufijo;
    case NivelDistrito:
        return Idioma::Texto(125) + sufijo;
    case NivelComarca:
        return QStringLiteral("Comarca") + sufijo;
    default:
        return QString();
    }
}

void CargaEscrutinio()
{
    auto *v = F_Escrutinio::carga();
    // The grid is kept from painting until its rows and size are final
    // rather than hidden: hiding and showing it again costs a round trip to
    // the display server on every load, as much as the rest of the load.
    // It is shown once, at the first load (it starts hidden).
    const RejillaCongelada congelada(v->Grid_Escrutinio);
    AjustaUniprovincial();
    // The scope code is recorded before the query runs, so it is already set even when the query
    // later fails.
    ClavesCargadasEscrutinio[0] = CodigoAmbitoSeleccionado;
    ui::CursorEspera espera;
    // The summary runs as a paso step, so a failure in it is noted and the candidature grid still
    // loads.
    paso([&] { CargaResumenEscrutinio(); });
    // This runs again here, outside the skippable summary step, because the query below binds the
    // split Codigo* globals.
    DescomponeCodigoAmbito();
    // Replaces the design caption of row 1 with "Total " followed by language text 19 in lower
    // case.
    v->Label3[1]->setText(QStringLiteral("Total ") + Idioma::Texto(19).toLower());

    // cifras wraps the figure columns. DENOMINACION comes back trimmed and prefixed with "> ".
    // Candidature codes are compared with '6000' as text.
    QString sql =
        QStringLiteral("SELECT ") +
        cifras(QStringLiteral("RL.VOTOS_ACT, RL.PVOTOS_ACT, RL.VOTOS_ANT, RL.PVOTOS_ANT,"
                              " RL.ESCA_ACT AS CONCEJALES_ACT, RL.ESCA_ACT, RL.ESCA_ANT AS CONCEJALES_ANT")) +
        QStringLiteral(
            ", CANDIDATURAS.CANDIDATURA AS CANDIDATURA, CANDIDATURAS.SIGLA AS SIGLA,"
            " '> ' || TRIM(CANDIDATURAS.DENOMINACION) AS DENOMINACION, CANDIDATURAS.AGR_ESTATAL,"
            " CANDIDATURAS.AGR_AUTONOMICA, CANDIDATURAS.AGR_PROVINCIAL"
            " FROM RESULTADOS AS RL, CANDIDATURAS"
            " WHERE RL.AUTONOMIA = ? AND RL.PROVINCIA = ? AND RL.COMARCA = ? AND RL.MUNICIPIO = ? AND "
            "RL.DISTRITO = ?"
            " AND RL.CANDIDATURA < '6000'");
    // The order matches the placeholders: five scope parts, then TRAMO when the band filter
    // applies.
    QVariantList p{CodigoAutonomia, CodigoProvincia, CodigoComarca, CodigoMunicipio, CodigoDistrito};
    if (HayFiltroTramo()) {
        sql += QStringLiteral(" AND RL.TRAMO = ?");
        p << TramoSeleccionado;
    }
    sql += QStringLiteral(" AND RL.CANDIDATURA = CANDIDATURAS.CANDIDATURA");
    // At municipio level two fixed candidature codes are also left out.
    if (NivelAmbitoSeleccionado == NivelMunicipio)
        sql += QStringLiteral(" AND RL.CANDIDATURA <> '3999' AND RL.CANDIDATURA <> '3998'");
    // By the figures as read (the result columns): a row whose figures are
    // damaged goes after the others, as one whose figures are missing.
    sql += QStringLiteral(
        " ORDER BY ESCA_ACT DESC, VOTOS_ACT DESC, CONCEJALES_ANT DESC, VOTOS_ANT DESC, RL.CANDIDATURA");
    // Data1 reads the query only on Refresh, so RecordSource and Parametros must both be set
    // first.
    v->Data1.RecordSource = sql;
    v->Data1.Parametros = p;
    // On a database error the early return skips binding and sizing, leaving the grid with the
    // rows and size of the last good load.
    try {
        v->Data1.Refresh();
    } catch (const db::Error &) {
        // The window stays usable with the rows it had; the operator learns why.
        espera.restaura();
        // Told once by the action that ran the load.
        AnotaFalloOmitido(std::current_exception());
        v->Grid_Escrutinio->show();
        v->setEnabled(true);
        v->show();
        return;
    }
    // The grid is bound to the new recordset before its row count is taken for sizing.
    vinculaRejilla(v->Grid_Escrutinio, v->Data1.Recordset);

    const int filas = v->Data1.Recordset.recordCount();
    // With no rows the grid stays bound to the empty recordset; after the message it is shown
    // again below, empty.
    if (filas == 0) {
        // The wait cursor is restored first so the message does not appear under the busy cursor.
        espera.restaura();
        // Behind the message the grid of the scope before would show: a rare
        // road, where hiding it costs nothing worth saving.
        v->Grid_Escrutinio->hide();
        ui::dialogos().mensaje(TextoSinCandidaturas(NivelAmbitoSeleccionado), ui::IconoMensaje::Informacion);
    } else {
        // For the two autonomía codes tested, the map icon is disabled through the HabilitaIcono
        // service, only when that hook is set. As a paso step, a failure there does not stop the
        // load.
        if (CodigoAutonomia == QLatin1String("18") || CodigoAutonomia == QLatin1String("19"))
            paso([] {
                if (servicios().HabilitaIcono)
                    servicios().HabilitaIcono(IconoMapa, false);
            });
        // Height follows the row count, and column widths follow the col rulers and the row ruler.
        dimensionaPorReglas(v->Grid_Escrutinio, filas, v->row, v->col.data());
    }
    // Every path that reaches here, empty or not, ends with the grid shown and the window enabled
    // and visible.
    v->Grid_Escrutinio->show();
    v->setEnabled(true);
    v->show();
}

void CargaResumenEscrutinio()
{
    auto *v = F_Escrutinio::carga();
    auto &E = v->Escrutinio;
    DescomponeCodigoAmbito();
    // Both captions are hidden only at district level and shown at every other level.
    v->Label3[5]->setVisible(NivelAmbitoSeleccionado != NivelDistrito);
    v->Label3[8]->setVisible(NivelAmbitoSeleccionado != NivelDistrito);
    // The scope name is stored in the NombreAmbitoSeleccionado global before being shown in the
    // title.
    NombreAmbitoSeleccionado = ObtenNombreAmbito();
    v->Lb_Ambito->setText(NombreAmbitoSeleccionado);

    const db::Recordset rs = FilaEscrutinio(QStringLiteral(
        "CENSO_ACT, CENSO_ANT, VOTOS_ACT, VOTOS_ANT, PCENSO_ACT, VCAND_ACT, VCAND_ANT, VNULOS_ACT,"
        " VNULOS_ANT, VBLAN_ACT, VBLAN_ANT, ESCA_ACT, ESCA_ANT, PVOTOS_ACT, PVOTOS_ANT,"
        " PVCAND_ACT, PVCAND_ANT, PVNULOS_ACT, PVNULOS_ANT, PVBLAN_ACT, PVBLAN_ANT,"
        " ABSTENCION_ACT, PABSTENCION_ACT, ABSTENCION_ANT, PABSTENCION_ANT"));

    // Every figure starts blank, the percentage counted and the previous
    // election's included, so nothing of the scope loaded before remains.
    // Each label takes its visibility once, when the summary is done, and no
    // pass of the event loop comes first: it only painted a half-loaded window.
    VisibilidadDiferida visibilidad;
    // Indices 0 to 21 cover both elections' figures; 22 to 25 are left as they were.
    for (int i = 0; i <= 21; ++i)
        visibilidad.blanquea(E[i]);
    // -1 marks a census that was not read; it stays so when there is no row or the column is Null.
    CensoAmbito[0] = CensoAmbito[1] = -1;
    // With no row, ponEscrutadoAmbito receives a null QVariant instead of a value.
    ponEscrutadoAmbito(rs.vacio() ? QVariant() : rs.valor(QStringLiteral("PCENSO_ACT")));
    if (rs.vacio())
        return;

    auto nulo = [&](const char *c) { return rs.esNulo(QLatin1String(c)); };
    auto val = [&](const char *c) { return rs.valor(QLatin1String(c)); };
    if (!nulo("CENSO_ACT"))
        CensoAmbito[0] = val("CENSO_ACT").toInt();
    if (!nulo("CENSO_ANT"))
        CensoAmbito[1] = val("CENSO_ANT").toInt();

    // A Null column leaves its label blank from the blanking pass above.
    auto cuenta = [&](int i, const char *c, const QString &patron) {
        if (!nulo(c))
            E[i]->setText(fmt::formatea(val(c), patron));
    };
    // A percentage is written only when its figure is there; a Null
    // percentage blanks its own label and the rest goes on.
    auto pct = [&](int i, const char *c) {
        if (!nulo(c))
            E[i]->setText(porcentaje(val(c), kPorcentaje));
    };
    // The current block runs for any census that was read, including 0. A census of 0 still shows
    // the counts but leaves E[5] blank, because of the > 0 test below.
    if (CensoAmbito[0] >= 0) {
        E[0]->setText(fmt::formatea(double(CensoAmbito[0]), kCuentas));
        if (!nulo("PCENSO_ACT"))
            visibilidad.muestra(E[20], porcentaje(val("PCENSO_ACT"), QStringLiteral("##0.00")));
        cuenta(1, "VOTOS_ACT", kCuentas);
        cuenta(2, "VCAND_ACT", kCuentas);
        cuenta(3, "VBLAN_ACT", kCuentas);
        cuenta(4, "VNULOS_ACT", kCuentas);
        cuenta(18, "ESCA_ACT", kEscanos);
        if (CensoAmbito[0] > 0 && !nulo("VOTOS_ACT"))
            pct(5, "PVOTOS_ACT");
        // The three vote-share percentages are written only when sumaPositiva accepts the three
        // current vote columns.
        if (sumaPositiva(rs, "VCAND_ACT", "VBLAN_ACT", "VNULOS_ACT")) {
            pct(6, "PVCAND_ACT");
            pct(7, "PVBLAN_ACT");
            pct(8, "PVNULOS_ACT");
        }
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 18})
            visibilidad.muestra(E[i]);
    }
    // Unlike the current block, this one needs a census above 0, so a previous census of 0 leaves
    // every previous figure blank.
    if (CensoAmbito[1] > 0) {
        E[9]->setText(fmt::formatea(double(CensoAmbito[1]), kCuentas));
        // E[21] always shows a fixed "100,00%" instead of a value read from the row.
        E[21]->setText(QStringLiteral("100,00%"));
        cuenta(10, "VOTOS_ANT", kCuentas);
        cuenta(11, "VCAND_ANT", kCuentas);
        cuenta(12, "VBLAN_ANT", kCuentas);
        cuenta(13, "VNULOS_ANT", kCuentas);
        if (!nulo("ESCA_ANT"))
            E[19]->setText(fmt::formatea(double(val("ESCA_ANT").toLongLong()), kEscanos));
        if (!nulo("VOTOS_ANT"))
            pct(14, "PVOTOS_ANT");
        if (sumaPositiva(rs, "VCAND_ANT", "VBLAN_ANT", "VNULOS_ANT")) {
            pct(15, "PVCAND_ANT");
            pct(16, "PVBLAN_ANT");
            pct(17, "PVNULOS_ANT");
        }
        for (int i : {9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 21})
            visibilidad.muestra(E[i]);
    }
}
