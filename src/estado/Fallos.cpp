#include "estado/Fallos.h"

#include "estado/Idioma.h"
#include "platform/db/Recordset.h"
#include "platform/ficheros/FicheroSeguro.h"
#include "platform/print/SondeoImpresion.h"
#include "platform/ui/Dialogos.h"

#include <QSet>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace General
{

namespace
{

// The database failures without a numbered text, in Catalan; Spanish is the
// platform's own wording.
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
    case M::Esquema:
        return QStringLiteral(
                   "No es pot comprovar la base de dades \"%1\": la definició de les seves taules "
                   "que porta el programa no és vàlida; la instal·lació del programa està malmesa.")
            .arg(ruta);
    case M::Otro:
    default:
        break;
    }
    return {};
}

// The failures whose words come from the language database: the number of
// each text, which takes the file as %1 and the error's datos() after it.
int numeroTexto(db::Error::Motivo motivo)
{
    using M = db::Error::Motivo;
    switch (motivo) {
    case M::FaltaTabla:
        return 11500;
    case M::FaltaColumna:
        return 11510;
    case M::TablaVacia:
        return 11520;
    case M::LectorSenal:
        return 11530;
    case M::LectorPlazo:
        return 11540;
    case M::LectorRespuesta:
        return 11550;
    case M::LectorEstado:
        return 11580;
    case M::LectorSinEstado:
        return 11590;
    case M::LectorNoArranca:
        return 11600;
    default:
        return 0;
    }
}

// A text of the language database with its values in place of %1, %2, ...
// in one pass, so a value with '%' in it stays as it is.
QString rellena(const QString &plantilla, const QStringList &valores)
{
    QString t;
    for (qsizetype i = 0; i < plantilla.size(); ++i) {
        const QChar c = plantilla.at(i);
        const int k = i + 1 < plantilla.size() ? plantilla.at(i + 1).digitValue() : -1;
        if (c == u'%' && k >= 1 && k <= valores.size()) {
            t += valores.at(k - 1);
            ++i;
        } else {
            t += c;
        }
    }
    return t;
}

// Why the system would not start the Jet reader, in the operator's words
// (text number by error number); "" for a cause they do not word, which the
// system words.
QString razonArranqueCargada(int codigo)
{
    switch (codigo) {
    case ENOENT:
        return Idioma::Texto(11610);
    case ENOEXEC:
        return Idioma::Texto(11620);
    case EACCES:
        return Idioma::Texto(11630);
    case EISDIR:
        return Idioma::Texto(11640);
    default:
        return {};
    }
}

// Those texts with their values (the program's own words where the language
// database lacks them); "" for a failure that has no such text.
QString textoCargado(const db::Error &e)
{
    const int n = numeroTexto(e.motivo());
    const QString plantilla = n ? Idioma::Texto(n) : QString();
    if (plantilla.isEmpty())
        return {};
    QStringList valores = e.datos();
    if (e.motivo() == db::Error::Motivo::LectorNoArranca) {
        // The reader's path, then the reason for its error number.
        const int codigo = valores.value(1).toInt();
        const QString razon = razonArranqueCargada(codigo);
        valores = QStringList{valores.value(0), razon.isEmpty() ? db::Error::razonArranque(codigo) : razon};
    }
    return rellena(plantilla, QStringList{e.ruta()} + valores);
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
// Failures the program does not expect (Motivo::Otro) already told, by the
// file they name (by their text when they name none): once a run for each
// file, not at every click that meets one.
QSet<QString> inesperadosAvisados;

} // namespace

QString TextoFicheroNoGuardado(const ficheros::ErrorFichero &error)
{
    return Idioma::Texto(10110) + u'\n' + error.ruta() + QStringLiteral("\n\n") +
           Idioma::Texto(textoDeCausa(error.fallo().causa));
}

QString TextoServidorNoDisponible(const QString &servidor, impresion::EstadoServidor estado,
                                  const QString &respuesta)
{
    switch (estado) {
    case impresion::EstadoServidor::SinRespuesta:
        return TextoServidorSinRespuesta(servidor);
    case impresion::EstadoServidor::Error: {
        const QString texto = rellena(Idioma::Texto(11480), {servidor});
        return respuesta.isEmpty() ? texto : texto + u'\n' + TextoRespuestaServidor(respuesta);
    }
    case impresion::EstadoServidor::SinConexion:
    case impresion::EstadoServidor::Responde:
        break;
    }
    return TextoServidorSinConexion(servidor);
}

QString TextoServidorSinRespuesta(const QString &servidor)
{
    return rellena(Idioma::Texto(11440), {servidor});
}

QString TextoServidorSinConexion(const QString &servidor)
{
    return rellena(Idioma::Texto(11450), {servidor});
}

QString TextoRespuestaServidor(const QString &respuesta)
{
    return rellena(Idioma::Texto(11460), {respuesta});
}

QString TextoTrabajoSinConfirmar(const QString &impresora)
{
    return rellena(Idioma::Texto(11470), {impresora});
}

QString TextoFallo(const std::exception_ptr &fallo)
{
    try {
        std::rethrow_exception(fallo);
    } catch (const db::Error &e) {
        if (const QString t = textoCargado(e); !t.isEmpty())
            return t;
        if (Idioma::EsCatalan() && e.motivo() != db::Error::Motivo::Otro)
            if (const QString t = textoCatalan(e.motivo(), e.ruta()); !t.isEmpty())
                return t;
        return e.descripcion();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return Idioma::EsCatalan() ? QStringLiteral("Error desconegut.")
                                   : QStringLiteral("Error desconocido.");
    }
}

QString TextoOperacionFallida()
{
    return Idioma::EsCatalan() ? QStringLiteral("No s'ha pogut completar l'operació.")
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

bool EsBloqueo(const std::exception_ptr &fallo)
{
    if (!fallo)
        return false;
    try {
        std::rethrow_exception(fallo);
    } catch (const db::Error &e) {
        return e.motivo() == db::Error::Motivo::Bloqueada;
    } catch (...) {
        return false;
    }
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

bool InformandoFallo()
{
    return mostrando;
}

void AnotaFalloOmitido(const std::exception_ptr &fallo)
{
    if (omitido)
        return;
    // Steps skip a control a window lacks as a matter of course; only a
    // database failure is news for the operator, an unexpected one once.
    try {
        std::rethrow_exception(fallo);
    } catch (const db::Error &e) {
        if (e.motivo() != db::Error::Motivo::Otro) {
            omitido = fallo;
        } else if (const QString clave = e.ruta().isEmpty() ? e.descripcion() : e.ruta();
                   !inesperadosAvisados.contains(clave)) {
            inesperadosAvisados.insert(clave);
            omitido = fallo;
        } else {
            RegistraFallo(fallo);
        }
    } catch (...) {
    }
}

std::exception_ptr TomaFalloOmitido()
{
    return std::exchange(omitido, nullptr);
}

} // namespace General
