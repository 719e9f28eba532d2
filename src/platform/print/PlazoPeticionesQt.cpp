#include "platform/print/PlazoPeticionesQt.h"

#include "platform/print/ClienteCups.h"
#include "platform/print/PlazoCups.h"

#include <QCoreApplication>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <cups/cups.h>
#include <cups/ppd.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>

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
    QString porQue;                   // why the bound ran out, for standard error
    std::optional<Sondeo> anticipado; // the look-up asked first, when it failed
    // The last connection asked for under the bound could not be made (the
    // server refused it, no such socket): what to tell of it.
    std::optional<Sondeo> rechazo;
    std::optional<PpdGuardado> ppd;
    bool repintando = false;
    Reloj::time_point inicioSilencio{};
    Reloj::time_point ultimoDespertar{};
};

thread_local Estado estado;

void cierraLasDespiertas();

// The bound has run out: the connections it woke are shut, so that Qt's
// further requests while it lives fail at once (libcups would otherwise
// wait up to a second for each on the silent one, the window frozen), and
// those that libcups makes in their place are not made at all.
void vence(Estado &e, const QString &porQue)
{
    if (e.vencido)
        return;
    e.porQue = porQue;
    e.vencido = true;
    cierraLasDespiertas();
}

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
        vence(e, QStringLiteral("a request of Qt's print support had no answer within %1 ms")
                     .arg(e.espera.count()));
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

// What is left of the bound for a connection about to be made: a silence
// under way (wake-ups less than kHueco apart) has used some of it.
milliseconds restoParaConectar(const Estado &e)
{
    const auto ahora = Reloj::now();
    if (ahora - e.ultimoDespertar > kHueco)
        return e.espera;
    return qMax(milliseconds(0),
                e.espera - std::chrono::duration_cast<milliseconds>(ahora - e.inicioSilencio));
}

// Waiting for a connection is waiting on the server like any other wait: it
// begins a silence, or goes on with one under way. One made at once is no
// wait, as an answer that comes before the first wake-up is none.
void cuentaConexion(Estado &e, Reloj::time_point inicio, Reloj::time_point fin)
{
    if (fin - inicio < milliseconds(qint64(kIntervalo * 1000)))
        return;
    if (inicio - e.ultimoDespertar > kHueco)
        e.inicioSilencio = inicio;
    e.ultimoDespertar = fin;
}

// The connections libcups has made and not yet closed, with the thread that
// made each and whether the bound's wake-up is on it: a bound that begins
// wakes those its thread may use again, and one that ends shuts those it
// woke, all without asking libcups for its default connection (which would
// open one when there is none).
struct Conexion {
    std::thread::id hilo;
    bool despierta = false;
};

struct Registro {
    std::mutex cierre;
    std::unordered_map<http_t *, Conexion> vivas;
};

Registro &registro()
{
    // Never destroyed: threads that end after the program's statics close
    // their connections through it.
    static auto *r = new Registro;
    return *r;
}

void anota(http_t *http, bool despierta)
{
    Registro &r = registro();
    const std::lock_guard<std::mutex> cierre(r.cierre);
    Conexion &c = r.vivas[http];
    c.hilo = std::this_thread::get_id();
    c.despierta = c.despierta || despierta;
}

void olvida(http_t *http)
{
    Registro &r = registro();
    const std::lock_guard<std::mutex> cierre(r.cierre);
    r.vivas.erase(http);
}

void despierta(http_t *http)
{
    httpSetTimeout(http, kIntervalo, &sigueEsperando, nullptr);
}

// The wake-up on every connection of this thread that libcups keeps.
void despiertaLasDeEsteHilo()
{
    Registro &r = registro();
    const std::lock_guard<std::mutex> cierre(r.cierre);
    for (auto &[http, c] : r.vivas)
        if (c.hilo == std::this_thread::get_id()) {
            despierta(http);
            c.despierta = true;
        }
}

