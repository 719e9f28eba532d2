#pragma once
// Helpers of the tests that print while the print server fails under them:
// the program's own print dialog, the texts that tell the operator about the
// server, the report they print, and a watch on the window's repainting.

#include "ApoyoCola.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/ui/Dialogos.h"
#include "printing/F_Imprimir.h"
#include "tables/F_Escrutinio.h"

#include <QElapsedTimer>
#include <QPrinter>
#include <QTimer>

#include <memory>

namespace apoyo
{

// Scripted dialogs whose print dialog is the program's own (Qt's), which
// asks the server as it opens, when a printer is picked and at its print
// button.
class DialogosConDialogoQt : public apoyo::DialogosConColas
{
  public:
    bool dialogoImprimir(QPrinter &impresora, const QString &titulo, impresion::Sondeo *servidor) override
    {
        return ui::DialogosQt().dialogoImprimir(impresora, titulo, servidor);
    }
};

// The program's own print dialog (Qt's) from now on.
inline DialogosConDialogoQt &usaDialogoQt()
{
    auto dialogos = std::make_unique<DialogosConDialogoQt>();
    DialogosConDialogoQt &dq = *dialogos;
    ui::estableceDialogos(std::move(dialogos));
    return dq;
}

// The texts of the print server's failures.
inline void fijaTextosServidor()
{
    Idioma::FijaTexto(11400, QStringLiteral("No se ha podido enviar el informe a la impresora"));
    Idioma::FijaTexto(11410, QStringLiteral("No se puede conectar con el servidor de impresión."));
    Idioma::FijaTexto(11420, QStringLiteral("El servidor de impresión no ha respondido a tiempo."));
    Idioma::FijaTexto(11430, QStringLiteral("El servidor de impresión no ha aceptado el trabajo."));
    Idioma::FijaTexto(11440, QStringLiteral("El servidor de impresión \"%1\" no ha respondido a tiempo: "
                                            "ahora no se puede imprimir."));
    Idioma::FijaTexto(11450, QStringLiteral("No se puede conectar con el servidor de impresión \"%1\": "
                                            "ahora no se puede imprimir."));
    Idioma::FijaTexto(11460, QStringLiteral("Respuesta del servidor: %1"));
    Idioma::FijaTexto(11470, QStringLiteral("No confirmado en \"%1\": puede que aún se imprima."));
    Idioma::FijaTexto(11480, QStringLiteral("El servidor de impresión \"%1\" ha respondido con un error: "
                                            "ahora no se puede imprimir."));
}

// The preview of the count report of a provincia.
inline F_Imprimir *vistaPreviaEscrutinio()
{
    using namespace General;
    fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
    FichaSeleccionada = FichaEscrutinio;
    CargaEscrutinio();
    VistaPreviaActiva = true;
    return F_Imprimir::carga();
}

// Ticks of a timer of the window's thread: it only runs while the window is
// kept alive, and the longest time between two ticks is the longest the
// window went without repainting.
struct Latido {
    QTimer reloj;
    QElapsedTimer desde;
    int veces = 0;
    qint64 peor = 0;
    Latido()
    {
        reloj.setInterval(50);
        QObject::connect(&reloj, &QTimer::timeout, [this] {
            ++veces;
            peor = qMax(peor, desde.restart());
        });
        desde.start();
        reloj.start();
    }
    // The longest wait without a tick until now, the one under way included.
    [[nodiscard]] qint64 peorHueco() const { return qMax(peor, desde.elapsed()); }
};

// No look-up may hold the window for as long as Qt's own waits on the server
// (a minute per answer): this is the bound of the test, well above the
// program's few seconds.
constexpr qint64 kMaximoMs = 15000;
// Nor may the window go without repainting for longer than libcups's own
// wait for the server's go-ahead after a request (a second), with room for
// a loaded machine: far below a connection's half minute, or the four
// seconds of the program's bound.
constexpr qint64 kSinRepintarMs = 2500;

} // namespace apoyo
