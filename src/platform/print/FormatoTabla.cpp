/*
 * Parses the print control's table strings, keeping no state. leeTablaTexto splits the text at the
 * first ";", hands the part before it to leeFormato for the columns and the part after it to
 * leeFilas for the rows. lineasCelda splits one cell into its printed lines.
 */
#include "platform/print/FormatoTabla.h"

namespace impresion
{

QList<Columna> leeFormato(QStringView formato)
{
    const qsizetype fin = formato.indexOf(u';');
    if (fin >= 0)
        formato = formato.left(fin);
    QList<Columna> columnas;
    if (formato.trimmed().isEmpty())
        return columnas;
    for (QStringView d : formato.split(u'|')) {
        Columna c;
        d = d.trimmed();
        qsizetype i = 0;
        // Markers may repeat and the last alignment wins; the first other non-blank character
        // starts the width, so "^~500" gives a centred, wrapping column 500 wide.
        for (; i < d.size(); ++i) {
            const QChar ch = d[i];
            if (ch == u'<')
                c.alineacion = Alineacion::Izquierda;
            else if (ch == u'>')
                c.alineacion = Alineacion::Derecha;
            else if (ch == u'^')
                c.alineacion = Alineacion::Centro;
            else if (ch == u'~')
                c.ajuste = true;
            else if (!ch.isSpace())
                break;
        }
        bool ok = false;
        const double ancho = d.mid(i).trimmed().toDouble(&ok);
        // A width that is unparsable, 0 or less, or above kAnchoMaximo becomes 0.
        c.ancho = ok && ancho > 0 && ancho <= kAnchoMaximo ? ancho : 0;
        columnas.append(c);
    }
    return columnas;
}

QList<Fila> leeFilas(QStringView texto)
{
    QList<Fila> filas;
    qsizetype desde = 0;
    // Empty text gives no rows, and a trailing ";" adds none. "a;;b" gives three rows, the middle
    // one a single empty cell.
    while (desde < texto.size()) {
        qsizetype fin = texto.indexOf(u';', desde);
        if (fin < 0)
            fin = texto.size();
        Fila fila;
        for (QStringView celda : texto.mid(desde, fin - desde).split(u'|'))
            fila.append(celda.toString());
        filas.append(fila);
        desde = fin + 1;
    }
    return filas;
}

TablaTexto leeTablaTexto(QStringView texto)
{
    TablaTexto t;
    const qsizetype fin = texto.indexOf(u';');
    t.columnas = leeFormato(fin >= 0 ? texto.left(fin) : texto);
    if (fin >= 0)
        t.filas = leeFilas(texto.mid(fin + 1));
    return t;
}

QStringList lineasCelda(const QString &celda)
{
    QString t = celda;
    // "\r\n" is folded first so that it makes one break, not two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

} // namespace impresion
