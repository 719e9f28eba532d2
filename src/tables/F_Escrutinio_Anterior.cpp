/*
 * Runs a modal, frameless dialog with the previous election's summary and candidature grid for the
 * scope selected in the General globals. Cargar builds a fresh instance, reports any failure
 * before exec, and destroys it afterwards. alCargar styles the dialog and ends by calling
 * CargaEscrutinioAnterior, which fills the summary and then the grid. It fills the same Escrutinio
 * indices as the count tab's current figures (0 to 8, 18, 20), but from the _ANT columns. The
 * dialog reuses FilaEscrutinio, ColumnasEscrutinio and TextoSinCandidaturas from the count tab.
 * The dialog draws its own caption bar, and eventFilter makes that bar drag the window and the
 * Cerrar label close it.
 */
#include "tables/F_Escrutinio_Anterior.h"

#include "estado/Fallos.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/db/Database.h"
#include "platform/format/Formato.h"
#include "platform/grid/Rejilla.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Unidades.h"
#include "tables/F_Escrutinio.h"
#include "ventanas/Controles.h"
#include "ventanas/Formularios.h"
#include "ventanas/LaCaption.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <exception>
#include <optional>

using namespace General;
using namespace controles;

F_Escrutinio_Anterior::F_Escrutinio_Anterior(QWidget *padre) : Ventana(padre)
{
    setWindowTitle(QStringLiteral("RESULTADOS 2011"));
    // With no system frame, moving and closing the dialog depend on LaCaption and Cerrar, handled
    // in eventFilter.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setFont(fuente(QStringLiteral("MS Sans Serif"), 8.25, true));
    setFixedSize(ui::tw(12345), ui::tw(9150));

    const QFont arial9 = fuente(QStringLiteral("Arial"), 9);
    const QFont arial975b = fuente(QStringLiteral("Arial"), 9.75, true);
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;

    LaCaption = barraTitulo(this, 12330, 495);
    Label4 = etiqueta(LaCaption, QStringLiteral("Label4"), 345, 90, 6000, 315,
                      QStringLiteral("Resultados 2011"), fuente(QStringLiteral("Arial"), 12, true));
    colorTexto(Label4, RGB(255, 255, 255));
    // Mouse events pass through the title text to LaCaption, so dragging works over the text too.
    Label4->setAttribute(Qt::WA_TransparentForMouseEvents);
    Cerrar = cierre(LaCaption, this, 11970, 135, 195, 195, fuente(QStringLiteral("Arial"), 11.25, true));
    Cerrar->setCursor(Qt::PointingHandCursor);
    // ln[0] and ln[1] are 2-pixel edges at the left and right, given the window's full height.
    // height() is already final here because setFixedSize ran above.
    for (int i = 0; i < 2; ++i) {
        ln[i] = new QFrame(this);
        ln[i]->setObjectName(nombreElemento("ln", i));
        ln[i]->setGeometry(i == 0 ? 1 : ui::tw(12330) - 1, 0, 2, height());
    }

    Lb_Ambito = etiqueta(this, QStringLiteral("Lb_Ambito"), 360, 645, 11600, 360, QString(),
                         fuente(QStringLiteral("Arial"), 15.75, true));
    pic_actual = new QWidget(this);
    pic_actual->setObjectName(QStringLiteral("pic_actual"));
    pic_actual->setGeometry(ui::twRect(8640, 990, 2895, 300));
    Label1[4] = etiqueta(pic_actual, nombreElemento("Label1", 4), 0, 30, 2895, 240, QStringLiteral("2011"),
                         arial975b, Qt::AlignCenter);

    const char *const rotulos[6] = {"Censo escrutado", "Total votantes", "Votos a candidatura",
                                    "Votos en blanco", "Votos nulos",    "Concejales a elegir"};
    const int ysRotulo[6] = {1410, 1695, 1995, 2295, 2595, 2895};
    for (int i = 0; i <= 5; ++i)
        Label3[i] = etiqueta(this, nombreElemento("Label3", i), 315, ysRotulo[i], 4500, 270,
                             QString::fromUtf8(rotulos[i]), arial9);
    const int ysFigura[6] = {1365, 1680, 1980, 2280, 2580, 2880};
    // Counts go in indices 0 to 4 and 18 at x 8910, and percentages in 20 and 5 to 8 at x 10335.
    // ysFigura[i - 4] places 5 on the votantes row (1680) and 8 on the nulos row (2580).
    for (int i = 0; i <= 4; ++i)
        Escrutinio[i] = etiqueta(this, nombreElemento("Escrutinio", i), 8910, ysFigura[i], 1200, 255,
                                 QString(), arial9, derecha);
    Escrutinio[18] = etiqueta(this, nombreElemento("Escrutinio", 18), 8910, ysFigura[5], 1200, 255, QString(),
                              arial9, derecha);
    Escrutinio[20] = etiqueta(this, nombreElemento("Escrutinio", 20), 10335, ysFigura[0], 780, 255, QString(),
                              arial9, derecha);
    for (int i = 5; i <= 8; ++i)
        Escrutinio[i] = etiqueta(this, nombreElemento("Escrutinio", i), 10335, ysFigura[i - 4], 780, 255,
                                 QString(), arial9, derecha);

    const int ysLinea[7] = {3675, 1635, 1950, 2220, 2520, 2820, 3120};
    for (int i = 1; i <= 6; ++i)
        Line1[i] = linea(this, nombreElemento("Line1", i), 315, 11985, ysLinea[i], 0xC0C0C0);
    // Line1[0], under the candidature header, is drawn in black; the row rules are grey.
    Line1[0] = linea(this, nombreElemento("Line1", 0), 315, 11985, ysLinea[0], 0x000000);

    sh_cabecera = forma(this, QStringLiteral("sh_cabecera"), 315, 3360, 11685, 390, ColorFondoEncabezado);
    Lb_pParticip = etiqueta(this, QStringLiteral("Lb_pParticip"), 330, 3435, 5000, 255,
                            QStringLiteral("Candidaturas"), arial975b);
    Label3[6] = etiqueta(this, nombreElemento("Label3", 6), 7890, 3435, 1740, 255, QStringLiteral("Votos"),
                         arial975b, derecha);
    Label3[7] = etiqueta(this, nombreElemento("Label3", 7), 9735, 3435, 690, 255, QStringLiteral("  %"),
                         arial975b, Qt::AlignCenter);
    Label3[8] = etiqueta(this, nombreElemento("Label3", 8), 10440, 3405, 1260, 255,
                         QStringLiteral("Concejales"), arial975b, derecha);

    Grid_Escrutinio =
        creaRejilla(this, QStringLiteral("Grid_Escrutinio"), 330, 3705, 11655, 4755, ColumnasEscrutinio());
    Grid_Escrutinio->hide();
    consejosDeCelda(Grid_Escrutinio);
    const std::pair<int, int> reglas[] = {{0, 8340}, {1, 1005}, {2, 780}, {3, 1095}, {7, 450}};
    // Rulers for grid columns 0 to 3 and 7, read later by dimensionaPorReglas together with row.
    reglasColumnas(this, col.data(), 330, 8500, 100, reglas);
    row = regla(this, QStringLiteral("row"), 150, 3705, 150, 4770);

    pMenuBotones = new QWidget(this);
    pMenuBotones->setObjectName(QStringLiteral("pMenuBotones"));
    pMenuBotones->setGeometry(ui::twRect(0, 8655, 12330, 495));
    btAceptar = new ui::Boton3D(QStringLiteral("btAceptar"), pMenuBotones);
    btAceptar->setText(QStringLiteral("Aceptar"));
    btAceptar->setGeometry(ui::twRect(10455, 45, 1545, 405));
    // Aceptar ends exec with accept, and Cargar then destroys the dialog.
    connect(btAceptar, &QAbstractButton::clicked, this, &QDialog::accept);
}

