// Each tab loader over every scope of the sample data set, as the operator
// meets it: the load, and the click, which is the load and the repaint of the
// window up to the screen. Beside each, its floor: for the load, the very
// statements the loader ran (caught with SQLite's trace hook), run bare
// through SQLite's C API on the same connection; for the click, those
// statements and a repaint of the same window with nothing changed. Scope
// after scope, in a few passes: per scope the median of its loads, over the
// scopes p50, p95 and max; over every single click p50, p95 and max. A load that fails, or skips a failing
// step, or a window that is never repainted, ends the benchmark naming the scope.
//
// The 2011 window as the operator opens it: the "Resultados 2011" button of
// the count tab pressed and released through the window system, the window
// built, loaded and shown modally, until its grid has been painted; beside
// it a bare button opening a bare modal dialog of the same size.

#include "Muestra.h"
#include "Pintado.h"
#include "estado/Fallos.h"
#include "estado/General.h"
#include "platform/db/Database.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/DialogosGuionados.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Escrutinio_Anterior.h"
#include "tables/F_Participacion.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlDriver>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace
{

// Passes over all scopes.
constexpr int kPasadas = 5;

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

// One click, timed twice: at the end of the load and when the window's
// repaint is on the screen; negative when the repaint never came.
struct Clic {
    double carga = -1, clic = -1;
};
Clic cronometra(const std::function<void()> &paso, QWidget *ventana, QAbstractItemView *rejilla,
                bench::ContadorPintado &pintado)
{
    pintado.arma(ventana, rejilla);
    QElapsedTimer reloj;
    reloj.start();
    paso();
    Clic c;
    c.carga = double(reloj.nsecsElapsed()) / 1e6;
    if (pintado.esperaRepintado())
        c.clic = double(reloj.nsecsElapsed()) / 1e6;
    bench::pasaBucle();
    return c;
}

struct Cargador {
    std::function<void()> cargar;
    // The loaded tab's window and its grid.
    std::function<QWidget *()> ventana;
    std::function<QAbstractItemView *()> rejilla;
};

// What the benchmarks choose of a scope: the scope, the candidature and the
// range, as the chooser sets them.
void eligeAmbito(const QString &codigo, const QString &candidatura)
{
    General::CodigoAmbitoSeleccionado = codigo;
    General::NivelAmbitoSeleccionado = std::int16_t(nivelDe(codigo));
    General::DescomponeCodigoAmbito();
    General::AmbitoCambiado = true;
    General::CandidaturaSeleccionada = candidatura;
    General::TramoSeleccionado = QStringLiteral("0");
}

// The candidature the sample data set gives most votes, and every scope.
QString candidaturaMayor(db::Database &base)
{
    const db::Recordset cs = base.consulta(
        QStringLiteral("SELECT AGR_ESTATAL FROM RESULTADOS WHERE CLAVE = 0 AND AGR_ESTATAL IS NOT NULL"
                       " GROUP BY AGR_ESTATAL ORDER BY SUM(VOTOS_ACT) DESC LIMIT 1"));
    return cs.vacio() ? QString() : cs.valor(0, 0).toString();
}
db::Recordset todosLosAmbitos(db::Database &base)
{
    return base.consulta(QStringLiteral(
        "SELECT AUTONOMIA || PROVINCIA || COMARCA || MUNICIPIO || DISTRITO FROM AMBITOS ORDER BY 1"));
}

// Runs 'cargar' as the program's view dispatcher does (in one read
// transaction); 'codigo' names the scope in the failure it notes, the first
// one only. False when it failed.
bool cargaComoElDespachador(db::Database &base, const QString &codigo, const std::function<void()> &cargar,
                            QString &fallo)
{
    db::LecturaAgrupada lectura(base);
    (void)General::TomaFalloOmitido();
    try {
        cargar();
    } catch (const std::exception &e) {
        if (fallo.isEmpty())
            fallo = codigo + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
        return false;
    }
    if (const std::exception_ptr omitido = General::TomaFalloOmitido()) {
        if (fallo.isEmpty())
            fallo = codigo + QStringLiteral(": ") + General::TextoFallo(omitido);
        return false;
    }
    return true;
}

// Runs the loader and its floors over every scope, scope after scope as the
// operator moves from one to the next, in a few passes.
void recorreAmbitos(benchmark::State &estado, const Cargador &cargador)
{
    if (!bench::preparaEstadoMuestra()) {
        estado.SkipWithError("The sample data set has not been built");
        return;
    }
    const std::shared_ptr<db::Database> base = General::BaseElecciones;
    const QString candidatura = candidaturaMayor(*base);
    const db::Recordset ambitos = todosLosAmbitos(*base);
    const int n = ambitos.recordCount();
    sqlite3 *h = manejador(*base);
    bench::ContadorPintado pintado;
    // Per scope, the load's times of every pass and the floor's.
    std::vector<std::vector<double>> cargas(n), cargasSuelo(n);
    std::vector<double> clics, clicsSuelo;
    QString fallo;
    for (auto _ : estado) {
        // A first pass, not timed, catches the statements of each scope's
        // load; a figure of a load that failed half-way says nothing, so the
        // first failure, escaped or skipped by a step, ends the run.
        std::vector<QList<QByteArray>> sentencias(n);
        auto carga = [&](int i) {
            const QString codigo = ambitos.valor(i, 0).toString();
            eligeAmbito(codigo, candidatura);
            cargaComoElDespachador(*base, codigo, cargador.cargar, fallo);
        };
        for (int i = 0; i < n && fallo.isEmpty(); ++i) {
            sqlite3_trace_v2(h, SQLITE_TRACE_STMT, trazaSentencia, &sentencias[i]);
            carga(i);
            sqlite3_trace_v2(h, 0, nullptr, nullptr);
            bench::pasaBucle();
        }
        for (int pasada = 0; pasada < kPasadas && fallo.isEmpty(); ++pasada) {
            for (int i = 0; i < n && fallo.isEmpty(); ++i) {
                QWidget *ventana = cargador.ventana();
                const Clic programa = cronometra([&] { carga(i); }, ventana, cargador.rejilla(), pintado);
                // The floor: the same statements bare, and what its click
                // leaves to paint, the whole window as it stands.
                const Clic suelo = cronometra(
                    [&] {
                        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
                        ejecutaDesnudas(h, sentencias[i]);
                        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
                        ventana->update();
                    },
                    ventana, nullptr, pintado);
                if ((programa.clic < 0 || suelo.clic < 0) && fallo.isEmpty())
                    fallo =
                        ambitos.valor(i, 0).toString() + QStringLiteral(": the window was never repainted");
                cargas[i].push_back(programa.carga);
                cargasSuelo[i].push_back(suelo.carga);
                clics.push_back(programa.clic);
                clicsSuelo.push_back(suelo.clic);
            }
        }
    }
    std::vector<double> programa, suelo;
    for (int i = 0; i < n; ++i) {
        programa.push_back(bench::mediana(cargas[i]));
        suelo.push_back(bench::mediana(cargasSuelo[i]));
    }
    if (!fallo.isEmpty()) {
        estado.SkipWithError(("Load failed at scope " + fallo.toStdString()).c_str());
    } else {
        // The load alone: per scope the median of its passes.
        estado.counters["load_p50_ms"] = bench::percentil(programa, 0.5);
        estado.counters["load_p95_ms"] = bench::percentil(programa, 0.95);
        estado.counters["load_max_ms"] = bench::percentil(programa, 1.0);
        estado.counters["load_floor_p95_ms"] = bench::percentil(suelo, 0.95);
        estado.counters["load_ratio_p95"] =
            bench::percentil(programa, 0.95) / std::max(1e-6, bench::percentil(suelo, 0.95));
        // The click as the operator meets it, load and repaint on the
        // screen, every single one.
        estado.counters["click_p50_ms"] = bench::percentil(clics, 0.5);
        estado.counters["click_p95_ms"] = bench::percentil(clics, 0.95);
        estado.counters["click_max_ms"] = bench::percentil(clics, 1.0);
        estado.counters["click_floor_p95_ms"] = bench::percentil(clicsSuelo, 0.95);
        estado.counters["click_ratio_p95"] =
            bench::percentil(clics, 0.95) / std::max(1e-6, bench::percentil(clicsSuelo, 0.95));
        estado.counters["clicks"] = double(clics.size());
        estado.counters["scopes"] = double(programa.size());
    }
    General::TablaAmbitos.reset();
    General::BaseElecciones.reset();
}

void Participacion(benchmark::State &e)
{
    General::FichaSeleccionada = General::FichaParticipacion;
    recorreAmbitos(e, {[] { CargaParticipacion(); }, [] { return F_Participacion::instancia(); },
                       [] { return F_Participacion::instancia()->Grid_participacion; }});
}
void Escrutinio(benchmark::State &e)
{
    General::FichaSeleccionada = General::FichaEscrutinio;
    recorreAmbitos(e, {[] { CargaEscrutinio(); }, [] { return F_Escrutinio::instancia(); },
                       [] { return F_Escrutinio::instancia()->Grid_Escrutinio; }});
}
void Candidatura(benchmark::State &e)
{
    General::FichaSeleccionada = General::FichaCandidaturas;
    // The loader leaves the showing of its window to the view dispatcher.
    recorreAmbitos(e, {[] {
                           CargaCandidaturaPorAmbitos();
                           F_Candidatura::instancia()->show();
                       },
                       [] { return F_Candidatura::instancia(); },
                       [] { return F_Candidatura::instancia()->grid_candidaturas; }});
}
BENCHMARK(Participacion)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Escrutinio)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Candidatura)->Iterations(1)->Unit(benchmark::kMillisecond);

