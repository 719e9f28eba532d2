#include "estado/Fallos.h"

#include "estado/Idioma.h"
#include "platform/db/Recordset.h"
#include "platform/ficheros/FicheroSeguro.h"
#include "platform/print/SondeoImpresion.h"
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

// Text number of each cause of a failed save.
int textoDeCausa(ficheros::Causa causa)
{
    switch (causa) {
    case ficheros::Causa::DiscoLleno:
        return 10111;
    case ficheros::Causa::CuotaAgotada:
        return 10112;
    case ficheros::Causa::SoloLectura:
        return 10113;
    case ficheros::Causa::SinPermiso:
        return 10114;
    case ficheros::Causa::CarpetaInexistente:
        return 10115;
    case ficheros::Causa::ErrorDisco:
        return 10116;
    case ficheros::Causa::DemasiadoGrande:
        return 10117;
    case ficheros::Causa::Otra:
        break;
    }
    return 10118;
}

bool mostrando = false;
std::exception_ptr omitido;

} // namespace

QString TextoFicheroNoGuardado(const ficheros::ErrorFichero &error)
{
    return Idioma::Texto(10110) + u'\n' + error.ruta() + QStringLiteral("\n\n") +
           Idioma::Texto(textoDeCausa(error.fallo().causa));
}

QString TextoServidorImpresion(const QString &nombre, impresion::EstadoServidor estado)
{
    const int motivo = estado == impresion::EstadoServidor::SinRespuesta ? 11420 : 11410;
    return Idioma::Texto(11400) + QStringLiteral(": ") + nombre + u'\n' + Idioma::Texto(motivo);
}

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