void F_Escrutinio_Anterior::Cargar()
{
    // Every opening starts from a fresh window.
    descarga();
    (void)TomaFalloOmitido();
    F_Escrutinio_Anterior *w = nullptr;
    try {
        // If carga throws, the dialog is never executed, and the failure is reported at once.
        w = carga();
    } catch (const std::exception &) {
        // Nothing could be read (the file held by another program, say): the
        // window does not open, and the operator learns why.
        InformaFallo(std::current_exception());
        return;
    }
    // A step the load skipped is told before the window opens, not once the
    // operator has closed it.
    if (const std::exception_ptr fallo = TomaFalloOmitido())
        InformaFallo(fallo);
    w->exec();
    // The dialog is destroyed once it closes, whether by Aceptar or by Cerrar.
    descarga();
}

void F_Escrutinio_Anterior::alCargar()
{
    // The scope title uses the current-election colour, while the year strip and its label use the
    // previous-election colour.
    colorTexto(Lb_Ambito, ColorEleccionActual);
    colorFondo(this, RGB(240, 240, 240));
    colorFondo(Grid_Escrutinio, RGB(240, 240, 240));
    Grid_Escrutinio->setAltoFila(AltoFilaRejilla);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 18, 20})
        colorTexto(Escrutinio[i], ColorValoresActuales);
    colorFondo(Label1[4], ColorEleccionAnterior);
    colorTexto(Label1[4], RGB(0, 0, 0));
    colorFondo(pic_actual, ColorEleccionAnterior);
    for (QLabel *l : {Lb_pParticip, Label3[6], Label3[7], Label3[8]})
        colorTexto(l, ColorTextoEtiquetas);
    // Painting the title bar and centring run as paso steps, so their failure does not stop the
    // data load.
    paso([&] { LaCaption::PintaBarraTitulo(this); });
    paso([&] { CentraFormulario(this); });
    for (QFrame *l : ln)
        colorFondo(l, ColorBarraTitulo);
    // The data load comes last, after the colours and row height it relies on are set.
    CargaEscrutinioAnterior();
}