// Nothing of a bound stays on a connection: libcups has no call that takes a
// wake-up off, and any wake-up, whatever its interval and with or without a
// callback, costs every later request about a millisecond. Shut for
// reading, a connection is closed and replaced by a fresh one of libcups's
// own at the thread's next request, as one the server had closed.
void cierraLasDespiertas()
{
    Registro &r = registro();
    const std::lock_guard<std::mutex> cierre(r.cierre);
    for (auto &[http, c] : r.vivas)
        if (c.hilo == std::this_thread::get_id() && c.despierta)
            httpShutdown(http);
}

// libcups's own definition of a call that the program's executables take
// (the link option in CMakeLists.txt): the next one in the lookup order.
template <typename F> F deLibcups(const char *nombre)
{
    auto *f = reinterpret_cast<F>(dlsym(RTLD_NEXT, nombre));
    if (!f)
        qFatal("print: libcups's %s is not to be found", nombre);
    return f;
}

using ConectaCups = http_t *(*)(const char *, int, http_addrlist_t *, int, http_encryption_t, int, int,
                                int *);
using ReconectaCups = int (*)(http_t *, int, int *);
using CierraCups = void (*)(http_t *);

ConectaCups conectaDeLibcups()
{
    static const auto f = deLibcups<ConectaCups>("httpConnect2");
    return f;
}
ReconectaCups reconectaDeLibcups()
{
    static const auto f = deLibcups<ReconectaCups>("httpReconnect2");
    return f;
}
CierraCups cierraDeLibcups()
{
    static const auto f = deLibcups<CierraCups>("httpClose");
    return f;
}

// libcups's own connect of `http`, given `msec`, run on the worker, within a
// bound of the same `msec` (conectaDentroDe, which keeps the talk that
// encryption asks for inside it). The bound's own wake-up is on the
// connection afterwards, whatever the result.
int reconectaAcotada(http_t *http, int msec, int *cancel)
{
    int resultado = -1;
    int error = 0;
    {
        conexion::PlazoCups plazo{milliseconds(msec)};
        resultado = conexion::conectaDentroDe(http, plazo, cancel, reconectaDeLibcups());
        error = resultado == 0 ? 0 : errno;
    }
    despierta(http);
    errno = error;
    return resultado;
}

} // namespace

PlazoPeticionesQt::PlazoPeticionesQt(Anticipa anticipa, const QString &cola, milliseconds espera)
{
    Estado &e = estado;
    if (e.plazos++ == 0) {
        e.espera = espera;
        e.vencido = false;
        e.porQue.clear();
        e.anticipado.reset();
        e.rechazo.reset();
        e.ppd.reset();
        // A silence of an earlier bound is not this one's.
        e.ultimoDespertar = {};
        despiertaLasDeEsteHilo();
    }
    if (anticipa == Anticipa::Si && !e.vencido) {
        Sondeo s = sondeaServidor(cola, espera, Alcance::Impresion);
        if (s.noAtiende()) {
            vence(e, s.motivo());
            e.anticipado = std::move(s);
        }
    }
}

PlazoPeticionesQt::~PlazoPeticionesQt()
{
    if (--estado.plazos > 0)
        return;
    estado.ppd.reset();
    cierraLasDespiertas();
}

bool PlazoPeticionesQt::vencido() const
{
    return estado.vencido;
}

bool PlazoPeticionesQt::sinConexion() const
{
    return !estado.vencido && estado.rechazo.has_value();
}

Sondeo PlazoPeticionesQt::comoSondeo(const QString &cola) const
{
    if (estado.anticipado)
        return *estado.anticipado;
    if (sinConexion()) {
        Sondeo s = *estado.rechazo;
        s.cola = cola;
        return s;
    }
    Sondeo s;
    s.estado = EstadoServidor::SinRespuesta;
    s.servidor = conexion::ClienteCups::deEsteHilo().nombre();
    s.cola = cola;
    s.detalle = estado.porQue;
    return s;
}

void guardaPpdAnticipado(const QString &servidor, const QByteArray &cola, const PpdCola &ppd)
{
    if (estado.plazos > 0)
        estado.ppd = PpdGuardado{servidor, cola, ppd};
}

