// Each tab loader (and the 2011 window's) over every scope of the sample data
// set, beside the floor: the very statements the loader ran (caught with
// SQLite's trace hook), run bare through SQLite's C API on the same
// connection. Per scope the median of a few rounds; over the scopes p50, p95
// and max, and the ratio at p95; over every single load (each click the
// operator could make) p95 and its ratio too. A load that fails, or skips a
// failing step, ends the benchmark with an error naming the scope.

#include "Muestra.h"
#include "estado/Fallos.h"
#include "estado/General.h"
#include "platform/db/Database.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Escrutinio_Anterior.h"
#include "tables/F_Participacion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace
{

constexpr int kRondas = 5;

sqlite3 *manejador(const db::Database &base)
{
    const QVariant v = base.conexion().driver()->handle();
    return v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3 *const *>(v.constData())
               : nullptr;
}

int nivelDe(const QString &c)
{
    using namespace General;
    if (c.mid(6, 3) != QLatin1String("000"))
        return c.mid(9, 2) != QLatin1String("00") ? NivelDistrito : NivelMunicipio;
    if (c.mid(2, 2) != QLatin1String("00"))
        return NivelProvincia;
    if (c.mid(4, 2) != QLatin1String("00"))
        return NivelComarca;
    return c.left(2) != QLatin1String("00") ? NivelAutonomia : NivelTotal;
}

int trazaSentencia(unsigned, void *destino, void *p, void *)
{
    char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p));
    if (sql) {
        const QByteArray s(sql);
        if (!s.startsWith("BEGIN") && !s.startsWith("COMMIT"))
            static_cast<QList<QByteArray> *>(destino)->append(s);
        sqlite3_free(sql);
    }
    return 0;
}

// The statements run bare: prepared, stepped to the end with every column
// read as the program reads it, finalised.
void ejecutaDesnudas(sqlite3 *h, const QList<QByteArray> &sentencias)
{
    for (const QByteArray &sql : sentencias) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            continue;
        }
        const int n = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int i = 0; i < n; ++i)
                switch (sqlite3_column_type(s, i)) {
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text16(s, i));
                    break;
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(s, i));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(s, i));
                    break;
                default:
                    break;
                }
        sqlite3_finalize(s);
    }
}

