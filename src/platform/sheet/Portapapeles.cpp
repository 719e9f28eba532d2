#include "platform/sheet/Portapapeles.h"

#include "platform/sheet/EscritorXls.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QRegularExpression>

#include <deque>
#include <iostream>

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
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// A number format in the spellings spreadsheets read from HTML.
//
// codigo, for mso-number-format: "##0.00%" and "0.00%" mean the same, but
// some spreadsheets' paste takes only the shortest spelling. A plain format
// (digit places, grouping, decimals, an optional "%") is rewritten with the
// fewest "#"; any other stays as it is.
//
// sdnum, LibreOffice's attribute ("parse language;shown language;code"): its
// paste keeps only the formats it has built in and drops any other, so a
// plain format becomes the nearest built-in one, of the same kind, grouping
// and whether it has decimals ("##,###" pastes as "#,##0": a zero shows as
// 0, not blank). Numbers are shown in the language of the session that
// pastes ("0" for its own); percentages keep American English, because the
// percent format built into some languages differs ("0,00 %" in Spanish) and
// the converted one would be dropped.
struct FormatoHtml {
    QString codigo;
    QString sdnum;
};

FormatoHtml formatoHtml(const QString &formato)
{
    static const QRegularExpression sencillo(QStringLiteral("^([#0]+(?:,[#0]+)*)(\\.[#0]*)?(%?)$"));
    const QRegularExpressionMatch m = sencillo.match(formato);
    if (!m.hasMatch())
        return {formato, QStringLiteral("1033;0;") + formato};
    const QString entera = m.captured(1);
    const QString decimales = m.captured(2);
    const bool porcentaje = !m.captured(3).isEmpty();
    const bool agrupa = entera.contains(u',');
    const int ceros = int(entera.count(u'0'));
    QString codigo;
    if (!agrupa)
        codigo = ceros == 0 ? QStringLiteral("#") : QString(ceros, u'0');
    else if (ceros <= 3)
        codigo = QStringLiteral("#,") + QString(3 - ceros, u'#') + QString(ceros, u'0');
    else
        codigo = QString(ceros - 3, u'0') + QStringLiteral(",000");
    codigo += decimales + m.captured(3);

    const bool conDecimales = decimales.size() > 1;
    if (porcentaje)
        return {codigo, conDecimales ? QStringLiteral("1033;1033;0.00%") : QStringLiteral("1033;1033;0%")};
    if (agrupa)
        return {codigo, conDecimales ? QStringLiteral("1033;0;#,##0.00") : QStringLiteral("1033;0;#,##0")};
    return {codigo, conDecimales ? QStringLiteral("1033;0;0.00") : QStringLiteral("1033;0;0")};
}

