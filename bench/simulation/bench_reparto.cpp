// The D'Hondt allocation of the simulation on every municipio of the sample
// data set along the operator's path: the simulation view loaded for the
// municipio and painted by a pass of the event loop (not timed), then a click
// on its "Concejales" button, with the seats to elect and the threshold the
// view starts with, through the analysis database and the simulation grid.
// The figure is the sum over all municipios (median of a few passes); beside
// it the same with the repaint that follows each click.

#include "Muestra.h"
#include "estado/General.h"
#include "platform/db/Database.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/Boton3D.h"
#include "simulation/F_Analisis.h"
#include "simulation/Simulacion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

constexpr int kPasadas = 5;

// What the program's event loop does between the operator's clicks: paints
// the loaded window, delivers what was posted.
void pasaBucle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void RepartoMunicipios(benchmark::State &estado)
{
    using namespace General;
    if (!bench::preparaEstadoMuestra()) {
        estado.SkipWithError("The sample data set has not been built");
        return;
    }
    const QString clave = bench::claveMuestra();

    // The analysis database of its own, in a fresh folder, as a first run makes it.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("ajustes.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly)) {
        estado.SkipWithError("Cannot write the settings file");
        return;
    }
    f.write(QStringLiteral("[General]\nClaveEnlaceElecciones=%1\n").arg(clave).toUtf8());
    f.close();
    settings::estableceFichero(ini);
    RutaDatos = QStringLiteral(VT_BIN_DIR "/Datos/");
    RutaAnalisis = dir.path() + QLatin1Char('/');
    FicheroElecciones = QStringLiteral("Vortane2015.mdb");
    AbreBaseAnalisis();
    if (!BaseAnalisis) {
        estado.SkipWithError("Cannot open the analysis database");
        return;
    }

    const db::Recordset municipios = BaseElecciones->consulta(
        QStringLiteral("SELECT AUTONOMIA || PROVINCIA || COMARCA || MUNICIPIO || DISTRITO FROM ESCRUTINIO"
                       " WHERE CLAVE = 3 ORDER BY 1"));
    std::vector<double> totales, totalesPintando;
    std::vector<double> porMunicipio;
    qint64 concejales = 0;
    for (auto _ : estado) {
        for (int pasada = 0; pasada < kPasadas; ++pasada) {
            double total = 0, totalPintando = 0;
            concejales = 0;
            for (int i = 0; i < municipios.recordCount(); ++i) {
                CodigoAmbitoSeleccionado = municipios.valor(i, 0).toString();
                NivelAmbitoSeleccionado = NivelMunicipio;
                DescomponeCodigoAmbito();
                AmbitoCambiado = true;
                PreparaSimulacion();
                pasaBucle();
                F_Analisis *w = F_Analisis::instancia();
                QElapsedTimer reloj;
                reloj.start();
                w->Bt_Concejales->click();
                const double ms = double(reloj.nsecsElapsed()) / 1e6;
                pasaBucle();
                totalPintando += double(reloj.nsecsElapsed()) / 1e6;
                total += ms;
                if (pasada == 0)
                    porMunicipio.push_back(ms);
                const db::Recordset &rs = w->Data1.Recordset;
                for (int k = 0; k < rs.recordCount(); ++k)
                    concejales += rs.valor(k, QStringLiteral("CONCEJALES_S")).toLongLong();
            }
            totales.push_back(total);
            totalesPintando.push_back(totalPintando);
        }
    }
    estado.counters["total_ms"] = bench::mediana(totales);
    estado.counters["total_min_ms"] = bench::percentil(totales, 0);
    estado.counters["with_paint_ms"] = bench::mediana(totalesPintando);
    estado.counters["p50_ms"] = bench::mediana(porMunicipio);
    estado.counters["p95_ms"] = bench::percentil(porMunicipio, 0.95);
    estado.counters["max_ms"] = bench::percentil(porMunicipio, 1);
    estado.counters["municipios"] = double(municipios.recordCount());
    estado.counters["seats"] = double(concejales);
    F_Analisis::descarga();
    BaseAnalisis.reset();
    TablaAmbitos.reset();
    BaseElecciones.reset();
    settings::estableceFichero(QString());
}
BENCHMARK(RepartoMunicipios)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
