#pragma once
// How a failure reaches the operator: one message in the operator's language
// that says what failed and why, naming the file; the technical detail
// (engine message, statement) goes to standard error only.

#include <QString>
#include <exception>

namespace ficheros
{
class ErrorFichero;
}
namespace impresion
{
enum class EstadoServidor;
}

namespace General
{

// The reason of a failure, fit for the operator, in the current language.
[[nodiscard]] QString TextoFallo(const std::exception_ptr &fallo);
// "No se ha podido completar la operación." in the current language.
[[nodiscard]] QString TextoOperacionFallida();
// Writes the failure with its technical detail to standard error.
void RegistraFallo(const std::exception_ptr &fallo);
// Whether the failure is a database that another program holds locked: it
// passes when that program lets go, unlike a damaged file.
[[nodiscard]] bool EsBloqueo(const std::exception_ptr &fallo);
// Shows the failure of an operator's action ("No se ha podido completar la
// operación." and the reason) and logs its detail. While one such message is
// on screen, further failures are only logged.
void InformaFallo(const std::exception_ptr &fallo);
// Whether such a message is on screen now.
[[nodiscard]] bool InformandoFallo();

// A file the operator chose that could not be written: the first line, the
// path, and the cause in the operator's words.
[[nodiscard]] QString TextoFicheroNoGuardado(const ficheros::ErrorFichero &error);
// The print server, named, that cannot be used now, before any report has
// gone to it: it does not answer (TextoServidorSinRespuesta), answers with an
// error (then its reason, `respuesta`, in its own words), or cannot be
// reached (TextoServidorSinConexion).
[[nodiscard]] QString TextoServidorNoDisponible(const QString &servidor, impresion::EstadoServidor estado,
                                                const QString &respuesta = {});
// The print server, named, did not answer the look-up before a print or a
// preview: printing is not available now.
[[nodiscard]] QString TextoServidorSinRespuesta(const QString &servidor);
// The print server that the configuration names, named, cannot be reached
// before a print or a preview: printing is not available now.
[[nodiscard]] QString TextoServidorSinConexion(const QString &servidor);
// The print server's own reason for refusing a job, introduced as its words.
[[nodiscard]] QString TextoRespuestaServidor(const QString &respuesta);
// A report that went in full to the printer, named, whose server did not
// confirm it: it may still print, so the queue is to be checked before
// printing it again.
[[nodiscard]] QString TextoTrabajoSinConfirmar(const QString &impresora);

// A failure that a loader skipped to go on with its next step: the first
// database failure is kept, so the action that ran the loader can tell the
// operator once (the application object does so after each click or key).
void AnotaFalloOmitido(const std::exception_ptr &fallo);
// The kept failure (null when none), cleared.
[[nodiscard]] std::exception_ptr TomaFalloOmitido();

// Runs one step of a loader or handler; a failing step is skipped (and kept
// for AnotaFalloOmitido) and the next one runs.
template <class F> void paso(F &&f)
{
    try {
        f();
    } catch (const std::exception &) {
        AnotaFalloOmitido(std::current_exception());
    }
}

} // namespace General
