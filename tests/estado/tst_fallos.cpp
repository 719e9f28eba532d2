// How database failures reach the operator: in the operator's language, from
// the language database when its texts are loaded and from the program's own
// texts before that (whose Spanish is the platform's words), and an
// unexpected failure told once, not at every click.
#include "estado/Fallos.h"
#include "estado/Idioma.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using db::Error;
using M = db::Error::Motivo;

namespace
{

std::exception_ptr comoFallo(const Error &e)
{
    return std::make_exception_ptr(e);
}

// The program's own texts (propios.tsv): number -> {Spanish, Catalan}.
QHash<int, QStringList> textosFuente()
{
    QFile f(QStringLiteral(VT_SOURCE_DIR "/data/textos/propios.tsv"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("no propios.tsv");
    QHash<int, QStringList> textos;
    while (!f.atEnd()) {
        const QStringList campos = QString::fromUtf8(f.readLine()).chopped(1).split(u'\t');
        if (campos.size() == 4 && campos.at(0) == u"A")
            textos.insert(campos.at(1).toInt(), {campos.at(2), campos.at(3)});
    }
    return textos;
}

} // namespace

class TstFallos : public QObject
{
    Q_OBJECT

  private slots:
    void init()
    {
        Idioma::LimpiaTextos();
        Idioma::IdiomaSeleccionado = QStringLiteral("Castellano");
    }
    void cleanup() { init(); }

    // The language database's Spanish is the platform's own wording, so the
    // message reads the same before and after the texts are loaded; the
    // Catalan one takes the same values in the same places.
    void mismasPalabrasAntesYDespues_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("motivo");
        QTest::addColumn<QStringList>("datos");
        QTest::newRow("falta tabla") << 11500 << int(M::FaltaTabla) << QStringList{"COLORES"};
        QTest::newRow("falta columna")
            << 11510 << int(M::FaltaColumna) << QStringList{"ESCRUTINIO", "CENSO_ACT"};
        QTest::newRow("tabla vacía") << 11520 << int(M::TablaVacia) << QStringList{"AMBITOS"};
        QTest::newRow("lector: señal") << 11530 << int(M::LectorSenal) << QStringList{"9"};
        QTest::newRow("lector: plazo") << 11540 << int(M::LectorPlazo) << QStringList{"60"};
        QTest::newRow("lector: respuesta") << 11550 << int(M::LectorRespuesta) << QStringList{};
        QTest::newRow("lector: estado") << 11580 << int(M::LectorEstado) << QStringList{"127"};
        QTest::newRow("lector: sin estado") << 11590 << int(M::LectorSinEstado) << QStringList{};
    }
    void mismasPalabrasAntesYDespues()
    {
        QFETCH(int, numero);
        QFETCH(int, motivo);
        QFETCH(QStringList, datos);
        // A name with '%' in it stays as it is.
        const Error e(M(motivo), QStringLiteral("/datos/100%2 copia.mdb"), datos, QStringLiteral("detalle"));
        const QString antes = General::TextoFallo(comoFallo(e));
        QCOMPARE(antes, e.descripcion());
        QVERIFY(antes.contains(QStringLiteral("\"/datos/100%2 copia.mdb\"")));
        for (const QString &d : datos)
            QVERIFY2(antes.contains(d), qPrintable(antes));
        QVERIFY(!antes.contains(QStringLiteral("detalle")));

        const QStringList fuente = textosFuente().value(numero);
        QCOMPARE(fuente.size(), 2);
        Idioma::FijaTexto(numero, fuente.at(0));
        QCOMPARE(General::TextoFallo(comoFallo(e)), antes);
        Idioma::IdiomaSeleccionado = QStringLiteral("Catal\u00e1n");
        Idioma::FijaTexto(numero, fuente.at(1));
        const QString catalan = General::TextoFallo(comoFallo(e));
        QVERIFY2(catalan != antes && catalan.contains(QStringLiteral("\"/datos/100%2 copia.mdb\"")),
                 qPrintable(catalan));
        for (const QString &d : datos)
            QVERIFY2(catalan.contains(d), qPrintable(catalan));
    }

    // A Jet reader the system would not start: the reader and its reason,
    // the usual reasons in the operator's language, any other in the
    // system's words, the same in both.
    void lectorQueNoArranca_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("numeroRazon"); // 0: the system's words
        QTest::newRow("intérprete inexistente") << ENOENT << 11610;
        QTest::newRow("formato ajeno") << ENOEXEC << 11620;
        QTest::newRow("sin permiso") << EACCES << 11630;
        QTest::newRow("carpeta") << EISDIR << 11640;
        QTest::newRow("otra razón") << ETXTBSY << 0;
    }
    void lectorQueNoArranca()
    {
        QFETCH(int, codigo);
        QFETCH(int, numeroRazon);
        const QString archivo = QStringLiteral("/datos/idiomas.mdb"),
                      lector = QStringLiteral("/prog/lector-jet");
        const Error e(M::LectorNoArranca, archivo, QStringList{lector, QString::number(codigo)});
        const QHash<int, QStringList> fuente = textosFuente();
        const QString sistema = QString::fromLocal8Bit(std::strerror(codigo));
        auto esperado = [&](int idioma) {
            return QString(fuente.value(11600).value(idioma))
                .replace(QStringLiteral("%1"), archivo)
                .replace(QStringLiteral("%2"), lector)
                .replace(QStringLiteral("%3"),
                         numeroRazon ? fuente.value(numeroRazon).value(idioma) : sistema);
        };
        QCOMPARE(General::TextoFallo(comoFallo(e)), e.descripcion());
        QCOMPARE(e.descripcion(), esperado(0));
        for (int idioma : {0, 1}) {
            Idioma::IdiomaSeleccionado =
                idioma ? QStringLiteral("Catal\u00e1n") : QStringLiteral("Castellano");
            for (int n : {11600, 11610, 11620, 11630, 11640})
                Idioma::FijaTexto(n, fuente.value(n).value(idioma));
            QCOMPARE(General::TextoFallo(comoFallo(e)), esperado(idioma));
        }
    }

