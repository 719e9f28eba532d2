// The D'Hondt allocation of the simulation on every municipio of the sample
// data set, clicked as the operator clicks it: the simulation view loaded
// for the municipio and painted (not timed), then the mouse pressed and
// released on its "Concejales" button through the window system, with the
// seats to elect and the threshold the view starts with. A click is timed
// from the press to the end of the repaint that follows the release: the
// button drawn released and, when the allocation changed figures of the
// grid, the grid drawn with them, flushed to the screen.
// Beside it, in the same run and clicked the same way after each of them, a
// bare button: a plain QPushButton whose click does nothing, in a plain
// window of the same size, the floor that the toolkit and the display
// server set.
// Then the distance view of the largest municipios: the distances alone,
// the view's load, and its opening up to the screen.

#include "Muestra.h"
#include "Pintado.h"
#include "estado/General.h"
#include "platform/db/Database.h"
#include "platform/grid/Rejilla.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/Boton3D.h"
#include "simulation/Analisis.h"
#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"
#include "simulation/Simulacion.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace
{

constexpr int kPasadas = 5;
constexpr qint64 kLimiteMs = 10000;

// One click of the left button in the middle of a button: the press and the
// release handed to Qt's window-system interface, where the platform puts
// the mouse events it reads from the display, so they take a real click's
// road (the window, the widget under the pointer, the focus), each followed
// by a pass of the event loop. Timed from the press until the display
// server has answered a request sent after the repaint that follows the
// release, which is over when the button has been painted released, the
// grid (if any) has been painted when its model changed during the release,
// and a further pass of the event loop finds nothing more to paint.
class RelojClic : public QObject
{
  public:
    RelojClic(QAbstractButton *boton, QAbstractItemView *rejilla) : boton_(boton), rejilla_(rejilla)
    {
        QCoreApplication::instance()->installEventFilter(this);
        if (rejilla_) {
            QAbstractItemModel *m = rejilla_->model();
            const auto cambia = [this] { rejillaCambiada_ = rejillaCambiada_ || armado_; };
            connect(m, &QAbstractItemModel::dataChanged, this, cambia);
            connect(m, &QAbstractItemModel::layoutChanged, this, cambia);
            connect(m, &QAbstractItemModel::modelReset, this, cambia);
        }
    }
    ~RelojClic() override { QCoreApplication::instance()->removeEventFilter(this); }

    // ms of the click; negative when its repaint never came.
    double clic()
    {
        QWindow *ventanaSistema = boton_->window()->windowHandle();
        const QPoint centro = centroBoton();
        armado_ = botonPintado_ = rejillaCambiada_ = rejillaPintada_ = false;
        pintadas_ = 0;

        QElapsedTimer reloj;
        reloj.start();
        QTest::mousePress(ventanaSistema, Qt::LeftButton, {}, centro);
        armado_ = true;
        QTest::mouseRelease(ventanaSistema, Qt::LeftButton, {}, centro);
        for (;;) {
            const int antes = pintadas_;
            QCoreApplication::processEvents();
            if (pintadas_ == antes && botonPintado_ && (rejillaPintada_ || !rejillaCambiada_))
                break;
            if (reloj.elapsed() > kLimiteMs)
                return -1;
        }
        // The last repaint is on the screen once the display server has
        // answered a request sent after it.
        QGuiApplication::sync();
        armado_ = false;
        return double(reloj.nsecsElapsed()) / 1e6;
    }

    // The pointer brought onto the button, as the operator's hand brings it
    // before pressing, then the event loop run until a pass paints nothing
    // in the button's window: what the pointer's arrival, a load or an
    // activation left to paint is not the click's.
    bool apunta()
    {
        QTest::mouseMove(boton_->window()->windowHandle(), centroBoton());
        QElapsedTimer limite;
        limite.start();
        armado_ = true;
        for (int antes = -1; antes != pintadas_ && limite.elapsed() < kLimiteMs;) {
            antes = pintadas_;
            QCoreApplication::processEvents();
        }
        QGuiApplication::sync();
        armado_ = false;
        return limite.elapsed() < kLimiteMs;
    }

    // Whether the last click changed figures of the grid.
    [[nodiscard]] bool rejillaCambiada() const { return rejillaCambiada_; }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (!armado_ || evento->type() != QEvent::Paint || !objeto->isWidgetType())
            return false;
        if (static_cast<QWidget *>(objeto)->window() != boton_->window())
            return false;
        ++pintadas_;
        if (objeto == boton_)
            botonPintado_ = true;
        else if (rejilla_ && objeto == rejilla_->viewport())
            rejillaPintada_ = true;
        return false;
    }

  private:
    [[nodiscard]] QPoint centroBoton() const
    {
        return boton_->mapTo(boton_->window(), boton_->rect().center());
    }

    QAbstractButton *boton_;
    QAbstractItemView *rejilla_;
    bool armado_ = false;
    bool botonPintado_ = false;
    bool rejillaCambiada_ = false;
    bool rejillaPintada_ = false;
    int pintadas_ = 0;
};

