/*
 * The analysis page of the seat simulation: it lays out the scope captions, the real and simulated
 * totals, the seat, threshold and step fields, the up/down control and a grid over the rows of
 * SIMULACION. The operator moves the votes of the current row, reallocates seats or recomputes
 * percentages. Every edit goes through the grid model's writer, which updates SIMULACION by rowid,
 * and Data1.Recordset is then replaced by the model's copy. The shared totals in Analisis (census,
 * simulated valid votes) set the size of each vote step and the percentages, and are updated only
 * after a committed move. A db::Error is reported, and the rows are reread so the grid shows what
 * the table holds.
 */
#include "simulation/F_Analisis.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/db/Database.h"
#include "platform/format/Formato.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/CajaNumerica.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/SubeBaja.h"
#include "platform/ui/Unidades.h"
#include "simulation/Analisis.h"
#include "simulation/Simulacion.h"
#include "ventanas/Controles.h"
#include "ventanas/Formularios.h"

#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

using namespace General;
using namespace controles;

namespace
{

// Columns of SIMULACION behind the grid's editable fields.
QString columnaSimulacion(const QString &campo)
{
    static const QHash<QString, QString> columnas{{QStringLiteral("votos_s"), QStringLiteral("VOTOS_S")},
                                                  {QStringLiteral("pvotos_s"), QStringLiteral("PVOTOS_S")},
                                                  {QStringLiteral("concejales_s"), QStringLiteral("ESCA_S")}};
    // Field names are matched in lower case, so "VOTOS_S" and "votos_s" both give VOTOS_S, and
    // "concejales_s" maps to the column ESCA_S. Any other field gives an empty string, which the
    // grid's writer refuses by throwing.
    return columnas.value(campo.toLower());
}

// Clicks on a label become a call.
class ClicEtiqueta : public QObject
{
  public:
    // The filter is parented to the label it watches, so it is destroyed with that label and needs
    // no owner of its own.
    ClicEtiqueta(QLabel *etiqueta, std::function<void()> accion)
        : QObject(etiqueta), accion_(std::move(accion))
    {
        etiqueta->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::MouseButtonPress)
            accion_();
        // Returning false lets the press still reach the label, so the call is added to the
        // label's own handling and does not replace it.
        return false;
    }

  private:
    std::function<void()> accion_;
};

} // namespace

