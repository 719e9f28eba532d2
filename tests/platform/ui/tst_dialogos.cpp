/*
 * Tests the dialog seam. `ui::dialogos()` returns the installed `Dialogos` implementation,
 * `instalaDialogosGuionados` installs a scripted one, and `estableceDialogos(nullptr)` returns to
 * the Qt one. The scripted dialogs take answers from the `respuestas` queue in call order and
 * record every call in `llamadas` for the test to inspect; with no script they return fixed
 * defaults. The last slot checks how the `CursorEspera` wait-cursor guard behaves when nested,
 * released twice or unwound by an exception.
 */
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogosGuionados.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QtTest>

#include <stdexcept>

using ui::LlamadaDialogo;

class TestDialogos : public QObject
{
    Q_OBJECT
  private slots:
    // Runs after each test function, so a scripted implementation never leaks into the next slot.
    void cleanup() { ui::estableceDialogos(nullptr); }

    void guionRespondeEnOrdenYRegistra();
    void sinGuionDaLosValoresPorDefecto_data();
    void sinGuionDaLosValoresPorDefecto();
    void respuestaDeOtroTipoNoSeUsa();
    void laCosturaCambiaDeImplementacion();
    void cursorEsperaAnidadoYConExcepcion();
};

void TestDialogos::guionRespondeEnOrdenYRegistra()
{
    // Returns a reference to the instance the seam now owns. It stays valid until the seam is
    // reset.
    ui::DialogosGuionados &d = ui::instalaDialogosGuionados();
    // The four answers match, in order, the four calls below that return a chosen value:
    // `mensaje`, `pregunta`, `guardarFichero` and `dialogoImprimir`.
    d.respuestas << QVariant::fromValue(ui::Respuesta::No) << false << QStringLiteral("/tmp/a.xls") << false;
    // With this flag off, `hayImpresora` reports no print queue.
    d.impresora = false;

    ui::Dialogos &seam = ui::dialogos();
    QCOMPARE(
        seam.mensaje("¿Sobrescribir?", ui::IconoMensaje::Exclamacion, ui::BotonesMensaje::SiNoCancelar, "T"),
        ui::Respuesta::No);
    QCOMPARE(seam.pregunta("¿Seguro?"), false);
    QCOMPARE(seam.guardarFichero("Guardar", "Libros (*.xls)", "participacion.xls"),
             QStringLiteral("/tmp/a.xls"));
    QPrinter impresora;
    QCOMPARE(seam.dialogoImprimir(impresora), false);
    QVERIFY(!seam.hayImpresora().hayCola());
    QVERIFY(seam.abrirDocumento("/ayuda/inicio.html"));
    QVERIFY(seam.iniciarProceso("/videos/videos.exe", {"-x"}));

    // Seven calls are recorded, one per call made on the seam, including those that took no
    // scripted answer.
    QCOMPARE(d.llamadas.size(), 7);
    const LlamadaDialogo &m = d.llamadas[0];
    QCOMPARE(m.tipo, LlamadaDialogo::Mensaje);
    QCOMPARE(m.texto, QStringLiteral("¿Sobrescribir?"));
    QCOMPARE(m.titulo, QStringLiteral("T"));
    QCOMPARE(m.icono, ui::IconoMensaje::Exclamacion);
    QCOMPARE(m.botones, ui::BotonesMensaje::SiNoCancelar);
    const LlamadaDialogo &g = d.llamadas[2];
    QCOMPARE(g.tipo, LlamadaDialogo::GuardarFichero);
    QCOMPARE(g.filtro, QStringLiteral("Libros (*.xls)"));
    QCOMPARE(g.nombre, QStringLiteral("participacion.xls"));
    // `value(0)` yields a default element when no call of that kind exists, so a miss fails the
    // compare instead of crashing.
    QCOMPARE(d.llamadasDe(LlamadaDialogo::AbrirDocumento).value(0).texto,
             QStringLiteral("/ayuda/inicio.html"));
    const auto procesos = d.llamadasDe(LlamadaDialogo::IniciarProceso);
    QCOMPARE(procesos.size(), 1);
    QCOMPARE(procesos[0].argumentos, QStringList{"-x"});
    QVERIFY(d.respuestas.isEmpty());
}

void TestDialogos::sinGuionDaLosValoresPorDefecto_data()
{
    QTest::addColumn<ui::BotonesMensaje>("botones");
    QTest::addColumn<ui::Respuesta>("respuesta");
    // With no script, each button set answers with its first button, e.g. `SiNo` gives `Si`.
    QTest::newRow("aceptar") << ui::BotonesMensaje::Aceptar << ui::Respuesta::Aceptar;
    QTest::newRow("aceptar-cancelar") << ui::BotonesMensaje::AceptarCancelar << ui::Respuesta::Aceptar;
    QTest::newRow("si-no") << ui::BotonesMensaje::SiNo << ui::Respuesta::Si;
    QTest::newRow("reintentar") << ui::BotonesMensaje::ReintentarCancelar << ui::Respuesta::Reintentar;
}

void TestDialogos::sinGuionDaLosValoresPorDefecto()
{
    QFETCH(ui::BotonesMensaje, botones);
    QFETCH(ui::Respuesta, respuesta);
    ui::DialogosGuionados d;
    QCOMPARE(d.mensaje("x", ui::IconoMensaje::Informacion, botones), respuesta);
    // Cancelled file dialogs, confirmed print dialog and question.
    QCOMPARE(d.abrirFichero("t", "*.xls"), QString());
    QCOMPARE(d.guardarFichero("t", "*.bmp"), QString());
    QPrinter impresora;
    QVERIFY(d.dialogoImprimir(impresora));
    QVERIFY(d.pregunta("?"));
}

void TestDialogos::respuestaDeOtroTipoNoSeUsa()
{
    // A script out of step must not turn a canned "cancel" into a file name.
    ui::DialogosGuionados d;
    // A bool queued for a call that wants a file name is consumed and dropped, and the call falls
    // back to the empty "cancelled" string.
    d.respuestas << false;
    QCOMPARE(d.guardarFichero("t", "*.xls"), QString());
    QVERIFY(d.respuestas.isEmpty());
}

void TestDialogos::laCosturaCambiaDeImplementacion()
{
    // Before anything is installed, the seam serves the Qt implementation.
    QVERIFY(dynamic_cast<ui::DialogosQt *>(&ui::dialogos()));
    ui::DialogosGuionados &d = ui::instalaDialogosGuionados();
    // The scripted object is cast to the base type so both pointers have the same type for
    // `QCOMPARE`.
    QCOMPARE(&ui::dialogos(), static_cast<ui::Dialogos *>(&d));
    ui::estableceDialogos(nullptr);
    QVERIFY(dynamic_cast<ui::DialogosQt *>(&ui::dialogos()));
}

void TestDialogos::cursorEsperaAnidadoYConExcepcion()
{
    // Precondition: no override cursor is active before the guards run.
    QVERIFY(!QGuiApplication::overrideCursor());
    {
        ui::CursorEspera fuera;
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            ui::CursorEspera dentro;
            // `restaura` releases the guard early. The second call must be a no-op, otherwise it
            // would pop the outer guard's cursor too.
            dentro.restaura();
            dentro.restaura(); // a second release must not pop the outer guard
            QVERIFY(QGuiApplication::overrideCursor());
        }
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());

    // The guard's destructor runs while the exception unwinds, so the cursor is restored even on
    // failure.
    try {
        ui::CursorEspera guarda;
        throw std::runtime_error("fallo");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(TestDialogos)
#include "tst_dialogos.moc"