// The sample data set with an analysis database of its own in 'dir', a
// fresh folder, as a first run makes it. False, the benchmark told why,
// when either is missing.
bool abreAnalisis(benchmark::State &estado, const QTemporaryDir &dir)
{
    using namespace General;
    if (!bench::preparaEstadoMuestra()) {
        estado.SkipWithError("The sample data set has not been built");
        return false;
    }
    const QString ini = dir.filePath(QStringLiteral("ajustes.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly)) {
        estado.SkipWithError("Cannot write the settings file");
        return false;
    }
    f.write(QStringLiteral("[General]\nClaveEnlaceElecciones=%1\n").arg(bench::claveMuestra()).toUtf8());
    f.close();
    settings::estableceFichero(ini);
    RutaDatos = QStringLiteral(VT_BIN_DIR "/Datos/");
    RutaAnalisis = dir.path() + QLatin1Char('/');
    FicheroElecciones = QStringLiteral("Vortane2015.mdb");
    AbreBaseAnalisis();
    if (!BaseAnalisis) {
        estado.SkipWithError("Cannot open the analysis database");
        return false;
    }
    return true;
}

// Whatever way a run ends, the program's state as it found it.
struct Limpieza {
    ~Limpieza()
    {
        F_Analisis::descarga();
        F_Distancia::descarga();
        General::BaseAnalisis.reset();
        General::TablaAmbitos.reset();
        General::BaseElecciones.reset();
        settings::estableceFichero(QString());
    }
};

void RepartoMunicipios(benchmark::State &estado)
{
    using namespace General;
    QTemporaryDir dir;
    if (!abreAnalisis(estado, dir))
        return;

    const db::Recordset municipios = BaseElecciones->consulta(
        QStringLiteral("SELECT AUTONOMIA || PROVINCIA || COMARCA || MUNICIPIO || DISTRITO FROM ESCRUTINIO"
                       " WHERE CLAVE = 3 ORDER BY 1"));
    const auto cargaMunicipio = [&](int i) {
        CodigoAmbitoSeleccionado = municipios.valor(i, 0).toString();
        NivelAmbitoSeleccionado = NivelMunicipio;
        DescomponeCodigoAmbito();
        AmbitoCambiado = true;
        PreparaSimulacion();
        bench::pasaBucle();
        return F_Analisis::instancia();
    };

    const Limpieza limpieza;

    // The view of the first municipio gives the size of both windows; they
    // go one above the other from the top left corner, so that on a 1280 x
    // 1024 screen neither covers the other nor leaves it.
    F_Analisis *w = cargaMunicipio(0);
    w->move(0, 0);
    QWidget desnuda;
    desnuda.setWindowTitle(QStringLiteral("desnuda"));
    desnuda.setFixedSize(w->size());
    auto *botonDesnudo = new QPushButton(w->Bt_Concejales->text(), &desnuda);
    botonDesnudo->setGeometry(w->Bt_Concejales->geometry());
    QObject::connect(botonDesnudo, &QPushButton::clicked, [] {});
    desnuda.move(0, w->frameGeometry().height() + 20);
    desnuda.show();
    if (!QTest::qWaitForWindowExposed(w) || !QTest::qWaitForWindowExposed(&desnuda)) {
        estado.SkipWithError("The windows were not shown");
        return;
    }
    RelojClic relojDesnudo(botonDesnudo, nullptr);

    std::vector<double> totales, totalesDesnudo, porClic, porClicDesnudo;
    qint64 concejales = 0;
    int rejillaCambiada = 0;
    for (auto _ : estado) {
        for (int pasada = 0; pasada < kPasadas; ++pasada) {
            double total = 0, totalDesnudo = 0;
            concejales = 0;
            rejillaCambiada = 0;
            for (int i = 0; i < municipios.recordCount(); ++i) {
                w = cargaMunicipio(i);
                RelojClic reloj(w->Bt_Concejales, w->Grid_analisis);
                if (!bench::activa(w) || !reloj.apunta()) {
                    estado.SkipWithError("The program's window did not settle");
                    return;
                }
                const double ms = reloj.clic();
                if (!bench::activa(&desnuda) || !relojDesnudo.apunta()) {
                    estado.SkipWithError("The bare window did not settle");
                    return;
                }
                const double msDesnudo = relojDesnudo.clic();
                if (ms < 0 || msDesnudo < 0) {
                    estado.SkipWithError("A click was never repainted");
                    return;
                }
                total += ms;
                totalDesnudo += msDesnudo;
                porClic.push_back(ms);
                porClicDesnudo.push_back(msDesnudo);
                rejillaCambiada += reloj.rejillaCambiada() ? 1 : 0;
                const db::Recordset &rs = w->Data1.Recordset;
                for (int k = 0; k < rs.recordCount(); ++k)
                    concejales += rs.valor(k, QStringLiteral("CONCEJALES_S")).toLongLong();
            }
            totales.push_back(total);
            totalesDesnudo.push_back(totalDesnudo);
        }
    }
    estado.counters["total_ms"] = bench::mediana(totales);
    estado.counters["p50_ms"] = bench::mediana(porClic);
    estado.counters["p95_ms"] = bench::percentil(porClic, 0.95);
    estado.counters["max_ms"] = bench::percentil(porClic, 1);
    estado.counters["bare_total_ms"] = bench::mediana(totalesDesnudo);
    estado.counters["bare_p50_ms"] = bench::mediana(porClicDesnudo);
    estado.counters["bare_p95_ms"] = bench::percentil(porClicDesnudo, 0.95);
    estado.counters["bare_max_ms"] = bench::percentil(porClicDesnudo, 1);
    estado.counters["municipios"] = double(municipios.recordCount());
    estado.counters["grid_changed"] = double(rejillaCambiada);
    estado.counters["seats"] = double(concejales);
}
BENCHMARK(RepartoMunicipios)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kVecesDistancia = 200;
constexpr int kAperturasDistancia = 50;

// The distance view of the municipio of the n-th largest census (0
// Barcelona), as the dispatcher loads it: medians of the distances alone
// (DistanciasUltimoEscano over the view's rows), of the view's load
// (CalculaDistancia) and of its opening, the load followed by the event
// loop until the window's repaint, its grid's included, is on the screen.
void VistaDistancia(benchmark::State &estado)
{
    using namespace General;
    QTemporaryDir dir;
    if (!abreAnalisis(estado, dir))
        return;
    const Limpieza limpieza;
    const db::Recordset municipio = BaseElecciones->consulta(
        QStringLiteral(
            "SELECT AUTONOMIA || PROVINCIA || COMARCA || MUNICIPIO || DISTRITO, VCAND_ACT + VBLAN_ACT,"
            " PEXCLUSION, ESCA_ACT FROM ESCRUTINIO WHERE CLAVE = 3 ORDER BY CENSO_ACT DESC"
            " LIMIT 1 OFFSET ?"),
        {qint64(estado.range(0))});
    if (municipio.recordCount() != 1) {
        estado.SkipWithError("No such municipio");
        return;
    }
    CodigoAmbitoSeleccionado = municipio.valor(0, 0).toString();
    NivelAmbitoSeleccionado = NivelMunicipio;
    DescomponeCodigoAmbito();
    const qint64 validos = municipio.valor(0, 1).toLongLong();
    const int umbral = municipio.valor(0, 2).toInt();

    // The first load shows the window; its rows give the distances' input.
    CalculaDistancia();
    F_Distancia *w = F_Distancia::instancia();
    w->move(0, 0);
    if (!QTest::qWaitForWindowExposed(w)) {
        estado.SkipWithError("The window was not shown");
        return;
    }
    QVector<Analisis::FilaReparto> filas;
    QVector<int> escanos;
    const db::Recordset &rs = w->Data1.Recordset;
    for (int i = 0; i < rs.recordCount(); ++i) {
        filas.append({rs.valor(i, QStringLiteral("CANDIDATURA")).toString(),
                      rs.valor(i, QStringLiteral("VOTOS")).toLongLong()});
        escanos.append(rs.valor(i, QStringLiteral("CONCEJALES")).toInt());
    }
    estado.SetLabel(w->Lb_Ambito->text().toStdString());

    std::vector<double> distancias, cargas, aperturas;
    bench::ContadorPintado pintado;
    for (auto _ : estado) {
        for (int k = 0; k < kVecesDistancia; ++k) {
            QElapsedTimer reloj;
            reloj.start();
            benchmark::DoNotOptimize(Analisis::DistanciasUltimoEscano(filas, escanos, validos, umbral));
            distancias.push_back(double(reloj.nsecsElapsed()) / 1e6);
        }
        for (int k = 0; k < kAperturasDistancia; ++k) {
            pintado.arma(w, w->Grid_votos);
            if (!pintado.esperaQuietud()) {
                estado.SkipWithError("The window did not settle");
                return;
            }
            pintado.arma(w, w->Grid_votos);
            QElapsedTimer reloj;
            reloj.start();
            CalculaDistancia();
            cargas.push_back(double(reloj.nsecsElapsed()) / 1e6);
            if (!pintado.esperaRepintado()) {
                estado.SkipWithError("The view was never repainted");
                return;
            }
            aperturas.push_back(double(reloj.nsecsElapsed()) / 1e6);
        }
    }
    estado.counters["distance_ms"] = bench::mediana(distancias);
    estado.counters["load_ms"] = bench::mediana(cargas);
    estado.counters["open_ms"] = bench::mediana(aperturas);
    estado.counters["lists"] = double(filas.size());
    estado.counters["seats"] = municipio.valor(0, 3).toDouble();
}
BENCHMARK(VistaDistancia)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
