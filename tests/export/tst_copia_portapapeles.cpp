// What spreadsheets make of the clipboard that each tab's copy leaves. The
// HTML table put through LibreOffice's own HTML import (the one its paste
// runs), and the BIFF8 workbook put through LibreOffice's and Gnumeric's
// readers, must give every figure as a number with its format: percentages
// as percentages, counts grouped, shares with their decimals, whatever the
// locale of the session that pastes.
#include "estado/General.h"
#include "estado/Idioma.h"
#include "export/copia.h"
#include "fixtures/db/BaseElecciones.h"
#include "fixtures/sheet/LeeXls.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/format/Formato.h"
#include "platform/sheet/Portapapeles.h"
#include "platform/ui/DialogosGuionados.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Diputacion.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Participacion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QtTest>

using namespace General;

namespace
{

// One tab's copy: the sheet it filled and the clipboard's HTML and workbook.
struct Copia {
    QString ficha;
    hoja::Hoja hoja;
    QString html;
    QByteArray libro;
};

Copia copiaDe(const QString &ficha, void (*exporta)(std::int16_t &))
{
    std::int16_t copiar = 0;
    exporta(copiar);
    const QMimeData *datos = QGuiApplication::clipboard()->mimeData();
    if (!datos)
        return {ficha, copia::HojaCopia, {}, {}};
    return {ficha, copia::HojaCopia, datos->html(), datos->data(hoja::TipoLibroBiff8)};
}

QString escribe(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size())
        qFatal("cannot write %s", qPrintable(ruta));
    return ruta;
}

int decimalesDe(const QString &formato)
{
    const qsizetype punto = formato.indexOf(u'.');
    if (punto < 0)
        return 0;
    int n = 0;
    for (qsizetype i = punto + 1; i < formato.size() && (formato[i] == u'0' || formato[i] == u'#'); ++i)
        ++n;
    return n;
}

} // namespace

class TstCopiaPortapapeles : public fixtures::PruebaTablas
{
    Q_OBJECT

    // Council results of the Barcelona provincia, which the small database
    // lacks.
    void anadeDiputacion() const
    {
        fixtures::insertaDiputacion(*base, 52343, 30000, 57.31, 28000, 53.49, {15000, 50.0}, {8741, 29.14});
    }

  private slots:
    void initTestCase() { copia::CarpetaPlantillas = qEnvironmentVariable("VT_BIN_DIR"); }
    void init()
    {
        // The window's captions as a Spanish session writes them ("52.343",
        // "29,14%"); the HTML must not depend on them.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        abreBase();
        for (const int n : {1, 17, 32, 35, 40, 42})
            Idioma::FijaTexto(n, QStringLiteral("Texto %1").arg(n));
    }
    void cleanup()
    {
        F_Participacion::descarga();
        F_Escrutinio::descarga();
        F_Candidatura::descarga();
        F_Diputacion::descarga();
        InstitucionSeleccionada = 0;
        cierraBase();
    }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

  private:
    // Each tab's copy on the fixture's data.
    QList<Copia> copiasDeLasFichas()
    {
        QList<Copia> copias;
        fixtures::eligeAmbito(QStringLiteral("09080000000"), 2);
        CargaParticipacion();
        copias << copiaDe(QStringLiteral("participacion"), copia::CopiaHojaParticipacion);

        fixtures::eligeAmbito(QStringLiteral("09081301900"), 3);
        CargaEscrutinio();
        copias << copiaDe(QStringLiteral("escrutinio"), copia::CopiaHojaEscrutinio);

        CandidaturaSeleccionada = QStringLiteral("0001");
        CargaCandidaturaPorAmbitos();
        F_Candidatura::instancia()->Escrutinio[1]->setText(QStringLiteral("29,14"));
        copias << copiaDe(QStringLiteral("candidatura"), copia::CopiaHojaCandidatura);

        anadeDiputacion();
        fixtures::eligeAmbito(QStringLiteral("09080000000"), 2);
        InstitucionSeleccionada = InstitucionDiputacion;
        F_Diputacion::carga();
        copias << copiaDe(QStringLiteral("diputacion"), copia::CopiaHojaDiputacion);
        return copias;
    }