// esTexto: the cell holds text, which the reader must keep as text even
// where it reads as a number ("2015").
QString estiloCss(const Estilo &e, bool esTexto)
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
    if (esTexto) {
        // The text format, spelt as Excel writes it.
        css << QStringLiteral("mso-number-format:\"\\@\"");
    } else if (!e.formato.isEmpty()) {
        // The code as spreadsheets write it ("0.00%", "#,##0"): inside the CSS
        // string only a quote and a backslash are escaped. A backslash before
        // a digit starts a CSS hexadecimal escape (code point 0 for "\0"), and
        // in the format itself it makes the character literal text.
        QString codigo;
        for (const QChar c : formatoHtml(e.formato).codigo) {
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

namespace
{

// The cells of a range as shown, row by row: each is formatted once for the
// text and the HTML table alike.
class Mostrados
{
  public:
    Mostrados(const Hoja &hoja, const Rango &rango)
        : rango_(rango), columnas_(rango.columna2 - rango.columna1 + 1)
    {
        textos_.reserve(qsizetype(rango.fila2 - rango.fila1 + 1) * columnas_);
        for (int f = rango.fila1; f <= rango.fila2; ++f)
            for (int c = rango.columna1; c <= rango.columna2; ++c)
                textos_.append(hoja.textoMostrado(f, c));
    }
    [[nodiscard]] const QString &texto(int fila, int columna) const
    {
        return textos_.at(qsizetype(fila - rango_.fila1) * columnas_ + (columna - rango_.columna1));
    }
    [[nodiscard]] qsizetype caracteres() const
    {
        qsizetype n = 0;
        for (const QString &t : textos_)
            n += t.size();
        return n;
    }

  private:
    Rango rango_;
    int columnas_;
    QStringList textos_;
};

// What a cell's style puts in its <td>: the same for every cell of one
// style, and a range has few styles, so each is worked out once.
class AtributosHtml
{
  public:
    const QString &de(const Celda &celda)
    {
        const bool esTexto = celda.esTexto();
        const bool esNumero = celda.esNumero();
        for (const Entrada &e : hechas_)
            if (e.esTexto == esTexto && e.esNumero == esNumero && e.estilo == celda.estilo)
                return e.atributos;
        QString a;
        if (esNumero && !celda.estilo.formato.isEmpty())
            a += QStringLiteral(" sdnum=\"%1\"").arg(formatoHtml(celda.estilo.formato).sdnum.toHtmlEscaped());
        else if (esTexto)
            a += QStringLiteral(" sdnum=\"1033;0;@\"");
        a += QStringLiteral(" style=\"%1\"").arg(estiloCss(celda.estilo, esTexto));
        hechas_.push_back({celda.estilo, esTexto, esNumero, a});
        return hechas_.back().atributos;
    }

  private:
    struct Entrada {
        Estilo estilo;
        bool esTexto;
        bool esNumero;
        QString atributos;
    };
    std::deque<Entrada> hechas_; // its elements stay where they are
};

QString textoTabulado(const Mostrados &mostrados, const Rango &rango)
{
    QString texto;
    texto.reserve(mostrados.caracteres() +
                  qsizetype(rango.fila2 - rango.fila1 + 1) * (rango.columna2 - rango.columna1 + 1));
    for (int f = rango.fila1; f <= rango.fila2; ++f) {
        for (int c = rango.columna1; c <= rango.columna2; ++c) {
            if (c > rango.columna1)
                texto += u'\t';
            texto += sinSaltos(mostrados.texto(f, c));
        }
        texto += u'\n';
    }
    return texto;
}

QString tablaHtml(const Hoja &hoja, const Mostrados &mostrados, const Rango &rango)
{
    QString html =
        QStringLiteral("<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n"
                       "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                       "</head>\n<body>\n<table border=\"0\" cellspacing=\"0\">\n");
    // About what a cell's tags and attributes take, beside its text.
    html.reserve(mostrados.caracteres() +
                 qsizetype(rango.fila2 - rango.fila1 + 1) * (rango.columna2 - rango.columna1 + 1) * 200);
    AtributosHtml atributos;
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
            if (const Celda *celda = hoja.celda(f, c)) {
                if (celda->esNumero()) {
                    // The value itself, for LibreOffice (sdval/sdnum) and
                    // Excel (x:num); the shown text is a fallback.
                    const QString valor = numeroExacto(celda->valor.toDouble());
                    html += QStringLiteral(" x:num=\"%1\" sdval=\"%1\"").arg(valor);
                }
                html += atributos.de(*celda);
            }
            html += u'>';
            html += mostrados.texto(f, c).toHtmlEscaped();
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

} // namespace

QString textoTabulado(const Hoja &hoja, const Rango &rango)
{
    return textoTabulado(Mostrados(hoja, rango), rango);
}

QString tablaHtml(const Hoja &hoja, const Rango &rango)
{
    return tablaHtml(hoja, Mostrados(hoja, rango), rango);
}

Hoja hojaDelRango(const Hoja &hoja, const Rango &rango)
{
    Hoja copia;
    copia.nombre = hoja.nombre;
    copia.fuentePorDefecto = hoja.fuentePorDefecto;
    const int filas = rango.fila1 - 1, columnas = rango.columna1 - 1;
    for (const auto &[pos, celda] : hoja.celdas()) {
        if (rango.contiene(pos.first, pos.second))
            copia.celdaEditable(pos.first - filas, pos.second - columnas) = celda;
    }
    for (const auto &[columna, ancho] : hoja.anchos()) {
        if (columna >= rango.columna1 && columna <= rango.columna2)
            copia.fijaAncho(columna - columnas, ancho);
    }
    for (const Rango &u : hoja.uniones()) {
        if (!u.seCruzaCon(rango))
            continue;
        const Rango dentro{std::max(u.fila1, rango.fila1), std::max(u.columna1, rango.columna1),
                           std::min(u.fila2, rango.fila2), std::min(u.columna2, rango.columna2)};
        if (dentro.fila1 != dentro.fila2 || dentro.columna1 != dentro.columna2)
            copia.une({dentro.fila1 - filas, dentro.columna1 - columnas, dentro.fila2 - filas,
                       dentro.columna2 - columnas});
    }
    return copia;
}

QMimeData *datosRango(const Hoja &hoja, const Rango &rango)
{
    auto *datos = new QMimeData;
    const Mostrados mostrados(hoja, rango);
    datos->setText(textoTabulado(mostrados, rango));
    datos->setHtml(tablaHtml(hoja, mostrados, rango));
    // The range as a workbook of its own, from A1.
    QBuffer libro;
    libro.open(QIODevice::WriteOnly);
    QString error;
    if (escribeXls(hojaDelRango(hoja, rango), libro, &error))
        datos->setData(TipoLibroBiff8, libro.data());
    else
        std::cerr << "portapapeles: sin libro BIFF8: " << error.toStdString() << '\n';
    return datos;
}

void copiaAlPortapapeles(const Hoja &hoja, const Rango &rango)
{
    QGuiApplication::clipboard()->setMimeData(datosRango(hoja, rango));
}

} // namespace hoja