namespace conexion
{

struct VigiaConexion::Estado {
    QDeadlineTimer limite;
    Estado *anterior = nullptr; // the watch it stands in for on this thread
    std::mutex cierre;
    std::condition_variable aviso;
    bool fin = false;
    int copia = -1; // a copy of the watched socket, ours to close
    std::thread hilo;

    // Ends the watch under way, if any: its thread, and its copy.
    void acaba()
    {
        if (hilo.joinable()) {
            {
                const std::lock_guard<std::mutex> l(cierre);
                fin = true;
            }
            aviso.notify_all();
            hilo.join();
        }
        if (copia >= 0)
            ::close(copia);
        copia = -1;
        fin = false;
    }
};

namespace
{
thread_local VigiaConexion::Estado *vigiaDeEsteHilo = nullptr;
}

VigiaConexion::VigiaConexion(QDeadlineTimer limite) : d(std::make_unique<Estado>())
{
    d->limite = limite;
    d->anterior = vigiaDeEsteHilo;
    vigiaDeEsteHilo = d.get();
}

VigiaConexion::~VigiaConexion()
{
    vigiaDeEsteHilo = d->anterior;
    d->acaba();
}

void VigiaConexion::vigila(int socket)
{
    Estado *e = vigiaDeEsteHilo;
    if (!e || socket < 0)
        return;
    e->acaba();
    e->copia = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (e->copia < 0)
        return;
    // With no thread to be had, the connect keeps libcups's own limits.
    try {
        e->hilo = std::thread([e] {
            std::unique_lock<std::mutex> l(e->cierre);
            while (!e->fin) {
                if (e->limite.hasExpired()) {
                    // Whatever waits on it wakes: what it reads is the end.
                    ::shutdown(e->copia, SHUT_RDWR);
                    return;
                }
                e->aviso.wait_for(l, e->limite.remainingTimeAsDuration());
            }
        });
    } catch (const std::system_error &) {
        ::close(e->copia);
        e->copia = -1;
    }
}

} // namespace conexion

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

// A connection under the bound that the server did not take (refused, no
// such socket, no such host): a server that cannot be reached now, as the
// look-up tells one.
void anotaRechazo(Estado &e, const QString &detalle)
{
    Sondeo s;
    s.estado = EstadoServidor::SinConexion;
    s.servidor = conexion::ClienteCups::deEsteHilo().nombre();
    s.detalle = detalle;
    s.nombrado = servidorNombrado();
    e.rechazo = std::move(s);
}

// Runs `conecta`, libcups's own connection given how long it may wait, within
// what is left of this thread's bound: on a worker thread, the window
// repainting meanwhile, and never for longer than the bound; a connection
// that cannot be had within it ends the bound as an unanswered request does.
// What errno says of a failure is this thread's again afterwards, as libcups
// reads it there.
template <typename Conecta> bool conectaDentroDelPlazo(Estado &e, int msec, Conecta conecta)
{
    const int quedan = int(restoParaConectar(e).count());
    if (e.vencido || quedan <= 0) {
        vence(e, QStringLiteral("no connection to the print server within %1 ms").arg(e.espera.count()));
        errno = ETIMEDOUT;
        return false;
    }
    // libcups asks for its own 30 s; 0 or less would be no limit at all.
    const int acotado = msec > 0 ? qMin(msec, quedan) : quedan;
    // Timed on the worker: what starting a thread takes on a busy machine
    // is no wait on the server.
    Reloj::time_point inicio, fin;
    bool hecho = false;
    int error = 0;
    sinBloquearVentana([&] {
        inicio = Reloj::now();
        hecho = conecta(acotado);
        error = errno;
        fin = Reloj::now();
    });
    cuentaConexion(e, inicio, fin);
    if (!hecho && error == ETIMEDOUT)
        vence(e, QStringLiteral("no connection to the print server within %1 ms").arg(acotado));
    else if (!hecho)
        anotaRechazo(e, QString::fromLocal8Bit(strerror(error)));
    else
        e.rechazo.reset();
    errno = error;
    return hecho;
}

} // namespace

} // namespace impresion