// The opening of a modal window by a click of the left button in the middle
// of a button, handed to Qt's window-system interface as the platform hands
// the mouse events it reads from the display. The window runs its own event
// loop, inside the release: the clock stops there once the grid of the
// window (the scroll area of that name in a dialog) has had its first paint,
// the rest of the window's and the flush with it, and the display server has
// answered a request sent after it; then the window is closed from there, as
// its Aceptar button closes it.
class RelojApertura : public QObject
{
  public:
    explicit RelojApertura(QString rejilla) : rejilla_(std::move(rejilla))
    {
        QCoreApplication::instance()->installEventFilter(this);
        limite_.setSingleShot(true);
        connect(&limite_, &QTimer::timeout, this, &RelojApertura::cierra);
    }
    ~RelojApertura() override { QCoreApplication::instance()->removeEventFilter(this); }

    // ms from the press to the grid on the screen; negative when it never came.
    double abre(QAbstractButton *boton)
    {
        QWindow *ventana = boton->window()->windowHandle();
        const QPoint centro = boton->mapTo(boton->window(), boton->rect().center());
        ms_ = -1;
        armado_ = true;
        limite_.start(int(bench::kLimitePintadoMs));
        reloj_.start();
        QTest::mousePress(ventana, Qt::LeftButton, {}, centro);
        QTest::mouseRelease(ventana, Qt::LeftButton, {}, centro);
        limite_.stop();
        armado_ = false;
        return ms_;
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (!armado_ || evento->type() != QEvent::Paint)
            return false;
        auto *area = qobject_cast<QAbstractScrollArea *>(objeto->parent());
        if (!area || area->viewport() != objeto || area->objectName() != rejilla_ ||
            !qobject_cast<QDialog *>(area->window()))
            return false;
        armado_ = false;
        // Posted: it runs once this paint, the rest of the window's and the
        // flush to the display are over.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QGuiApplication::sync();
                ms_ = double(reloj_.nsecsElapsed()) / 1e6;
                cierra();
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    static void cierra()
    {
        if (auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialogo->reject();
    }

    QString rejilla_;
    QTimer limite_;
    QElapsedTimer reloj_;
    bool armado_ = false;
    double ms_ = -1;
};

// The floor of the opening: a plain window with a plain button whose click
// opens a plain modal dialog of the 2011 window's size, with an empty table
// view where its grid is.
class AperturaDesnuda : public QWidget
{
  public:
    AperturaDesnuda(const QSize &tamanoDialogo, const QRect &rejilla, const QSize &tamano, const QRect &boton)
    {
        setWindowTitle(QStringLiteral("desnuda"));
        setFixedSize(tamano);
        boton_ = new QPushButton(QStringLiteral("Resultados 2011"), this);
        boton_->setGeometry(boton);
        connect(boton_, &QPushButton::clicked, this, [tamanoDialogo, rejilla] {
            QDialog dialogo;
            dialogo.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
            dialogo.setFixedSize(tamanoDialogo);
            auto *tabla = new QTableView(&dialogo);
            tabla->setObjectName(QStringLiteral("desnuda"));
            tabla->setGeometry(rejilla);
            dialogo.exec();
        });
    }
    [[nodiscard]] QPushButton *boton() const { return boton_; }

  private:
    QPushButton *boton_ = nullptr;
};

// Brings the pointer onto the button of the window, made the active one, and
// runs the event loop until nothing is left to paint in it. False when the
// window did not settle.
bool preparaClic(QWidget *ventana, QAbstractButton *boton, bench::ContadorPintado &pintado)
{
    if (!bench::activa(ventana))
        return false;
    pintado.arma(ventana);
    QTest::mouseMove(ventana->windowHandle(), boton->mapTo(ventana, boton->rect().center()));
    return pintado.esperaQuietud();
}

// Every scope: the count tab loaded for it and painted (not timed), then its
// "Resultados 2011" button clicked; right after, the bare button clicked the
// same way.
void AperturaEscrutinioAnterior(benchmark::State &estado)
{
    using namespace General;
    if (!bench::preparaEstadoMuestra()) {
        estado.SkipWithError("The sample data set has not been built");
        return;
    }
    FichaSeleccionada = FichaEscrutinio;
    const std::shared_ptr<db::Database> base = BaseElecciones;
    const QString candidatura = candidaturaMayor(*base);
    const db::Recordset ambitos = todosLosAmbitos(*base);
    struct Limpieza {
        ~Limpieza()
        {
            F_Escrutinio_Anterior::descarga();
            F_Escrutinio::descarga();
            TablaAmbitos.reset();
            BaseElecciones.reset();
        }
    } limpieza;

    QString fallo;
    eligeAmbito(ambitos.valor(0, 0).toString(), candidatura);
    if (!cargaComoElDespachador(*base, ambitos.valor(0, 0).toString(), CargaEscrutinio, fallo)) {
        estado.SkipWithError(("Load failed at scope " + fallo.toStdString()).c_str());
        return;
    }
    F_Escrutinio *pestana = F_Escrutinio::instancia();
    pestana->move(0, 0);
    // The bare window below the tab's, so that on a 1280 x 1024 screen
    // neither covers the other.
    QSize tamanoDialogo;
    QRect rejillaDialogo;
    {
        const F_Escrutinio_Anterior modelo;
        tamanoDialogo = modelo.size();
        rejillaDialogo = modelo.Grid_Escrutinio->geometry();
    }
    AperturaDesnuda desnuda(tamanoDialogo, rejillaDialogo, pestana->size(), pestana->bt_anterior->geometry());
    desnuda.move(0, pestana->frameGeometry().height() + 20);
    desnuda.show();
    if (!QTest::qWaitForWindowExposed(pestana) || !QTest::qWaitForWindowExposed(&desnuda)) {
        estado.SkipWithError("The windows were not shown");
        return;
    }

    bench::ContadorPintado pintado;
    RelojApertura relojPrograma(QStringLiteral("Grid_Escrutinio"));
    RelojApertura relojDesnudo(QStringLiteral("desnuda"));
    std::vector<double> programa, desnudo;
    auto &dialogos = static_cast<ui::DialogosGuionados &>(ui::dialogos());
    for (auto _ : estado) {
        for (int i = 0; i < ambitos.recordCount(); ++i) {
            const QString codigo = ambitos.valor(i, 0).toString();
            eligeAmbito(codigo, candidatura);
            if (!cargaComoElDespachador(*base, codigo, CargaEscrutinio, fallo))
                break;
            bench::pasaBucle();
            if (!preparaClic(pestana, pestana->bt_anterior, pintado)) {
                fallo = codigo + QStringLiteral(": the count tab did not settle");
                break;
            }
            (void)TomaFalloOmitido();
            const qsizetype mensajes = dialogos.llamadas.size();
            const double ms = relojPrograma.abre(pestana->bt_anterior);
            if (const std::exception_ptr omitido = TomaFalloOmitido()) {
                fallo = codigo + QStringLiteral(": ") + TextoFallo(omitido);
                break;
            }
            // A scope without 2011 candidatures says so in a message; any
            // other message is a failure the window told the operator.
            for (qsizetype k = mensajes; k < dialogos.llamadas.size(); ++k)
                if (dialogos.llamadas[k].texto != TextoSinCandidaturas(NivelAmbitoSeleccionado))
                    fallo = codigo + QStringLiteral(": ") + dialogos.llamadas[k].texto;
            if (!fallo.isEmpty())
                break;
            if (ms < 0) {
                fallo = codigo + QStringLiteral(": the 2011 window was never painted");
                break;
            }
            bench::pasaBucle();
            if (!preparaClic(&desnuda, desnuda.boton(), pintado)) {
                fallo = codigo + QStringLiteral(": the bare window did not settle");
                break;
            }
            const double msDesnudo = relojDesnudo.abre(desnuda.boton());
            if (msDesnudo < 0) {
                fallo = codigo + QStringLiteral(": the bare dialog was never painted");
                break;
            }
            programa.push_back(ms);
            desnudo.push_back(msDesnudo);
        }
    }
    if (!fallo.isEmpty()) {
        estado.SkipWithError(("Opening failed at scope " + fallo.toStdString()).c_str());
        return;
    }
    estado.counters["p50_ms"] = bench::percentil(programa, 0.5);
    estado.counters["p95_ms"] = bench::percentil(programa, 0.95);
    estado.counters["max_ms"] = bench::percentil(programa, 1.0);
    estado.counters["bare_p50_ms"] = bench::percentil(desnudo, 0.5);
    estado.counters["bare_p95_ms"] = bench::percentil(desnudo, 0.95);
    estado.counters["bare_max_ms"] = bench::percentil(desnudo, 1.0);
    estado.counters["openings"] = double(programa.size());
}
BENCHMARK(AperturaEscrutinioAnterior)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
