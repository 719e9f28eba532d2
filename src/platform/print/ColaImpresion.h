#pragma once
// A print job handed to a queue of the print server ourselves, so its outcome
// is known: QPrinter spools to the server and drops whatever goes wrong there
// (a stopped server loses the job without a word; a frozen one holds the
// program for minutes, then loses it too).
//
// The server is the one Qt and every other client of the machine use: the
// CUPS_SERVER variable, the client configuration, or the local scheduler.
// Only the server's acceptance is checked, not the printing itself.
//
// Once the whole document has gone out, whether the job prints is up to the
// server: one that then does not answer may have it, so the job is not
// confirmed, never "not sent". Written is not received, though: when the
// connection goes before the answer (a restart, a reset, a server that
// closes it part way through the document), the server is asked on a fresh
// connection, within the same bound, whether the job holds its document.
// One with none will not print: it is cancelled and the job is not sent.
// With no answer to that either, the job stays not confirmed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <utility>

class QPrinter;

namespace impresion
{

// How long the whole job may take on the server (connecting, creating the
// job, sending the document, its answer) before it counts as not accepted,
// or as not confirmed once the whole document has gone.
inline constexpr std::chrono::milliseconds kEsperaServidor{10000};

enum class Envio {
    Aceptado,
    SinConexion,  // no server to talk to, or it went away before it had the whole document
    SinRespuesta, // the server stopped answering before it had the whole document
    SinConfirmar, // the whole document went, or the server holds it, and no answer came: it may print
    Rechazado     // the server answered no (queue gone, not accepting jobs, ...)
};

struct ResultadoEnvio {
    Envio estado = Envio::Aceptado;
    int trabajo = 0; // the server's job number, once it has one
    QString detalle; // the server's or the system's own words, for standard error
    // Why the server refused the job, in its own words (the status text of
    // its answer), for the operator; empty unless Rechazado.
    QString respuesta;
};

// Job options by the server's names ("media", "copies", ...).
using OpcionesTrabajo = QList<std::pair<QByteArray, QByteArray>>;

// What a queue chosen in the print dialog asks of a job, as QPrinter's own
// spooler passes it: paper, copies and their collation, sides (the short edge
// binds a landscape document), and the options the dialog gathered for the
// queue.
[[nodiscard]] OpcionesTrabajo opcionesDe(QPrinter &impresora, bool apaisado);

// Sends a PDF document to a queue ("name", or "name/instance": the queue is
// the part before the slash) and waits for the server to take it.
[[nodiscard]] ResultadoEnvio enviaPdf(const QString &cola, const QByteArray &pdf, const QString &titulo,
                                      const OpcionesTrabajo &opciones,
                                      std::chrono::milliseconds espera = kEsperaServidor);

} // namespace impresion
