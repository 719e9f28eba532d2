// The sheet exports of the three result tabs over the sample data set, saved
// as .xls and read back by independent readers: libfreexl for the cells,
// xlrd for their number formats, and LibreOffice (where it is installed) for
// a CSV conversion compared with the window's grid.
#include "estado/General.h"
#include "estado/Idioma.h"
#include "export/copia.h"
#include "fixtures/common/DiscoPequeno.h"
#include "fixtures/sheet/LeeXls.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/db/Database.h"
#include "platform/grid/Rejilla.h"
#include "platform/ui/DialogosGuionados.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Participacion.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

#include <freexl.h>

using namespace General;

namespace
{

// One tab's export: where its list starts, and the list's fields by column
// with the format each must carry.
struct Exportacion {
    // Row tag that matches the names of the rows in leidoDeVuelta_data, for the same tab index.
    const char *nombre;
    // Sheet row (1-based) of the first list record; record i sits at row primeraFila + i, so a
    // participation list of 4 records fills rows 12 to 15 and row 16 must be empty.
    int primeraFila;
    // Last column of the exported range: 5 is column E, 8 is column H.
    int ultimaColumna;
    // In sheet order: entry c describes column c + 1. An empty format marks the name column, which
    // must be read back as text; any other entry must be a number with exactly that format.
    QList<std::pair<QString, QString>> columnas; // field, number format ("" for the name)
};

} // namespace

// All tests share one sample database opened once in initTestCase; each test loads a tab, saves
// its sheet and reads the saved file back.
class TstCopiaHojaReal : public QObject
{
    Q_OBJECT
    std::shared_ptr<db::Database> base;
    // Installed in initTestCase; each test queues in respuestas what the save dialog and the
    // questions should answer, and reads llamadas to see which dialogs the export opened.
    ui::DialogosGuionados *dialogos = nullptr;
    // Holds every saved book; QTemporaryDir deletes the folder with the test object.
    QTemporaryDir salida;

    // Loads the tab for the Barcelona provincia and saves its sheet (in
    // 'carpeta', the test's output folder by default).
    QString exporta(int ficha, const db::Recordset **rs, const ui::Rejilla **rejilla, QString carpeta = {})
    {
        // Must come before the Carga call below, which loads the scope chosen here.
        fixtures::eligeAmbito(QStringLiteral("09080000000"), 2);
        // An empty argument means the test's own output folder.
        if (carpeta.isEmpty())
            carpeta = salida.path();
        // One file per tab index, e.g. ficha1.xls for the count tab, so different tabs never
        // overwrite each other.
        const QString ruta = QDir(carpeta).filePath(QStringLiteral("ficha%1.xls").arg(ficha));
        // The save dialog returns this path.
        dialogos->respuestas.enqueue(ruta);
        // Mode 1 saves through the dialog rather than only copying.
        std::int16_t guardar = 1;
        switch (ficha) {
        case 0:
            // The out-pointers point into the window instance, so they stay valid until
            // cleanupTestCase unloads it.
            CargaParticipacion();
            *rs = &F_Participacion::instancia()->Data1.Recordset;
            *rejilla = F_Participacion::instancia()->Grid_participacion;
            copia::CopiaHojaParticipacion(guardar);
            break;
        case 1:
            CargaEscrutinio();
            *rs = &F_Escrutinio::instancia()->Data1.Recordset;
            *rejilla = F_Escrutinio::instancia()->Grid_Escrutinio;
            copia::CopiaHojaEscrutinio(guardar);
            break;
        default:
            // Set before loading, since the load reads this selection.
            CandidaturaSeleccionada = QStringLiteral("0000");
            CargaCandidaturaPorAmbitos(); // the winner when the code is not standing
            *rs = &F_Candidatura::instancia()->Data1.Recordset;
            *rejilla = F_Candidatura::instancia()->grid_candidaturas;
            copia::CopiaHojaCandidatura(guardar);
            break;
        }
        // Returned whether or not a file was written; callers find out by reading it.
        return ruta;
    }

