// The D'Hondt allocation of the simulation on every municipio of the sample
// data set, as the program runs it: the simulation view loaded for the
// municipio (not timed), then the allocation of the "Concejales" button with
// the seats to elect and the threshold the view starts with, through the
// analysis database and the simulation grid. The figure is the sum over all
// municipios (median of a few passes).

#include "Muestra.h"
#include "estado/General.h"
#include "platform/db/Database.h"
#include "platform/settings/Ajustes.h"
#include "simulation/F_Analisis.h"
#include "simulation/Simulacion.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

constexpr int kPasadas = 5;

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
    std::vector<double> totales;
    std::vector<double> porMunicipio;
    qint64 concejales = 0;
    for (auto _ : estado) {
        for (int pasada = 0; pasada < kPasadas; ++pasada) {
            double total = 0;
            concejales = 0;
            for (int i = 0; i < municipios.recordCount(); ++i) {
                CodigoAmbitoSeleccionado = municipios.valor(i, 0).toString();
                NivelAmbitoSeleccionado = NivelMunicipio;
                DescomponeCodigoAmbito();
                AmbitoCambiado = true;
                PreparaSimulacion();
                QElapsedTimer reloj;
                reloj.start();
                RepartoConcejales();
                const double ms = double(reloj.nsecsElapsed()) / 1e6;
                total += ms;
                if (pasada == 0)
                    porMunicipio.push_back(ms);
                const db::Recordset &rs = F_Analisis::instancia()->Data1.Recordset;
                for (int k = 0; k < rs.recordCount(); ++k)
                    concejales += rs.valor(k, QStringLiteral("CONCEJALES_S")).toLongLong();
            }
            totales.push_back(total);
        }
    }
    estado.counters["total_ms"] = bench::mediana(totales);
    estado.counters["total_min_ms"] = bench::percentil(totales, 0);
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
