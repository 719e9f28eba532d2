/*
 * Shows one candidature across the scopes of the current territory. The header holds its votes,
 * share and seats in the current and previous elections, and the grid lists the subordinate
 * scopes. CargaCandidaturaPorAmbitos runs a load: first the header through
 * CargaCabeceraCandidatura, then the grid from SqlRejillaCandidatura, bound through Data1. The
 * header reads ESCRUTINIO for the counted share, RESULTADOS for the figures and CANDIDATURAS for
 * the name. When the selected candidature has no row, the header falls back to the scope's winner,
 * which changes CandidaturaSeleccionada for the grid query that follows. All queries read the
 * shared Codigo*, Tramo* and Nivel* globals.
 */
#include "tables/F_Candidatura.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/db/Database.h"
#include "platform/format/Formato.h"
#include "platform/grid/Rejilla.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Unidades.h"
#include "tables/F_Escrutinio.h"
#include "ventanas/Controles.h"
#include "ventanas/Formularios.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace General;
using namespace controles;

namespace
{
// The same pattern as the grid's Concejales_ACT column, so the header and the grid show seat
// counts alike.
const QString kEscanosCandidatura = QStringLiteral("##,###");
} // namespace

// Every control sits at fixed twip positions inside a 12840 by 7500 twip window; alCargar later
// applies the configured colours and the translation.
F_Candidatura::F_Candidatura(QWidget *padre) : Ventana(padre)
{
    setWindowTitle(QStringLiteral("Resultados"));
    setWindowFlags(Qt::FramelessWindowHint);
    colorFondo(this, RGB(255, 255, 255));
    resize(ui::tw(12840), ui::tw(7500));

    const QFont arial = fuente(QStringLiteral("Arial"), 8.25);
    const QFont arial9b = fuente(QStringLiteral("Arial"), 9, true);
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;

    CabeceraFRM = forma(this, QStringLiteral("CabeceraFRM"), 150, 540, 12450, 30, ColorCabeceraVentana);
    Picture1 = etiqueta(this, QStringLiteral("Picture1"), 0, 0, 300, 300, QString(), arial);
    Picture1->hide();
    sh_cabecera = forma(this, QStringLiteral("sh_cabecera"), 450, 2430, 11085, 330, ColorFondoEncabezado);

    Lb_Ambito = etiqueta(this, QStringLiteral("Lb_Ambito"), 600, 45, 11000, 345, QStringLiteral("Ámbito"),
                         fuente(QStringLiteral("Arial"), 14.25));
    Lb_cAmbito = etiqueta(this, QStringLiteral("Lb_cAmbito"), 600, 615, 10980, 510, QString(),
                          fuente(QStringLiteral("Arial"), 9.75, true));
    Lb_cAmbito->setWordWrap(true);
    LogoPar =
        etiqueta(this, QStringLiteral("LogoPar"), 450, 1395, 825, 825, QString(), arial, Qt::AlignCenter);
    LogoPar->setScaledContents(true);
    LogoPar->hide();

    // Label1[4] lives inside pic_actual so that the current-election band is one strip; alCargar
    // gives both the same colour.
    pic_actual = new QWidget(this);
    pic_actual->setObjectName(QStringLiteral("pic_actual"));
    pic_actual->setGeometry(ui::twRect(7725, 1140, 3300, 300));
    Label1[4] = etiqueta(pic_actual, nombreElemento("Label1", 4), 0, 30, 3300, 240, QStringLiteral("2015"),
                         fuente(QStringLiteral("Arial"), 9.75, true), Qt::AlignCenter);
    colorTexto(Label1[4], RGB(255, 255, 255));
    Label1[5] = etiqueta(this, nombreElemento("Label1", 5), 14550, 1140, 3300, 300, QStringLiteral("2011"),
                         arial9b, Qt::AlignCenter);

    // Header figures: votes, share, seats; the previous election's beyond the
    // visible width.
    struct Celda {
        int indice, x, w;
        const char *texto;
        const char *tag;
    };
    // indice selects the Label3 slot. An empty tag string skips ponTag, so the percentage headings
    // carry no tag.
    const Celda cabeceras[] = {{6, 7725, 1350, "Votos", "1"},      {7, 9075, 750, "%", ""},
                               {8, 9825, 1200, "Concejales", "2"}, {9, 14550, 1350, "Votos", "1"},
                               {10, 15900, 750, "%", ""},          {11, 16650, 1200, "Concejales", "2"}};
    for (const Celda &c : cabeceras) {
        Label3[c.indice] = etiqueta(this, nombreElemento("Label3", c.indice), c.x, 1515, c.w, 240,
                                    QString::fromUtf8(c.texto), arial9b, derecha);
        if (*c.tag)
            ponTag(Label3[c.indice], QString::fromLatin1(c.tag));
    }
    // These repeat the x and width of header slots Label3[6..11], so Escrutinio[i] sits directly
    // under Label3[i + 6].
    const int xs[6] = {7725, 9075, 9825, 14550, 15900, 16650};
    const int ws[6] = {1350, 750, 1200, 1350, 750, 1200};
    for (int i = 0; i < 6; ++i)
        Escrutinio[i] = etiqueta(this, nombreElemento("Escrutinio", i), xs[i], 1830, ws[i], 240, QString(),
                                 fuente(QStringLiteral("Arial"), 9, true), derecha);

    // Headings of the grid columns (the previous election's beyond the width).
    lb_nombre_ambito = etiqueta(this, QStringLiteral("lb_nombre_ambito"), 540, 2460, 5000, 255,
                                QStringLiteral("Resultados"), arial9b);
    const Celda rejilla[] = {{5, 7290, 1485, "Votos", "1"},       {4, 8775, 1080, "%", ""},
                             {12, 9855, 1230, "Concejales", "2"}, {0, 14805, 1485, "Votos", "1"},
                             {1, 16290, 1080, "%", ""},           {2, 17370, 1230, "Concejales", "2"},
                             {3, 18600, 1230, "2011", ""}};
    for (const Celda &c : rejilla) {
        Label3[c.indice] = etiqueta(this, nombreElemento("Label3", c.indice), c.x, 2490, c.w, 240,
                                    QString::fromUtf8(c.texto), arial9b, derecha);
        if (*c.tag)
            ponTag(Label3[c.indice], QString::fromLatin1(c.tag));
    }
    // The current-election "%" grid heading is centred; every other heading is right-aligned.
    Label3[4]->setAlignment(Qt::AlignCenter);

    Line1[0] = linea(this, nombreElemento("Line1", 0), 450, 11535, 2760, 0x808080);
    Line1[1] = linea(this, nombreElemento("Line1", 1), 7725, 11025, 1785, 0xC0C0C0);
    Line1[2] = linea(this, nombreElemento("Line1", 2), 7725, 11025, 2100, 0xC0C0C0);

    const QVector<ui::ColumnaRejilla> columnas = {
        columnaTexto(QStringLiteral("nombre")),
        columnaNumero(QStringLiteral("votos_ACT"), QStringLiteral("##,##0"), ColorTextoColumnas),
        columnaNumero(QStringLiteral("pvotos_ACT"), QStringLiteral("##0.00"), ColorTextoColumnas),
        columnaNumero(QStringLiteral("Concejales_ACT"), QStringLiteral("##,###"), ColorTextoColumnas),
        columnaNumero(QString(), QStringLiteral("###,##0")),
    };
    grid_candidaturas =
        creaRejilla(this, QStringLiteral("grid_candidaturas"), 450, 2775, 11085, 4515, columnas);

    // The ruler widths follow the grid headings: 450 + 6840 = 7290 is where the votes heading
    // starts, + 1485 = 8775 is the "%" heading, and + 1080 = 9855 is the seats heading.
    const std::pair<int, int> reglas[] = {{0, 6840}, {1, 1485}, {2, 1080}, {3, 1230}, {7, 360}};
    reglasColumnas(this, col.data(), 450, 7500, 195, reglas);
    // A vertical ruler with the grid's own top and height, which dimensionaPorReglas uses to size
    // the grid.
    row = regla(this, QStringLiteral("row"), 300, 2775, 150, 4515);

    BtComarcas = new ui::Boton3D(QStringLiteral("BtComarcas"), this);
    BtComarcas->setGeometry(ui::twRect(75, 8685, 2085, 285));
    BtComarcas->hide();
    connect(BtComarcas, &QAbstractButton::clicked, this, [this] { BtComarcas_Click(); });
    tiraTramos(this, ssTramo, 8580, -645, 8640, [this](int i) { ssTramo_Click(i); });
}