F_Analisis::F_Analisis(QWidget *padre) : Ventana(padre)
{
    paginaFicha(this, QStringLiteral("Análisis"));

    const QFont arial = fuente(QStringLiteral("Arial"), 8.25);
    const QFont arialNegrita = fuente(QStringLiteral("Arial"), 8.25, true);
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;

    CabeceraFRM = forma(this, QStringLiteral("CabeceraFRM"), 0, 0, 22500, 540, ColorCabeceraVentana);
    Lb_Ambito = etiqueta(this, QStringLiteral("Lb_Ambito"), 150, 45, 8415, 285, QStringLiteral("Ámbito"),
                         fuente(QStringLiteral("Arial"), 14.25));
    Lb_Nombre_Forma = etiqueta(this, QStringLiteral("Lb_Nombre_Forma"), 165, 645, 5000, 240,
                               QStringLiteral("Simulación"), fuente(QStringLiteral("Arial"), 9.75, true));
    ponTag(Lb_Nombre_Forma, QStringLiteral("1"));

    sh_act = forma(this, QStringLiteral("sh_act"), 6405, 630, 2820, 330, ColorEleccionActual);
    sh_ant = forma(this, QStringLiteral("sh_ant"), 9285, 630, 3105, 330, ColorEleccionAnterior);
    const QFont verdana = fuente(QStringLiteral("Verdana"), 8.25, true);
    Label1[4] = etiqueta(this, nombreElemento("Label1", 4), 6420, 690, 2805, 210, QStringLiteral("Reales"),
                         verdana, Qt::AlignCenter);
    ponTag(Label1[4], QStringLiteral("2"));
    Label1[5] = etiqueta(this, nombreElemento("Label1", 5), 9285, 690, 3090, 210,
                         QStringLiteral("Simulación"), verdana, Qt::AlignCenter);
    ponTag(Label1[5], QStringLiteral("3"));

    // Vertical positions of the six caption rows, in the same units as the other geometry here;
    // the tags 4 to 9 given below pair each caption with its language text.
    const int ysRotulo[6] = {1095, 1365, 1635, 1875, 2145, 2400};
    // Design captions; the language texts replace them at load.
    static const char *const kRotulos[6] = {"Censo",
                                            "Votos válidos",
                                            "Concejales a elegir",
                                            "Barrera de exclusión (%)",
                                            "Diferencia de votos",
                                            "Diferencia en porcentaje"};
    for (int i = 0; i <= 5; ++i) {
        Label3[i] = etiqueta(this, nombreElemento("Label3", i), 180, ysRotulo[i], 5000, 240,
                             QString::fromUtf8(kRotulos[i]), arial);
        ponTag(Label3[i], QString::number(i + 4));
    }
    new ClicEtiqueta(Label3[3], [this] { esca_a_elegir->setFocus(Qt::MouseFocusReason); });

    auto cifra = [&](const char *nombre, int x, int y, int w) {
        return etiqueta(this, QLatin1String(nombre), x, y, w, 240, QString(), arial, derecha);
    };
    Lb_Censo_r = cifra("Lb_Censo_r", 6795, 1095, 1200);
    Lb_censo_s = cifra("Lb_censo_s", 9000, 1095, 1200);
    Lb_vvotos_r = cifra("Lb_vvotos_r", 6795, 1365, 1200);
    Lb_pvotos_r = cifra("Lb_pvotos_r", 7995, 1365, 1080);
    Lb_vvotos_s = cifra("Lb_vvotos_s", 9015, 1365, 1200);
    Lb_pvotos_s = cifra("Lb_pvotos_s", 10230, 1365, 1080);
    Lb_concejales_r = cifra("Lb_concejales_r", 6795, 1635, 1200);
    Lb_concejales_s = cifra("Lb_concejales_s", 10215, 1620, 1080);
    lb_exclusion = cifra("lb_exclusion", 6885, 1875, 1110);

    esca_a_elegir = new ui::CajaNumerica(QStringLiteral("esca_a_elegir"), 1, 350, 0, this);
    esca_a_elegir->setGeometry(ui::twRect(9420, 1620, 720, 225));
    esca_a_elegir->setFont(arial);
    exclusion = new ui::CajaNumerica(QStringLiteral("exclusion"), 0, 5, 0, this);
    exclusion->setGeometry(ui::twRect(9630, 1875, 510, 210));
    exclusion->setFont(arial);
    exclusion->setValor(5);

    Cambio = new ui::SubeBaja(QStringLiteral("Cambio"), this);
    Cambio->setGeometry(ui::twRect(8925, 2100, 390, 525));
    Cambio->setToolTip(QStringLiteral("Subir / bajar votos"));
    Label =
        etiqueta(this, QStringLiteral("Label"), 9360, 2145, 900, 240, QStringLiteral("Incremento"), arial);
    incremento = new ui::CajaNumerica(QStringLiteral("incremento"), 0.01, 1, 2, this);
    incremento->setGeometry(ui::twRect(9630, 2400, 510, 225));
    incremento->setFont(arial);
    // The step starts at 0,01 percent of the census; mueveVotos turns it into hundredths with
    // qRound(valor() * 100), so 0,01 becomes 1.
    incremento->setText(QStringLiteral("0,01"));
    Lb_votos_a = cifra("Lb_votos_a", 11010, 2145, 1200);
    Lb_votos_a->setText(QStringLiteral("0"));
    Lb_pvotos_a = cifra("Lb_pvotos_a", 11010, 2400, 1200);
    Lb_pvotos_a->setText(QStringLiteral("0,00"));

    Lb_pParticip = etiqueta(this, QStringLiteral("Lb_pParticip"), 180, 3000, 5000, 255,
                            QStringLiteral("Candidaturas"), fuente(QStringLiteral("Arial"), 9.75, true));
    ponTag(Lb_pParticip, QStringLiteral("10"));
    // Headings of grid columns 1 to 6, right-aligned over their columns.
    struct Encabezado {
        int indice, x, w;
        const char *texto, *tag;
    };
    const Encabezado encabezados[] = {
        {6, 6480, 1395, "Votos", "11"},      {7, 7890, 465, "%", nullptr},
        {8, 8355, 1185, "Concejales", "12"}, {9, 9135, 1380, "Votos", "11"},
        {10, 10590, 300, "%", nullptr},      {11, 10890, 1230, "Concejales", "12"}};
    for (const Encabezado &e : encabezados) {
        Label3[e.indice] = etiqueta(this, nombreElemento("Label3", e.indice), e.x, 3030, e.w, 210,
                                    QString::fromUtf8(e.texto), arialNegrita, derecha);
        if (e.tag)
            ponTag(Label3[e.indice], QLatin1String(e.tag));
    }

    // The first line runs under the grid headings, and the other six fall between the caption rows
    // above.
    const int ysLinea[7] = {3255, 1320, 1590, 1845, 2100, 2370, 2625};
    for (int i = 0; i <= 6; ++i)
        Line1[i] = linea(this, nombreElemento("Line1", i), 165, 12360, ysLinea[i], 0xC0C0C0);

    Grid_analisis =
        creaRejilla(this, QStringLiteral("Grid_analisis"), 195, 3285, 12195, 3615, ColumnasAnalisis());
    // Enter in the numeric fields hands the focus to the grid.
    Grid_analisis->setFocusPolicy(Qt::StrongFocus);
    // Rows are matched by the ID_FILA value the recordset holds for the grid row, used as
    // SIMULACION's rowid, not by the row's position. A field outside the three editable columns,
    // or a page with no database, throws db::Error, which the callers catch and report.
    Grid_analisis->modelo()->setEscritor([this](int fila, const QString &campo, const QVariant &valor) {
        const QString columna = columnaSimulacion(campo);
        if (columna.isEmpty() || !Data1.Database)
            throw db::Error(QStringLiteral("La simulación no se puede modificar."));
        Data1.Database->ejecuta(QStringLiteral("UPDATE SIMULACION SET %1 = ? WHERE rowid = ?").arg(columna),
                                {valor, Data1.Recordset.valor(fila, QStringLiteral("ID_FILA"))});
    });
    // Moving the current row refreshes the vote and percentage differences shown for that row.
    connect(Grid_analisis->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { MuestraDiferencias(); });
    reglasColumnas(this, col.data(), 195, 3270, 240, std::array{6765, 915, 675, 990, 975, 615, 990, 375});
    row = regla(this, QStringLiteral("row"), 195, 3270, 255, 3615);

    auto boton = [&](ui::Boton3D *b, int x, const char *texto, const char *tag) {
        b->setGeometry(ui::twRect(x, 7005, 1575, 300));
        b->setText(QString::fromUtf8(texto));
        b->setTag(QLatin1String(tag));
        b->setFont(verdana);
        return b;
    };
    Bt_Distancia = boton(creaBotonSubvistaAnalisis(this, QStringLiteral("Bt_Distancia"), QString(), 1), 150,
                         "Distancia", "14");
    Bt_Distancia->hide(); // shown for a municipio
    Bt_Concejales = boton(new ui::Boton3D(QStringLiteral("Bt_Concejales"), this), 9195, "Concejales", "15");
    Bt_Porcentaje = boton(new ui::Boton3D(QStringLiteral("Bt_Porcentaje"), this), 10800, "%", "16");

    Lb_listas_abiertas =
        etiqueta(this, QStringLiteral("Lb_listas_abiertas"), 195, 3285, 12195, 480, QString(),
                 fuente(QStringLiteral("Arial"), 9), Qt::AlignLeft | Qt::AlignTop);
    Lb_listas_abiertas->setWordWrap(true);
    Lb_listas_abiertas->hide();

    connect(Bt_Concejales, &QAbstractButton::clicked, this, [this] { Bt_Concejales_Click(); });
    connect(Bt_Porcentaje, &QAbstractButton::clicked, this, [this] { Bt_Porcentaje_Click(); });
    connect(Cambio, &ui::SubeBaja::arriba, this, [this] { Cambio_UpClick(); });
    connect(Cambio, &ui::SubeBaja::abajo, this, [this] { Cambio_DownClick(); });
    connect(esca_a_elegir, &ui::CajaNumerica::fueraDeRango, this, [this] { esca_a_elegir_OutOfRange(); });
    connect(exclusion, &ui::CajaNumerica::fueraDeRango, this, [this] { exclusion_OutOfRange(); });
    connect(incremento, &ui::CajaNumerica::fueraDeRango, this, [this] { incremento->acota(); });
    for (ui::CajaNumerica *campo : {esca_a_elegir, exclusion, incremento})
        connect(campo, &ui::CajaNumerica::intro, this,
                [this] { Grid_analisis->setFocus(Qt::OtherFocusReason); });
}