    // Every cell of the copied range as LibreOffice read it: numbers keep
    // their values and kinds of format, texts their text, empty cells stay
    // empty.
    static void comparaConLibreOffice(const Copia &copia, const fixtures::LibroOds &leido,
                                      const QString &como)
    {
        QVERIFY2(leido.error.isEmpty(), qPrintable(leido.error));
        const hoja::Rango rango = copia.hoja.seleccion();
        int porcentajes = 0, numeros = 0;
        for (int f = rango.fila1; f <= rango.fila2; ++f) {
            for (int col = rango.columna1; col <= rango.columna2; ++col) {
                const QString donde =
                    QStringLiteral("%1 %2 %3").arg(copia.ficha, como, hoja::Rango{f, col, f, col}.texto());
                const hoja::Celda *celda = copia.hoja.celda(f, col);
                const fixtures::CeldaOds celdaLeida =
                    leido.celdas.value({f - rango.fila1 + 1, col - rango.columna1 + 1});
                if (!celda || !celda->valor.isValid()) {
                    QVERIFY2(celdaLeida.tipo.isEmpty(),
                             qPrintable(donde + QStringLiteral(": ") + celdaLeida.texto));
                    continue;
                }
                if (celda->esTexto()) {
                    QVERIFY2(celdaLeida.tipo == QLatin1String("string"), qPrintable(donde));
                    QCOMPARE(celdaLeida.texto, celda->valor.toString());
                    continue;
                }
                const QString &formato = celda->estilo.formato;
                const bool porcentaje = formato.contains(u'%');
                const QString detalle = QStringLiteral("%1 (%2): %3 %4, shown \"%5\" with format %6")
                                            .arg(donde, formato, celdaLeida.tipo)
                                            .arg(celdaLeida.valor)
                                            .arg(celdaLeida.texto, celdaLeida.formato);
                QVERIFY2(celdaLeida.tipo ==
                             (porcentaje ? QLatin1String("percentage") : QLatin1String("float")),
                         qPrintable(detalle));
                QVERIFY2(qAbs(celdaLeida.valor - celda->valor.toDouble()) < 1e-9, qPrintable(detalle));
                if (formato.isEmpty())
                    continue;
                QVERIFY2(celdaLeida.formato ==
                             (porcentaje ? QLatin1String("percentage") : QLatin1String("number")),
                         qPrintable(detalle));
                QVERIFY2(celdaLeida.decimales == decimalesDe(formato), qPrintable(detalle));
                QVERIFY2(celdaLeida.agrupa == (!porcentaje && formato.contains(u',')), qPrintable(detalle));
                ++numeros;
                if (porcentaje)
                    ++porcentajes;
            }
        }
        // Each tab has shares as percentages and figures as numbers.
        QVERIFY2(porcentajes > 0 && numeros > porcentajes, qPrintable(copia.ficha));
    }