void F_Candidatura::alCargar()
{
    paso([&] { FormateaVentana(this); });
    // Not a step to skip: a language file that fails here ends start-up.
    TraduceFormulario(this);
    colorTexto(Lb_cAmbito, ColorTitulo);
    grid_candidaturas->setAltoFila(AltoFilaRejilla);
    colorFondo(Label1[4], ColorEleccionActual);
    colorFondo(pic_actual, ColorEleccionActual);
    colorFondo(Label1[5], ColorEleccionAnterior);
    colorTexto(Label1[5], RGB(0, 0, 0));
    // Current-election figures and their headings (Label3[6..8]) take the current-values colour,
    // and headings Label3[0..5] take the label colour.
    for (int i = 0; i <= 2; ++i)
        colorTexto(Escrutinio[i], ColorValoresActuales);
    for (int i = 6; i <= 8; ++i)
        colorTexto(Label3[i], ColorValoresActuales);
    for (int i = 0; i <= 5; ++i)
        colorTexto(Label3[i], ColorTextoEtiquetas);
    colorTexto(lb_nombre_ambito, ColorTextoEtiquetas);
    // These four headings start out visible; an empty grid load hides 0 and 3 again.
    for (int i : {3, 0, 8, 11})
        Label3[i]->show();
}

void F_Candidatura::BtComarcas_Click()
{
    // The caption holds the state: text 160 means the button is now pressed, and its caption turns
    // to 150; text 150 means it is released, and its caption turns back to 160.
    const bool pulsado = BtComarcas->text() == Idioma::Texto(160);
    BotonComarcasPulsado = pulsado;
    CargaCandidaturaPorAmbitos();
    BtComarcas->setText(Idioma::Texto(pulsado ? 150 : 160));
    // Replaces the key the participation view recorded for its current sub-view, so that record no
    // longer matches what was loaded there.
    ClavesCargadasParticipacion[SubvistaParticipacion] = QStringLiteral("999999999");
}