bool F_Escrutinio_Anterior::eventFilter(QObject *objeto, QEvent *evento)
{
    // A release on Cerrar rejects the dialog and consumes the event.
    if (objeto == Cerrar && evento->type() == QEvent::MouseButtonRelease) {
        reject();
        return true;
    }
    // Caption events are handed to ArrastraConEvento for dragging but are not consumed, so the
    // base filter still sees them.
    if (objeto == LaCaption)
        LaCaption::ArrastraConEvento(this, evento);
    return Ventana::eventFilter(objeto, evento);
}

void F_Escrutinio_Anterior::CargaEscrutinioAnterior()
{
    // Kept from painting rather than hidden until its rows and size are
    // final, as in the count tab: no round trip to the display server.
    const RejillaCongelada congelada(Grid_Escrutinio);
    // Its reads in one read transaction that reads the file first: a lock
    // that another program holds is met there, after one wait, and ends the
    // load before anything is filled.
    std::optional<db::LecturaAgrupada> lectura;
    // The read transaction is opened only when the database is present; the optional keeps it open
    // until this method returns, across both the summary and the grid reads.
    if (BaseElecciones) {
        lectura.emplace(*BaseElecciones);
        lectura->asegura();
    }
    ClavesCargadasEscrutinio[0] = CodigoAmbitoSeleccionado;
    ui::CursorEspera espera;
    paso([&] { CargaResumenEscrutinioAnterior(); });
    DescomponeCodigoAmbito();
    // The scope parts are copied once they have been split, and the query below binds these
    // copies.
    const QString aut = CodigoAutonomia, prov = CodigoProvincia, com = CodigoComarca, mun = CodigoMunicipio,
                  dis = CodigoDistrito;
    Label3[1]->setText(QStringLiteral("Total ") + Idioma::Texto(19).toLower());

    // Only the previous tables are read, and codes below '4000' are compared as text. RL.COMARCA
    // is left out of the base WHERE so it can be added only above municipio level.
    QString sql =
        QStringLiteral("SELECT ") +
        cifras(QStringLiteral("RL.VOTOS_ACT, RL.PVOTOS_ACT, RL.ESCA_ACT AS CONCEJALES_ACT")) +
        QStringLiteral(", CA.CANDIDATURA AS CANDIDATURA, CA.SIGLA AS SIGLA,"
                       " '> ' || TRIM(CA.DENOMINACION) AS DENOMINACION,"
                       " CA.AGR_ESTATAL, CA.AGR_AUTONOMICA, CA.AGR_PROVINCIAL"
                       " FROM RESULTADOS_ANT AS RL, CANDIDATURAS_ANT AS CA"
                       " WHERE RL.AUTONOMIA = ? AND RL.PROVINCIA = ? AND RL.MUNICIPIO = ? AND RL.DISTRITO = ?"
                       " AND RL.CANDIDATURA < '4000'");
    // Placeholder order: autonomía, provincia, municipio and distrito, then comarca when mun is
    // "000", then tramo. For example, a province with a band filter binds {aut, prov, "000", dis,
    // com, tramo}.
    QVariantList p{aut, prov, mun, dis};
    // A municipio's rows are found whatever comarca they carry; above it the
    // comarca must match too, so comarca rows never mix with the others.
    if (mun == QLatin1String("000")) {
        sql += QStringLiteral(" AND RL.COMARCA = ?");
        p << com;
    }
    if (HayFiltroTramo()) {
        sql += QStringLiteral(" AND RL.TRAMO = ?");
        p << TramoSeleccionado;
    }
    sql += QStringLiteral(" AND RL.CANDIDATURA = CA.CANDIDATURA");
    if (NivelAmbitoSeleccionado == NivelMunicipio)
        sql += QStringLiteral(" AND RL.CANDIDATURA <> '3999' AND RL.CANDIDATURA <> '3998'");
    // By the seats and votes the grid shows, as the count tab.
    sql += QStringLiteral(" ORDER BY CONCEJALES_ACT DESC, VOTOS_ACT DESC, RL.CANDIDATURA");
    Data1.RecordSource = sql;
    Data1.Parametros = p;
    try {
        Data1.Refresh();
    } catch (const db::Error &) {
        espera.restaura();
        // Told once by the action that ran the load.
        AnotaFalloOmitido(std::current_exception());
        Grid_Escrutinio->show();
        return;
    }
    vinculaRejilla(Grid_Escrutinio, Data1.Recordset);
    const int filas = Data1.Recordset.recordCount();
    if (filas == 0) {
        espera.restaura();
        // Behind the message the grid of the scope before would show.
        Grid_Escrutinio->hide();
        // Unlike the count tab, the message is given an explicit Aceptar button and its own title.
        ui::dialogos().mensaje(TextoSinCandidaturas(NivelAmbitoSeleccionado), ui::IconoMensaje::Informacion,
                               ui::BotonesMensaje::Aceptar, QStringLiteral("Vortane 2015"));
    } else {
        dimensionaPorReglas(Grid_Escrutinio, filas, row, col.data());
    }
    // Every path that reaches here, empty or not, ends with the grid shown.
    Grid_Escrutinio->show();
}