QVector<ui::ColumnaRejilla> F_Analisis::ColumnasAnalisis()
{
    QVector<ui::ColumnaRejilla> c{
        columnaTexto(QStringLiteral("NOMBRE")),
        columnaNumero(QStringLiteral("VOTOS_R"), QStringLiteral("##,##0"), ColorTextoColumnas),
        columnaNumero(QStringLiteral("PVOTOS_R"), QStringLiteral("##0.00"), ColorTextoColumnas),
        columnaNumero(QStringLiteral("CONCEJALES_R"), QStringLiteral("##,###"), ColorTextoColumnas),
        columnaNumero(QStringLiteral("VOTOS_S"), QStringLiteral("###,###,###")),
        columnaNumero(QStringLiteral("PVOTOS_S"), QStringLiteral("##0.00")),
        columnaNumero(QStringLiteral("CONCEJALES_S"), QStringLiteral("###,###")),
        columnaNumero(QString(), QStringLiteral("###,##0")),
    };
    // Only the simulated columns (votes, percentage, seats) can be edited; columnaSimulacion maps
    // each of them to its SIMULACION column.
    for (int i : {4, 5, 6})
        c[i].editable = true;
    return c;
}

void F_Analisis::alCargar()
{
    paso([&] { FormateaVentana(this); });
    // Not a step to skip: a language file that fails here ends start-up.
    TraduceFormulario(this);
    Cambio->setToolTip(Idioma::Texto(10600));
    Grid_analisis->setAltoFila(AltoFilaRejilla);
    colorFondo(Label1[4], ColorEleccionActual);
    colorTexto(Label1[4], RGB(255, 255, 255));
    colorFondo(sh_act, ColorEleccionActual);
    colorFondo(Label1[5], ColorEleccionAnterior);
    colorFondo(sh_ant, ColorEleccionAnterior);
    colorTexto(Label1[5], RGB(0, 0, 0));
    for (QLabel *l : {Lb_pvotos_r, Lb_concejales_r, Lb_Censo_r, Lb_vvotos_r, Lb_Nombre_Forma})
        colorTexto(l, ColorTextoEncabezado);
    Cambio->setColor(color(ColorTextoEncabezado));
    colorTexto(Lb_pParticip, ColorTextoEtiquetas);
    for (int i = 6; i <= 11; ++i)
        colorTexto(Label3[i], ColorTextoEtiquetas);
    // These two headings are set after TraduceFormulario has run, so the text it gave them is
    // replaced by this one.
    Label3[8]->setText(QStringLiteral("Concejales"));
    Label3[11]->setText(QStringLiteral("Concejales"));
    Lb_Nombre_Forma->adjustSize();
}

