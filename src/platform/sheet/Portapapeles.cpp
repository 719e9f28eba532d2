#include "platform/sheet/Portapapeles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace hoja
{
namespace
{

QString sinSaltos(QString texto)
{
    for (QChar &c : texto) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return texto;
}

// Shortest text that reads back as the same double, with "." as the point.
QString numeroExacto(double v)
{
    return QString::number(v, 'g', 17);
}

QString estiloCss(const Estilo &e)
{
    QStringList css;
    css << QStringLiteral("font-family:'%1'").arg(e.fuente.nombre.toHtmlEscaped());
    css << QStringLiteral("font-size:%1pt").arg(e.fuente.puntos);
    if (e.fuente.negrita)
        css << QStringLiteral("font-weight:bold");
    if (e.fuente.cursiva)
        css << QStringLiteral("font-style:italic");
    if (e.fuente.color != QColor(Qt::black))
        css << QStringLiteral("color:%1").arg(e.fuente.color.name());
    if (e.relleno)
        css << QStringLiteral("background-color:%1").arg(e.relleno->name());
    switch (e.alineacion) {
    case Alineacion::Izquierda:
        css << QStringLiteral("text-align:left");
        break;
    case Alineacion::Centro:
        css << QStringLiteral("text-align:center");
        break;
    case Alineacion::Derecha:
        css << QStringLiteral("text-align:right");
        break;
    case Alineacion::General:
        break;
    }
    if (!e.formato.isEmpty()) {
        // The code as spreadsheets write it ("0.00%", "##,##0"): inside the CSS
        // string only a quote and a backslash are escaped. A backslash before
        // a digit starts a CSS hexadecimal escape (code point 0 for "\0"), and
        // in the format itself it makes the character literal text.
        QString codigo;
        for (const QChar c : e.formato) {
            if (c == u'\\' || c == u'"')
                codigo += u'\\';
            codigo += c;
        }
        css << QStringLiteral("mso-number-format:\"%1\"").arg(codigo);
    }
    return css.join(u';').toHtmlEscaped();
}

const Rango *unionQueEmpieza(const Hoja &hoja, int fila, int columna)
{
    for (const Rango &u : hoja.uniones())
        if (u.fila1 == fila && u.columna1 == columna)
            return &u;
    return nullptr;
}

bool cubiertaPorUnion(const Hoja &hoja, const Rango &rango, int fila, int columna)
{
    for (const Rango &u : hoja.uniones()) {
        if (!u.contiene(fila, columna))
            continue;
        // The merge is drawn from its first cell inside the copied range.
        const int f0 = std::max(u.fila1, rango.fila1);
        const int c0 = std::max(u.columna1, rango.columna1);
        return fila != f0 || columna != c0;
    }
    return false;
}

} // namespace

QString textoTabulado(const Hoja &hoja, const Rango &rango)
{
    QString texto;
    for (int f = rango.fila1; f <= rango.fila2; ++f) {
        for (int c = rango.columna1; c <= rango.columna2; ++c) {
            if (c > rango.columna1)
                texto += u'\t';
            texto += sinSaltos(hoja.textoMostrado(f, c));
        }
        texto += u'\n';
    }
    return texto;
}

QString tablaHtml(const Hoja &hoja, const Rango &rango)
{
    QString html =
        QStringLiteral("<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n"
                       "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                       "</head>\n<body>\n<table border=\"0\" cellspacing=\"0\">\n");
    for (int c = rango.columna1; c <= rango.columna2; ++c)
        html += QStringLiteral("<col width=\"%1\">").arg(qRound(hoja.ancho(c) * 7 + 5));
    html += u'\n';
    for (int f = rango.fila1; f <= rango.fila2; ++f) {
        html += QStringLiteral("<tr>");
        for (int c = rango.columna1; c <= rango.columna2; ++c) {
            if (cubiertaPorUnion(hoja, rango, f, c))
                continue;
            html += QStringLiteral("<td");
            if (const Rango *u = unionQueEmpieza(hoja, f, c)) {
                const int columnas = std::min(u->columna2, rango.columna2) - c + 1;
                const int filas = std::min(u->fila2, rango.fila2) - f + 1;
                if (columnas > 1)
                    html += QStringLiteral(" colspan=\"%1\"").arg(columnas);
                if (filas > 1)
                    html += QStringLiteral(" rowspan=\"%1\"").arg(filas);
            }
            const Celda *celda = hoja.celda(f, c);
            if (celda) {
                if (celda->esNumero()) {
                    // The value itself, for LibreOffice (sdval/sdnum) and
                    // Excel or Gnumeric (x:num); the shown text is a fallback.
                    const QString valor = numeroExacto(celda->valor.toDouble());
                    html += QStringLiteral(" x:num=\"%1\" sdval=\"%1\"").arg(valor);
                    if (!celda->estilo.formato.isEmpty())
                        html +=
                            QStringLiteral(" sdnum=\"1033;0;%1\"").arg(celda->estilo.formato.toHtmlEscaped());
                }
                html += QStringLiteral(" style=\"%1\"").arg(estiloCss(celda->estilo));
            }
            html += u'>' + hoja.textoMostrado(f, c).toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

QMimeData *datosRango(const Hoja &hoja, const Rango &rango)
{
    auto *datos = new QMimeData;
    datos->setText(textoTabulado(hoja, rango));
    datos->setHtml(tablaHtml(hoja, rango));
    return datos;
}

void copiaAlPortapapeles(const Hoja &hoja, const Rango &rango)
{
    QGuiApplication::clipboard()->setMimeData(datosRango(hoja, rango));
}

} // namespace hoja
