// The database part of start-up, with the feeding system's Jet files against
// the SQLite files they were made from: the analysis database links the
// election tables, then the election and language databases open and the
// first look-ups run. The difference is the cost of reading the Jet files.
// Beside it, the check of the election database that start-up runs meanwhile.

#include "estado/General.h"
#include "platform/db/Comprobacion.h"
#include "platform/db/Database.h"
#include "resources/Recursos.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

const QString kMuestras = QStringLiteral(VT_SOURCE_DIR "/tests/platform/db/jet/");
const QString kClave = QStringLiteral("QTX847315");

struct Archivos {
    QString elecciones;
    QString idiomas;
};

void abreBases(benchmark::State &estado, const Archivos &archivos)
{
    QTemporaryDir dir;
    const QString esquemaElecciones = General::EsquemaElecciones();
    const QString esquemaIdiomas = General::EsquemaIdiomas();
    int vuelta = 0;
    for (auto _ : estado) {
        auto analisis = db::Database::crea(dir.filePath(QStringLiteral("analisis%1.mdb").arg(++vuelta)));
        analisis->adjunta(archivos.elecciones, QStringLiteral("elecciones"), kClave, esquemaElecciones);
        analisis->vinculaTabla(QStringLiteral("RESULTADOS"), QStringLiteral("elecciones"),
                               QStringLiteral("RESULTADOS"));
        auto elecciones =
            db::Database::abre(archivos.elecciones, db::Modo::SoloLectura, kClave, esquemaElecciones);
        auto idiomas = db::Database::abre(archivos.idiomas, db::Modo::SoloLectura, QString(), esquemaIdiomas);
        auto textos = idiomas->abreTabla(QStringLiteral("Textos"), QStringLiteral("Primarykey"));
        auto ambitos = elecciones->abreTabla(QStringLiteral("AMBITOS"), QStringLiteral("PrimaryKey"));
        benchmark::DoNotOptimize(textos.seek({QStringLiteral("A"), 48}));
        benchmark::DoNotOptimize(
            ambitos.seek({QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00"),
                          QStringLiteral("000"), QStringLiteral("00")}));
    }
}

void AbreBasesSQLite(benchmark::State &estado)
{
    abreBases(estado, {kMuestras + QStringLiteral("Vortane2015.source.sqlite"),
                       kMuestras + QStringLiteral("idiomas.source.sqlite")});
}
BENCHMARK(AbreBasesSQLite)->Unit(benchmark::kMillisecond);

void AbreBasesJet(benchmark::State &estado)
{
    abreBases(estado,
              {kMuestras + QStringLiteral("Vortane2015.mdb"), kMuestras + QStringLiteral("idiomas.mdb")});
}
BENCHMARK(AbreBasesJet)->Unit(benchmark::kMillisecond);

// The start-up check of the election database alone (its structure and its
// code columns, on a thread of its own while start-up goes on): what it
// costs, not what it adds to start-up, which goes on meanwhile.
void comprueba(benchmark::State &estado, const QString &archivo, const QString &esquema)
{
    auto base = db::Database::abre(archivo, db::Modo::SoloLectura, kClave, esquema);
    const std::vector<db::ColumnaCodigo> codigos = General::CodigosElecciones();
    for (auto _ : estado) {
        db::Comprobacion comprobacion(*base, codigos);
        comprobacion.espera();
    }
}

void ComprobacionSQLite(benchmark::State &estado)
{
    comprueba(estado, kMuestras + QStringLiteral("Vortane2015.source.sqlite"), QString());
}
BENCHMARK(ComprobacionSQLite)->Unit(benchmark::kMillisecond);

void ComprobacionCopiaJet(benchmark::State &estado)
{
    comprueba(estado, kMuestras + QStringLiteral("Vortane2015.mdb"), General::EsquemaElecciones());
}
BENCHMARK(ComprobacionCopiaJet)->Unit(benchmark::kMillisecond);

// The import of the 4 MB election file alone.
void ImportaEleccionesJet(benchmark::State &estado)
{
    const QString esquema = General::EsquemaElecciones();
    for (auto _ : estado) {
        auto base = db::Database::abre(kMuestras + QStringLiteral("Vortane2015.mdb"), db::Modo::SoloLectura,
                                       kClave, esquema);
        benchmark::DoNotOptimize(base.get());
    }
}
BENCHMARK(ImportaEleccionesJet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    iniciaRecursos();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
