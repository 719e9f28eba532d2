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
#include <QFile>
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

// The start-up check of the election database alone (its structure, its
// tables and columns and its code columns, on threads of their own while
// start-up goes on): what it costs, not what it adds to start-up, which goes
// on meanwhile.
void comprueba(benchmark::State &estado, const QString &archivo, const QString &esquema)
{
    auto base = db::Database::abre(archivo, db::Modo::SoloLectura, kClave, esquema);
    const std::vector<db::ColumnaCodigo> codigos = General::CodigosElecciones();
    const db::Contenido contenido{General::EsquemaElecciones(), {QStringLiteral("AMBITOS")}};
    for (auto _ : estado) {
        db::Comprobacion comprobacion(*base, codigos, true, contenido);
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

// The check of the analysis database that start-up runs before opening it,
// on its own thread: a file that has held a simulation of the largest scope.
void ComprobacionAnalisis(benchmark::State &estado)
{
    QTemporaryDir dir;
    QFile f(QStringLiteral(VT_SOURCE_DIR "/data/schema/analisis.sql"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no analysis schema");
    const db::Contenido contenido{QString::fromUtf8(f.readAll()), {}};
    const QString ruta = dir.filePath(QStringLiteral("analisis.mdb"));
    {
        auto base = db::Database::crea(ruta);
        base->ejecutaScript(contenido.esquema);
        db::Transaccion t(*base);
        QVariantList filas;
        for (int i = 0; i < 10000; ++i)
            filas << QStringLiteral("%1").arg(i % 40, 4, 10, QLatin1Char('0')) << 1000.0 / (i + 1);
        base->ejecutaFilas(QStringLiteral("INSERT INTO COCIENTES (CANDIDATURA, COCIENTE) VALUES (?, ?)"),
                           filas);
        t.commit();
    }
    for (auto _ : estado)
        benchmark::DoNotOptimize(db::Comprobacion::compruebaArchivo(ruta, contenido));
}
BENCHMARK(ComprobacionAnalisis)->Unit(benchmark::kMillisecond);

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
