#include "platform/print/PlazoPeticionesQt.h"

#include "platform/print/ClienteCups.h"

#include <QCoreApplication>

#include <cups/cups.h>
#include <cups/ppd.h>
#include <optional>
#include <unistd.h>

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

// A PPD a look-up fetched for Qt.
struct PpdGuardado {
    QString servidor;
    QByteArray cola;
    PpdCola ppd;
};

struct Estado {
    int plazos = 0; // bounds alive on this thread
    milliseconds espera{0};
    bool vencido = false;
    std::optional<Sondeo> anticipado; // the look-up asked first, when it failed
    std::optional<PpdGuardado> ppd;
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
        e.ppd.reset();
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
    if (--estado.plazos > 0)
        return;
    estado.ppd.reset();
    // Nothing of the bound stays on the connection: libcups has no call that
    // takes a wake-up off, and any wake-up, whatever its interval and with
    // or without a callback, costs every later request about a millisecond.
    // Shut for reading, the connection is closed and replaced by a fresh one
    // of libcups's own at the thread's next request, as one the server had
    // closed.
    if (http_t *http = _cupsConnect())
        httpShutdown(http);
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

void guardaPpdAnticipado(const QString &servidor, const QByteArray &cola, const PpdCola &ppd)
{
    if (estado.plazos > 0)
        estado.ppd = PpdGuardado{servidor, cola, ppd};
}

namespace
{

// A PPD for Qt in a file of its own, which Qt removes once read; null when
// it cannot be written.
const char *enFichero(const QByteArray &texto)
{
    thread_local char ruta[1024];
    const int fd = cupsTempFd(ruta, sizeof ruta);
    if (fd < 0)
        return nullptr;
    qsizetype escrito = 0;
    while (escrito < texto.size()) {
        const ssize_t n = ::write(fd, texto.constData() + escrito, size_t(texto.size() - escrito));
        if (n <= 0)
            break;
        escrito += n;
    }
    ::close(fd);
    if (escrito < texto.size()) {
        ::unlink(ruta);
        return nullptr;
    }
    return ruta;
}

} // namespace

} // namespace impresion

// libcups's cupsGetPPD, as Qt's print support calls it: the executables
// export this definition (the link option in CMakeLists.txt), so the dynamic
// linker gives it to Qt's print plugin before libcups's own. With no bound
// on the calling thread, and for a PPD that libcups reads from this
// machine's files, it is libcups's own (cupsGetPPD2 on the default
// connection is the same call). Under a bound the server is never asked
// beyond it: the PPD a look-up has just fetched is handed over, any other is
// fetched within the bound, and a server that does not answer in time ends
// the bound as a request of Qt's would.
extern "C" const char *cupsGetPPD(const char *name)
{
    using namespace impresion;
    Estado &e = estado;
    if (e.plazos == 0 || !name || ppdEnEsteEquipo(QString::fromUtf8(name))) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        return cupsGetPPD2(CUPS_HTTP_DEFAULT, name);
#pragma GCC diagnostic pop
    }
    if (e.vencido)
        return nullptr;
    const QByteArray cola(name);
    const QString servidor = conexion::ClienteCups::deEsteHilo().nombre();
    if (!e.ppd || e.ppd->servidor != servidor || e.ppd->cola != cola) {
        PpdCola ppd;
        const Sondeo s = traePpd(QString::fromUtf8(cola), &ppd, e.espera);
        if (s.noAtiende()) {
            e.vencido = true;
            e.anticipado = s;
            return nullptr;
        }
        if (!s.responde())
            return nullptr;
        e.ppd = PpdGuardado{servidor, cola, std::move(ppd)};
    }
    return e.ppd->ppd.hay ? enFichero(e.ppd->ppd.texto) : nullptr;
}
