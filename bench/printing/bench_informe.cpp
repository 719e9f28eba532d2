// The longest table report of the sample data set printed to a PDF file
// through the program's own road: the turnout tab of the provincia of
// Barcelona loaded (311 municipios, 7 pages; no tab of the sample data set
// makes a longer report), then the print window loaded without preview, as
// the toolbar's print button does, with the print dialog answered by a PDF
// file (QPrinter PdfFormat). Timed from the load of the print window to its
// unload: the report laid out, painted on the printer and the file closed.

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
#include <algorithm>
#include <benchmark/benchmark.h>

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

// Barcelona: 311 municipios.
const QString kProvincia = QStringLiteral("09080000000");

void InformeParticipacionPdf(benchmark::State &estado)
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

    CodigoAmbitoSeleccionado = kProvincia;
    NivelAmbitoSeleccionado = NivelProvincia;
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
    std::sort(tiempos.begin(), tiempos.end());
    if (!tiempos.empty()) {
        estado.counters["p50_ms"] = tiempos[tiempos.size() / 2];
        estado.counters["max_ms"] = tiempos.back();
        estado.counters["ms_per_page"] = tiempos[tiempos.size() / 2] / std::max(1, paginas);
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
BENCHMARK(InformeParticipacionPdf)->Iterations(10)->Unit(benchmark::kMillisecond);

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
