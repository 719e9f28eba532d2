#pragma once
// A bounded look at the print server: whether it answers, and with what
// (its queues, or an error), and, before printing, whether it answers in
// time what Qt's printing is about to ask it. Qt's printing asks the server
// through libcups' default connection, which waits a minute for each answer
// (a frozen server holds the window for minutes); this asks on a connection
// of its own that gives up after a few seconds, on a worker thread, while
// the window goes on repainting. Nothing of Qt's printing (a QPrinter, the
// print dialog) should be made before it has said that the server answers.
//
// The server is the one the rest of the process prints through (CUPS_SERVER,
// the client configuration or the local scheduler).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace impresion
{

// How long the look-up may wait on the server, all steps together.
inline constexpr std::chrono::milliseconds kEsperaSondeo{4000};

enum class EstadoServidor {
    Responde,
    SinConexion,  // nothing to talk to (no server, or it is stopped)
    SinRespuesta, // it takes the connection but does not answer
    Error         // it answered with an error ("server busy", ...), not with its queues
};

struct Sondeo {
    EstadoServidor estado = EstadoServidor::Responde;
    QString servidor;  // "host:port", or the socket path
    QString cola;      // the queue asked about, if any
    QStringList colas; // the server's queues, when it answered
    QString detalle;   // the system's own words, for standard error
    // The server's own words for an error answer (its status message), for
    // the operator; empty unless Error.
    QString respuesta;
    // The configuration names the server (CUPS_SERVER, or ServerName in a
    // client configuration): one that cannot be reached is down, not absent.
    bool nombrado = false;

    [[nodiscard]] bool responde() const { return estado == EstadoServidor::Responde; }
    [[nodiscard]] bool hayCola() const { return responde() && !colas.isEmpty(); }
    // The server is there but cannot serve now: it does not answer, or
    // answers with an error.
    [[nodiscard]] bool noAtiende() const
    {
        return estado == EstadoServidor::SinRespuesta || estado == EstadoServidor::Error;
    }
    // What went wrong, for standard error ("" when the server answered).
    [[nodiscard]] QString motivo() const;
};

// Whether the configuration names the print server: the CUPS_SERVER
// variable, or ServerName in the user's or the system's client configuration
// (~/.cups/client.conf, client.conf of CUPS_SERVERROOT or /etc/cups). Without
// one libcups falls back to the local scheduler.
[[nodiscard]] bool servidorNombrado();

// How much the look-up asks.
enum class Alcance {
    Colas, // the queues
    // The queues, then what Qt's printing asks as it makes a printer or
    // opens the print dialog: the default queue, and the attributes and the
    // PPD of the queue (`cola`, or the default one). When a bound on Qt's
    // requests lives on the calling thread (PlazoPeticionesQt.h), the PPD
    // is handed to Qt's fetch of it under that bound, which then asks the
    // server nothing; a PPD that libcups reads from this machine's files is
    // not asked for.
    Impresion
};

// A queue's PPD as the server served it.
struct PpdCola {
    bool hay = false; // the server has one for the queue
    QByteArray texto;
};

// Whether libcups reads the PPD of `cola` from this machine's files rather
// than asking the server: the server is the local one (a socket, or
// "localhost") and the file is readable under CUPS_SERVERROOT (/etc/cups).
// Such a read never waits on the server.
[[nodiscard]] bool ppdEnEsteEquipo(const QString &cola);

// Fetches the PPD of `cola` within `espera`, on a connection of our own and
// on a worker thread, as sondeaServidor asks: the file libcups's cupsGetPPD
// would fetch (for a class, its first member's), but always from the server
// this thread prints through, whatever host the queue's URI names. The
// result says whether the server answered in time.
[[nodiscard]] Sondeo traePpd(const QString &cola, PpdCola *ppd,
                             std::chrono::milliseconds espera = kEsperaSondeo);

// Asks the server within `espera`, all its requests together. Called from
// the GUI thread it runs on a worker thread under a local event loop that
// repaints but takes no input, so no click starts anything meanwhile.
// `cola` is carried into the result (the queue chosen, for the report).
[[nodiscard]] Sondeo sondeaServidor(const QString &cola = {},
                                    std::chrono::milliseconds espera = kEsperaSondeo,
                                    Alcance alcance = Alcance::Colas);

// Runs `trabajo` to its end. From the GUI thread it runs on a worker thread
// under a local event loop that repaints but takes no input, so a wait on the
// print server does not freeze the window and no click starts anything
// meanwhile; from any other thread, or when no thread can be started, it
// simply runs. The worker gets this thread's print client (ClienteCups.h).
void sinBloquearVentana(const std::function<void()> &trabajo);

} // namespace impresion