void F_Candidatura::ssTramo_Click(int Index)
{
    const QString tag = ssTramo[Index]->tag();
    // Clicking the band already selected does nothing; only a different tag reloads.
    if (tag != TramoCandidatura) {
        TramoCandidatura = tag;
        CargaCandidaturaPorAmbitos();
    }
}

// ---------------------------------------------------------------- SQL

SentenciaSql ComponeSqlResultadoCandidatura(const QString &clave)
{
    SentenciaSql s;
    s.sql = QStringLiteral("SELECT CA.CANDIDATURA, ") +
            cifras(QStringLiteral(
                "CA.VOTOS_ACT, CA.VOTOS_ANT, CA.ESCA_ACT, CA.ESCA_ANT, CA.PVOTOS_ACT, CA.PVOTOS_ANT")) +
            QStringLiteral(" FROM RESULTADOS AS CA"
                           " WHERE CA.CLAVE = ? AND CA.AUTONOMIA = ? AND CA.PROVINCIA = ? AND CA.COMARCA = ?"
                           " AND CA.MUNICIPIO = ? AND CA.DISTRITO = ? AND CA.AGR_ESTATAL = ?");
    // The order of the parameters follows the placeholders. The key goes in as an integer (for
    // example "3" becomes 3), and the band is appended last, only when there is a band filter.
    s.parametros = {clave.toInt(),   CodigoAutonomia, CodigoProvincia,        CodigoComarca,
                    CodigoMunicipio, CodigoDistrito,  CandidaturaSeleccionada};
    if (HayFiltroTramo()) {
        s.sql += QStringLiteral(" AND CA.TRAMO = ?");
        s.parametros << TramoSeleccionado;
    }
    // Several lists may share the grouping code; the lowest code decides.
    s.sql += QStringLiteral(" ORDER BY CA.CANDIDATURA");
    return s;
}

