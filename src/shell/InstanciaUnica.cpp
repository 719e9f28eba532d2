#include "shell/InstanciaUnica.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace
{
const QByteArray kAlFrente = QByteArrayLiteral("ALFRENTE\n");
} // namespace

QString InstanciaUnica::nombreServidor(const QString &titulo)
{
    // One name per user, so two users on one machine do not meet. Keyed on
    // the user id, not on $USER: services, containers and some launchers
    // leave that unset, and then every user would share one name.
    return titulo + QLatin1Char('-') + QString::number(::getuid());
}

InstanciaUnica::InstanciaUnica(const QString &titulo, QObject *padre) : QObject(padre)
{
    const QString nombre = nombreServidor(titulo);
    QLocalSocket prueba;
    prueba.connectToServer(nombre);
    if (prueba.waitForConnected(500)) {
        prueba.write(kAlFrente);
        prueba.waitForBytesWritten(500);
        prueba.disconnectFromServer();
        otra_ = true;
        return;
    }
    servidor_ = new QLocalServer(this);
    if (!servidor_->listen(nombre)) {
        // A socket left behind by a copy that crashed.
        QLocalServer::removeServer(nombre);
        servidor_->listen(nombre);
    }
    connect(servidor_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = servidor_->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().startsWith(kAlFrente))
                    emit activacionPedida();
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}
