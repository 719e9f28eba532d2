// The .xls export of the largest table of the sample data set (the turnout
// tab of the provincia of Barcelona, one row per municipio) through the
// program's writer, beside LibreOffice converting the same sheet, written as
// CSV, to .xls in headless mode. The export is timed as the toolbar's "save
// as sheet" runs it (template, filling, clipboard, file written), and the
// file write alone; LibreOffice's conversion is timed as one process run
// (start-up included, as a user would run it), once its profile exists.

#include "Muestra.h"
#include "estado/General.h"
#include "export/copia.h"
#include "platform/db/Database.h"
#include "platform/sheet/EscritorXls.h"
#include "platform/ui/DialogosGuionados.h"
#include "tables/F_Participacion.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <optional>

namespace
{

constexpr int kRondas = 20;
constexpr int kRondasConversion = 5;
// The scope whose table has the most rows: 311 municipios.
const QString kProvincia = QStringLiteral("09080000000");

// A cell as CSV: text quoted, numbers as they are stored.
QString campoCsv(const hoja::Celda *c)
{
    if (!c || !c->valor.isValid())
        return {};
    if (c->esNumero())
        return QString::number(c->valor.toDouble(), 'g', 17);
    QString t = c->valor.toString();
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

// The sheet as CSV, every row of its used range.
bool escribeCsv(const hoja::Hoja &h, const QString &ruta)
{
    const std::optional<hoja::Rango> r = h.usado();
    QFile f(ruta);
    if (!r || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (int fila = r->fila1; fila <= r->fila2; ++fila) {
        QStringList campos;
        for (int col = r->columna1; col <= r->columna2; ++col)
            campos << campoCsv(h.celda(fila, col));
        f.write(campos.join(u',').toUtf8() + '\n');
    }
    return true;
}

// One headless conversion of the CSV file to .xls; its time in ms, or -1.
double convierteConLibreOffice(const QString &soffice, const QString &perfil, const QString &csv,
                               const QString &carpeta)
{
    QFile::remove(carpeta + QStringLiteral("/tabla.xls"));
    QProcess p;
    QElapsedTimer reloj;
    reloj.start();
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + perfil, QStringLiteral("--headless"),
                      QStringLiteral("--norestore"), QStringLiteral("--infilter=CSV:44,34,76,1"),
                      QStringLiteral("--convert-to"), QStringLiteral("xls"), QStringLiteral("--outdir"),
                      carpeta, csv});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return -1;
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    return QFileInfo(carpeta + QStringLiteral("/tabla.xls")).size() > 0 ? ms : -1;
}

void ExportaXlsFrenteALibreOffice(benchmark::State &estado)
{
    using namespace General;
    if (!bench::preparaEstadoMuestra()) {
        estado.SkipWithError("The sample data set has not been built");
        return;
    }
    copia::CarpetaPlantillas = QStringLiteral(VT_BIN_DIR);
    CodigoAmbitoSeleccionado = kProvincia;
    NivelAmbitoSeleccionado = NivelProvincia;
    DescomponeCodigoAmbito();
    AmbitoCambiado = true;
    FichaSeleccionada = FichaParticipacion;
    CargaParticipacion();
    const int filas = F_Participacion::instancia()->Data1.Recordset.recordCount();

    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("participacion.xls"));
    ui::DialogosGuionados &dialogos = ui::instalaDialogosGuionados();
    std::vector<double> exporta, escribe;
    for (auto _ : estado) {
        for (int r = 0; r < kRondas; ++r) {
            QFile::remove(xls);
            dialogos.respuestas.enqueue(xls);
            std::int16_t guardar = 1;
            QElapsedTimer reloj;
            reloj.start();
            copia::CopiaHojaParticipacion(guardar);
            exporta.push_back(double(reloj.nsecsElapsed()) / 1e6);
            reloj.restart();
            hoja::guardaXls(copia::HojaCopia, xls);
            escribe.push_back(double(reloj.nsecsElapsed()) / 1e6);
        }
    }
    if (!QFile::exists(xls)) {
        estado.SkipWithError("The export wrote no file");
        return;
    }
    const double programa = bench::mediana(exporta);
    estado.counters["rows"] = filas;
    estado.counters["export_ms"] = programa;
    estado.counters["write_ms"] = bench::mediana(escribe);
    estado.counters["xls_kB"] = double(QFileInfo(xls).size()) / 1024.0;

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        estado.SetLabel("LibreOffice (soffice) is not installed: its conversion was not measured");
    } else {
        const QString csv = dir.filePath(QStringLiteral("tabla.csv"));
        const QString perfil = dir.filePath(QStringLiteral("perfil"));
        std::vector<double> conversion;
        // The first run makes the profile: not counted.
        bool bien = escribeCsv(copia::HojaCopia, csv) &&
                    convierteConLibreOffice(soffice, perfil, csv, dir.path()) >= 0;
        for (int r = 0; bien && r < kRondasConversion; ++r) {
            const double ms = convierteConLibreOffice(soffice, perfil, csv, dir.path());
            bien = ms >= 0;
            conversion.push_back(ms);
        }
        if (bien) {
            const double lo = bench::mediana(conversion);
            estado.counters["soffice_ms"] = lo;
            estado.counters["ratio"] = lo / std::max(1e-6, programa);
        } else {
            estado.SetLabel("LibreOffice's conversion failed: not measured");
        }
    }
    F_Participacion::descarga();
    TablaAmbitos.reset();
    BaseElecciones.reset();
}
BENCHMARK(ExportaXlsFrenteALibreOffice)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