// Between two loads the event loop runs, untimed, as the program's does
// between the operator's clicks: it paints the loaded window and delivers
// what the load posted. Without it the posted events would pile up over the
// thousands of loads, and each new one would cost more to post.
void pasaBucle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The median of a few rounds of 'f'; every round's time also goes to 'todas'.
double medianaMs(const std::function<void()> &f, std::vector<double> &todas)
{
    std::vector<double> t;
    for (int r = 0; r < kRondas; ++r) {
        QElapsedTimer reloj;
        reloj.start();
        f();
        t.push_back(double(reloj.nsecsElapsed()) / 1e6);
        pasaBucle();
    }
    todas.insert(todas.end(), t.begin(), t.end());
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Runs 'cargar' (as the program's view dispatcher does: in one read
// transaction) and its bare floor over every scope.
void recorreAmbitos(benchmark::State &estado, const std::function<void()> &cargar)
{
    if (!bench::preparaEstadoMuestra()) {
        estado.SkipWithError("The sample data set has not been built");
        return;
    }
    const std::shared_ptr<db::Database> base = General::BaseElecciones;
    const db::Recordset cs = base->consulta(
        QStringLiteral("SELECT AGR_ESTATAL FROM RESULTADOS WHERE CLAVE = 0 AND AGR_ESTATAL IS NOT NULL"
                       " GROUP BY AGR_ESTATAL ORDER BY SUM(VOTOS_ACT) DESC LIMIT 1"));
    const QString candidatura = cs.vacio() ? QString() : cs.valor(0, 0).toString();
    const db::Recordset ambitos = base->consulta(QStringLiteral(
        "SELECT AUTONOMIA || PROVINCIA || COMARCA || MUNICIPIO || DISTRITO FROM AMBITOS ORDER BY 1"));
    sqlite3 *h = manejador(*base);
    std::vector<double> programa, suelo, clics, clicsSuelo;
    QString fallo;
    for (auto _ : estado) {
        programa.clear();
        suelo.clear();
        clics.clear();
        clicsSuelo.clear();
        for (int i = 0; i < ambitos.recordCount() && fallo.isEmpty(); ++i) {
            const QString codigo = ambitos.valor(i, 0).toString();
            auto elige = [&] {
                General::CodigoAmbitoSeleccionado = codigo;
                General::NivelAmbitoSeleccionado = std::int16_t(nivelDe(codigo));
                General::DescomponeCodigoAmbito();
                General::AmbitoCambiado = true;
                General::CandidaturaSeleccionada = candidatura;
                General::TramoSeleccionado = QStringLiteral("0");
            };
            // A figure of a load that failed half-way says nothing: the
            // first failure, escaped or skipped by a step, ends the run.
            auto carga = [&] {
                elige();
                db::LecturaAgrupada lectura(*base);
                (void)General::TomaFalloOmitido();
                try {
                    cargar();
                } catch (const std::exception &e) {
                    if (fallo.isEmpty())
                        fallo = codigo + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
                    return;
                }
                if (const std::exception_ptr omitido = General::TomaFalloOmitido();
                    omitido && fallo.isEmpty())
                    fallo = codigo + QStringLiteral(": ") + General::TextoFallo(omitido);
            };
            QList<QByteArray> sentencias;
            sqlite3_trace_v2(h, SQLITE_TRACE_STMT, trazaSentencia, &sentencias);
            carga();
            sqlite3_trace_v2(h, 0, nullptr, nullptr);
            pasaBucle();
            programa.push_back(medianaMs(carga, clics));
            suelo.push_back(medianaMs(
                [&] {
                    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
                    ejecutaDesnudas(h, sentencias);
                    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
                },
                clicsSuelo));
        }
    }
    if (!fallo.isEmpty()) {
        estado.SkipWithError(("Load failed at scope " + fallo.toStdString()).c_str());
    } else {
        estado.counters["p50_ms"] = bench::percentil(programa, 0.5);
        estado.counters["p95_ms"] = bench::percentil(programa, 0.95);
        estado.counters["max_ms"] = bench::percentil(programa, 1.0);
        estado.counters["floor_p50_ms"] = bench::percentil(suelo, 0.5);
        estado.counters["floor_p95_ms"] = bench::percentil(suelo, 0.95);
        estado.counters["ratio_p95"] =
            bench::percentil(programa, 0.95) / std::max(1e-6, bench::percentil(suelo, 0.95));
        // Every single load, not the median of each scope's: what the
        // operator meets at one click in twenty.
        estado.counters["click_p95_ms"] = bench::percentil(clics, 0.95);
        estado.counters["floor_click_p95_ms"] = bench::percentil(clicsSuelo, 0.95);
        estado.counters["click_ratio_p95"] =
            bench::percentil(clics, 0.95) / std::max(1e-6, bench::percentil(clicsSuelo, 0.95));
        estado.counters["loads"] = double(clics.size());
        estado.counters["scopes"] = double(programa.size());
    }
    General::TablaAmbitos.reset();
    General::BaseElecciones.reset();
}

void Participacion(benchmark::State &e)
{
    General::FichaSeleccionada = General::FichaParticipacion;
    recorreAmbitos(e, [] { CargaParticipacion(); });
}
void Escrutinio(benchmark::State &e)
{
    General::FichaSeleccionada = General::FichaEscrutinio;
    recorreAmbitos(e, [] { CargaEscrutinio(); });
}
void Candidatura(benchmark::State &e)
{
    General::FichaSeleccionada = General::FichaCandidaturas;
    recorreAmbitos(e, [] { CargaCandidaturaPorAmbitos(); });
}
// The 2011 window, loaded once and shown (without waiting modally), then
// reloaded for each scope as an opening of it does.
void EscrutinioAnterior(benchmark::State &e)
{
    General::FichaSeleccionada = General::FichaEscrutinio;
    recorreAmbitos(e, [] {
        if (auto *v = F_Escrutinio_Anterior::instancia()) {
            v->CargaEscrutinioAnterior();
        } else {
            F_Escrutinio_Anterior::carga()->show();
        }
    });
    F_Escrutinio_Anterior::descarga();
}
BENCHMARK(Participacion)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Escrutinio)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Candidatura)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EscrutinioAnterior)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