void BuscaCandidaturaGanadora(const QString &clave)
{
    // The join to CANDIDATURAS is appended after the optional band condition, so the placeholder
    // order still matches p.
    QString sql =
        QStringLiteral("SELECT RL.CANDIDATURA, CA.AGR_ESTATAL, CA.AGR_PROVINCIAL"
                       " FROM RESULTADOS AS RL, CANDIDATURAS AS CA"
                       " WHERE RL.CLAVE = ? AND RL.AUTONOMIA = ? AND RL.PROVINCIA = ? AND RL.MUNICIPIO = ?"
                       " AND RL.COMARCA = ? AND RL.GANADOR_ACT = 1");
    QVariantList p{clave.toInt(), CodigoAutonomia, CodigoProvincia, CodigoMunicipio, CodigoComarca};
    if (HayFiltroTramo()) {
        sql += QStringLiteral(" AND RL.TRAMO = ?");
        p << TramoSeleccionado;
    }
    // Two rows marked as winners: the first by territory and code decides.
    sql +=
        QStringLiteral(" AND RL.CANDIDATURA = CA.CANDIDATURA ORDER BY RL.DISTRITO, RL.CANDIDATURA LIMIT 1");
    const db::Recordset rs = BaseElecciones->consulta(sql, p);
    // A winner without a grouping code has nothing to select: keep the choice.
    if (rs.vacio() || rs.esNulo(QStringLiteral("AGR_ESTATAL")))
        return;
    // The winner's state grouping is padded by fija to four characters before it replaces the
    // selection; the provincial grouping becomes the alternative.
    CandidaturaSeleccionada = fija(rs.texto(QStringLiteral("AGR_ESTATAL")), 4);
    CandidaturaAlternativa = rs.texto(QStringLiteral("AGR_PROVINCIAL"));
}