void F_Analisis::keyPressEvent(QKeyEvent *evento)
{
    // The window sees keys first and does nothing with them.
    evento->ignore();
}

// ---------------------------------------------------------------- rows

void F_Analisis::vinculaFilas()
{
    // The first row is made current whenever there are rows, and the difference labels are then
    // refreshed so they match it; with no rows they show zero.
    vinculaRejilla(Grid_analisis, Data1.Recordset);
    if (Data1.Recordset.recordCount() > 0)
        Grid_analisis->setCurrentIndex(Grid_analisis->model()->index(0, 0));
    MuestraDiferencias();
}

void F_Analisis::releeFilas()
{
    // A change undone half-way: the grid shows what SIMULACION holds.
    try {
        // A failure here is swallowed: the grid keeps what it showed before, and the error that
        // led to the reread has already been reported by the caller.
        Data1.Refresh();
        vinculaFilas();
    } catch (const db::Error &) {
    }
}

// Returns -1 when there are no rows. A current index outside the recordset, such as -1 with
// nothing selected, falls back to row 0, so the handlers always act on some row while any exist.
int F_Analisis::filaActual() const
{
    if (Data1.Recordset.recordCount() == 0)
        return -1;
    const int fila = Grid_analisis->currentIndex().row();
    return fila >= 0 && fila < Data1.Recordset.recordCount() ? fila : 0;
}

