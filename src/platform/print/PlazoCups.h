#pragma once
// A bound on how long a libcups connection of our own may wait on the print
// server, all its requests together: the connection wakes four times a
// second and gives up once the deadline has passed (libcups's own waits on a
// frozen server are a minute for each answer).

#include "platform/print/ClienteCups.h"

#include <QDeadlineTimer>
#include <QString>

#include <cerrno>
#include <chrono>
#include <cups/cups.h>
#include <memory>

namespace impresion::conexion
{

// libcups keeps a pointer to it: it stays where it was made.
struct PlazoCups {
    explicit PlazoCups(std::chrono::milliseconds espera) : espera(espera), limite(espera) {}
    PlazoCups(const PlazoCups &) = delete;
    PlazoCups &operator=(const PlazoCups &) = delete;

    std::chrono::milliseconds espera;
    QDeadlineTimer limite;
    bool vencido = false;
    // Puts the bound on `http`; the bound must outlive the connection's use.
    void aplica(http_t *http) { httpSetTimeout(http, 0.25, &PlazoCups::sigueEsperando, this); }
    // Why the talk ended when the bound did, for standard error.
    [[nodiscard]] QString motivo() const
    {
        return QStringLiteral("no answer within %1 ms").arg(espera.count());
    }

  private:
    static int sigueEsperando(http_t *, void *datos)
    {
        auto *plazo = static_cast<PlazoCups *>(datos);
        if (!plazo->limite.hasExpired())
            return 1;
        plazo->vencido = true;
        return 0;
    }
};

// While it lives, the socket that libcups connects on this thread is shut
// should `limite` pass before the connect has returned: with encryption
// always on, libcups gives the handshake inside its connect ten seconds of
// its own and takes no wake-up there. The program's executables take
// libcups's httpAddrConnect2 (PlazoPeticionesQt.cpp) to see that socket; the
// watch holds a copy of it, so it never touches a descriptor that libcups
// has closed and the system has given to something else.
class VigiaConexion
{
  public:
    explicit VigiaConexion(QDeadlineTimer limite);
    ~VigiaConexion();
    VigiaConexion(const VigiaConexion &) = delete;
    VigiaConexion &operator=(const VigiaConexion &) = delete;

    // The socket libcups has just connected on this thread: watched by the
    // watch alive on it, if any.
    static void vigila(int socket);

    struct Estado;

  private:
    std::unique_ptr<Estado> d;
};

// Connects `http`, made without connecting, within what is left of `plazo`,
// with `reconecta` (libcups's connect, or a stand-in for it): the bound's
// wake-up is put on it first and its socket watched while it connects, for
// libcups talks to the server inside its connect when encryption is asked
// for, and would wait there a minute for the answer to its request to
// upgrade, and ten seconds for the handshake (the watch cuts that one). A
// connect that runs out of the bound fails with ETIMEDOUT and ends it.
inline int conectaDentroDe(http_t *http, PlazoCups &plazo, int *cancel,
                           int (*reconecta)(http_t *, int, int *) = httpReconnect2)
{
    plazo.aplica(http);
    const qint64 quedan = qMax<qint64>(1, plazo.limite.remainingTime());
    int resultado = -1;
    {
        const VigiaConexion vigia(plazo.limite);
        resultado = reconecta(http, int(quedan), cancel);
    }
    if (resultado != 0 && (errno == ETIMEDOUT || plazo.vencido || plazo.limite.hasExpired())) {
        plazo.vencido = true;
        errno = ETIMEDOUT;
    }
    return resultado;
}

// A connection of our own to `cliente`'s server, opened within what is left
// of `plazo` and bounded by it from then on; null when none was had, the
// reason in libcups's last error. A server whose connection is not made
// within the bound (a full listen queue, a firewall that drops packets, an
// encryption handshake it never answers) ends the bound: it is there, and
// does not answer.
inline http_t *conecta(const ClienteCups &cliente, PlazoCups &plazo)
{
    http_t *http = httpConnect2(cliente.servidor.constData(), cliente.puerto, nullptr, AF_UNSPEC,
                                cliente.cifrado, 1, 0, nullptr);
    if (!http || conectaDentroDe(http, plazo, nullptr) == 0)
        return http;
    const int error = errno;
    httpClose(http);
    errno = error;
    return nullptr;
}

inline QString ultimoErrorCups()
{
    return QString::fromLocal8Bit(cupsLastErrorString());
}

// The server's own words in an answer: its status message, or the name of
// its status when it gave none.
inline QString textoRespuesta(ipp_t *respuesta)
{
    ipp_attribute_t *mensaje = ippFindAttribute(respuesta, "status-message", IPP_TAG_ZERO);
    const char *texto = mensaje ? ippGetString(mensaje, 0, nullptr) : nullptr;
    return QString::fromUtf8(texto ? texto : ippErrorString(ippGetStatusCode(respuesta)));
}

} // namespace impresion::conexion
