#pragma once
// A bound on the requests that Qt's print support makes to the print server
// on the calling thread: the default queue and the queues (making a QPrinter,
// opening the print dialog), a queue's attributes and its PPD (the queue the
// dialog shows, one the operator picks in it, the one its print button sets
// on the printer, its properties). They go through libcups, which waits half
// a minute for a connection and a minute for each answer, with the window
// frozen.
//
// While a PlazoPeticionesQt lives, every connection libcups uses on this
// thread wakes ten times a second while it waits: the window repaints (input
// is held back, so no click starts anything meanwhile), and once the server
// has kept Qt waiting for `espera`, in one answer or in answers that each
// take over a second and come one after another, the request gives up, and
// so do the further ones while the bound lives; vencido() then says so.
// That holds for whatever connection libcups uses: the program's
// executables take libcups's calls that make a connection, or make one
// again (the .cpp says how), so that one libcups opens under the bound (its
// default one when there is none or the server closed it, one to another
// host for a PPD) is made on a worker thread within what is left of the
// bound, the window repainting, and carries the wake-up from then on; a
// connection that is not made in time ends the bound as an unanswered
// request does. What libcups says to the server inside a connect when
// encryption is asked for (a request to upgrade to it, the handshake) is
// part of the connection, within the same bound. A bound that begins or ends opens no connection. Once the
// last bound on the thread ends, nothing of it stays on a connection: the
// requests that follow are libcups's own again.
//
// Qt fetches a queue's PPD with libcups's cupsGetPPD, which opens a
// connection of its own whenever the queue's URI names the server otherwise
// than the operator did (an address against the name the server gives
// itself, the usual case of a server on another machine). The executables
// take that call too: while a bound lives on the thread, the PPD that a
// look-up under it has just fetched is handed over, and any other is
// fetched within the bound on a connection of our own (traePpd), the window
// repainting; a PPD that libcups reads from this machine's files is left to
// it.
//
// What it cannot reach: libcups's own wait of up to a second for the
// server's go-ahead after sending each request (it neither repaints nor
// counts there, so answers that each come within that second go unnoticed).

#include "platform/print/SondeoImpresion.h"

#include <QString>

#include <chrono>

namespace impresion
{

class PlazoPeticionesQt
{
  public:
    enum class Anticipa { No, Si };

    // With Anticipa::Si, what Qt is about to ask (the queues and the default
    // one, the attributes and the PPD of `cola`, or of the default queue when
    // it is empty) is asked first on a connection of our own, on a worker
    // thread (sondeaServidor, Alcance::Impresion): a server that does not
    // answer that in time, or answers with an error, is not to be asked by Qt
    // at all, and vencido() says so at once.
    explicit PlazoPeticionesQt(Anticipa anticipa = Anticipa::No, const QString &cola = {},
                               std::chrono::milliseconds espera = kEsperaSondeo);
    ~PlazoPeticionesQt();
    PlazoPeticionesQt(const PlazoPeticionesQt &) = delete;
    PlazoPeticionesQt &operator=(const PlazoPeticionesQt &) = delete;

    // Whether a request of Qt's gave up on the server while this bound, or
    // one around it on this thread, lived.
    [[nodiscard]] bool vencido() const;
    // Whether the last connection Qt's requests (or the PPD's fetch) asked
    // for under this bound, or one around it on this thread, could not be
    // made: the server refused it (nothing listening, no such socket). A
    // connection made afterwards clears it; a bound that ran out is told by
    // vencido() instead.
    [[nodiscard]] bool sinConexion() const;
    // What kept the server from Qt, for the operator: the look-up asked
    // first, the server of this thread as one that had no answer in time,
    // or one that could not be connected to (the queue, if given, is only
    // carried along).
    [[nodiscard]] Sondeo comoSondeo(const QString &cola = {}) const;
};

// Keeps the PPD of `cola` that a look-up on this thread has just fetched
// from `servidor` for Qt's fetch of it, while a bound lives on this thread
// (nothing is kept otherwise); the bound that began first forgets it as it
// ends.
void guardaPpdAnticipado(const QString &servidor, const QByteArray &cola, const PpdCola &ppd);

} // namespace impresion