// The model writes through the writer set in the constructor. Its recordset then replaces
// Data1.Recordset, and the old bookmark is carried over only while it still points inside the new
// rows.
void F_Analisis::escribe(int fila, const QString &campo, const QVariant &valor)
{
    Grid_analisis->modelo()->escribe(fila, campo, valor);
    const int marca = Data1.Recordset.bookmark();
    Data1.Recordset = Grid_analisis->modelo()->recordset();
    if (marca >= 0 && marca < Data1.Recordset.recordCount())
        Data1.Recordset.setBookmark(marca);
}

// The difference is simulated minus real votes, as a share of the simulated valid votes. For
// example, VOTOS_S 1,200 and VOTOS_R 1,000 with 10,000 simulated valid votes show 200 and 2.00.
// With fewer than one valid vote the percentage shows 0.00.
void F_Analisis::MuestraDiferencias()
{
    const int fila = filaActual();
    if (fila < 0) {
        Lb_votos_a->setText(QStringLiteral("0"));
        Lb_pvotos_a->setText(QStringLiteral("0.00"));
        return;
    }
    const db::Recordset &rs = Data1.Recordset;
    const qint64 diferencia = rs.valor(fila, QStringLiteral("VOTOS_S")).toLongLong() -
                              rs.valor(fila, QStringLiteral("VOTOS_R")).toLongLong();
    Lb_votos_a->setText(fmt::formatea(double(diferencia), QStringLiteral("###,###,##0")));
    Lb_pvotos_a->setText(
        Analisis::VotosValidosSimulados < 1
            ? QStringLiteral("0.00")
            : fmt::formatea(Analisis::Porcentaje(diferencia, Analisis::VotosValidosSimulados),
                            QStringLiteral("##0.#0")));
}

// ---------------------------------------------------------------- events

void F_Analisis::esca_a_elegir_OutOfRange()
{
    esca_a_elegir->acota();
}

void F_Analisis::exclusion_OutOfRange()
{
    exclusion->acota();
}

void F_Analisis::Cambio_UpClick()
{
    mueveVotos(true);
}

void F_Analisis::Cambio_DownClick()
{
    mueveVotos(false);
}

