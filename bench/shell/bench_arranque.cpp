// Start-up to the first tab drawn, beside a bare Qt window of the same size.
//
// The program: the real start-up on a copy of the sample data set (the
// program's application object, its pictures and fonts, databases opened,
// splash window, main window and table windows built, the turnout tab loaded)
// until the grid of the turnout tab has had its first paint. The floor: a bare
// Qt program (ventana_desnuda, Qt Widgets only) showing an empty QMainWindow
// of the main window's size until its first paint. Both on the same platform:
// offscreen unless the environment names a display (see Plataforma.h).
//
// ArranqueEnProcesoNuevo is what the operator waits for: each start in a
// process of its own (this executable again, with --arranque), timed from the
// moment before the process is started; the copy of the data set the fixture
// makes is not counted. The program and the floor take turns; medians and
// their ratio are the counters.
//
// ArranqueRepetido starts the program again and again in this one process,
// beside a bare window shown the same way: what is left of start-up once Qt's
// process-wide work (libraries, plugins, font database) is done.

#include "Muestra.h"
#include "Plataforma.h"
#include "VigiaPintado.h"
#include "fixtures/shell/SesionMuestra.h"
#include "platform/ui/Unidades.h"
#include "resources/Recursos.h"
#include "shell/Aplicacion.h"
#include "shell/frmMenu.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{

constexpr int kRondasProceso = 10;
constexpr int kRondasRepetido = 15;
const QString kGrid = QStringLiteral("Grid_participacion");

void vaciaBorrados()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The main window's size, as the program lays it out.
QSize tamanoPrincipal()
{
    return {ui::tw(15360), ui::tw(10800)};
}

// Bare window and program in turns, 'rondas' of each (ms, negative when it
// failed); medians, their ratio and the slowest start are the counters.
void enTurnos(benchmark::State &estado, int rondas, const std::function<double()> &desnuda,
              const std::function<double()> &programa, const char *fallo)
{
    std::vector<double> tiemposPrograma, tiemposBase;
    for (auto _ : estado) {
        for (int r = 0; r < rondas; ++r) {
            const double d = desnuda();
            const double p = programa();
            if (d < 0 || p < 0) {
                estado.SkipWithError(fallo);
                return;
            }
            tiemposBase.push_back(d);
            tiemposPrograma.push_back(p);
        }
    }
    const double mp = bench::mediana(tiemposPrograma), mb = bench::mediana(tiemposBase);
    estado.counters["startup_ms"] = mp;
    estado.counters["bare_ms"] = mb;
    estado.counters["ratio"] = mp / std::max(1e-6, mb);
    estado.counters["startup_max_ms"] = *std::max_element(tiemposPrograma.begin(), tiemposPrograma.end());
}

// Runs a child and reads the ms it prints; negative when it failed.
double hijo(const QString &programa, const QStringList &argumentosTrasInicio)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 inicio = relojMonotonoNs();
    p.start(programa, QStringList{QString::number(inicio)} + argumentosTrasInicio);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const double ms = p.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

void ArranqueEnProcesoNuevo(benchmark::State &estado)
{
    const QString desnuda = QCoreApplication::applicationDirPath() + QStringLiteral("/ventana_desnuda");
    const QSize tam = tamanoPrincipal();
    const QStringList argsDesnuda = {QString::number(tam.width()), QString::number(tam.height())};
    enTurnos(
        estado, kRondasProceso, [&] { return hijo(desnuda, argsDesnuda); },
        [] { return hijo(QCoreApplication::applicationFilePath(), {QStringLiteral("--arranque")}); },
        "a child process failed or never painted");
}
BENCHMARK(ArranqueEnProcesoNuevo)->Iterations(1)->Unit(benchmark::kMillisecond);

// One start of the program to its first drawn grid, in ms; negative when it failed.
double arrancaPrograma(pruebas::SesionMuestra &sesion)
{
    VigiaPintado vigia(kGrid);
    QElapsedTimer reloj;
    reloj.start();
    if (!sesion.arranca() || !vigia.espera())
        return -1;
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    sesion.termina();
    vaciaBorrados();
    return ms;
}

// One bare window, created, shown and painted, in ms.
double muestraDesnuda()
{
    VigiaPintado vigia(QStringLiteral("desnuda"));
    QElapsedTimer reloj;
    reloj.start();
    auto ventana = std::make_unique<QMainWindow>();
    auto *centro = new QWidget(ventana.get());
    centro->setObjectName(QStringLiteral("desnuda"));
    ventana->setCentralWidget(centro);
    ventana->setFixedSize(tamanoPrincipal());
    ventana->show();
    if (!vigia.espera())
        return -1;
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    ventana.reset();
    vaciaBorrados();
    return ms;
}

void ArranqueRepetido(benchmark::State &estado)
{
    pruebas::SesionMuestra sesion;
    if (!sesion.prepara()) {
        estado.SkipWithError(qPrintable(sesion.motivo()));
        return;
    }
    // One of each first, to leave Qt's one-time work out.
    if (arrancaPrograma(sesion) < 0 || muestraDesnuda() < 0) {
        estado.SkipWithError("the program did not start or drew no grid");
        return;
    }
    enTurnos(
        estado, kRondasRepetido, muestraDesnuda, [&] { return arrancaPrograma(sesion); },
        "a window was never painted");
}
BENCHMARK(ArranqueRepetido)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child of ArranqueEnProcesoNuevo: main() of the program, on the sample
// data set, until the first paint of the turnout grid.
int arranqueHijo(int argc, char **argv)
{
    const qint64 inicio = QByteArray(argv[1]).toLongLong();
    Aplicacion app(argc, argv);
    iniciaRecursos();
    ui::registraSustitucionesFuentes();
    const qint64 antesCopia = relojMonotonoNs();
    pruebas::SesionMuestra sesion;
    if (!sesion.prepara()) {
        std::fprintf(stderr, "%s\n", qPrintable(sesion.motivo()));
        return 1;
    }
    const qint64 copia = relojMonotonoNs() - antesCopia;
    VigiaPintado vigia(kGrid);
    if (!sesion.arranca() || !vigia.espera())
        return 1;
    std::printf("%.3f\n", double(relojMonotonoNs() - inicio - copia) / 1e6);
    std::fflush(stdout);
    for (const QString &m : sesion.mensajes())
        std::fprintf(stderr, "start-up message: %s\n", qPrintable(m));
    return sesion.mensajes().isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    bench::eligePlataforma();
    if (qEnvironmentVariableIsEmpty("VT_BIN_DIR"))
        qputenv("VT_BIN_DIR", VT_BIN_DIR);
    if (argc == 3 && qstrcmp(argv[2], "--arranque") == 0)
        return arranqueHijo(argc, argv);
    // As main() of the program does before start-up.
    Aplicacion app(argc, argv);
    bench::anotaPlataforma();
    iniciaRecursos();
    ui::registraSustitucionesFuentes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
