#pragma once
// The print client of a thread: the server libcups talks to (a host and a
// port, or a socket path), as which user, with which encryption. libcups
// keeps all of it per thread, and a new thread starts from the system's
// defaults, not from what the thread that made it was told (cupsSetServer,
// ippSetPort, ...): work handed to a worker takes its client along.

#include <QByteArray>
#include <QString>

#include <cups/cups.h>

namespace impresion::conexion
{

struct ClienteCups {
    QByteArray servidor; // host ("[::1]" for IPv6) without the port, or a socket path
    int puerto = 0;
    QByteArray usuario;
    http_encryption_t cifrado = HTTP_ENCRYPTION_IF_REQUESTED;

    [[nodiscard]] static ClienteCups deEsteHilo()
    {
        return ClienteCups{cupsServer(), ippPort(), cupsUser(), cupsEncryption()};
    }

    // A path is a Unix socket, which has no port (libcups's own rule).
    [[nodiscard]] bool esSocket() const { return servidor.startsWith('/'); }

    // "host:port", or the socket path: as libcups reads a server name, and
    // as the operator is told which server.
    [[nodiscard]] QByteArray direccion() const
    {
        return esSocket() ? servidor : servidor + ':' + QByteArray::number(puerto);
    }
    [[nodiscard]] QString nombre() const { return QString::fromLocal8Bit(direccion()); }

    // Makes it the client of the calling thread. A name without its port
    // would take libcups's default port (631), whatever server that is.
    void aplica() const
    {
        cupsSetServer(direccion().constData());
        ippSetPort(puerto);
        cupsSetUser(usuario.constData());
        cupsSetEncryption(cifrado);
    }
};

} // namespace impresion::conexion
