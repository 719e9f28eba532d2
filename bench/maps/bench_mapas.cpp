// Loading and painting the largest map of the sample data set (P08.COR, the
// municipios of Barcelona): decoding alone, and the whole load with outlines.

#include "Muestra.h"
#include "Plataforma.h"
#include "estado/General.h"
#include "maps/LienzoMapa.h"
#include "maps/PintaMapas.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace
{

QByteArray contenido()
{
    QFile f(QStringLiteral(VT_BIN_DIR "/Mapas/P08.COR"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void DecodificaP08(benchmark::State &estado)
{
    // Read once outside the timed loop, so each iteration times decoding alone and not the file
    // read.
    const QByteArray datos = contenido();
    if (datos.isEmpty()) {
        estado.SkipWithError("P08.COR has not been built");
        return;
    }
    for (auto _ : estado) {
        auto mapa =
            PintaMapas::DecodificaMapa(datos, QStringLiteral("09080000000"), QStringLiteral("P08.COR"));
        benchmark::DoNotOptimize(mapa.codigos.data());
    }
    // Iterations times file size, so the report shows decoding throughput in bytes per second.
    estado.SetBytesProcessed(std::int64_t(estado.iterations()) * datos.size());
}
BENCHMARK(DecodificaP08)->Unit(benchmark::kMillisecond);

// Points the map engine at P08.COR of the sample data set, with no painter
// after the outlines; false (and the benchmark skipped) when it is missing.
bool preparaP08(benchmark::State &estado)
{
    if (contenido().isEmpty()) {
        estado.SkipWithError("P08.COR has not been built");
        return false;
    }
    General::RutaMapas = QStringLiteral(VT_BIN_DIR "/Mapas/");
    General::FichaSeleccionada = 3;
    PintaMapas::NivelMapa = 2;
    return true;
}

// The whole load: file read, regions, outlines into the kept image (no painter).
void CargaP08(benchmark::State &estado)
{
    if (!preparaP08(estado))
        return;
    // The same 404×400 size as the image that RellenaP08 paints on.
    LienzoMapa lienzo(QStringLiteral("pMapa"), QSize(404, 400));
    for (auto _ : estado)
        PintaMapas::CargaMapa(&lienzo, QStringLiteral("09080000000"), true);
}
BENCHMARK(CargaP08)->Unit(benchmark::kMillisecond);

// Filling every territory over the loaded map, as each painter does.
void RellenaP08(benchmark::State &estado)
{
    if (!preparaP08(estado))
        return;
    // Loaded once, with no canvas, outside the loop, so only the fills are timed. The loop below
    // runs over territories 1..NumTerritorios as they stand after this load.
    PintaMapas::CargaMapa(nullptr, QStringLiteral("09080000000"), true);
    QImage imagen(404, 400, QImage::Format_RGB32);
    for (auto _ : estado) {
        // A new painter is opened on the same image each iteration, so its begin and end are timed
        // too. The image is never cleared, and each pass paints over the last.
        QPainter p(&imagen);
        for (int k = 1; k <= PintaMapas::NumTerritorios; ++k)
            PintaMapas::PintaTerritorio(p, k, General::RGB(225, 207, 135));
    }
}
BENCHMARK(RellenaP08)->Unit(benchmark::kMillisecond);

// Every map type (turnout, winners, one candidature) on every map file of the
// sample data set: load and paint, as the map window does.
void TodosLosMapas(benchmark::State &estado)
{
    const QString carpeta = QStringLiteral(VT_BIN_DIR "/Mapas/");
    if (contenido().isEmpty() || !bench::preparaEstadoMuestra()) {
        estado.SkipWithError("The sample data set has not been built");
        return;
    }
    const std::shared_ptr<db::Database> base = General::BaseElecciones;
    General::RutaMapas = carpeta;
    // The candidature is the AGR_ESTATAL with the largest VOTOS_ACT total over the rows whose
    // CLAVE is 0.
    General::CandidaturaSeleccionada =
        base->consulta(QStringLiteral(
                           "SELECT AGR_ESTATAL FROM RESULTADOS WHERE CLAVE = 0 AND AGR_ESTATAL IS NOT NULL"
                           " GROUP BY AGR_ESTATAL ORDER BY SUM(VOTOS_ACT) DESC LIMIT 1"))
            .valor(0, 0)
            .toString();
    struct Mapa {
        QString fichero, clave;
        int nivel;
    };
    std::vector<Mapa> mapas;
    for (const QString &f : QDir(carpeta).entryList({QStringLiteral("*.COR")}, QDir::Files, QDir::Name)) {
        // Characters two and three of the name, so "P08.COR" gives "08".
        const QString n = f.mid(1, 2);
        // Worked keys: A00.COR gives "00000000000" at level 0, and A09.COR gives "09000000000" at
        // level 1. P08.COR gives "09080000000" at level 2, and C01.COR gives "09000100000" at
        // level 5. Names with any other first letter are left out.
        if (f.startsWith(u'A'))
            mapas.push_back(
                {f,
                 n == QLatin1String("00") ? QStringLiteral("00000000000") : n + QStringLiteral("000000000"),
                 n == QLatin1String("00") ? 0 : 1});
        else if (f.startsWith(u'P'))
            mapas.push_back({f, QStringLiteral("09") + n + QStringLiteral("0000000"), 2});
        else if (f.startsWith(u'C'))
            mapas.push_back({f, QStringLiteral("0900") + n + QStringLiteral("00000"), 5});
    }
    LienzoMapa lienzo(QStringLiteral("pMapa"), QSize(404, 400));
    std::vector<double> tiempos;
    QString peor;
    double maximo = 0;
    for (auto _ : estado) {
        tiempos.clear();
        for (int ficha = 0; ficha <= 2; ++ficha)
            for (const Mapa &m : mapas) {
                General::FichaSeleccionada = std::int16_t(ficha);
                General::CodigoAmbitoSeleccionado = m.clave;
                General::NivelAmbitoSeleccionado = std::int16_t(m.nivel);
                General::DescomponeCodigoAmbito();
                PintaMapas::NivelMapa = std::int16_t(m.nivel);
                std::vector<double> rondas;
                // Three loads per map and type. After the sort, rondas[1] is their middle value,
                // so one slow or fast load does not set the map's figure.
                for (int r = 0; r < 3; ++r) {
                    QElapsedTimer reloj;
                    reloj.start();
                    // A load that throws still counts, with the time it took up to the throw.
                    try {
                        PintaMapas::CargaMapa(&lienzo, m.clave, true);
                    } catch (const std::exception &) {
                    }
                    rondas.push_back(double(reloj.nsecsElapsed()) / 1e6);
                }
                std::sort(rondas.begin(), rondas.end());
                tiempos.push_back(rondas[1]);
                // maximo and peor carry across iterations while tiempos is cleared on each one.
                // With Iterations(1) they describe the same single pass.
                if (rondas[1] > maximo) {
                    maximo = rondas[1];
                    peor = QStringLiteral("%1 %2").arg(ficha).arg(m.fichero);
                }
            }
    }
    std::sort(tiempos.begin(), tiempos.end());
    estado.counters["maps"] = double(tiempos.size());
    estado.counters["p50_ms"] = tiempos[tiempos.size() / 2];
    estado.counters["max_ms"] = maximo;
    // For example "slowest: type 1 P08.COR", meaning the map type, then the file.
    estado.SetLabel(("slowest: type " + peor).toStdString());
    General::TablaAmbitos.reset();
    General::BaseElecciones.reset();
}
BENCHMARK(TodosLosMapas)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// The platform is chosen before QApplication is built, since Qt reads it there. anotaPlataforma
// comes after, because the platform name exists only once the application does.
int main(int argc, char **argv)
{
    bench::eligePlataforma();
    QApplication app(argc, argv);
    bench::anotaPlataforma();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
