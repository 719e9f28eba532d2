// Language texts: look-up by form key and number, loading, translation of a
// window's tagged controls.
#include "estado/Fallos.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "fixtures/common/TempDir.h"
#include "fixtures/db/BaseElecciones.h"
#include "fixtures/db/Danos.h"
#include "platform/db/Database.h"
#include "platform/print/SondeoImpresion.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/DialogosGuionados.h"
#include "ventanas/Formularios.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace General;

namespace
{

// Every language database in this file, the temporary one and the Jet ones opened here, is built
// or read with this schema; without it the case stops at once.
QString esquemaIdiomas()
{
    QFile f(fixtures::sourceDir() + QStringLiteral("/data/schema/idiomas.sql"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no idiomas.sql");
    return QString::fromUtf8(f.readAll());
}

// The print server that the configuration names is down: the printer check
// of the print and preview icons meets it.
class ServidorCaido : public ui::DialogosGuionados
{
  public:
    // The path reported as the unreachable server, which the warning must quote.
    QString servidor;
    // Calls the base first, then answers with a no-connection result naming `servidor`, whatever
    // the base found.
    impresion::Sondeo hayImpresora() override
    {
        (void)DialogosGuionados::hayImpresora();
        impresion::Sondeo s;
        s.estado = impresion::EstadoServidor::SinConexion;
        s.servidor = servidor;
        s.nombrado = true;
        return s;
    }
};

} // namespace

// A temporary `idiomas.mdb` is built from the schema with hand-picked rows and set as
// `BaseIdiomas` and `TablaTextos`; `init` clears every loaded text and selects Spanish before each
// test.
class PruebaIdioma : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // Inserts one Textos row; the Catalan column name carries its accent.
    static void texto(db::Database &b, const char *formulario, int n, const QVariant &es, const QVariant &ca)
    {
        fixtures::insertaFila(
            b, QStringLiteral("Textos"),
            {{"FORMULARIO", formulario}, {"NUMERO", n}, {"Castellano", es}, {QStringLiteral("Catalán"), ca}});
    }

  private slots:
    void initTestCase()
    {
        auto b = db::Database::crea(dir.filePath(QStringLiteral("idiomas.mdb")));
        b->ejecutaScript(esquemaIdiomas());
        texto(*b, "A", 120, "Municipio", "Municipi");
        texto(*b, "A", 130, "no escrutado", "no escrutat");
        // A text the program does not load, with no Spanish.
        texto(*b, "A", 131, QVariant(), "sense valor");
        // Texts the program also carries itself: one worded by the file, one
        // empty there.
        texto(*b, "A", 11400, "Informe no enviado", "Informe no enviat");
        // Empty in both languages, so loading must fall back to the program's own wording.
        texto(*b, "A", 11410, "", "");
        // Row 2 exists in the file but `CargaTextosIdioma` never loads it.
        texto(*b, "A", 2, "dos", "dos");
        // Number 3010 exists under both F_Distancia and "A"; loading must take the F_Distancia
        // one.
        texto(*b, "F_Distancia", 3010, "Distancia", "Distància");
        texto(*b, "A", 3010, "equivocado", "equivocat");
        // The row that `TraduceFormulario` uses for a window named F_Analisis.
        texto(*b, "F_Analisis", 7, "Votos válidos", "Vots vàlids");
        BaseIdiomas = b;
        TablaTextos =
            std::make_shared<db::Tabla>(b->abreTabla(QStringLiteral("Textos"), QStringLiteral("Primarykey")));
    }
    void cleanupTestCase()
    {
        TablaTextos.reset();
        BaseIdiomas.reset();
    }
    void init()
    {
        Idioma::LimpiaTextos();
        IdiomaSeleccionado = QStringLiteral("Castellano");
    }
    // Tests switch to Catalan, so Qt's own translations and the default locale are put back to
    // Spanish after each one.
    void cleanup()
    {
        // Back to Spanish, Qt's own texts included.
        IdiomaSeleccionado = QStringLiteral("Castellano");
        Idioma::AplicaIdiomaAQt();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    }

    void buscaTexto_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("castellano") << "Castellano" << 120 << "Municipio";
        QTest::newRow("catalán") << "Catalán" << 120 << "Municipi";
        QTest::newRow("sin fila") << "Castellano" << 121 << "";
        QTest::newRow("nulo en la columna de otro idioma") << "Catalán" << 131 << "sense valor";
    }
    // Reads the selected language's column: a missing row gives an empty string, and row 131 reads
    // fine in Catalan although its Spanish is Null.
    void buscaTexto()
    {
        QFETCH(QString, idioma);
        QFETCH(int, numero);
        QFETCH(QString, esperado);
        IdiomaSeleccionado = idioma;
        QCOMPARE(Idioma::BuscaTexto(numero, QStringLiteral("A")), esperado);
    }

