#include "shell/InstanciaUnica.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const QByteArray kAlFrente = QByteArrayLiteral("ALFRENTE\n");

QString textoErrno(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The user at the other end of a connected local socket, as the kernel
// says, not as the peer says; -1 when it cannot be told.
qint64 usuarioDelOtroLado(qintptr descriptor)
{
    ucred credenciales{};
    socklen_t largo = sizeof credenciales;
    if (descriptor < 0 ||
        ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credenciales, &largo) != 0)
        return -1;
    return credenciales.uid;
}

// The session's runtime folder, when it is what it should be: this user's
// and closed to everyone else.
QString carpetaDeSesion()
{
    const QByteArray carpeta = qgetenv("XDG_RUNTIME_DIR");
    struct stat estado = {};
    if (!carpeta.startsWith('/') || ::stat(carpeta.constData(), &estado) != 0 || !S_ISDIR(estado.st_mode) ||
        estado.st_uid != ::getuid() || (estado.st_mode & 077) != 0)
        return {};
    return QFile::decodeName(carpeta);
}

// A folder of this user's own in the temp folder that every user shares.
// Anyone may have put something under that name first: it is used only if
// it is a real folder (not a link), this user's, and closed to others.
QString carpetaTemporalPropia(const QString &titulo, QString *motivo)
{
    const QString carpeta = QDir::tempPath() + QLatin1Char('/') + titulo + QLatin1Char('-') +
                            QString::number(::getuid()) + QStringLiteral(".d");
    const QByteArray ruta = QFile::encodeName(carpeta);
    if (::mkdir(ruta.constData(), 0700) != 0 && errno != EEXIST) {
        *motivo = QStringLiteral("cannot create %1: %2").arg(carpeta, textoErrno(errno));
        return {};
    }
    struct stat estado = {};
    if (::lstat(ruta.constData(), &estado) != 0)
        *motivo = QStringLiteral("%1: %2").arg(carpeta, textoErrno(errno));
    else if (!S_ISDIR(estado.st_mode))
        *motivo = QStringLiteral("%1 is not a folder").arg(carpeta);
    else if (estado.st_uid != ::getuid())
        *motivo = QStringLiteral("%1 belongs to user %2").arg(carpeta).arg(estado.st_uid);
    else if ((estado.st_mode & 077) != 0)
        *motivo = QStringLiteral("%1 is open to other users (mode %2)")
                      .arg(carpeta)
                      .arg(estado.st_mode & 07777, 4, 8, QLatin1Char('0'));
    else
        return carpeta;
    return {};
}
} // namespace

QString InstanciaUnica::nombreServidor(const QString &titulo)
{
    QString motivo;
    return nombreServidor(titulo, &motivo);
}

QString InstanciaUnica::nombreServidor(const QString &titulo, QString *motivo)
{
    // Keyed on the user id, not on $USER: services, containers and some
    // launchers leave that unset.
    QString carpeta = carpetaDeSesion();
    if (carpeta.isEmpty())
        carpeta = carpetaTemporalPropia(titulo, motivo);
    if (carpeta.isEmpty())
        return {};
    return carpeta + QLatin1Char('/') + titulo + QLatin1Char('-') + QString::number(::getuid());
}

void InstanciaUnica::sinRegla(const QString &motivo)
{
    // The program still runs: a copy that cannot hold the name only loses
    // the guard against a second copy of its own.
    delete servidor_;
    servidor_ = nullptr;
    qWarning("single instance: the one-copy rule is off: %s", qPrintable(motivo));
}

InstanciaUnica::InstanciaUnica(const QString &titulo, QObject *padre) : QObject(padre)
{
    QString motivo;
    const QString nombre = nombreServidor(titulo, &motivo);
    if (nombre.isEmpty()) {
        sinRegla(motivo);
        return;
    }
    QLocalSocket prueba;
    prueba.connectToServer(nombre);
    if (prueba.waitForConnected(500)) {
        // Only a program of this very user is taken for its running copy.
        const qint64 suyo = usuarioDelOtroLado(prueba.socketDescriptor());
        if (suyo != ::getuid()) {
            prueba.abort();
            sinRegla(suyo < 0 ? QStringLiteral("cannot tell whose program holds %1").arg(nombre)
                              : QStringLiteral("%1 is held by user %2").arg(nombre).arg(suyo));
            return;
        }
        prueba.write(kAlFrente);
        prueba.waitForBytesWritten(500);
        prueba.disconnectFromServer();
        otra_ = true;
        return;
    }
    servidor_ = new QLocalServer(this);
    if (!servidor_->listen(nombre)) {
        // A socket left behind by a copy of this user that crashed is
        // replaced; anything else under the name is left as it is.
        const QByteArray ruta = QFile::encodeName(nombre);
        struct stat estado = {};
        if (::lstat(ruta.constData(), &estado) != 0) {
            sinRegla(QStringLiteral("%1: %2").arg(nombre, servidor_->errorString()));
            return;
        }
        if (estado.st_uid != ::getuid()) {
            sinRegla(QStringLiteral("%1 belongs to user %2").arg(nombre).arg(estado.st_uid));
            return;
        }
        if (!S_ISSOCK(estado.st_mode)) {
            sinRegla(QStringLiteral("%1 is not a socket").arg(nombre));
            return;
        }
        if (::unlink(ruta.constData()) != 0) {
            sinRegla(QStringLiteral("cannot remove %1: %2").arg(nombre, textoErrno(errno)));
            return;
        }
        if (!servidor_->listen(nombre)) {
            sinRegla(QStringLiteral("%1: %2").arg(nombre, servidor_->errorString()));
            return;
        }
    }
    connect(servidor_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = servidor_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // The folder keeps other users out; the peer's user is checked
            // all the same, so that no one else brings this window forward.
            if (usuarioDelOtroLado(s->socketDescriptor()) != ::getuid()) {
                s->abort();
                s->deleteLater();
                continue;
            }
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().startsWith(kAlFrente))
                    emit activacionPedida();
            });
        }
    });
}