  private slots:
    // Both targets of every tab, read by LibreOffice as its paste reads them.
    void libreOfficePegaNumerosYFormatos()
    {
        const QList<Copia> copias = copiasDeLasFichas();
        // The share of the candidature, in the format the window shows it.
        QCOMPARE(copias[2].hoja.celda(4, 3)->estilo.formato, QStringLiteral("##0.00%"));

        QTemporaryDir dir;
        fixtures::LoteLibreOffice htmls{{}, QStringLiteral("HTML (StarCalc)")};
        fixtures::LoteLibreOffice libros;
        for (const Copia &copia : copias) {
            QVERIFY2(copia.html.contains(QStringLiteral("<table")), qPrintable(copia.ficha));
            QVERIFY2(!copia.libro.isEmpty(), qPrintable(copia.ficha));
            htmls.rutas << escribe(dir.filePath(copia.ficha + QStringLiteral(".html")), copia.html.toUtf8());
            libros.rutas << escribe(dir.filePath(copia.ficha + QStringLiteral(".xls")), copia.libro);
        }
        // The HTML also in a Spanish session, whose own percent format is
        // not the English one.
        fixtures::LoteLibreOffice htmlsEnEspanol = htmls;
        htmlsEnEspanol.locale = QStringLiteral("es_ES.UTF-8");
        QString error;
        const QList<fixtures::LibroOds> leidos =
            fixtures::leeConLibreOffice({htmls, htmlsEnEspanol, libros}, &error);
        QVERIFY2(!leidos.isEmpty(), qPrintable(error));
        const QString lotes[] = {QStringLiteral("HTML"), QStringLiteral("HTML es_ES"),
                                 QStringLiteral("BIFF8")};
        for (qsizetype lote = 0; lote < 3; ++lote) {
            for (qsizetype i = 0; i < copias.size(); ++i) {
                comparaConLibreOffice(copias[i], leidos[lote * copias.size() + i], lotes[lote]);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    // Gnumeric reads HTML cells as text under the pasting session's locale;
    // from the workbook it takes every value with its format. Read back under
    // LANG=C: raw values, and values as their formats show them.
    void gnumericLeeElLibro()
    {
        const QString ssconvert = QStandardPaths::findExecutable(QStringLiteral("ssconvert"));
        QVERIFY2(!ssconvert.isEmpty(), "Gnumeric's ssconvert is not installed: scripts/deps installs it");
        const QList<Copia> copias = copiasDeLasFichas();
        QTemporaryDir dir;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        entorno.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        // Shown as a session under LANG=C shows them: "52,343", "29.14%".
        QLocale::setDefault(QLocale::c());
        for (const Copia &copia : copias) {
            const QString libro = escribe(dir.filePath(copia.ficha + QStringLiteral(".xls")), copia.libro);
            QMap<QString, QList<QStringList>> filas; // by export format
            for (const QString &formato : {QStringLiteral("raw"), QStringLiteral("preserve")}) {
                const QString salida = dir.filePath(copia.ficha + u'-' + formato + QStringLiteral(".txt"));
                QProcess proceso;
                proceso.setProcessEnvironment(entorno);
                proceso.setProcessChannelMode(QProcess::MergedChannels);
                proceso.start(ssconvert, {QStringLiteral("--export-type=Gnumeric_stf:stf_assistant"),
                                          QStringLiteral("-O"),
                                          QStringLiteral("separator=| quoting-mode=never format=") + formato,
                                          libro, salida});
                QVERIFY2(proceso.waitForFinished(60000) && proceso.exitCode() == 0,
                         qPrintable(QString::fromUtf8(proceso.readAll())));
                QFile f(salida);
                QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(salida));
                for (const QString &linea : QString::fromUtf8(f.readAll()).split(u'\n'))
                    filas[formato] << linea.split(u'|');
            }
            const hoja::Rango rango = copia.hoja.seleccion();
            for (const auto &[pos, celda] : copia.hoja.celdas()) {
                if (!rango.contiene(pos.first, pos.second) || !celda.valor.isValid())
                    continue;
                const QString donde =
                    copia.ficha + u' ' + hoja::Rango{pos.first, pos.second, pos.first, pos.second}.texto();
                const int fila = pos.first - rango.fila1, columna = pos.second - rango.columna1;
                auto leida = [&](const QString &formato) {
                    const QList<QStringList> &f = filas[formato];
                    return fila < f.size() && columna < f[fila].size() ? f[fila][columna] : QString();
                };
                if (celda.esTexto()) {
                    QCOMPARE(leida(QStringLiteral("raw")), celda.valor.toString());
                    continue;
                }
                bool ok = false;
                const double valor = leida(QStringLiteral("raw")).toDouble(&ok);
                QVERIFY2(ok && qAbs(valor - celda.valor.toDouble()) < 1e-9,
                         qPrintable(donde + QStringLiteral(": ") + leida(QStringLiteral("raw"))));
                // Gnumeric shows 0 where a format without a "0" place ("##,###")
                // leaves the cell blank; the value is what matters there.
                const bool blanco = fmt::formatea(valor, celda.estilo.formato).isEmpty();
                if (!celda.estilo.formato.isEmpty() && !blanco)
                    QVERIFY2(leida(QStringLiteral("preserve")) == fmt::formatea(valor, celda.estilo.formato),
                             qPrintable(donde + QStringLiteral(" (") + celda.estilo.formato +
                                        QStringLiteral("): ") + leida(QStringLiteral("preserve"))));
            }
        }
    }
};

QTEST_MAIN(TstCopiaPortapapeles)
#include "tst_copia_portapapeles.moc"
