/*
 * Reads what reports print from other windows: label captions found by name, and recordset rows
 * walked while keeping the caller's current record.
 */
#include "printing/Lectura.h"

#include "platform/format/Formato.h"

#include <QLabel>

QString leyenda(const QLabel *etiqueta)
{
    return etiqueta ? etiqueta->text() : QString();
}

QString leyenda(const QWidget *ventana, const char *nombre)
{
    if (!ventana)
        return {};
    const QString buscado = QString::fromLatin1(nombre);
    // The first label whose name matches, ignoring case, wins; label texts are not checked
    // further.
    for (QLabel *l : ventana->findChildren<QLabel *>())
        if (l->objectName().compare(buscado, Qt::CaseInsensitive) == 0)
            return l->text();
    return {};
}

void recorreRegistros(db::Recordset &registros, const std::function<void(const db::Recordset &)> &porFila)
{
    if (registros.vacio())
        return;
    const int marca = registros.bookmark();
    registros.moveFirst();
    try {
        while (!registros.eof()) {
            porFila(registros);
            registros.moveNext();
        }
    } catch (...) {
        // The bookmark is restored even when a row callback throws, then the exception goes on to
        // the caller.
        registros.setBookmark(marca);
        throw;
    }
    registros.setBookmark(marca);
}

QString cifra(const db::Recordset &r, const QString &campo, const QString &patron)
{
    return fmt::formatea(r.valor(campo), patron);
}

QString porciento(const db::Recordset &r, const QString &campo)
{
    const QVariant v = r.valor(campo);
    if (!v.isValid() || v.isNull())
        return {};
    // A fraction of 0.1234 becomes 12.34 with two decimals; a missing or Null value gives an empty
    // cell.
    return fmt::formatea(v.toDouble() * 100.0, QStringLiteral("##0.#0"));
}

QString textoCampo(const db::Recordset &r, const QString &campo)
{
    const QVariant v = r.valor(campo);
    return v.isNull() ? QString() : v.toString().trimmed();
}
