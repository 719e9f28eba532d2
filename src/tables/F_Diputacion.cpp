/*
 * Shows the summary figures and per-candidature results, 2015 beside 2011, for one provincial
 * council, island council or historic-territory assembly, picked by InstitucionSeleccionada. The
 * constructor builds a fixed layout from the kFilas, kX and kAncho tables. alCargar then adapts
 * the title and buttons to the institution and loads the whole-province code. CargaDiputacion
 * turns a code into a province and a demarcation, fills the summary labels from one summary-table
 * row and binds the results query to the grid. The footer buttons and the F_SelecDip dialog feed
 * new codes back through the shared global "Cargado" and "Elegido" strings.
 */
#include "tables/F_Diputacion.h"

#include "estado/General.h"
#include "estado/Servicios.h"
#include "platform/db/Database.h"
#include "platform/format/Formato.h"
#include "platform/grid/Rejilla.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Unidades.h"
#include "tables/F_SelecDip.h"
#include "ventanas/Controles.h"
#include "ventanas/Formularios.h"
#include "ventanas/LaCaption.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace General;
using namespace controles;

namespace
{

// What each institution reads: fixed table and column names only.
struct Institucion {
    const char *resumen;
    const char *resultados;
    const char *columna;
    // Number of trailing characters of a loaded code that name the demarcation. The two leading
    // characters are always the province.
    int ancho;
    const char *filaEscanos;
    const char *cabeceraEscanos;
    const char *titulo;
};
// Entries are indexed by tipo minus 1. Any tipo outside 1 to 3 yields nullptr, and the callers
// then do nothing.
const Institucion *institucion(int tipo)
{
    static const Institucion tipos[3] = {
        {"PARTIDOS JUDICIALES", "RESULTADOS DIPUTACIONES", "PARTIDO_JUDICIAL", 3, "Diputados a asignar",
         "Diputados", "Diputación Provincial de "},
        {"ISLAS", "RESULTADOS CABILDOS", "ISLA", 1, "Consejeros a elegir", "Consejeros",
         "Cabildos Insulares"},
        {"TERRITORIOS HISTORICOS", "RESULTADOS JUNTAS", "CIRCUNSCRIPCION", 1, "Procuradores a elegir",
         "Procuradores", "Juntas Generales del País Vasco"},
    };
    return tipo >= 1 && tipo <= 3 ? &tipos[tipo - 1] : nullptr;
}

// Gives the global that holds the code currently shown for this institution. CargaDiputacion
// compares against it to skip reloading the same code, and writes to it.
QString *codigoMostrado(int tipo)
{
    switch (tipo) {
    case InstitucionDiputacion:
        return &PartidoJudicialCargado;
    case InstitucionCabildo:
        return &IslaCargada;
    case InstitucionJuntas:
        return &CircunscripcionCargada;
    default:
        return nullptr;
    }
}

// Summary rows: caption label, caption, y, and the labels of 2015 value,
// 2015 %, 2011 value, 2011 % (-1 where the row has none).
struct FilaResumen {
    int rotulo;
    const char *texto;
    int y;
    // Each entry is an index into Diputacion, one per value column in kX order; -1 leaves that
    // cell without a label.
    int etiquetas[4];
};
// The y values rise by 270 per row, from 1350 to 3240.
constexpr FilaResumen kFilas[] = {
    {1, "Censo", 1350, {1, -1, 13, -1}},
    {10, "Mesas", 1620, {12, -1, 25, -1}},
    {2, "Votantes", 1890, {2, 3, 14, 18}},
    {0, "Abstención", 2160, {0, 11, 23, 24}},
    {3, "Papeletas a candidaturas", 2430, {4, 5, 15, 19}},
    {4, "Papeletas en blanco", 2700, {6, 7, 16, 20}},
    {5, "Papeletas nulas", 2970, {8, 9, 17, 21}},
    {6, "Diputados a asignar", 3240, {10, -1, 22, -1}},
};
// The four value columns, 2015 count, 2015 %, 2011 count and 2011 %, with left edges in kX and
// widths in kAncho at the same index.
constexpr int kX[4] = {5700, 7050, 8700, 10050};
constexpr int kAncho[4] = {1300, 900, 1300, 900};

} // namespace