// The join to AMBITOS names all five key columns (see SqlRejillaParticipacion).
SentenciaSql SqlRejillaCandidatura(int nivel)
{
    // DescomponeCodigoAmbito must fill the Codigo* globals before they are copied here.
    DescomponeCodigoAmbito();
    const QString aut = CodigoAutonomia, prov = CodigoProvincia, com = CodigoComarca, mun = CodigoMunicipio;
    const QString cand = CandidaturaSeleccionada;
    SentenciaSql s;
    QString &q = s.sql;
    QVariantList &p = s.parametros;
    q = QStringLiteral("SELECT '> ' || AM.NOMBRE AS NOMBRE, ") +
        cifras(QStringLiteral("RL.VOTOS_ACT, RL.PVOTOS_ACT, RL.ESCA_ACT AS CONCEJALES_ACT, RL.VOTOS_ANT,"
                              " RL.PVOTOS_ANT, RL.ESCA_ANT AS CONCEJALES_ANT")) +
        QStringLiteral(", RL.AUTONOMIA, RL.PROVINCIA, RL.MUNICIPIO,"
                       " RL.CANDIDATURA AS CANDIDATURA FROM AMBITOS AS AM, RESULTADOS AS RL");
    // Appends the band condition in the middle of the WHERE clause, so its parameter falls between
    // the territory codes and the candidature, as its placeholder does.
    auto tramo = [&](bool aplica) {
        if (aplica) {
            q += QStringLiteral(" AND RL.TRAMO = ?");
            p << TramoSeleccionado;
        }
    };
    switch (nivel) {
    // The total lists autonomías, the autonomía level lists its provinces, the province and
    // municipio levels list the province's municipios, the distrito level lists the districts of
    // the municipio, and the comarca level lists its municipios.
    case NivelTotal:
        q += QStringLiteral(" WHERE RL.CLAVE = 0 AND RL.AUTONOMIA <> '00' AND RL.PROVINCIA = '00'"
                            " AND RL.MUNICIPIO = '000' AND RL.DISTRITO = '00'");
        tramo(HayFiltroTramo());
        q += QStringLiteral(
            " AND RL.AGR_ESTATAL = ? AND AM.AUTONOMIA = RL.AUTONOMIA AND AM.PROVINCIA = RL.PROVINCIA"
            " AND AM.COMARCA = '00' AND AM.MUNICIPIO = '000' AND AM.DISTRITO = '00'");
        p << cand;
        break;
    case NivelAutonomia:
        q += QStringLiteral(" WHERE RL.AUTONOMIA = ? AND RL.PROVINCIA <> '00' AND RL.MUNICIPIO = '000'"
                            " AND RL.DISTRITO = '00'");
        p << aut;
        tramo(HayFiltroTramo());
        q += QStringLiteral(" AND RL.AGR_ESTATAL = ? AND AM.AUTONOMIA = ? AND AM.AUTONOMIA = RL.AUTONOMIA"
                            " AND AM.PROVINCIA = RL.PROVINCIA AND AM.COMARCA = '00' AND AM.MUNICIPIO = '000'"
                            " AND AM.DISTRITO = '00'");
        p << cand << aut;
        break;
    case NivelProvincia:
    case NivelMunicipio:
        q += QStringLiteral(" WHERE RL.AUTONOMIA = ? AND RL.PROVINCIA = ? AND RL.MUNICIPIO <> '000'"
                            " AND RL.DISTRITO = '00'");
        p << aut << prov;
        // These levels filter by band whenever the band is not "0", instead of asking
        // HayFiltroTramo.
        tramo(TramoSeleccionado != QLatin1String("0"));
        q += QStringLiteral(" AND RL.AGR_ESTATAL = ? AND AM.AUTONOMIA = ? AND AM.PROVINCIA = ?"
                            " AND AM.AUTONOMIA = RL.AUTONOMIA AND AM.PROVINCIA = RL.PROVINCIA"
                            " AND AM.COMARCA = RL.COMARCA AND AM.MUNICIPIO = RL.MUNICIPIO"
                            " AND AM.DISTRITO = RL.DISTRITO");
        p << cand << aut << prov;
        break;
    case NivelDistrito:
        q += QStringLiteral(
            " WHERE RL.AGR_ESTATAL = ? AND RL.AUTONOMIA = ? AND RL.PROVINCIA = ? AND RL.COMARCA = ?"
            " AND RL.MUNICIPIO = ? AND RL.DISTRITO <> '00' AND AM.AUTONOMIA = ? AND AM.PROVINCIA = ?"
            " AND AM.COMARCA = ? AND AM.MUNICIPIO = ? AND AM.DISTRITO <> '00'"
            " AND AM.AUTONOMIA = RL.AUTONOMIA AND AM.PROVINCIA = RL.PROVINCIA"
            " AND AM.COMARCA = RL.COMARCA AND AM.MUNICIPIO = RL.MUNICIPIO"
            " AND AM.DISTRITO = RL.DISTRITO");
        p << cand << aut << prov << com << mun << aut << prov << com << mun;
        break;
    case NivelComarca:
        q += QStringLiteral(
            " WHERE RL.AUTONOMIA = ? AND RL.COMARCA = ? AND RL.MUNICIPIO <> '000'"
            " AND RL.DISTRITO = '00' AND RL.AGR_ESTATAL = ? AND AM.AUTONOMIA = ? AND AM.COMARCA = ?"
            " AND AM.AUTONOMIA = RL.AUTONOMIA AND AM.PROVINCIA = RL.PROVINCIA"
            " AND AM.COMARCA = RL.COMARCA AND AM.MUNICIPIO = RL.MUNICIPIO"
            " AND AM.DISTRITO = RL.DISTRITO");
        p << aut << com << cand << aut << com;
        break;
    default:
        // An unknown level returns an empty statement.
        return {};
    }
    q += QStringLiteral(" ORDER BY AM.NOMBRE COLLATE ESPANOL, RL.CANDIDATURA");
    return s;
}