    // Expected layout per tab; like exporta, index 2 and any other index fall to the candidature
    // case.
    static Exportacion exportacion(int ficha)
    {
        // Count format shared by every vote column.
        const QString cuenta = QStringLiteral("##,##0");
        switch (ficha) {
        case 0:
            // Participation: list from row 12 across A to E, name then c1 to c4, alternating count
            // and share.
            return {"participación",
                    12,
                    5,
                    {{"nombre", {}},
                     {"c1", cuenta},
                     {"c2", QStringLiteral("0.00%")},
                     {"c3", cuenta},
                     {"c4", QStringLiteral("0.00%")}}};
        case 1:
            // Count tab: list from row 11, range up to H, with only four fields checked.
            return {"escrutinio",
                    11,
                    8,
                    {{"Denominacion", {}},
                     {"Votos_act", cuenta},
                     {"pVotos_act", QStringLiteral("##0.00")},
                     {"Concejales_act", QStringLiteral("##,###")}}};
        default:
            // Candidature tab: list from row 8, range up to H.
            return {"candidatura",
                    8,
                    8,
                    {{"nombre", {}},
                     {"Votos_act", cuenta},
                     {"pVotos_act", QStringLiteral("##0.00")},
                     {"Concejales_act", QStringLiteral("##,###")}}};
        }
    }

  private slots:
    void initTestCase()
    {
        base = fixtures::abreBaseMuestra();
        // A skip in initTestCase skips every test of the class.
        if (!base)
            QSKIP("The sample data set has not been built");
        fixtures::preparaPrograma(base);
        // Keeps the address so tests can queue answers and inspect calls.
        dialogos = &ui::instalaDialogosGuionados();
        copia::CarpetaPlantillas = qEnvironmentVariable("VT_BIN_DIR");
        // The exports read the windows' captions under this locale.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    }
    // Unloads the windows before dropping the shared tables, then restores the C locale.
    void cleanupTestCase()
    {
        F_Participacion::descarga();
        F_Escrutinio::descarga();
        F_Candidatura::descarga();
        BaseElecciones.reset();
        TablaAmbitos.reset();
        QLocale::setDefault(QLocale::c());
    }

    // The int is the tab index passed to both exporta and exportacion; three other tests reuse
    // these rows.
    void leidoDeVuelta_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::newRow("participación") << 0;
        QTest::newRow("escrutinio") << 1;
        QTest::newRow("candidatura") << 2;
    }