void F_Escrutinio_Anterior::CargaResumenEscrutinioAnterior()
{
    auto &E = Escrutinio;
    DescomponeCodigoAmbito();
    // Label3[5] is only ever hidden here; since each opening builds a new dialog, a hide never
    // carries over to the next one.
    if (NivelAmbitoSeleccionado == NivelDistrito)
        Label3[5]->hide();
    NombreAmbitoSeleccionado = ObtenNombreAmbito();
    Lb_Ambito->setText(NombreAmbitoSeleccionado);

    const db::Recordset rs = FilaEscrutinio(QStringLiteral(
        "CENSO_ACT, CENSO_ANT, VOTOS_ACT, VOTOS_ANT, PCENSO_ACT, PCENSO_ANT, VCAND_ACT, VCAND_ANT,"
        " VNULOS_ACT, VNULOS_ANT, VBLAN_ACT, VBLAN_ANT, ESCA_ACT, ESCA_ANT, PVOTOS_ACT, PVOTOS_ANT,"
        " PVCAND_ACT, PVCAND_ANT, PVNULOS_ACT, PVNULOS_ANT, PVBLAN_ACT, PVBLAN_ANT"));

    // Each label takes its visibility once, when the summary is done; no pass
    // of the event loop first, which only painted a half-loaded window.
    VisibilidadDiferida visibilidad;
    // Only the labels this dialog created are blanked; the previous-election indices of the count
    // tab do not exist here.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 18})
        visibilidad.blanquea(E[i]);
    // E[20] shows "100%" until a PCENSO_ANT value replaces it below; it stays so when the row is
    // missing or the census is Null.
    visibilidad.muestra(E[20], QStringLiteral("100%"));
    CensoAmbito[0] = CensoAmbito[1] = -1;
    if (rs.vacio())
        return;

    auto nulo = [&](const char *c) { return rs.esNulo(QLatin1String(c)); };
    auto val = [&](const char *c) { return rs.valor(QLatin1String(c)); };
    // The previous census fills both CensoAmbito slots, so -1 in slot 0 means CENSO_ANT was Null
    // or missing.
    if (!nulo("CENSO_ANT"))
        CensoAmbito[0] = CensoAmbito[1] = val("CENSO_ANT").toInt();
    if (CensoAmbito[0] < 0)
        return;

    E[0]->setText(fmt::formatea(double(CensoAmbito[0]), kCuentas));
    if (!nulo("PCENSO_ANT"))
        E[20]->setText(porcentaje(val("PCENSO_ANT"), QStringLiteral("##0.00")));
    const char *const cuentas[4] = {"VOTOS_ANT", "VCAND_ANT", "VBLAN_ANT", "VNULOS_ANT"};
    for (int i = 0; i < 4; ++i)
        if (!nulo(cuentas[i]))
            E[1 + i]->setText(fmt::formatea(val(cuentas[i]), kCuentas));
    if (!nulo("ESCA_ANT"))
        E[18]->setText(fmt::formatea(double(val("ESCA_ANT").toLongLong()), kEscanos));
    // The voter percentage needs a census above 0 and both VOTOS_ANT and PVOTOS_ANT present; a
    // census of 0 leaves E[5] blank.
    if (CensoAmbito[0] > 0 && !nulo("VOTOS_ANT") && !nulo("PVOTOS_ANT"))
        E[5]->setText(porcentaje(val("PVOTOS_ANT"), kPorcentaje));
    // The three shares are written only when sumaPositiva accepts the three previous vote columns,
    // and each one only when its own column is not Null.
    if (sumaPositiva(rs, "VCAND_ANT", "VBLAN_ANT", "VNULOS_ANT")) {
        const char *const pcts[3] = {"PVCAND_ANT", "PVBLAN_ANT", "PVNULOS_ANT"};
        for (int i = 0; i < 3; ++i)
            if (!nulo(pcts[i]))
                E[6 + i]->setText(porcentaje(val(pcts[i]), kPorcentaje));
    }
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 18})
        visibilidad.muestra(E[i]);
}