// libcups's calls as Qt's print support reaches them on this thread, taken
// by the program's executables (the link option in CMakeLists.txt), so that
// the dynamic linker gives them to Qt's print plugin, and to libcups's own
// calls between its parts, before libcups's own definitions. Outside a
// bound they are libcups's own.
//
// Under a bound the server is never waited on beyond it, whatever
// connection libcups uses: each connection that libcups makes or makes again
// (its default one when there is none, or the server closed it; the one it
// opens for a PPD on another host) is made within what is left of the
// bound, the window repainting, and carries the bound's wake-up for every
// answer from then on.

extern "C" http_t *httpConnect2(const char *host, int port, http_addrlist_t *addrlist, int family,
                                http_encryption_t encryption, int blocking, int msec, int *cancel)
{
    using namespace impresion;
    Estado &e = estado;
    if (e.plazos == 0) {
        http_t *http = conectaDeLibcups()(host, port, addrlist, family, encryption, blocking, msec, cancel);
        if (http)
            anota(http, false);
        return http;
    }
    http_t *http = nullptr;
    // Made without connecting, then connected within the bound, the talk
    // that encryption asks for included. Without a connection asked for
    // (msec 0), only the address is looked up.
    const bool conectada = conectaDentroDelPlazo(e, msec, [&](int acotado) {
        http = conectaDeLibcups()(host, port, addrlist, family, encryption, blocking, 0, cancel);
        if (!http || msec == 0)
            return http != nullptr;
        if (reconectaAcotada(http, acotado, cancel) == 0)
            return true;
        const int error = errno;
        cierraDeLibcups()(http);
        http = nullptr;
        errno = error;
        return false;
    });
    if (!conectada)
        return nullptr;
    despierta(http);
    anota(http, true);
    return http;
}

extern "C" int httpReconnect2(http_t *http, int msec, int *cancel)
{
    using namespace impresion;
    Estado &e = estado;
    if (e.plazos == 0 || !http)
        return reconectaDeLibcups()(http, msec, cancel);
    anota(http, true);
    int resultado = -1;
    bool intentada = false;
    conectaDentroDelPlazo(e, msec, [&](int acotado) {
        intentada = true;
        resultado = reconectaAcotada(http, acotado, cancel);
        return resultado == 0;
    });
    if (!intentada) {
        // The bound is spent: the old socket goes, and the connection is
        // left as libcups leaves one it could not make again.
        int cancelada = 1;
        despierta(http);
        errno = ETIMEDOUT;
        reconectaDeLibcups()(http, 1, &cancelada);
        errno = ETIMEDOUT;
    }
    return resultado;
}

// libcups's connect of a socket, as its own connections reach it: the
// socket it has just connected is watched while a watch lives on the thread
// (VigiaConexion, PlazoCups.h). Otherwise it is libcups's own.
extern "C" http_addrlist_t *httpAddrConnect2(http_addrlist_t *addrlist, int *sock, int msec, int *cancel)
{
    using namespace impresion;
    static const auto propia = deLibcups<decltype(&httpAddrConnect2)>("httpAddrConnect2");
    http_addrlist_t *conectada = propia(addrlist, sock, msec, cancel);
    if (conectada && sock) {
        const int error = errno;
        conexion::VigiaConexion::vigila(*sock);
        errno = error;
    }
    return conectada;
}

extern "C" void httpClose(http_t *http)
{
    using namespace impresion;
    const int error = errno;
    if (http)
        olvida(http);
    cierraDeLibcups()(http);
    errno = error;
}

// libcups's cupsGetPPD, as Qt's print support calls it. With no bound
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
            vence(e, s.motivo());
            e.anticipado = s;
            return nullptr;
        }
        if (s.estado == EstadoServidor::SinConexion) {
            e.rechazo = s;
            return nullptr;
        }
        e.rechazo.reset();
        e.ppd = PpdGuardado{servidor, cola, std::move(ppd)};
    }
    return e.ppd->ppd.hay ? enFichero(e.ppd->ppd.texto) : nullptr;
}