    // Every list row read back with its types, values and formats.
    void leidoDeVuelta()
    {
        QFETCH(int, ficha);
        const db::Recordset *rs = nullptr;
        const ui::Rejilla *rejilla = nullptr;
        const QString ruta = exporta(ficha, &rs, &rejilla);
        const Exportacion ex = exportacion(ficha);
        QVERIFY(rs->recordCount() > 0);

        // Each cell comes back as an object with valor, tipo and formato; a missing cell gives an
        // empty object, so texto returns "" and tipo returns 0.
        const fixtures::LibroXlrd xl = fixtures::leeConXlrd(ruta);
        QVERIFY2(xl.error.isEmpty(), qPrintable(xl.error));
        auto texto = [&](int f, int c) {
            return xl.celdas.value({f, c}).value(QStringLiteral("valor")).toString();
        };
        auto tipo = [&](const fixtures::PosicionCelda &p) {
            return xl.celdas.value(p).value(QStringLiteral("tipo")).toInt();
        };
        // The title holds the scope label, so it is compared with the sheet's shown text rather
        // than a literal.
        QCOMPARE(texto(1, 1), copia::HojaCopia.textoMostrado(1, 1));
        QCOMPARE(texto(2, 3), QStringLiteral("2015"));

        QStringList nombres;
        for (int i = 0; i < rs->recordCount(); ++i) {
            // E.g. the third record (i = 2) of the participation list is row 14.
            const int fila = ex.primeraFila + i;
            for (int c = 0; c < ex.columnas.size(); ++c) {
                const auto &[campo, formato] = ex.columnas[c];
                const QVariant esperado = rs->valor(i, campo);
                const fixtures::PosicionCelda pos(fila, c + 1);
                const QString donde = QStringLiteral("%1 %2").arg(fila).arg(campo);
                // A null field must leave no cell at all, not an empty string.
                if (esperado.isNull()) {
                    QVERIFY2(!xl.celdas.contains(pos), qPrintable(donde));
                    continue;
                }
                // Name column: stored as text (xlrd type 1), names gathered for the check below.
                if (formato.isEmpty()) {
                    QCOMPARE(tipo(pos), 1); // text
                    QCOMPARE(texto(fila, c + 1), esperado.toString());
                    nombres << esperado.toString();
                    continue;
                }
                // Type 2 is a number in xlrd.
                QCOMPARE(tipo(pos), 2); // number
                double valor = esperado.toDouble();
                // The count tab stores its share rounded to two decimals: 47.126 becomes
                // round(4712.6) / 100 = 47.13.
                if (ficha == 1 && campo == QLatin1String("pVotos_act"))
                    valor = std::round(valor * 100) / 100; // stored as the window rounds it
                // Relative comparison, so small floating differences between the stored and the
                // recordset value pass.
                QVERIFY2(qFuzzyCompare(xl.celdas.value(pos).value(QStringLiteral("valor")).toDouble(), valor),
                         qPrintable(donde));
                QCOMPARE(xl.celdas.value(pos).value(QStringLiteral("formato")).toString(), formato);
            }
        }
        // Nothing after the list.
        QVERIFY(!xl.celdas.contains({ex.primeraFila + rs->recordCount(), 1}));
        // The name check applies to the participation and candidature lists only.
        if (ficha != 1)
            QVERIFY(nombres.contains(QStringLiteral("> Sant Adrià de Besòs")));

        // The summary keeps its formats too.
        const int filaResumen = ficha == 2 ? 4 : 3;
        // The summary sits on row 4 for candidatures, row 3 otherwise, with a percent format that
        // differs by tab.
        QCOMPARE(xl.celdas.value({filaResumen, 2}).value(QStringLiteral("formato")).toString(),
                 QStringLiteral("##,##0"));
        QCOMPARE(xl.celdas.value({filaResumen, 3}).value(QStringLiteral("formato")).toString(),
                 ficha == 2 ? QStringLiteral("##0.00%") : QStringLiteral("0.00%"));
        // Filled by exporta but only needed by the grid comparison.
        Q_UNUSED(rejilla);
    }

    void leidoConFreexl_data() { leidoDeVuelta_data(); }

