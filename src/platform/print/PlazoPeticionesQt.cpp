#include "platform/print/PlazoPeticionesQt.h"

#include "platform/print/ClienteCups.h"

#include <QCoreApplication>

#include <cups/cups.h>
#include <optional>

// libcups's default connection of the calling thread, made if there is none:
// the one Qt's print support talks through. No public call of libcups gives
// it; libcups exports this one for its own commands.
extern "C" http_t *_cupsConnect(void);

namespace impresion
{

namespace
{

using Reloj = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often, in seconds, a waiting request wakes.
constexpr double kIntervalo = 0.1;
// By its first wake-up in a request, libcups has waited up to a second for
// the server's go-ahead: the silence began that much earlier.
constexpr milliseconds kAntesDeDespertar{1100};
// Wake-ups further apart than this belong to waits with an answer (or the
// operator) between them, and the silence starts again. It is longer than
// the go-ahead wait, so that answers that each take over a second add up.
constexpr milliseconds kHueco{1500};
// With no bound of ours alive, libcups's own minute for an answer.
constexpr milliseconds kEsperaLibcups{60000};

struct Estado {
    int plazos = 0; // bounds alive on this thread
    milliseconds espera{0};
    bool vencido = false;
    std::optional<Sondeo> anticipado; // the look-up asked first, when it failed
    bool repintando = false;
    Reloj::time_point inicioSilencio{};
    Reloj::time_point ultimoDespertar{};
};

thread_local Estado estado;

int sigueEsperando(http_t *, void *)
{
    Estado &e = estado;
    const auto ahora = Reloj::now();
    if (ahora - e.ultimoDespertar > kHueco)
        e.inicioSilencio = ahora - kAntesDeDespertar;
    e.ultimoDespertar = ahora;
    const auto silencio = ahora - e.inicioSilencio;
    if (e.plazos == 0)
        return silencio < kEsperaLibcups ? 1 : 0;
    if (e.vencido || silencio >= e.espera) {
        e.vencido = true;
        return 0;
    }
    // The window repaints; no click reaches it, so nothing starts another
    // request on this connection meanwhile.
    if (!e.repintando && QCoreApplication::instance()) {
        e.repintando = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        e.repintando = false;
    }
    return 1;
}

} // namespace

PlazoPeticionesQt::PlazoPeticionesQt(Anticipa anticipa, const QString &cola, milliseconds espera)
{
    Estado &e = estado;
    if (e.plazos++ == 0) {
        e.espera = espera;
        e.vencido = false;
        e.anticipado.reset();
    }
    if (anticipa == Anticipa::Si && !e.vencido) {
        Sondeo s = sondeaServidor(cola, espera, Alcance::Impresion);
        if (s.noAtiende()) {
            e.vencido = true;
            e.anticipado = std::move(s);
            return;
        }
    }
    // The wake-up stays on the connection when libcups reconnects it in
    // place; it is set again whenever a bound begins, should libcups have
    // replaced the connection since (a server that closed it).
    if (http_t *http = _cupsConnect())
        httpSetTimeout(http, kIntervalo, &sigueEsperando, nullptr);
}

PlazoPeticionesQt::~PlazoPeticionesQt()
{
    --estado.plazos;
}

bool PlazoPeticionesQt::vencido() const
{
    return estado.vencido;
}

Sondeo PlazoPeticionesQt::comoSondeo(const QString &cola) const
{
    if (estado.anticipado)
        return *estado.anticipado;
    Sondeo s;
    s.estado = EstadoServidor::SinRespuesta;
    s.servidor = conexion::ClienteCups::deEsteHilo().nombre();
    s.cola = cola;
    s.detalle = QStringLiteral("a request of Qt's print support had no answer within %1 ms")
                    .arg(estado.espera.count());
    return s;
}

} // namespace impresion
