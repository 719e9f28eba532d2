#pragma once
// Builders of small map files and the set-up the map tests share.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPoint>
#include <QString>
#include <cstdint>

namespace apoyo
{

// One 19-byte record. Integers are written as given (little-endian).
inline QByteArray registro(std::uint32_t anillo, const QByteArray &autonomia, const QByteArray &provincia,
                           std::uint32_t x, const QByteArray &municipio, std::uint32_t y)
{
    QByteArray r;
    auto entero = [&r](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            r.append(char((v >> (8 * i)) & 0xFF));
    };
    entero(anillo);
    r.append(autonomia.left(2));
    r.append(provincia.left(2));
    entero(x);
    r.append(municipio.left(3));
    entero(y);
    return r;
}

// A ring of a territory coded "aappmmm".
inline QByteArray anillo(std::uint32_t numero, const QByteArray &codigo, const QList<QPoint> &puntos)
{
    QByteArray r;
    for (const QPoint &p : puntos)
        r += registro(numero, codigo.mid(0, 2), codigo.mid(2, 2), std::uint32_t(p.x()), codigo.mid(4, 3),
                      std::uint32_t(p.y()));
    return r;
}

inline QByteArray cuadrado(std::uint32_t numero, const QByteArray &codigo, int x, int y, int lado)
{
    return anillo(numero, codigo, {{x, y}, {x + lado, y}, {x + lado, y + lado}, {x, y + lado}});
}

inline void escribe(const QString &ruta, const QByteArray &contenido)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(ruta));
    f.write(contenido);
}

} // namespace apoyo
