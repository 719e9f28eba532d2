/*
 * Inline helpers shared by the report tests. `fijaTextosInforme` fills the numbered text table the
 * reports read. `textos`, `busca` and `deTipo` filter the elements of a recorded page by type or
 * text. `describe` turns whole documents into lines of text that can be compared. `poppler` and
 * `faltaEnOrden` run an external tool and check that expected texts appear in order in its output.
 */
#pragma once
// Helpers of the report tests: texts the reports print, and reading the
// recorded pages.

#include "estado/Idioma.h"
#include "platform/print/ListaDibujo.h"

#include <QProcess>
#include <QStringList>

namespace apoyo
{

inline void fijaTextosInforme()
{
    // Numbers are text ids. Some texts repeat under different ids (17 and 32, 40 and 43) because
    // the reports ask for them by each id.
    const std::pair<int, const char *> textos[] = {{1, "Electos"},
                                                   {5, "Concejales"},
                                                   {11, "Página"},
                                                   {12, "de"},
                                                   {13, "Participación"},
                                                   {15, "Abstención"},
                                                   {17, "Censo"},
                                                   {18, "Votos válidos"},
                                                   {20, "Votos a candidaturas"},
                                                   {21, "Votos en blanco"},
                                                   {22, "Votos nulos"},
                                                   {23, "Concejales a elegir"},
                                                   {32, "Censo"},
                                                   {33, "Participación a las 14:00"},
                                                   {34, "Participación a las 18:00"},
                                                   {35, "Votos"},
                                                   {39, "No se ha podido iniciar el informe."},
                                                   {40, "Territorio"},
                                                   {41, "Resultados del escrutinio"},
                                                   {42, "Candidaturas"},
                                                   {43, "Territorio"},
                                                   {46, "Resultados reales"},
                                                   {47, "Simulación"},
                                                   {49, "No se ha podido acceder a la impresora."},
                                                   {52, "El informe no se ha iniciado."},
                                                   {55, "Error de impresión desconocido."},
                                                   {4010, "Vista previa del informe"},
                                                   {9999, "No hay ninguna impresora instalada."},
                                                   {10030, "No hay resultados por territorio."},
                                                   {10300, "Reparto de concejales"},
                                                   {11000, "Resultados provisionales"}};
    for (const auto &[n, t] : textos)
        Idioma::FijaTexto(n, QString::fromUtf8(t));
}

// Copies of the text elements, in the order they were drawn.
inline QList<impresion::Elemento> textos(const impresion::Pagina &p)
{
    QList<impresion::Elemento> r;
    for (const auto &e : p.elementos)
        if (e.tipo == impresion::Elemento::Texto)
            r.append(e);
    return r;
}

// Returns the first match as a pointer into `p.elementos`, valid only while the page lives
// unchanged. Returns nullptr when no text matches.
inline const impresion::Elemento *busca(const impresion::Pagina &p, const QString &texto)
{
    for (const auto &e : p.elementos)
        if (e.tipo == impresion::Elemento::Texto && e.texto == texto)
            return &e;
    return nullptr;
}

// Same filter as `textos`, for any element type.
inline QList<impresion::Elemento> deTipo(const impresion::Pagina &p, impresion::Elemento::Tipo tipo)
{
    QList<impresion::Elemento> r;
    for (const auto &e : p.elementos)
        if (e.tipo == tipo)
            r.append(e);
    return r;
}

// The pages as lines of text, one per drawn element, to compare two
// documents and read where they differ. Pictures by their box only: the
// preview and the printer draw the same logos from pictures of their own.
inline QStringList describe(const QList<impresion::Pagina> &paginas)
{
    QStringList r;
    // A box at (10, 20) of size 30x40 prints as "10,20 30x40".
    const auto caja = [](const QRectF &c) {
        return QStringLiteral("%1,%2 %3x%4").arg(c.x()).arg(c.y()).arg(c.width()).arg(c.height());
    };
    for (const impresion::Pagina &p : paginas) {
        // Each page opens with its size and orientation, so a change of paper shows up as a
        // differing line.
        r << QStringLiteral("página %1x%2 %3")
                 .arg(p.tamano.width())
                 .arg(p.tamano.height())
                 .arg(p.orientacion);
        for (const impresion::Elemento &e : p.elementos) {
            // Every element line starts with its numeric type and its box, then adds detail
            // depending on the type.
            QString l = QStringLiteral("%1 %2").arg(int(e.tipo)).arg(caja(e.caja));
            switch (e.tipo) {
            case impresion::Elemento::Texto:
                // Texts add the quoted text, font family, points, N or '-' for bold, C or '-' for
                // italic, colour name and alignment.
                l += QStringLiteral(" \"%1\" %2 %3pt %4%5 %6 %7")
                         .arg(e.texto, e.fuente.familia)
                         .arg(e.fuente.puntos)
                         .arg(e.fuente.negrita ? u'N' : u'-')
                         .arg(e.fuente.cursiva ? u'C' : u'-')
                         .arg(e.colorTexto.name())
                         .arg(e.alineacion);
                break;
            // Pictures and device elements are described by their box only.
            case impresion::Elemento::Imagen:
            case impresion::Elemento::Dispositivo:
                break;
            // All other types print their line ends, pen colour, width and style, brush colour and
            // style, and polygon point count.
            default:
                l += QStringLiteral(" línea %1,%2-%3,%4 pluma %5/%6/%7 brocha %8/%9 puntos %10")
                         .arg(e.linea.x1())
                         .arg(e.linea.y1())
                         .arg(e.linea.x2())
                         .arg(e.linea.y2())
                         .arg(e.pluma.color.name())
                         .arg(e.pluma.ancho)
                         .arg(e.pluma.estilo)
                         .arg(e.brocha.color.name())
                         .arg(e.brocha.estilo)
                         .arg(e.poligono.size());
                break;
            }
            r << l;
        }
    }
    return r;
}

// Output of a poppler tool ("" when it is missing or fails).
inline QString poppler(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // Waits at most 60 seconds. Only standard output is kept.
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The texts appear in this order in 'texto'; the first one missing, or "".
inline QString faltaEnOrden(const QString &texto, const QStringList &orden)
{
    // The search restarts after the end of each found text, so the texts must appear in order
    // without overlapping. In "a b a", {"b", "a"} is found, while {"a", "a", "a"} returns "a" for
    // the third entry.
    qsizetype desde = 0;
    for (const QString &t : orden) {
        const qsizetype i = texto.indexOf(t, desde);
        if (i < 0)
            return t;
        desde = i + t.size();
    }
    // Every text was found in order (or the list was empty).
    return {};
}

} // namespace apoyo
