#include "platform/format/Formato.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fmt
{
namespace
{

struct Patron {
    QString prefijo; // literal text before the first digit place
    QString sufijo;  // literal text after the last digit place ("%" included)
    bool agrupa = false;
    bool porcentaje = false;
    int minEnteros = 0; // "0" places of the integer part
    QString decimales;  // "0"/"#" places after the point, in order
};

Patron analiza(const QString &texto)
{
    Patron p;
    int primero = -1, ultimo = -1;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'0' || c == u'#' || c == u',' || c == u'.') {
            if (primero < 0)
                primero = i;
            ultimo = i;
        }
    }
    if (primero < 0) {
        p.prefijo = texto;
    } else {
        p.prefijo = texto.left(primero);
        p.sufijo = texto.mid(ultimo + 1);
        bool enDecimales = false;
        for (int i = primero; i <= ultimo; ++i) {
            const QChar c = texto[i];
            if (c == u'.') {
                enDecimales = true;
            } else if (enDecimales) {
                if (c == u'0' || c == u'#')
                    p.decimales += c;
            } else if (c == u',') {
                p.agrupa = true;
            } else if (c == u'0') {
                ++p.minEnteros;
            }
        }
    }
    p.porcentaje = texto.contains(u'%');
    return p;
}

// Decimal digits of |valor| rounded half away from zero to `decimales`
// places. Works on the shortest decimal text of the double (15 significant
// digits) so that 1.005 rounds like the written number, not like its binary
// approximation 1.00499999...
void redondea(double valor, int decimales, QString &enteros, QString &fraccion)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(valor));
    // buf: d.dddddddddddddde[+-]xx
    QString digitos;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digitos += QLatin1Char(*p);
    }
    const int exponente = (*p == 'e') ? std::atoi(p + 1) : 0;
    // Place the decimal point: integer digits are the first exponente+1.
    const int posPunto = exponente + 1;
    if (posPunto <= 0) {
        digitos = QString(-posPunto, u'0') + digitos;
        enteros = QStringLiteral("0");
        fraccion = digitos;
    } else if (posPunto >= digitos.size()) {
        enteros = digitos + QString(posPunto - digitos.size(), u'0');
        fraccion.clear();
    } else {
        enteros = digitos.left(posPunto);
        fraccion = digitos.mid(posPunto);
    }
    if (fraccion.size() < decimales)
        fraccion += QString(decimales - fraccion.size(), u'0');
    const bool subir = fraccion.size() > decimales && fraccion[decimales] >= u'5';
    fraccion.truncate(decimales);
    if (subir) {
        QString todo = enteros + fraccion;
        int i = todo.size() - 1;
        for (; i >= 0; --i) {
            if (todo[i] == u'9') {
                todo[i] = u'0';
            } else {
                todo[i] = QChar(todo[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            todo.prepend(u'1');
        enteros = todo.left(todo.size() - decimales);
        fraccion = todo.right(decimales);
    }
    // Leading zeros are the pattern's business.
    int ceros = 0;
    while (ceros < enteros.size() && enteros[ceros] == u'0')
        ++ceros;
    enteros.remove(0, ceros);
}

QString agrupa(const QString &enteros, const QString &marca)
{
    QString salida;
    const int n = enteros.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            salida += marca;
        salida += enteros[i];
    }
    return salida;
}

} // namespace

QString formatea(double valor, const QString &patron)
{
    if (!std::isfinite(valor))
        return {};
    // The named general number format of the grids' design.
    const Patron p =
        analiza(patron.compare(u"Standard", Qt::CaseInsensitive) == 0 ? QStringLiteral("##,##0.00") : patron);
    const double escalado = p.porcentaje ? valor * 100.0 : valor;
    if (!std::isfinite(escalado))
        return {};

    QString enteros, fraccion;
    redondea(escalado, int(p.decimales.size()), enteros, fraccion);

    // Trailing zeros go while their place is optional ("#").
    int quedan = int(fraccion.size());
    while (quedan > 0 && p.decimales[quedan - 1] == u'#' && fraccion[quedan - 1] == u'0')
        --quedan;
    fraccion.truncate(quedan);

    const bool esCero = enteros.isEmpty() &&
                        std::all_of(fraccion.cbegin(), fraccion.cend(), [](QChar c) { return c == u'0'; });
    if (enteros.size() < p.minEnteros)
        enteros.prepend(QString(p.minEnteros - enteros.size(), u'0'));
    if (enteros.isEmpty() && fraccion.isEmpty())
        return {};

    const QLocale locale;
    QString texto = p.agrupa ? agrupa(enteros, locale.groupSeparator()) : enteros;
    if (!fraccion.isEmpty())
        texto += locale.decimalPoint() + fraccion;
    // No "-0,00": the sign goes only with a figure that is not zero once rounded.
    const bool negativo = valor < 0 && !esCero;
    return (negativo ? QStringLiteral("-") : QString()) + p.prefijo + texto + p.sufijo;
}

QString formatea(const QVariant &valor, const QString &patron)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    if (!ok || patron.isEmpty()) {
        // Text fields show as they stand, whatever the column's pattern.
        return valor.toString();
    }
    return formatea(numero, patron);
}

double leeNumero(const QString &texto)
{
    const QLocale locale;
    QString limpio = texto.trimmed();
    if (limpio.endsWith(u'%'))
        limpio.chop(1);
    limpio.remove(locale.groupSeparator());
    limpio.replace(locale.decimalPoint(), QStringLiteral("."));
    limpio = limpio.trimmed();
    bool ok = false;
    const double numero = limpio.toDouble(&ok);
    return ok ? numero : 0.0;
}

} // namespace fmt