// Example: a census of 50,000 and a step of 0,01 give PasoVotos(50,000, 1) = 5 votes. Going up is
// refused with two beeps when the row or the valid votes would pass the census. Going down beeps
// when the valid votes would drop to zero or below, and does nothing when the row holds fewer
// votes than the step.
void F_Analisis::mueveVotos(bool subir)
{
    using Analisis::Movimiento;
    const int fila = filaActual();
    if (fila < 0 || !Data1.Database)
        return;
    // A step typed but not yet checked is brought into its range first.
    if (!incremento->enRango())
        incremento->acota();
    const qint64 paso = Analisis::PasoVotos(Analisis::CensoAnalisis, qRound(incremento->valor() * 100));
    const qint64 v = Data1.Recordset.valor(fila, QStringLiteral("VOTOS_S")).toLongLong();
    const Movimiento m =
        subir ? Analisis::SubeVotos(Analisis::CensoAnalisis, Analisis::VotosValidosSimulados, v, paso)
              : Analisis::BajaVotos(Analisis::CensoAnalisis, Analisis::VotosValidosSimulados, v, paso);
    if (m.tipo == Movimiento::Pitido) {
        ui::dialogos().pitido();
        ui::dialogos().pitido();
        return;
    }
    if (m.tipo != Movimiento::Cambia)
        return;
    // Both fields are written in one transaction, and commit is reached only when both writes
    // succeed. The shared totals below are therefore updated only for a move that was stored.
    try {
        db::Transaccion transaccion(*Data1.Database);
        escribe(fila, QStringLiteral("VOTOS_S"), m.votosFila);
        // Only the moved row gets its percentage over the new valid votes; the other rows keep
        // theirs until Bt_Porcentaje recomputes them all.
        escribe(fila, QStringLiteral("PVOTOS_S"), Analisis::Porcentaje(m.votosFila, m.validos));
        transaccion.commit();
    } catch (const db::Error &e) {
        AvisaFalloSimulacion(e);
        releeFilas();
        return;
    }
    // The valid votes never pass the census here (SubeVotos refuses that), so they fit back into
    // the 32-bit total.
    Analisis::VotosValidosSimulados = static_cast<std::int32_t>(m.validos);
    Analisis::PorcentajeVotosSimulados = Analisis::Porcentaje(m.validos, Analisis::CensoAnalisis);
    Lb_vvotos_s->setText(fmt::formatea(double(m.validos), kCuentas));
    Lb_pvotos_s->setText(porcentaje(Analisis::PorcentajeVotosSimulados, kPorcentaje));
    MuestraDiferencias();
}

void F_Analisis::Bt_Concejales_Click()
{
    // Open lists: the operator learns why the seats stay; the percentages
    // are still brought up to the votes moved.
    if (ListasAbiertas)
        ui::dialogos().mensaje(TextoListasAbiertas(), ui::IconoMensaje::Informacion);
    // The percentage button is disabled while seats are allocated and enabled again once either
    // caught error has been handled.
    Bt_Porcentaje->setEnabled(false);
    try {
        RepartoConcejales();
    } catch (const Analisis::EscanosFueraDeRango &e) {
        // The count that was asked for goes to standard error. The operator is shown the largest
        // count the allocation accepts, kEscanosMaximos.
        std::fprintf(stderr, "%s: %lld\n", e.what(), static_cast<long long>(e.pedidos()));
        ui::dialogos().mensaje(
            Idioma::Texto(10610).arg(fmt::formatea(double(Analisis::kEscanosMaximos), kCuentas)),
            ui::IconoMensaje::Exclamacion);
    } catch (const db::Error &e) {
        AvisaFalloSimulacion(e);
        releeFilas();
    }
    Bt_Porcentaje->setEnabled(true);
}

void F_Analisis::Bt_Porcentaje_Click()
{
    try {
        RecalculaPorcentajesSimulacion();
    } catch (const db::Error &e) {
        AvisaFalloSimulacion(e);
        releeFilas();
    }
}

// Each row's PVOTOS_S is recomputed as VOTOS_S over the shared simulated valid votes; Porcentaje
// gives 0 when those are 0. The writes happen while the grid is frozen and inside one transaction.
// The refresh runs after the freeze has ended, and an early return with no rows or no database
// skips it.
void F_Analisis::RecalculaPorcentajesSimulacion()
{
    ui::CursorEspera espera;
    {
        const RejillaCongelada congelada(Grid_analisis);
        // This return happens after the grid has been frozen; leaving the block ends the freeze
        // with nothing written.
        if (Data1.Recordset.recordCount() == 0 || !Data1.Database)
            return;
        db::Transaccion transaccion(*Data1.Database);
        for (int fila = 0; fila < Data1.Recordset.recordCount(); ++fila) {
            const qint64 votos = Data1.Recordset.valor(fila, QStringLiteral("VOTOS_S")).toLongLong();
            escribe(fila, QStringLiteral("PVOTOS_S"),
                    Analisis::Porcentaje(votos, Analisis::VotosValidosSimulados));
        }
        // A write that throws skips the commit, and the db::Error reaches Bt_Porcentaje_Click,
        // which reports it and rereads the rows.
        transaccion.commit();
    }
    // The query runs again: the first row becomes current.
    Data1.Refresh();
    vinculaFilas();
}
