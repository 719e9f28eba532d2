/*
 * Builds the column formats of the year-band table reports from the printable width W, and
 * measures where a run of columns lies so that band headings can be placed over them.
 */
#include "printing/FormatosInforme.h"

#include "platform/print/FormatoTabla.h"

#include <cmath>

namespace FormatosInforme
{

QString Participacion(int W)
{
    // The fixed columns add up to 6034 twips, so the name column gets whatever is left: with W =
    // 9000 it is 2966 wide.
    return QStringLiteral("<%1|>1642|>1200|350|>1642|>1200;").arg(W - 6034);
}

QString Escrutinio(int W)
{
    return QStringLiteral("<~%1|>1300|>1100|>1200;").arg(W - 3600);
}

QString Candidatura(int W)
{
    return QStringLiteral("<%1|>1500|^1100|>1100;").arg(W - 3700);
}

QString Analisis(int W)
{
    return QStringLiteral("<%1|>900|^765|>1100|20|>900|^765|>1100;").arg(W - 5650);
}

QString Comparado(int W)
{
    return QStringLiteral("<~%1|>1000|^665|>1100|20|>1000|^665|>1100;").arg(W - 5650);
}

// Adds up the column widths from the left edge; with Escrutinio(9000) (5400, 1300, 1100, 1200) and
// columns 1 to 2 it gives 5400 to 7800, and a 'primera' beyond the last column leaves izquierda at
// 0.
Tramo TramoColumnas(const QString &formato, int primera, int ultima)
{
    const QList<impresion::Columna> columnas = impresion::leeFormato(formato);
    double x = 0;
    Tramo t;
    for (int i = 0; i < columnas.size() && i <= ultima; ++i) {
        if (i == primera)
            t.izquierda = int(std::lround(x));
        x += columnas[i].ancho;
    }
    t.derecha = int(std::lround(x));
    return t;
}

} // namespace FormatosInforme