    // A field a query did not bring (the file lacks its column) names the
    // file the query read, so the operator learns which one.
    void campoAusenteNombraElArchivo()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("a.mdb"));
        auto base = db::Database::crea(ruta);
        const db::Recordset r = base->consulta(QStringLiteral("SELECT 1 AS CENSO"));
        try {
            (void)r.valor(QStringLiteral("CENSO_ACT"));
            QFAIL("a missing field must throw");
        } catch (const Error &e) {
            QCOMPARE(e.ruta(), ruta);
            QVERIFY2(e.descripcion().contains(QStringLiteral("\"%1\"").arg(ruta)),
                     qPrintable(e.descripcion()));
            QVERIFY2(e.descripcion().contains(QStringLiteral("CENSO_ACT")), qPrintable(e.descripcion()));
        }
    }

    // Unexpected failures are kept for the operator once each; the usual
    // ones (a locked file) each time, as the operator may have fixed them.
    void inesperadoUnaVez()
    {
        (void)General::TomaFalloOmitido();
        const QString a = QStringLiteral("/d/a.mdb"), b = QStringLiteral("/d/b.mdb");
        const Error campoX = Error::inesperado(QStringLiteral("No existe el campo \"X\" (a)"), a);
        const Error campoY = Error::inesperado(QStringLiteral("No existe el campo \"Y\" (a)"), a);
        const Error campoB = Error::inesperado(QStringLiteral("No existe el campo \"X\" (b)"), b);
        const Error sinArchivo(QStringLiteral("Marcador no válido."));
        const Error bloqueada(M::Bloqueada, a);
        General::AnotaFalloOmitido(comoFallo(campoX));
        QVERIFY(General::TomaFalloOmitido());
        for (const Error &e : {campoX, campoY}) {
            General::AnotaFalloOmitido(comoFallo(e));
            QVERIFY(!General::TomaFalloOmitido());
        }
        for (const Error &e : {campoB, sinArchivo}) {
            General::AnotaFalloOmitido(comoFallo(e));
            QVERIFY(General::TomaFalloOmitido());
        }
        General::AnotaFalloOmitido(comoFallo(sinArchivo));
        QVERIFY(!General::TomaFalloOmitido());
        for (int vez = 0; vez < 2; ++vez) {
            General::AnotaFalloOmitido(comoFallo(bloqueada));
            QVERIFY(General::TomaFalloOmitido());
        }
        // What is not a database failure (a control a window lacks) is no news.
        General::AnotaFalloOmitido(std::make_exception_ptr(std::runtime_error("sin control")));
        QVERIFY(!General::TomaFalloOmitido());
    }
};

QTEST_GUILESS_MAIN(TstFallos)
#include "tst_fallos.moc"
