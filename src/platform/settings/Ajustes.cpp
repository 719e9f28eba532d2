#include "platform/settings/Ajustes.h"

#include <QFileInfo>
#include <QSettings>

namespace settings
{
namespace
{

QString &ficheroElegido()
{
    static QString ruta;
    return ruta;
}

QString ficheroPorDefecto()
{
    const QSettings s(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Brenmor"),
                      QStringLiteral("Vortane2015 pro"));
    return s.fileName();
}

long lee(const QString &nombreValor, QString &salida)
{
    const QString ruta = ficheroActual();
    // QSettings would happily read an absent file as an empty one; the
    // registry reports a missing key as "not found".
    if (!QFileInfo(ruta).isFile())
        return kErrorNoEncontrado;
    const QSettings ini(ruta, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return kErrorNoEncontrado;

    QString clave;
    const QStringList claves = ini.childKeys();
    for (const QString &k : claves) {
        if (k.compare(nombreValor, Qt::CaseInsensitive) == 0) {
            clave = k;
            break;
        }
    }
    if (clave.isEmpty())
        return kErrorNoEncontrado;

    const QVariant valor = ini.value(clave);
    if (valor.typeId() != QMetaType::QString)
        return kTipoNoAdmitido;
    const QString texto = valor.toString();
    if (texto.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString hex = texto.mid(6);
        bool ok = hex.size() == 8;
        const quint32 numero = ok ? hex.toUInt(&ok, 16) : 0;
        if (!ok)
            return kErrorDatosInvalidos;
        // A 32-bit registry number is signed when read into a Long.
        salida = QString::number(qint32(numero));
        return kExito;
    }
    salida = texto;
    return kExito;
}

} // namespace

void estableceFichero(const QString &rutaIni)
{
    ficheroElegido() = rutaIni;
}

QString ficheroActual()
{
    const QString &elegido = ficheroElegido();
    return elegido.isEmpty() ? ficheroPorDefecto() : elegido;
}

long LeeValorRegistro(const QString &nombreValor, QString &salida) noexcept
{
    try {
        return lee(nombreValor, salida);
    } catch (...) {
        // The reader never raises to its caller; treat it as unreadable.
        return kErrorNoEncontrado;
    }
}

} // namespace settings