// ---------------------------------------------------------------- loaders

void CargaCandidaturaPorAmbitos()
{
    auto *v = F_Candidatura::carga();
    AjustaUniprovincial();
    // No pass of the event loop before or after the header: it only painted
    // a half-loaded window.
    ui::CursorEspera espera;
    // The header must come before the grid: its winner fallback may change
    // CandidaturaSeleccionada, which the grid query then reads.
    paso([] { CargaCabeceraCandidatura(); });

    VisibilidadDiferida visibilidad;
    for (int i : {8, 11, 3, 0})
        visibilidad.muestra(v->Label3[i]);
    const SentenciaSql s = SqlRejillaCandidatura(NivelAmbitoSeleccionado);
    v->Data1.RecordSource = s.sql;
    v->Data1.Parametros = s.parametros;
    paso([&] { v->Data1.Refresh(); });
    vinculaRejilla(v->grid_candidaturas, v->Data1.Recordset);

    // Without rows, the grid, its column headings and the previous-election headings 0 and 3 stay
    // hidden; with rows, the rulers size the grid to the count.
    const int filas = v->Data1.Recordset.recordCount();
    const bool conFilas = filas > 0;
    for (int i : {1, 2, 4, 5})
        visibilidad.pon(v->Label3[i], conFilas);
    visibilidad.pon(v->Line1[0], conFilas);
    visibilidad.pon(v->grid_candidaturas, conFilas);
    if (conFilas) {
        dimensionaPorReglas(v->grid_candidaturas, filas, v->row, v->col.data());
    } else {
        visibilidad.oculta(v->Label3[0]);
        visibilidad.oculta(v->Label3[3]);
    }
    // The window is left enabled at the end of every load.
    v->setEnabled(true);
}

