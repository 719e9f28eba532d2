// Loading and painting the largest map of the sample data set (P08.COR, the
// municipios of Barcelona): decoding alone, and the whole load with outlines.

#include "estado/General.h"
#include "maps/LienzoMapa.h"
#include "maps/PintaMapas.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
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
    PintaMapas::CargaMapa(nullptr, QStringLiteral("09080000000"), true);
    QImage imagen(404, 400, QImage::Format_RGB32);
    for (auto _ : estado) {
        QPainter p(&imagen);
        for (int k = 1; k <= PintaMapas::NumTerritorios; ++k)
            PintaMapas::PintaTerritorio(p, k, General::RGB(225, 207, 135));
    }
}
BENCHMARK(RellenaP08)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
