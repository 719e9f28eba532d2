// Peak memory of a scripted session over every view, in a process of its own
// (the benchmark starts this executable again with --sesion): the real
// start-up on a copy of the sample data set, every tab at the total, a
// provincia and a municipio with their maps, bar charts and hemicycle; the
// three candidature map types; a seat simulation and its distance view; the
// print preview of a table and of a map, each printed to a PDF file; a grid
// saved as .xls and a map as .bmp. The session's process reports its peak
// resident set (getrusage ru_maxrss) at the end.

#include "Muestra.h"
#include "Plataforma.h"
#include "estado/General.h"
#include "fixtures/shell/SesionMuestra.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "platform/print/ControlImpresion.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/DialogosGuionados.h"
#include "platform/ui/SubeBaja.h"
#include "platform/ui/Unidades.h"
#include "printing/F_Imprimir.h"
#include "resources/Recursos.h"
#include "shell/Aplicacion.h"
#include "shell/frmMenu.h"
#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

using namespace General;

namespace
{

void eligeAmbito(const char *codigo, int nivel)
{
    CodigoAmbitoSeleccionado = QLatin1String(codigo);
    NivelAmbitoSeleccionado = std::int16_t(nivel);
    FichaMostrada = -1;
}

void eligeFicha(frmMenu *menu, int ficha)
{
    if (FichaSeleccionada == ficha)
        pruebas::clic(menu->MenuFichas[(ficha + 1) % 4]);
    pruebas::clic(menu->MenuFichas[ficha]);
}

// The preview of the view in front: while it runs modally, every page is
// turned, the document goes to the printer (a PDF file) and the preview closes.
int previaImpresaEnPdf(frmMenu *menu, const QString &pdf)
{
    int paginas = 0;
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        F_Imprimir *f = F_Imprimir::instancia();
        if (!f || !f->isVisible())
            return;
        vigia.stop();
        QCoreApplication::processEvents();
        for (int i = 1; i < f->NumPaginas; ++i) {
            f->Cmd[2]->click();
            QCoreApplication::processEvents();
        }
        f->vs->impresora().setOutputFormat(QPrinter::PdfFormat);
        f->vs->impresora().setOutputFileName(pdf);
        f->Cmd[0]->click();
        paginas = int(f->vs->paginasImpresas().size());
        f->reject();
    });
    vigia.start();
    pruebas::clic(menu->menuIconos[IconoPrevia]);
    vigia.stop();
    return QFileInfo(pdf).size() > 0 ? paginas : 0;
}

// Runs the session; returns how many of its steps did not come out as
// expected (0 when all did).
int sesionCompleta()
{
    pruebas::SesionMuestra sesion;
    QTemporaryDir salida;
    if (!sesion.prepara() || !sesion.arranca() || !salida.isValid()) {
        std::fprintf(stderr, "session: %s\n", qPrintable(sesion.motivo()));
        return 1;
    }
    int fallos = 0;
    frmMenu *menu = frmMenu::instancia();
    if (sesion.recorreTodo() < 9)
        ++fallos;

    // The candidature map of Barcelona province in each of its types.
    eligeAmbito("09080000000", NivelProvincia);
    eligeFicha(menu, FichaCandidaturas);
    pruebas::clic(menu->menuIconos[IconoMapa]);
    if (auto *mapa = f_PintaMapasCandidaturas::instancia()) {
        for (ui::Boton3D *b : mapa->btTipoMapa)
            b->click();
    } else {
        ++fallos;
    }
    // ... saved as a picture.
    sesion.dialogos->respuestas.enqueue(salida.filePath(QStringLiteral("mapa.bmp")));
    pruebas::clic(menu->menuIconos[IconoGuardar]);
    fallos += QFileInfo(salida.filePath(QStringLiteral("mapa.bmp"))).size() > 0 ? 0 : 1;
    // ... and its report.
    fallos += previaImpresaEnPdf(menu, salida.filePath(QStringLiteral("mapa.pdf"))) > 0 ? 0 : 1;
    pruebas::clic(menu->menuIconos[IconoVolver]);

    // The count of Barcelona: its grid saved as a workbook, its report printed.
    eligeAmbito("09081301900", NivelMunicipio);
    eligeFicha(menu, FichaEscrutinio);
    sesion.dialogos->respuestas.enqueue(salida.filePath(QStringLiteral("escrutinio.xls")));
    pruebas::clic(menu->menuIconos[IconoGuardar]);
    fallos += QFileInfo(salida.filePath(QStringLiteral("escrutinio.xls"))).size() > 0 ? 0 : 1;
    fallos += previaImpresaEnPdf(menu, salida.filePath(QStringLiteral("escrutinio.pdf"))) > 0 ? 0 : 1;

    // A seat simulation of Barcelona: a vote move, the allocation, the distance view.
    eligeFicha(menu, FichaAnalisis);
    if (F_Analisis *analisis = F_Analisis::instancia()) {
        for (int i = 0; i < 5; ++i)
            emit analisis->Cambio->arriba();
        analisis->Bt_Concejales->click();
        analisis->Bt_Distancia->click();
        fallos += F_Distancia::instancia() && F_Distancia::instancia()->isVisible() ? 0 : 1;
    } else {
        ++fallos;
    }
    const QStringList mensajes = sesion.mensajes();
    for (const QString &m : mensajes)
        std::fprintf(stderr, "session message: %s\n", qPrintable(m));
    sesion.termina();
    return fallos + int(mensajes.size());
}

long picoKiB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

void PicoMemoriaSesion(benchmark::State &estado)
{
    long kib = 0;
    int fallos = 0;
    for (auto _ : estado) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sesion")});
        if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit) {
            estado.SkipWithError("the session process did not finish");
            return;
        }
        const QList<QByteArray> campos = p.readAllStandardOutput().trimmed().split(' ');
        if (campos.size() != 2) {
            estado.SkipWithError("the session process printed no figure");
            return;
        }
        kib = campos[0].toLong();
        fallos = campos[1].toInt();
    }
    estado.counters["peak_rss_MB"] = double(kib) / 1024.0;
    estado.counters["failed_steps"] = fallos;
    if (fallos)
        estado.SkipWithError("some steps of the session failed (see stderr)");
}
BENCHMARK(PicoMemoriaSesion)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::eligePlataforma();
    if (qEnvironmentVariableIsEmpty("VT_BIN_DIR"))
        qputenv("VT_BIN_DIR", VT_BIN_DIR);
    Aplicacion app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--sesion") == 0) {
        iniciaRecursos();
        ui::registraSustitucionesFuentes();
        const int fallos = sesionCompleta();
        std::printf("%ld %d\n", picoKiB(), fallos);
        return 0;
    }
    bench::anotaPlataforma();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
