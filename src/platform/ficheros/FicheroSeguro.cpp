#include "platform/ficheros/FicheroSeguro.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ficheros
{

Causa causaDe(int codigo)
{
    switch (codigo) {
    case ENOSPC:
        return Causa::DiscoLleno;
    case EDQUOT:
        return Causa::CuotaAgotada;
    case EROFS:
        return Causa::SoloLectura;
    case EACCES:
    case EPERM:
        return Causa::SinPermiso;
    case ENOENT:
    case ENOTDIR:
        return Causa::CarpetaInexistente;
    case EIO:
        return Causa::ErrorDisco;
    case EFBIG:
        return Causa::DemasiadoGrande;
    default:
        return Causa::Otra;
    }
}

FicheroSeguro::FicheroSeguro(const QString &ruta) : archivo_(ruta) {}

// QSaveFile removes a temporary file that was never committed.
FicheroSeguro::~FicheroSeguro() = default;

bool FicheroSeguro::abre()
{
    // Unbuffered, and written by us on its descriptor: nothing waits in a
    // buffer whose failure would only show at the commit.
    errno = 0;
    if (!archivo_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // errno is what the failed creation left (Qt adds no code of its own).
        falla(QStringLiteral("crear el temporal"), errno);
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 FicheroSeguro::writeData(const char *datos, qint64 largo)
{
    if (fallo_)
        return -1;
    const int fd = archivo_.handle();
    qint64 hechos = 0;
    while (hechos < largo) {
        const ssize_t n = ::write(fd, datos + hechos, std::size_t(std::min<qint64>(largo - hechos, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A short write that stops here is a failure too: the rest of
            // the file would be missing.
            falla(QStringLiteral("escribir"), n < 0 ? errno : EIO);
            return -1;
        }
        hechos += n;
    }
    escritos_ += hechos;
    return hechos;
}

bool FicheroSeguro::confirma()
{
    if (!archivo_.isOpen())
        return false;
    const int fd = archivo_.handle();
    struct stat estado {
    };
    if (!fallo_ && ::fsync(fd) != 0 && errno != EINVAL)
        falla(QStringLiteral("sincronizar"), errno);
    if (!fallo_ && ::fstat(fd, &estado) != 0)
        falla(QStringLiteral("comprobar el tamaño"), errno);
    if (!fallo_ && estado.st_size != escritos_) {
        fallo_ = Fallo{Causa::ErrorDisco, QStringLiteral("el disco tiene %1 de los %2 bytes escritos")
                                              .arg(qint64(estado.st_size))
                                              .arg(escritos_)};
    }
    if (fallo_) {
        // Discard: a cancelled commit removes the temporary file.
        archivo_.cancelWriting();
        (void)archivo_.commit();
        QIODevice::close();
        return false;
    }
    errno = 0;
    const bool hecho = archivo_.commit();
    if (!hecho)
        falla(QStringLiteral("poner el fichero en su sitio"), errno);
    QIODevice::close();
    return hecho;
}

void FicheroSeguro::falla(const QString &paso, int codigo)
{
    if (fallo_)
        return;
    const QString motivo =
        codigo != 0 ? QString::fromLocal8Bit(std::strerror(codigo)) : archivo_.errorString();
    fallo_ = Fallo{causaDe(codigo), paso + QStringLiteral(": ") + motivo};
    setErrorString(motivo);
}

ErrorFichero::ErrorFichero(const QString &ruta, const Fallo &fallo)
    : std::runtime_error((ruta + QStringLiteral(": ") + fallo.detalle).toStdString()), ruta_(ruta),
      fallo_(fallo)
{
}

void guarda(const QString &ruta, const std::function<bool(QIODevice &, QString *motivo)> &escribe)
{
    FicheroSeguro fichero(ruta);
    if (!fichero.abre())
        throw ErrorFichero(ruta, *fichero.fallo());
    QString motivo;
    // A failure of the device says more than the writer's own reason.
    if (!escribe(fichero, &motivo) && !fichero.fallo())
        throw ErrorFichero(ruta, Fallo{Causa::Otra, motivo});
    if (!fichero.confirma())
        throw ErrorFichero(ruta, *fichero.fallo());
}

} // namespace ficheros