    // A third reader: libfreexl refuses a workbook whose string table holds
    // an empty string, as these sheets' empty grid cells once made.
    void leidoConFreexl()
    {
        QFETCH(int, ficha);
        const db::Recordset *rs = nullptr;
        const ui::Rejilla *rejilla = nullptr;
        const QString ruta = exporta(ficha, &rs, &rejilla);
        const fixtures::LibroFreexl fx = fixtures::leeConFreexl(ruta);
        // An empty error means libfreexl opened the workbook.
        QVERIFY2(fx.error.isEmpty(), qPrintable(fx.error));
        QCOMPARE(fx.celdas.value({1, 1}).toString(), copia::HojaCopia.textoMostrado(1, 1));
        // Every cell as the other reader sees it: same kind, same value.
        const fixtures::LibroXlrd xl = fixtures::leeConXlrd(ruta);
        QVERIFY2(xl.error.isEmpty(), qPrintable(xl.error));
        int numeros = 0;
        // xlrd's cells are the reference; each must appear in libfreexl with the same kind and
        // value.
        for (auto it = xl.celdas.cbegin(); it != xl.celdas.cend(); ++it) {
            const QString donde = QStringLiteral("%1,%2").arg(it.key().first).arg(it.key().second);
            const QJsonValue valor = it.value().value(QStringLiteral("valor"));
            switch (it.value().value(QStringLiteral("tipo")).toInt()) {
            case 1:
                QVERIFY2(fx.tipos.value(it.key()) == FREEXL_CELL_SST_TEXT, qPrintable(donde));
                QCOMPARE(fx.celdas.value(it.key()).toString(), valor.toString());
                break;
            case 2:
                ++numeros;
                // libfreexl may report a stored number as integer or double; both are accepted.
                QVERIFY2(fx.tipos.value(it.key()) == FREEXL_CELL_INT ||
                             fx.tipos.value(it.key()) == FREEXL_CELL_DOUBLE,
                         qPrintable(donde));
                QVERIFY2(qFuzzyCompare(fx.celdas.value(it.key()).toDouble(), valor.toDouble()),
                         qPrintable(donde));
                break;
            default:
                // Any other xlrd kind must have no libfreexl entry.
                QVERIFY2(!fx.tipos.contains(it.key()), qPrintable(donde));
            }
        }
        // More than two numbers per record shows the loop really met the list's figures: 4 records
        // need at least 9.
        QVERIFY(numeros > 2 * rs->recordCount());
    }

    // Riumors, 2011: 179 voters on a roll of 178. The official turnout and
    // abstention reach the sheet as the window shows them.
    void masVotantesQueCenso()
    {
        fixtures::eligeAmbito(QStringLiteral("09170215100"), 3);
        CargaParticipacion();
        const QString ruta = salida.filePath(QStringLiteral("riumors.xls"));
        dialogos->respuestas.enqueue(ruta);
        std::int16_t guardar = 1;
        // Saved directly, since this scope is not one of the tabs exporta handles.
        copia::CopiaHojaParticipacion(guardar);
        const fixtures::LibroFreexl fx = fixtures::leeConFreexl(ruta);
        QVERIFY2(fx.error.isEmpty(), qPrintable(fx.error));
        const fixtures::LibroXlrd xl = fixtures::leeConXlrd(ruta);
        QVERIFY2(xl.error.isEmpty(), qPrintable(xl.error));
        // 2011 figure and share of the voters' row (7) and the abstention's (8).
        const std::tuple<int, int, double, const char *> celdas[] = {
            {7, 4, 179, "##,##0"}, {7, 5, 1.0056, "0.00%"}, {8, 4, -1, "##,##0"}, {8, 5, -0.0056, "0.00%"}};
        for (const auto &[fila, columna, valor, formato] : celdas) {
            const QString donde = QStringLiteral("%1,%2").arg(fila).arg(columna);
            // Both readers must agree on the value; only xlrd reports the format.
            QVERIFY2(qFuzzyCompare(fx.celdas.value({fila, columna}).toDouble(), valor), qPrintable(donde));
            QVERIFY2(qFuzzyCompare(xl.celdas.value({fila, columna}).value(QStringLiteral("valor")).toDouble(),
                                   valor),
                     qPrintable(donde));
            QCOMPARE(xl.celdas.value({fila, columna}).value(QStringLiteral("formato")).toString(),
                     QString::fromLatin1(formato));
        }
    }

    void libreOfficeComparadoConLaRejilla_data() { leidoDeVuelta_data(); }