F_Diputacion::F_Diputacion(QWidget *padre) : Ventana(padre)
{
    setWindowTitle(QStringLiteral("Diputación provincial"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
    colorFondo(this, RGB(255, 255, 255));
    resize(ui::tw(13035), ui::tw(8505));
    const QFont arial = fuente(QStringLiteral("Arial"), 8.25);
    const QFont arial9b = fuente(QStringLiteral("Arial"), 9, true);
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;

    LaCaption = barraTitulo(this, 13035, 390);
    Cerrar = cierre(LaCaption, this, 12720, 90, 225, 225, fuente(QStringLiteral("Arial"), 11.25, true));

    Lb_Ambito = etiqueta(this, QStringLiteral("Lb_Ambito"), 315, 525, 12000, 300, QStringLiteral("Ámbito"),
                         fuente(QStringLiteral("Arial"), 11.25, true));
    lcabecera = linea(this, QStringLiteral("lcabecera"), 315, 12720, 870, ColorCabeceraVentana, 2);
    // The 2015 heading spans both 2015 columns: from kX[0] = 5700 to kX[1] + kAncho[1] = 7950, a
    // width of 2250. lb_anterior spans 8700 to 10950 the same way.
    Label1[4] = etiqueta(this, nombreElemento("Label1", 4), kX[0], 1005, kX[1] + kAncho[1] - kX[0], 240,
                         QStringLiteral("2015"), arial9b, Qt::AlignCenter);
    colorTexto(Label1[4], RGB(255, 255, 255));
    lb_anterior = etiqueta(this, QStringLiteral("lb_anterior"), kX[2], 1005, kX[3] + kAncho[3] - kX[2], 240,
                           QStringLiteral("2011"), arial9b, Qt::AlignCenter);

    // Every summary row gets a caption in Lb_Eti[rotulo] plus one right-aligned Diputacion label
    // per non-negative entry of etiquetas.
    for (const FilaResumen &f : kFilas) {
        Lb_Eti[f.rotulo] = etiqueta(this, nombreElemento("Lb_Eti", f.rotulo), 315, f.y, 4500, 240,
                                    QString::fromUtf8(f.texto), arial);
        for (int c = 0; c < 4; ++c)
            if (f.etiquetas[c] >= 0)
                Diputacion[f.etiquetas[c]] = etiqueta(this, nombreElemento("Diputacion", f.etiquetas[c]),
                                                      kX[c], f.y, kAncho[c], 240, QString(), arial, derecha);
    }
    // Eight separators at y = 1590 + 270 * i, so 1590 through 3480, one between each pair of
    // summary rows.
    for (int i = 0; i < 8; ++i)
        Line2[i] = linea(this, nombreElemento("Line2", i), 315, 11100, 1590 + 270 * i, 0xC0C0C0);

    Lb_pParticip = etiqueta(this, QStringLiteral("Lb_pParticip"), 315, 3630, 5000, 255,
                            QStringLiteral("Candidaturas"), arial9b);
    // anchos[0] is the name column. The others are the six numeric columns, and headings start at
    // x = 315 + 6540 = 6855, then 8010, 8820, 9810, 10965 and 11775.
    const int anchos[7] = {6540, 1155, 810, 990, 1155, 810, 990};
    const std::pair<int, const char *> cabeceras[] = {{7, "Votos"},  {8, "%"},  {9, "Diputados"},
                                                      {11, "Votos"}, {12, "%"}, {13, "Diputados"}};
    int x = 315 + anchos[0];
    for (int k = 0; k < 6; ++k) {
        Lb_Eti[cabeceras[k].first] =
            etiqueta(this, nombreElemento("Lb_Eti", cabeceras[k].first), x, 3630, anchos[k + 1], 255,
                     QString::fromUtf8(cabeceras[k].second), arial9b, derecha);
        x += anchos[k + 1];
    }

    const QVector<ui::ColumnaRejilla> columnas = {
        columnaTexto(QStringLiteral("Denominacion")),
        columnaNumero(QStringLiteral("votos"), QStringLiteral("##,##0")),
        columnaNumero(QStringLiteral("pvotos"), QStringLiteral("##0.00")),
        columnaNumero(QStringLiteral("Diputados"), QStringLiteral("##,###")),
        columnaNumero(QStringLiteral("votos_ant"), QStringLiteral("##,##0")),
        columnaNumero(QStringLiteral("pvotos_ant"), QStringLiteral("##0.00")),
        columnaNumero(QStringLiteral("Diputados_ant"), QStringLiteral("###,###")),
        columnaNumero(QString(), QStringLiteral("###,##0")),
    };
    Grid_diputacion = creaRejilla(this, QStringLiteral("Grid_diputacion"), 315, 3900, 12450, 3420, columnas);
    // Kept hidden until CargaDiputacion has filled it.
    Grid_diputacion->hide();
    reglasColumnas(this, col.data(), 315, 7400, 100, anchos);
    Row = regla(this, QStringLiteral("Row"), 150, 3900, 150, 3420);

    pPie = new QWidget(this);
    pPie->setObjectName(QStringLiteral("pPie"));
    pPie->setGeometry(ui::twRect(0, 8115, 13035, 390));
    const int xsBoton[3] = {165, 1950, 3735};
    ui::Boton3D **botones[3] = {&Bt_Boton1, &Bt_Boton2, &Bt_Boton3};
    for (int i = 0; i < 3; ++i) {
        *botones[i] = new ui::Boton3D(QStringLiteral("Bt_Boton%1").arg(i + 1), this);
        (*botones[i])->setGeometry(ui::twRect(xsBoton[i], 8165, 1770, 285));
    }
    // Each button forwards to its slot. Their texts, visibility and positions are set per
    // institution in alCargar, not here.
    connect(Bt_Boton1, &QAbstractButton::clicked, this, [this] { Bt_Boton1_Click(); });
    connect(Bt_Boton2, &QAbstractButton::clicked, this, [this] { Bt_Boton2_Click(); });
    connect(Bt_Boton3, &QAbstractButton::clicked, this, [this] { Bt_Boton3_Click(); });
    const int xsIcono[4] = {10230, 10860, 11490, 12120};
    const char *const tips[4] = {"Imprimir", "Previsualizar", "Copiar", "Guardar"};
    const char *const glifos[4] = {"⎙", "🔍", "⧉", "💾"};
    for (int i = 0; i < 4; ++i) {
        menuIconos[i] = etiqueta(this, nombreElemento("menuIconos", i), xsIcono[i], 8130, 480, 360,
                                 QString::fromUtf8(glifos[i]), fuente(QStringLiteral("DejaVu Sans"), 11),
                                 Qt::AlignCenter);
        colorTexto(menuIconos[i], RGB(255, 255, 255));
        menuIconos[i]->setToolTip(QString::fromLatin1(tips[i]));
        menuIconos[i]->setCursor(Qt::PointingHandCursor);
        // Clicks on these icon labels reach menuIconos_Click through eventFilter.
        menuIconos[i]->installEventFilter(this);
    }
}

// Runs when the window is shown and loads the initial total.
void F_Diputacion::alCargar()
{
    paso([&] { CentraFormulario(this); });
    colorFondo(lcabecera, ColorCabeceraVentana);
    colorTexto(Lb_Ambito, ColorTitulo);
    colorFondo(pPie, ColorBarraTitulo);
    DescomponeCodigoAmbito();
    const QString provincia = CodigoProvincia;
    // Clearing the shown codes makes sure CargaDiputacion's same-code check cannot skip the first
    // load.
    PartidoJudicialCargado.clear();
    IslaCargada.clear();
    CircunscripcionCargada.clear();
    Grid_diputacion->setColorFilaAlterna(color(ColorFilaAlterna));
    Grid_diputacion->setFont(fuente(QStringLiteral("Verdana"), 8.25));

    const Institucion *ins = institucion(InstitucionSeleccionada);
    if (ins) {
        Lb_Eti[6]->setText(QString::fromUtf8(ins->filaEscanos));
        Lb_Eti[9]->setText(QString::fromUtf8(ins->cabeceraEscanos));
        QString primero;
        if (InstitucionSeleccionada == InstitucionDiputacion) {
            Bt_Boton1->setText(QStringLiteral("&Total Provincia"));
            Bt_Boton2->setText(QStringLiteral("Partido &Judicial"));
            Bt_Boton3->hide();
            QString nombre;
            paso([&] {
                db::Tabla provincias =
                    BaseElecciones->abreTabla(QStringLiteral("PROVINCIAS"), QStringLiteral("PrimaryKey"));
                if (provincias.seek({CodigoAutonomia, provincia, QStringLiteral("000")}))
                    nombre = provincias.texto(QStringLiteral("nombre")).trimmed();
            });
            // With no PROVINCIAS match, nombre stays empty. The trailing space of the title is
            // then removed by the trim at the end.
            setWindowTitle(QString::fromUtf8(ins->titulo) + nombre);
            // Five characters: for example province "28" becomes "28000", whose demarcation "000"
            // is the whole-province total.
            primero = provincia + QStringLiteral("000");
        } else {
            Bt_Boton1->hide();
            // Order matters here: Bt_Boton2's old position is read before Bt_Boton2 itself moves
            // into the hidden Bt_Boton1's place.
            Bt_Boton3->move(Bt_Boton2->pos());
            Bt_Boton2->move(Bt_Boton1->pos());
            Bt_Boton2->setText(QStringLiteral("&Provincia"));
            Bt_Boton3->setText(InstitucionSeleccionada == InstitucionCabildo
                                   ? QStringLiteral("&Isla")
                                   : QStringLiteral("&Circunscripción"));
            Bt_Boton3->show();
            setWindowTitle(QString::fromUtf8(ins->titulo));
            // Three characters, since these institutions use a one-character demarcation. For
            // example "35" becomes "350", whose "0" is the total.
            primero = provincia + QStringLiteral("0");
        }
        CargaDiputacion(primero);
    }
    colorFondo(Label1[4], ColorEleccionActual);
    colorFondo(lb_anterior, ColorEleccionAnterior);
    colorTexto(lb_anterior, RGB(0, 0, 0));
    // Strips the trailing space left when the council title had no province name appended.
    setWindowTitle(windowTitle().trimmed());
    paso([&] { LaCaption::PintaBarraTitulo(this); });
}

bool F_Diputacion::eventFilter(QObject *objeto, QEvent *evento)
{
    // The unload is queued, so it runs only after this filter and the current event have returned.
    if (objeto == Cerrar && evento->type() == QEvent::MouseButtonRelease) {
        QMetaObject::invokeMethod(
            this, [] { descarga(); }, Qt::QueuedConnection);
        return true;
    }
    for (int i = 0; i < 4; ++i)
        if (objeto == menuIconos[i] && evento->type() == QEvent::MouseButtonRelease) {
            menuIconos_Click(i);
            return true;
        }
    // Every caption event goes to the drag handler, and paint events also redraw the title text.
    if (objeto == LaCaption)
        LaCaption::ArrastraConEvento(this, evento);
    if (objeto == LaCaption && evento->type() == QEvent::Paint)
        LaCaption::EscribeTitulo(LaCaption, windowTitle(), fuente(QStringLiteral("Arial"), 11.25, true));
    return Ventana::eventFilter(objeto, evento);
}

// Loads one demarcation. A code equal to the one already shown, or an institution with no table
// entry, leaves everything as is. The code is recorded as shown even when its summary row is
// missing.
void F_Diputacion::CargaDiputacion(const QString &codigo)
{
    const Institucion *ins = institucion(InstitucionSeleccionada);
    QString *mostrado = codigoMostrado(InstitucionSeleccionada);
    if (!ins || !mostrado || codigo == *mostrado)
        return;
    ui::CursorEspera espera;
    *mostrado = codigo;
    // For example "28005" with width 3 gives province "28" and demarcation "005", and "351" with
    // width 1 gives "35" and "1".
    const QString provincia = codigo.left(2);
    const QString demarcacion = codigo.right(ins->ancho);
    const QString resumen = QString::fromLatin1(ins->resumen);

    db::Tabla tabla = BaseElecciones->abreTabla(resumen, QStringLiteral("PrimaryKey"));
    // With no summary row, the labels keep their earlier texts and the grid is sized for zero
    // rows.
    if (!tabla.seek({provincia, demarcacion})) {
        paso([&] { AjustaGrid(this, Grid_diputacion, 0); });
        for (int i = 1; i <= 10; ++i)
            Diputacion[i]->show();
        Grid_diputacion->show();
        return;
    }
    // Labels and grid stay hidden while they are filled, and are shown again at the end.
    for (int i = 1; i <= 10; ++i)
        Diputacion[i]->hide();
    Grid_diputacion->hide();

    // A figure that cannot be a count or a share shows blank, as a missing one.
    auto valor = [&](const char *c) { return tabla.valor(QLatin1String(c)); };
    // Shows a count in the given pattern, or blank when the column value is not a valid count.
    auto cuenta = [&](int i, const char *c, const QString &patron) {
        const std::optional<qint64> v = db::cuenta(valor(c));
        Diputacion[i]->setText(v ? fmt::formatea(QVariant(*v), patron) : QString());
    };
    auto ponCuota = [&](int i, std::optional<double> v) {
        Diputacion[i]->setText(v ? porcentaje(QVariant(*v), kPorcentaje) : QString());
    };
    auto pct = [&](int i, const char *c) { ponCuota(i, db::cuota(valor(c))); };
    cuenta(1, "Censo", kCuentas);
    cuenta(2, "Votos", kCuentas);
    // The share of voters may pass 100 when its counts say so.
    ponCuota(3, db::cuota(valor("pVotos"), db::cuenta(valor("Votos")), db::cuenta(valor("Censo"))));
    cuenta(14, "Votos_ant", kCuentas);
    pct(18, "pVotos_ANT");
    cuenta(23, "abstencion_ant", kCuentas);
    pct(24, "pabstencion_ant");
    cuenta(4, "VCAND", kCuentas);
    pct(5, "pvcand");
    cuenta(15, "vcand_ant", kCuentas);
    pct(19, "pvcand_ant");
    cuenta(6, "VBLAN", kCuentas);
    pct(7, "pvblan");
    cuenta(16, "vblan_ant", kCuentas);
    pct(20, "pvblan_ant");
    cuenta(8, "vnulos", kCuentas);
    pct(9, "pvnulos");
    cuenta(17, "vnulos_ant", kCuentas);
    pct(21, "pvnulos_ant");
    cuenta(10, "Diputados", QStringLiteral("##0"));
    cuenta(22, "Diputados_ant", QStringLiteral("##0"));

    // Only the results table name and its demarcation column vary by institution, and both come
    // from the fixed Institucion entries. Rows sort by votes descending, with ties broken by
    // candidature code.
    Data1.RecordSource =
        QStringLiteral("SELECT ") +
        cifras(QStringLiteral(
            "RL.VOTOS, RL.PVOTOS, RL.DIPUTADOS, RL.VOTOS_ANT, RL.PVOTOS_ANT, RL.DIPUTADOS_ANT")) +
        QStringLiteral(", CA.CANDIDATURA, '> ' || TRIM(CA.DENOMINACION) AS DENOMINACION"
                       " FROM %1 AS RL, CANDIDATURAS AS CA WHERE RL.PROVINCIA = ? AND RL.%2 = ?"
                       " AND RL.CANDIDATURA = CA.CANDIDATURA ORDER BY VOTOS DESC, CA.CANDIDATURA")
            .arg(db::identificador(QString::fromLatin1(ins->resultados)), QString::fromLatin1(ins->columna));
    // Bound in order to the two placeholders: province, then demarcation.
    Data1.Parametros = {provincia, demarcacion};
    paso([&] { Data1.Refresh(); });
    vinculaRejilla(Grid_diputacion, Data1.Recordset);
    paso([&] { AjustaGrid(this, Grid_diputacion, Data1.Recordset.recordCount()); });

    const QString nombre = tabla.texto(QStringLiteral("nombre")).trimmed();
    // A demarcation of all zeros is a total. That is "000" at width 3, or "0" at width 1.
    const bool cero = demarcacion == QString(ins->ancho, QLatin1Char('0'));
    switch (InstitucionSeleccionada) {
    case InstitucionDiputacion:
        if (cero) {
            Lb_Ambito->setText(QStringLiteral("Total Provincia"));
            // Total Provincia is already shown, so its button is disabled until another
            // demarcation is loaded.
            Bt_Boton1->setEnabled(false);
        } else {
            Lb_Ambito->setText(QStringLiteral("Partido Judicial de ") + nombre);
        }
        break;
    case InstitucionCabildo:
        // "000" is the code Bt_Boton1 sets: province "00", demarcation "0", which shows the
        // region-wide total.
        Lb_Ambito->setText(codigo == QLatin1String("000") ? QStringLiteral("Total Canarias")
                           : cero                         ? QStringLiteral("Total ") + nombre
                                                          : QStringLiteral("Cabildo Insular de ") + nombre);
        Bt_Boton1->setEnabled(codigo != QLatin1String("000"));
        break;
    case InstitucionJuntas:
        Lb_Ambito->setText(codigo == QLatin1String("000") ? QStringLiteral("Total País Vasco")
                           : cero                         ? QStringLiteral("Junta General de ") + nombre
                                                          : nombre);
        Bt_Boton1->setEnabled(codigo != QLatin1String("000"));
        break;
    default:
        break;
    }
    for (int i = 1; i <= 10; ++i)
        Diputacion[i]->show();
    Grid_diputacion->show();
}

// Opens the selection dialog and loads its choice. InstitucionSeleccionada decides which global
// receives the choice.
void F_Diputacion::SeleccionaDemarcacion()
{
    QString *elegido = nullptr;
    // The value that means the dialog was cancelled: "00000" for councils and "000" otherwise. For
    // island and territory councils this is also the region-wide code, so it can never be chosen
    // here.
    QString cancelado = QStringLiteral("000");
    switch (InstitucionSeleccionada) {
    case InstitucionDiputacion:
        elegido = &PartidoJudicialElegido;
        cancelado = QStringLiteral("00000");
        break;
    case InstitucionCabildo:
        elegido = &IslaElegida;
        break;
    case InstitucionJuntas:
        elegido = &CircunscripcionElegida;
        break;
    default:
        return;
    }
    // Unloaded before and after, so each call gets a fresh modal dialog.
    F_SelecDip::descarga();
    F_SelecDip::carga(this)->exec();
    F_SelecDip::descarga();
    if (*elegido == cancelado)
        return;
    // Undoes the disabling done when Total Provincia was shown.
    if (InstitucionSeleccionada == InstitucionDiputacion)
        Bt_Boton1->setEnabled(true);
    CargaDiputacion(*elegido);
}

void F_Diputacion::Bt_Boton1_Click()
{
    switch (InstitucionSeleccionada) {
    case InstitucionDiputacion:
        // Keeps the province of the loaded code and zeroes the demarcation, for example "28005"
        // becomes "28000".
        PartidoJudicialElegido = PartidoJudicialCargado.left(2) + QStringLiteral("000");
        CargaDiputacion(PartidoJudicialElegido);
        break;
    case InstitucionCabildo:
        IslaElegida = QStringLiteral("000");
        CargaDiputacion(IslaElegida);
        break;
    case InstitucionJuntas:
        CircunscripcionElegida = QStringLiteral("000");
        CargaDiputacion(CircunscripcionElegida);
        break;
    default:
        break;
    }
}

void F_Diputacion::Bt_Boton2_Click()
{
    // Set before the dialog opens. Bt_Boton3 uses 0.
    ModoSelecDip = 1;
    SeleccionaDemarcacion();
}

void F_Diputacion::Bt_Boton3_Click()
{
    ModoSelecDip = 0;
    SeleccionaDemarcacion();
}

void F_Diputacion::menuIconos_Click(int index)
{
    switch (index) {
    case 0:
    case 1:
        if (!HayImpresora())
            return;
        // Both flags are set only for the duration of the print or preview call. VistaPreviaActiva
        // is true for index 1.
        ImprimiendoDiputacion = true;
        VistaPreviaActiva = index == 1;
        paso([&] {
            if (index == 0)
                servicios().cargaImprimir();
            else
                servicios().muestraImprimirModal();
        });
        ImprimiendoDiputacion = false;
        break;
    case 2:
    case 3: {
        // Copy uses mode 0 and save uses mode 1.
        std::int16_t modo = index == 2 ? 0 : 1;
        servicios().CopiaHojaDiputacion(modo);
        break;
    }
    default:
        break;
    }
}
