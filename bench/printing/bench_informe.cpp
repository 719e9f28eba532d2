// Table reports of the sample data set printed to a PDF file through the
// program's own road: the turnout tab of a scope loaded, then the print
// window loaded without preview, as the toolbar's print icon does when the
// installation names its data folder ("BaseDatos"; without it the icon opens
// the preview), with the print dialog answered by a PDF file (QPrinter
// PdfFormat). Timed from the load of the print window to its unload: the
// report laid out, painted on the printer and the file closed. Three scopes
// of 1, 4 and 7 pages, the longest the provincia of Barcelona (311
// municipios, the longest table report of the sample data set); from their
// medians, a least-squares line gives the fixed cost of a report and the cost
// of a page.

#include "Muestra.h"
#include "Plataforma.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/db/Database.h"
#include "platform/ui/DialogosGuionados.h"
#include "platform/ui/Unidades.h"
#include "printing/F_Imprimir.h"
#include "resources/Recursos.h"
#include "tables/F_Participacion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <utility>
#include <vector>

namespace
{

// The operator's choice in the print dialog: print to this PDF file.
class DialogosPdf : public ui::DialogosGuionados
{
  public:
    explicit DialogosPdf(QString ruta) : ruta_(std::move(ruta)) {}
    bool dialogoImprimir(QPrinter &impresora, const QString &titulo, impresion::Sondeo *servidor) override
    {
        ui::DialogosGuionados::dialogoImprimir(impresora, titulo, servidor);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(ruta_);
        return true;
    }

  private:
    QString ruta_;
};

// Pages of a PDF file as pdfinfo counts them; -1 without pdfinfo.
int paginasPdf(const QString &ruta)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {ruta});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Medians by page count, for the fixed cost and the cost per page.
std::vector<std::pair<int, double>> &medianas()
{
    static std::vector<std::pair<int, double>> m;
    return m;
}

void InformeParticipacionPdf(benchmark::State &estado, const char *codigo, int nivel)
{
    using namespace General;
    if (!bench::preparaEstadoMuestra()) {
        estado.SkipWithError("The sample data set has not been built");
        return;
    }
    const QString datos = QStringLiteral(VT_BIN_DIR "/Datos/");
    BaseIdiomas = db::Database::abre(datos + QStringLiteral("idiomas.mdb"), db::Modo::SoloLectura, QString(),
                                     EsquemaIdiomas());
    TablaTextos = std::make_shared<db::Tabla>(
        BaseIdiomas->abreTabla(QStringLiteral("Textos"), QStringLiteral("Primarykey")));
    Idioma::CargaTextosIdioma();

    CodigoAmbitoSeleccionado = QString::fromLatin1(codigo);
    NivelAmbitoSeleccionado = std::int16_t(nivel);
    DescomponeCodigoAmbito();
    AmbitoCambiado = true;
    FichaSeleccionada = FichaParticipacion;
    SubvistaParticipacion = 0;
    CargaParticipacion();
    const int filas = F_Participacion::instancia()->Data1.Recordset.recordCount();

    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("participacion.pdf"));
    ui::estableceDialogos(std::make_unique<DialogosPdf>(ruta));
    std::vector<double> tiempos;
    int paginas = 0;
    for (auto _ : estado) {
        QFile::remove(ruta);
        QElapsedTimer reloj;
        reloj.start();
        VistaPreviaActiva = false;
        F_Imprimir *w = F_Imprimir::carga();
        paginas = w->vs->paginasImpresas().size();
        F_Imprimir::descarga();
        tiempos.push_back(double(reloj.nsecsElapsed()) / 1e6);
        if (F_Imprimir::UltimoResultado() != F_Imprimir::Resultado::Hecho || !QFile::exists(ruta)) {
            estado.SkipWithError("The report was not printed");
            break;
        }
    }
    if (!tiempos.empty() && paginas > 0) {
        estado.counters["p50_ms"] = bench::mediana(tiempos);
        estado.counters["max_ms"] = bench::percentil(tiempos, 1);
        medianas().emplace_back(paginas, bench::mediana(tiempos));
    }
    estado.counters["rows"] = filas;
    estado.counters["pages"] = paginas;
    estado.counters["pdf_pages"] = paginasPdf(ruta);
    estado.counters["pdf_kB"] = double(QFileInfo(ruta).size()) / 1024.0;
    ui::instalaDialogosGuionados();
    F_Participacion::descarga();
    TablaTextos.reset();
    TablaAmbitos.reset();
    BaseIdiomas.reset();
    BaseElecciones.reset();
}
// A comarca (Alt Camp, 23 municipios: 1 page), a provincia of middle length
// (Tarragona, 184: 4 pages) and the longest (Barcelona, 311: 7 pages).
BENCHMARK_CAPTURE(InformeParticipacionPdf, Alt_Camp, "09000100000", General::NivelComarca)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InformeParticipacionPdf, Tarragona, "09430000000", General::NivelProvincia)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InformeParticipacionPdf, Barcelona, "09080000000", General::NivelProvincia)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The least-squares line through the medians of the reports above: what a
// report costs whatever its length, and what each page adds.
void CosteFijoYPorPagina(benchmark::State &estado)
{
    const auto &m = medianas();
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto &[x, y] : m) {
        sx += x;
        sy += y;
        sxx += double(x) * x;
        sxy += x * y;
    }
    const double n = double(m.size()), d = n * sxx - sx * sx;
    for (auto _ : estado) {
    }
    if (m.size() < 2 || d <= 0) {
        estado.SkipWithError("Needs the reports of at least two page counts (run them in the same filter)");
        return;
    }
    const double porPagina = (n * sxy - sx * sy) / d;
    estado.counters["fixed_ms"] = (sy - porPagina * sx) / n;
    estado.counters["ms_per_page"] = porPagina;
    estado.counters["reports"] = n;
}
BENCHMARK(CosteFijoYPorPagina)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::eligePlataforma();
    QApplication app(argc, argv);
    bench::anotaPlataforma();
    // As the program starts: its pictures (the report's logos) and fonts.
    iniciaRecursos();
    ui::registraSustitucionesFuentes();
    ui::instalaDialogosGuionados();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