    // What LibreOffice opens matches the window's grid, row by row.
    void libreOfficeComparadoConLaRejilla()
    {
        if (fixtures::rutaLibreOffice().isEmpty())
            QSKIP("LibreOffice is not installed");
        QFETCH(int, ficha);
        const db::Recordset *rs = nullptr;
        const ui::Rejilla *rejilla = nullptr;
        const QString ruta = exporta(ficha, &rs, &rejilla);
        const Exportacion ex = exportacion(ficha);
        QString error;
        // Rows come back empty with the cause in error when the conversion fails.
        const auto filas = fixtures::csvConLibreOffice(ruta, &error);
        QVERIFY2(filas, qPrintable(error));
        // Header rows plus records: 11 + 4 = 15 for a 4-record participation list.
        QCOMPARE(filas->size(), ex.primeraFila - 1 + rs->recordCount());
        const auto *modelo = rejilla->modelo();
        for (int i = 0; i < rs->recordCount(); ++i) {
            const QStringList &fila = filas->at(ex.primeraFila - 1 + i);
            // The name as the grid shows it, the figures as numbers.
            QCOMPARE(fila.at(0), modelo->texto(i, 0));
            const double votos = rs->valor(i, ex.columnas[1].first).toDouble();
            QCOMPARE(fila.at(1).toDouble(), votos);
        }
    }

    // On a full disk every tab's save keeps the earlier file and tells the
    // operator why in the operator's language: the sample texts, in Catalan.
    void discoLlenoEnCadaFicha_data() { leidoDeVuelta_data(); }
    void discoLlenoEnCadaFicha()
    {
        QFETCH(int, ficha);
        fixtures::DiscoPequeno disco;
        if (!disco.disponible())
            QSKIP(qPrintable(disco.motivo()));
        // Language database from the program folder, opened read-only.
        const QString idiomas = qEnvironmentVariable("VT_BIN_DIR") + QStringLiteral("/Datos/idiomas.mdb");
        BaseIdiomas = db::Database::abre(idiomas, db::Modo::SoloLectura);
        TablaTextos = std::make_shared<db::Tabla>(
            BaseIdiomas->abreTabla(QStringLiteral("Textos"), QStringLiteral("Primarykey")));
        // Catalan texts are loaded before the export so its messages come out in Catalan.
        Idioma::IdiomaSeleccionado = QStringLiteral("Catalán");
        Idioma::CargaTextosIdioma();
        const QString ruta = disco.ruta(QStringLiteral("ficha%1.xls").arg(ficha));
        {
            // An earlier file must exist for the replacement question to be asked.
            QFile anterior(ruta);
            QVERIFY(anterior.open(QIODevice::WriteOnly));
            anterior.write("full anterior");
        }
        // Filled after the earlier file is written, so only the new save runs out of space.
        QVERIFY2(disco.llena(), qPrintable(disco.motivo()));
        // Cleared so that only this export's messages are counted.
        dialogos->llamadas.clear();
        const db::Recordset *rs = nullptr;
        const ui::Rejilla *rejilla = nullptr;
        // Passing ruta's folder makes exporta's path equal ruta.
        exporta(ficha, &rs, &rejilla, QFileInfo(ruta).path()); // "yes" to replacing it

        // Restored before any check, because a failing QCOMPARE returns and would leave Catalan
        // texts for the next data rows.
        Idioma::IdiomaSeleccionado = QStringLiteral("Castellano");
        Idioma::LimpiaTextos();
        TablaTextos.reset();
        BaseIdiomas.reset();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        QFile anterior(ruta);
        QVERIFY(anterior.open(QIODevice::ReadOnly));
        // The earlier bytes survive the failed replacement.
        QCOMPARE(anterior.readAll(), QByteArray("full anterior"));
        const auto mensajes = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 2); // the question, then the failure
        // The failure text comes from the Catalan table, with the path between its two parts.
        QCOMPARE(mensajes[1].texto,
                 QStringLiteral("No s'ha pogut desar el fitxer\n%1\n\nEl disc és ple. Allibereu "
                                "espai o deseu el fitxer en un altre disc.")
                     .arg(ruta));
    }
};

// Creates the application object and runs every private slot in order.
QTEST_MAIN(TstCopiaHojaReal)
#include "tst_copia_hoja_real.moc"
