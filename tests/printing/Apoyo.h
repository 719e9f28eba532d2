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

inline QList<impresion::Elemento> textos(const impresion::Pagina &p)
{
    QList<impresion::Elemento> r;
    for (const auto &e : p.elementos)
        if (e.tipo == impresion::Elemento::Texto)
            r.append(e);
    return r;
}

inline const impresion::Elemento *busca(const impresion::Pagina &p, const QString &texto)
{
    for (const auto &e : p.elementos)
        if (e.tipo == impresion::Elemento::Texto && e.texto == texto)
            return &e;
    return nullptr;
}

inline QList<impresion::Elemento> deTipo(const impresion::Pagina &p, impresion::Elemento::Tipo tipo)
{
    QList<impresion::Elemento> r;
    for (const auto &e : p.elementos)
        if (e.tipo == tipo)
            r.append(e);
    return r;
}

// Output of a poppler tool ("" when it is missing or fails).
inline QString poppler(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The texts appear in this order in 'texto'; the first one missing, or "".
inline QString faltaEnOrden(const QString &texto, const QStringList &orden)
{
    qsizetype desde = 0;
    for (const QString &t : orden) {
        const qsizetype i = texto.indexOf(t, desde);
        if (i < 0)
            return t;
        desde = i + t.size();
    }
    return {};
}

} // namespace apoyo