    // Also when no row matches: an empty Textos must not make every caption
    // "" without a word.
    void idiomaSinColumnaEsUnErrorQueLaNombra_data()
    {
        QTest::addColumn<int>("numero");
        QTest::newRow("fila hallada") << 120;
        QTest::newRow("ninguna fila") << 121;
    }
    // A language with no column must throw an exception naming it, both when the row exists and
    // when none matches.
    void idiomaSinColumnaEsUnErrorQueLaNombra()
    {
        QFETCH(int, numero);
        IdiomaSeleccionado = QStringLiteral("Euskera");
        try {
            (void)Idioma::BuscaTexto(numero, QStringLiteral("A"));
            QFAIL("sin error");
        } catch (const std::exception &e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("Euskera")));
        }
    }

    void cargaCadaTextoDeSuFormulario()
    {
        Idioma::CargaTextosIdioma();
        QCOMPARE(Idioma::Texto(120), QStringLiteral("Municipio"));
        QCOMPARE(Idioma::Texto(3010), QStringLiteral("Distancia"));
        QCOMPARE(Idioma::Texto(2), QString()); // never loaded
        QCOMPARE(Idioma::Texto(130), QStringLiteral("no escrutado"));
        // The program's own texts: the file's words where it has them, the
        // program's where it has none or an empty one.
        QCOMPARE(Idioma::Texto(11400), QStringLiteral("Informe no enviado"));
        // 11410 is empty in the file and 11420 absent, so both come from the program's own texts.
        QCOMPARE(Idioma::Texto(11410), QStringLiteral("No se puede conectar con el servidor de impresión."));
        QCOMPARE(Idioma::Texto(11420), QStringLiteral("El servidor de impresión no ha respondido a tiempo."));
        IdiomaSeleccionado = QStringLiteral("Catal\u00e1n");
        Idioma::CargaTextosIdioma();
        QCOMPARE(Idioma::Texto(11400), QStringLiteral("Informe no enviat"));
        QCOMPARE(Idioma::Texto(11410), QStringLiteral("No es pot connectar amb el servidor d'impressió."));
    }

    // A row the language file holds with no text (Null) in the language's
    // column is not a missing text: whoever reads it, the shared texts at
    // start-up, a window's captions at its load, or the program's own texts,
    // it fails, naming the file, the form key, the number and the column. So
    // does the feeding system's Jet file, read into memory.
    void textoNuloEsUnErrorQueLoNombra_data()
    {
        QTest::addColumn<QString>("lector");
        QTest::addColumn<QString>("formulario");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("idioma");
        QTest::newRow("al cargar los textos") << "carga"
                                              << "A" << 130 << "Castellano";
        QTest::newRow("al buscar uno, en catalán") << "busca"
                                                   << "A" << 120 << "Catalán";
        QTest::newRow("texto propio del programa") << "carga"
                                                   << "A" << 11400 << "Castellano";
        QTest::newRow("al traducir una ventana") << "traduce"
                                                 << "F_Analisis" << 7 << "Castellano";
        QTest::newRow("archivo Jet") << "jet"
                                     << "A" << 130 << "Castellano";
    }
    // Puts a Null into one text (through an UPDATE, or in a byte copy of the Jet sample file),
    // then reads it through the chosen path and expects a db::Error. The scope guards put
    // `TablaTextos` and the original text back even when a check returns early.
    void textoNuloEsUnErrorQueLoNombra()
    {
        QFETCH(QString, lector);
        QFETCH(QString, formulario);
        QFETCH(int, numero);
        QFETCH(QString, idioma);
        const auto fixture = TablaTextos;
        const auto restaura = qScopeGuard([&] { TablaTextos = fixture; });
        QString ruta = BaseIdiomas->ruta();
        std::shared_ptr<db::Database> jet;
        QVariant antes; // the fixture's text, put back afterwards
        // The column is quoted in the SQL and must appear quoted the same way in the message.
        const QString columna = QStringLiteral("\"%1\"").arg(idioma);
        const QString pon =
            QStringLiteral("UPDATE Textos SET %1 = ? WHERE FORMULARIO = ? AND NUMERO = ?").arg(columna);
        if (lector == "jet") {
            ruta = dir.filePath(QStringLiteral("nulo-jet.mdb"));
            QFile original(fixtures::muestraJet(QStringLiteral("idiomas.mdb")));
            QVERIFY(original.open(QIODevice::ReadOnly));
            QByteArray bytes = original.readAll();
            // The Jet file's bytes are changed in memory and written to a new path, so the sample
            // file itself is left as it was.
            QVERIFY(fixtures::anulaCampoJet(bytes, QStringLiteral("sin datos escrutados"), 2));
            QFile copia(ruta);
            QVERIFY(copia.open(QIODevice::WriteOnly) && copia.write(bytes) == bytes.size());
            copia.close();
            jet = db::Database::abre(ruta, db::Modo::SoloLectura, {}, esquemaIdiomas());
            TablaTextos = std::make_shared<db::Tabla>(
                jet->abreTabla(QStringLiteral("Textos"), QStringLiteral("Primarykey")));
        } else {
            // Saves the current value first, so `devuelve` can write it back.
            antes = BaseIdiomas
                        ->consulta(QStringLiteral("SELECT %1 FROM Textos WHERE FORMULARIO = ? AND NUMERO = ?")
                                       .arg(columna),
                                   {formulario, numero})
                        .valor(0, 0);
            // Exactly one row must be changed, or the error checked below would come from
            // something else.
            QCOMPARE(BaseIdiomas->ejecuta(pon, {QVariant(), formulario, numero}), 1);
        }
        // Only the temporary database was changed; the Jet copy is simply dropped.
        const auto devuelve = qScopeGuard([&] {
            if (!jet)
                BaseIdiomas->ejecuta(pon, {antes, formulario, numero});
        });

        IdiomaSeleccionado = idioma;
        // For the "traduce" path: a window named after the form key with one label tagged with the
        // number.
        QWidget ventana;
        ventana.setObjectName(formulario);
        auto *etiqueta = new QLabel(QStringLiteral("diseño"), &ventana);
        etiqueta->setProperty("tag", QString::number(numero));
        try {
            if (lector == "busca")
                (void)Idioma::BuscaTexto(numero, formulario);
            else if (lector == "traduce")
                TraduceFormulario(&ventana);
            else
                Idioma::CargaTextosIdioma();
            QFAIL("sin error");
        } catch (const db::Error &) {
            // The message must quote the path and the form key, set off the number with spaces and
            // quote the column.
            const QString m = TextoFallo(std::current_exception());
            for (const QString &parte :
                 {QStringLiteral("\"%1\"").arg(ruta), QStringLiteral("\"%1\"").arg(formulario),
                  QStringLiteral(" %1 ").arg(numero), columna})
                QVERIFY2(m.contains(parte), qPrintable(m));
        }
    }

    // The feeding system's own language database lacks every text this
    // program adds (a file not saved, the print server, a database that
    // failed): each still reads in words in both languages, every text the
    // file holds is the file's, and the warning of the print icon over a
    // print server that cannot be reached names that server.
    void conLaBaseDeIdiomasDelSistemaDeAlimentacion_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("palabras"); // of the print-server warning
        QTest::newRow("castellano") << "Castellano"
                                    << "servidor de impresión";
        QTest::newRow("catalán") << "Catal\u00e1n"
                                 << "servidor d'impressió";
    }
    // Opens the Jet language file kept in the tests folder, read-only, and points `TablaTextos` at
    // it until the guard restores the fixture.
    void conLaBaseDeIdiomasDelSistemaDeAlimentacion()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, palabras);
        auto jet = db::Database::abre(QStringLiteral(VT_SOURCE_DIR "/tests/platform/db/jet/idiomas.mdb"),
                                      db::Modo::SoloLectura, {}, esquemaIdiomas());
        const auto fixture = TablaTextos;
        const auto restaura = qScopeGuard([&] { TablaTextos = fixture; });
        TablaTextos = std::make_shared<db::Tabla>(
            jet->abreTabla(QStringLiteral("Textos"), QStringLiteral("Primarykey")));

        // Maps "form key/number" to the file's text, so loaded texts can be compared with the
        // file's own.
        QHash<QString, QString> delArchivo; // "form key/number" -> its text in the language
        const db::Recordset filas = jet->consulta(QStringLiteral("SELECT * FROM Textos"));
        for (int i = 0; i < filas.recordCount(); ++i)
            delArchivo.insert(filas.valor(i, QStringLiteral("FORMULARIO")).toString() + u'/' +
                                  filas.valor(i, QStringLiteral("NUMERO")).toString(),
                              filas.valor(i, idioma).toString());
        // 11450 is missing from this file, yet it must still be loaded, as the next check
        // requires.
        QVERIFY(!delArchivo.contains(QStringLiteral("A/11450"))); // what the fault was about

        IdiomaSeleccionado = idioma;
        Idioma::CargaTextosIdioma();
        const QList<int> numeros = Idioma::NumerosCargados();
        QVERIFY(numeros.contains(11450) && numeros.contains(10010));
        for (int n : numeros) {
            // The form key each number is loaded from: 4010 from F_Imprimir, 3010–3100 from
            // F_Distancia, every other number from "A".
            const QString formulario = n == 4010                ? QStringLiteral("F_Imprimir")
                                       : n >= 3010 && n <= 3100 ? QStringLiteral("F_Distancia")
                                                                : QStringLiteral("A");
            const QString texto = Idioma::Texto(n);
            QVERIFY2(!texto.trimmed().isEmpty(), qPrintable(QStringLiteral("texto %1 vacío").arg(n)));
            const QString clave = formulario + u'/' + QString::number(n);
            if (delArchivo.contains(clave))
                QCOMPARE(texto, delArchivo.value(clave));
        }

        // Ownership moves to `estableceDialogos`, so `d` keeps a reference for reading the calls;
        // the guard clears the dialogs afterwards.
        auto dialogos = std::make_unique<ServidorCaido>();
        dialogos->servidor = dir.filePath(QStringLiteral("cups.sock"));
        ServidorCaido &d = *dialogos;
        ui::estableceDialogos(std::move(dialogos));
        const auto quita = qScopeGuard([] { ui::estableceDialogos(nullptr); });
        // With the server down there is no printer, and exactly one exclamation message quotes the
        // server path in the chosen language.
        QVERIFY(!HayImpresora());
        const auto mensajes = d.llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes.first().texto.contains(QStringLiteral("\"%1\"").arg(d.servidor)),
                 qPrintable(mensajes.first().texto));
        QVERIFY2(mensajes.first().texto.contains(palabras), qPrintable(mensajes.first().texto));
        QCOMPARE(mensajes.first().icono, ui::IconoMensaje::Exclamacion);
    }

    // The language chosen as the program chooses it (its name, then the load
    // of the texts) reaches what does not come from Textos: the database
    // failures and the buttons of Qt's own dialogs.
    void elIdiomaLlegaAFallosYDialogos_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("fallo");
        QTest::addColumn<QStringList>("botones");
        QTest::newRow("castellano") << "Castellano"
                                    << "No se encuentra la base de datos \"%1\"."
                                    << QStringList{"Guardar", "Cancelar", "Aceptar"};
        QTest::newRow("catalán") << "Catalán"
                                 << "No es troba la base de dades \"%1\"."
                                 << QStringList{"Desa", "Cancel·la", "D'acord"};
    }
    void elIdiomaLlegaAFallosYDialogos()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, fallo);
        QFETCH(QStringList, botones);
        IdiomaSeleccionado = idioma;
        Idioma::CargaTextosIdioma();
        // Confirms the load used the chosen language before the failure and the button texts are
        // checked.
        QCOMPARE(Idioma::Texto(120), idioma == QLatin1String("Castellano") ? QStringLiteral("Municipio")
                                                                           : QStringLiteral("Municipi"));

        const QString ruta = dir.filePath(QStringLiteral("falta.mdb"));
        std::exception_ptr error;
        // Opening a file that does not exist throws a db::Error, kept as an exception_ptr for
        // `TextoFallo`.
        try {
            (void)db::Database::abre(ruta, db::Modo::SoloLectura);
        } catch (const db::Error &) {
            error = std::current_exception();
        }
        QVERIFY(error);
        QCOMPARE(TextoFallo(error), fallo.arg(ruta));

        // Qt's standard buttons must read in the chosen language; '&' is removed so mnemonics do
        // not affect the comparison.
        QDialogButtonBox caja(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
        QStringList textos;
        for (auto b : {QDialogButtonBox::Save, QDialogButtonBox::Cancel, QDialogButtonBox::Ok})
            textos << caja.button(b)->text().remove(QLatin1Char('&'));
        QCOMPARE(textos, botones);
    }

    // Only a QLabel or Boton3D whose numeric tag has a row under the window's form key is
    // translated. Tag "0", no tag, a tag with no row ("8") and a Cinta3D, even with tag 7, all
    // keep their design text.
    void traduceSoloEtiquetasYBotonesConEtiquetaNumerica()
    {
        QWidget ventana;
        ventana.setObjectName(QStringLiteral("F_Analisis"));
        auto etiqueta = [&](const char *nombre, const QVariant &tag) {
            auto *l = new QLabel(QStringLiteral("diseño"), &ventana);
            l->setObjectName(QLatin1String(nombre));
            if (tag.isValid())
                l->setProperty("tag", tag);
            return l;
        };
        QLabel *siete = etiqueta("siete", "7");
        QLabel *cero = etiqueta("cero", "0");
        QLabel *sinTag = etiqueta("sinTag", QVariant());
        QLabel *sinFila = etiqueta("sinFila", "8");
        auto *boton = new ui::Boton3D(QStringLiteral("boton"), &ventana);
        boton->setText(QStringLiteral("diseño"));
        boton->setTag(QStringLiteral("7"));
        auto *cinta = new ui::Cinta3D(QStringLiteral("cinta"), &ventana);
        cinta->setText(QStringLiteral("diseño"));
        cinta->setTag(QStringLiteral("7"));
        TraduceFormulario(&ventana);
        QCOMPARE(siete->text(), QStringLiteral("Votos válidos"));
        QCOMPARE(boton->text(), QStringLiteral("Votos válidos"));
        QCOMPARE(cinta->text(), QStringLiteral("diseño"));
        for (QLabel *l : {cero, sinTag, sinFila})
            QCOMPARE(l->text(), QStringLiteral("diseño"));
    }
};

// QTEST_MAIN because the tests build widgets and Qt dialog buttons.
QTEST_MAIN(PruebaIdioma)
#include "tst_idioma.moc"
