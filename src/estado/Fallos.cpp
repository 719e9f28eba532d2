#include "estado/Fallos.h"

#include "estado/Idioma.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogos.h"

#include <cstdio>
#include <utility>

namespace General
{

namespace
{

bool enCatalan()
{
    return Idioma::EsCatalan();
}

// The database failures in Catalan; Spanish is the platform's own wording.
QString textoCatalan(db::Error::Motivo motivo, const QString &ruta)
{
    using M = db::Error::Motivo;
    switch (motivo) {
    case M::NoEncontrada:
        return QStringLiteral("No es troba la base de dades \"%1\".").arg(ruta);
    case M::NoLegible:
        return QStringLiteral("No es pot llegir la base de dades \"%1\".").arg(ruta);
    case M::NoEsBase:
        return QStringLiteral("El fitxer \"%1\" no és una base de dades vàlida.").arg(ruta);
    case M::Danada:
        return QStringLiteral("No es pot llegir la base de dades \"%1\": el fitxer és buit, malmès o ha "
                              "estat substituït.")
            .arg(ruta);
    case M::SoloLectura:
        return QStringLiteral("No es pot escriure a la base de dades \"%1\".").arg(ruta);
    case M::Llena:
        return QStringLiteral("No queda espai al disc per a la base de dades \"%1\".").arg(ruta);
    case M::Bloqueada:
        return QStringLiteral("La base de dades \"%1\" està bloquejada per un altre programa.").arg(ruta);
    case M::Consulta:
        return QStringLiteral("No s'ha pogut accedir a la base de dades \"%1\".").arg(ruta);
    case M::Otro:
        break;
    }
    return {};
}

bool mostrando = false;
std::exception_ptr omitido;

} // namespace

QString TextoFallo(const std::exception_ptr &fallo)
{
    try {
        std::rethrow_exception(fallo);
    } catch (const db::Error &e) {
        if (enCatalan() && e.motivo() != db::Error::Motivo::Otro)
            return textoCatalan(e.motivo(), e.ruta());
        return e.descripcion();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return enCatalan() ? QStringLiteral("Error desconegut.") : QStringLiteral("Error desconocido.");
    }
}

QString TextoOperacionFallida()
{
    return enCatalan() ? QStringLiteral("No s'ha pogut completar l'operació.")
                       : QStringLiteral("No se ha podido completar la operación.");
}

void RegistraFallo(const std::exception_ptr &fallo)
{
    QString linea;
    try {
        std::rethrow_exception(fallo);
    } catch (const db::Error &e) {
        linea = e.descripcion();
        if (!e.detalle().isEmpty())
            linea += QStringLiteral(" [") + e.detalle() + u']';
    } catch (const std::exception &e) {
        linea = QString::fromUtf8(e.what());
    } catch (...) {
        linea = QStringLiteral("excepción desconocida");
    }
    std::fprintf(stderr, "vortane2015: %s\n", qPrintable(linea));
    std::fflush(stderr);
}

void InformaFallo(const std::exception_ptr &fallo)
{
    RegistraFallo(fallo);
    if (mostrando)
        return;
    mostrando = true;
    try {
        ui::dialogos().mensaje(TextoOperacionFallida() + u'\n' + TextoFallo(fallo),
                               ui::IconoMensaje::Exclamacion);
    } catch (...) {
        // The message itself failed: the log line above is all that remains.
    }
    mostrando = false;
}

void AnotaFalloOmitido(const std::exception_ptr &fallo)
{
    if (omitido)
        return;
    // Steps skip a control a window lacks as a matter of course; only a
    // database file that cannot be read is news for the operator.
    try {
        std::rethrow_exception(fallo);
    } catch (const db::Error &e) {
        if (e.motivo() != db::Error::Motivo::Otro)
            omitido = fallo;
    } catch (...) {
    }
}

std::exception_ptr TomaFalloOmitido()
{
    return std::exchange(omitido, nullptr);
}

} // namespace General