void CargaCabeceraCandidatura()
{
    auto *v = F_Candidatura::carga();
    auto &E = v->Escrutinio;
    DescomponeCodigoAmbito();
    // Nothing of the previous load may stay: the figures start blank. Each
    // label takes its visibility once, when the header is done.
    VisibilidadDiferida visibilidad;
    // The current figures blank with the helper's default text, and the previous ones with an
    // empty string. Setting PVotos*Candidatura[0] to -1 marks that no share has been read yet.
    for (int i = 0; i <= 2; ++i)
        visibilidad.blanquea(E[i]);
    for (int i = 3; i <= 5; ++i)
        visibilidad.blanquea(E[i], QString());
    PVotosActCandidatura[0] = -1;
    PVotosAntCandidatura[0] = -1;
    // Any district code other than "00" forces the distrito level, whatever level was selected.
    if (CodigoDistrito != QLatin1String("00"))
        NivelAmbitoSeleccionado = NivelDistrito;
    const QString clave = QString::number(ClavePorNivel(NivelAmbitoSeleccionado));
    for (int i : {3, 0, 8, 11})
        visibilidad.muestra(v->Label3[i]);
    NombreAmbitoSeleccionado = ObtenNombreAmbito();
    v->Lb_Ambito->setText(NombreAmbitoSeleccionado);

    // The badge stands for this scope, also when its count row cannot be read.
    QVariant pcenso;
    paso([&] {
        db::Tabla escrutinio;
        bool hallado;
        // At municipio level the row is sought on the Clave index with four values; at other
        // levels it is sought on Primarykey with seven, including the band. pcenso stays null when
        // no row is found.
        if (NivelAmbitoSeleccionado == NivelMunicipio) {
            escrutinio = BaseElecciones->abreTabla(QStringLiteral("ESCRUTINIO"), QStringLiteral("Clave"));
            hallado = escrutinio.seek({clave.toInt(), CodigoAutonomia, CodigoProvincia, CodigoMunicipio});
        } else {
            escrutinio =
                BaseElecciones->abreTabla(QStringLiteral("ESCRUTINIO"), QStringLiteral("Primarykey"));
            hallado = escrutinio.seek({clave.toInt(), CodigoAutonomia, CodigoProvincia, CodigoComarca,
                                       CodigoMunicipio, CodigoDistrito, TramoSeleccionado});
        }
        if (hallado)
            pcenso = escrutinio.valor(QStringLiteral("PCENSO_ACT"));
    });
    ponEscrutadoAmbito(pcenso);
    v->Lb_cAmbito->setText(NombreAmbitoSeleccionado);

    SentenciaSql s = ComponeSqlResultadoCandidatura(clave);
    db::Recordset rs = BaseElecciones->consulta(s.sql, s.parametros);
    if (rs.vacio()) {
        // The second query uses the winner's grouping. When no winner is found, the selection is
        // unchanged and the query simply repeats the first.
        BuscaCandidaturaGanadora(clave);
        s = ComponeSqlResultadoCandidatura(clave);
        rs = BaseElecciones->consulta(s.sql, s.parametros);
    }
    visibilidad.oculta(v->LogoPar);
    if (rs.vacio()) {
        // No row even for the winner: the header names the scope and shows no
        // candidature and no figures.
        v->Lb_cAmbito->setText(QStringLiteral(" "));
        // An empty result still records the scope as loaded.
        ClavesCargadasCandidatura[0] = CodigoAmbitoSeleccionado;
        return;
    }
    const QString candidatura = rs.texto(QStringLiteral("CANDIDATURA"));
    paso([&] {
        // The logo is shown only when CargaAnagrama returns nonzero.
        visibilidad.pon(v->LogoPar, CargaAnagrama(v, v->LogoPar, candidatura, CandidaturaSeleccionada) != 0);
    });

    // A Null figure inside a present row blanks its own label only.
    auto figura = [&](int i, const char *campo, const QString &patron, const QString &blanco) {
        if (rs.esNulo(QLatin1String(campo)))
            visibilidad.blanquea(E[i], blanco);
        else
            visibilidad.muestra(E[i], fmt::formatea(rs.valor(QLatin1String(campo)), patron));
    };
    // The current figures appear only when VOTOS_ACT is present, and the previous ones only when
    // VOTOS_ANT is. A blank current label keeps a space, while a blank previous label is empty.
    if (!rs.esNulo(QStringLiteral("VOTOS_ACT"))) {
        if (!rs.esNulo(QStringLiteral("PVOTOS_ACT")))
            PVotosActCandidatura[0] = rs.valor(QStringLiteral("PVOTOS_ACT")).toDouble();
        figura(0, "VOTOS_ACT", kCuentas, QStringLiteral(" "));
        figura(1, "PVOTOS_ACT", kPorcentaje, QStringLiteral(" "));
        figura(2, "ESCA_ACT", kEscanosCandidatura, QStringLiteral(" "));
    }
    if (!rs.esNulo(QStringLiteral("VOTOS_ANT"))) {
        if (!rs.esNulo(QStringLiteral("PVOTOS_ANT")))
            PVotosAntCandidatura[0] = rs.valor(QStringLiteral("PVOTOS_ANT")).toDouble();
        figura(3, "VOTOS_ANT", kCuentas, QString());
        figura(4, "PVOTOS_ANT", kPorcentaje, QString());
        figura(5, "ESCA_ANT", kEscanosCandidatura, QString());
    }

    QString denominacion;
    paso([&] {
        db::Tabla candidaturas =
            BaseElecciones->abreTabla(QStringLiteral("CANDIDATURAS"), QStringLiteral("PrimaryKey"));
        if (candidaturas.seek({candidatura}))
            denominacion = candidaturas.texto(QStringLiteral("DENOMINACION")).trimmed();
    });
    v->Lb_Ambito->setText(NombreAmbitoSeleccionado);
    // A missing or blank name shows a single space in place of the denomination.
    v->Lb_cAmbito->setText(denominacion.isEmpty() ? QStringLiteral(" ") : denominacion);
    ClavesCargadasCandidatura[0] = CodigoAmbitoSeleccionado;
}
