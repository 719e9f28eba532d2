// A report printed through a real print queue by the program's own print
// road: the CUPS queue with the PDF printer driver that scripts/print-queue
// sets up. The spooled PDF must appear, with the pages of the document and
// the scope name and figures in order.

#include "Apoyo.h"
#include "ApoyoCola.h"
#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/db/Database.h"
#include "platform/format/Formato.h"
#include "printing/F_Imprimir.h"
#include "resources/Recursos.h"
#include "shell/Principal.h"
#include "shell/ServiciosPorDefecto.h"
#include "tables/F_Participacion.h"
#include "ventanas/Formularios.h"

#include "platform/ui/Unidades.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using namespace General;

// A test object whose slots QtTest runs in order: initTestCase opens the sample data and checks
// the machine, then the single report test runs, then cleanupTestCase releases what the run
// loaded.
class TstImprimirCola : public QObject
{
    Q_OBJECT
    std::shared_ptr<db::Database> base;
    // Name of the CUPS queue, from VT_PRINT_QUEUE or VortanePDF by default; it must appear among
    // QPrinterInfo's printer names or setup fails.
    QString cola;
    // Folder where the PDF driver writes spooled files; the test watches it for a PDF that was not
    // there before printing.
    QString carpeta;

  private slots:
    void initTestCase()
    {
        iniciaRecursos();
        // The figures are checked as a Spanish system writes them.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        ui::registraSustitucionesFuentes();
        instalaServiciosPorDefecto(&serviciosPorDefecto);
        // Only an explicit VT_PRINT_QUEUE_ABSENT=1 skips the run; a queue missing without it is a
        // failure, not a skip.
        if (qEnvironmentVariable("VT_PRINT_QUEUE_ABSENT") == QLatin1String("1"))
            QSKIP("VT_PRINT_QUEUE_ABSENT=1: the print queue was not set up on this machine");
        cola = qEnvironmentVariable("VT_PRINT_QUEUE", QStringLiteral("VortanePDF"));
        carpeta = qEnvironmentVariable("VT_PRINT_DIR", QStringLiteral("/var/spool/cups-pdf/vortane"));
        if (!QPrinterInfo::availablePrinterNames().contains(cola))
            QFAIL(qPrintable(QStringLiteral("No CUPS print queue \"%1\" on this machine (queues: %2). "
                                            "Run scripts/print-queue start as root, as scripts/test does.")
                                 .arg(cola, QPrinterInfo::availablePrinterNames().join(u','))));
        // Both tools are used later: pdfinfo to see that a spooled file is complete and to count
        // its pages, pdftotext to read its text.
        for (const char *p : {"pdftotext", "pdfinfo"})
            if (QStandardPaths::findExecutable(QLatin1String(p)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 (poppler-utils) is needed").arg(QLatin1String(p))));
        const QString bin = qEnvironmentVariable("VT_BIN_DIR");
        const QString ruta = bin + QStringLiteral("/Datos/Vortane2015.mdb");
        if (bin.isEmpty() || !QFile::exists(ruta))
            QFAIL("The sample data set has not been built (VT_BIN_DIR/Datos/Vortane2015.mdb)");
        // The database key is read from the ini file beside the data set, and the database is
        // opened read-only.
        const QSettings ajustes(bin + QStringLiteral("/Vortane2015 pro.ini"), QSettings::IniFormat);
        base = db::Database::abre(ruta, db::Modo::SoloLectura,
                                  ajustes.value(QStringLiteral("ClaveBaseDatos")).toString());
        fixtures::preparaPrograma(base);
        apoyo::fijaTextosInforme();
    }
    void cleanupTestCase()
    {
        // Unloads the print and turnout forms and resets the global election and scope tables that
        // the run filled.
        F_Imprimir::descarga();
        F_Participacion::descarga();
        BaseElecciones.reset();
        TablaAmbitos.reset();
    }

    void informeLargoPorLaCola()
    {
        // The dialog helper records every dialog call and is given the real queue name for the
        // print road to use.
        auto &d = apoyo::instalaDialogosConColas();
        d.cola = cola;
        // The municipios of provincia Barcelona: a turnout report of several pages.
        fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
        FichaSeleccionada = FichaParticipacion;
        CargaParticipacion();
        F_Participacion *w = F_Participacion::instancia();
        const QString ambito = w->Lb_Ambito->text();
        // Expected text in order: the title, the scope name, then for the first three rows the
        // name without its first two characters and c1 formatted; under the Spanish locale 1234567
        // becomes "1.234.567".
        QStringList orden{QStringLiteral("Participación"), ambito};
        db::Recordset &rs = w->Data1.Recordset;
        // Over 100 municipios make the report run to several pages.
        QVERIFY(rs.recordCount() > 100);
        for (int i = 0; i < 3; ++i)
            orden << rs.valor(i, QStringLiteral("nombre")).toString().mid(2)
                  << fmt::formatea(rs.valor(i, QStringLiteral("c1")), QStringLiteral("##,###,##0"));

        // The pages the same report makes in the preview.
        VistaPreviaActiva = true;
        // The preview's page count is the reference the printed PDF must match; the form is
        // unloaded again before the real print.
        const int paginas = int(F_Imprimir::carga()->vs->paginas().size());
        F_Imprimir::descarga();
        QVERIFY(paginas > 3);

        QDir dir(carpeta);
        // Snapshot of the PDFs already present, so leftovers from earlier runs are not taken for
        // the new job.
        const QStringList antes = dir.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        // The print road of the toolbar: printer check, then the job.
        QVERIFY(HayImpresora());
        // With the preview off, ImprimeInforme sends the job; it must end as Hecho with no message
        // shown to the operator.
        PrevisualizarImpresion = false;
        ImprimeInforme();
        QCOMPARE(F_Imprimir::UltimoResultado(), F_Imprimir::Resultado::Hecho);
        QVERIFY(d.llamadasDe(ui::LlamadaDialogo::Mensaje).isEmpty());

        QString nuevo;
        // Polls for up to 120000 ms; a new file counts only once pdfinfo prints "Pages:", since
        // the driver may still be writing it.
        const bool llego = QTest::qWaitFor(
            [&] {
                for (const QString &f : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files))
                    if (!antes.contains(f)) {
                        const QString ruta = dir.filePath(f);
                        // Complete once poppler can read its page count.
                        if (apoyo::poppler(QStringLiteral("pdfinfo"), {ruta})
                                .contains(QLatin1String("Pages:"))) {
                            nuevo = ruta;
                            return true;
                        }
                    }
                return false;
            },
            120000);
        QVERIFY2(llego, qPrintable(QStringLiteral("No PDF arrived in %1 from queue %2").arg(carpeta, cola)));
        const QString info = apoyo::poppler(QStringLiteral("pdfinfo"), {nuevo});
        // A report such as "Pages:   7" yields 7, which must equal the preview's count.
        const QRegularExpression numero(QStringLiteral("Pages:\\s+(\\d+)"));
        QCOMPARE(numero.match(info).captured(1).toInt(), paginas);
        const QString texto = apoyo::poppler(QStringLiteral("pdftotext"),
                                             {QStringLiteral("-layout"), nuevo, QStringLiteral("-")});
        // An empty result means every expected string was found in order.
        const QString falta = apoyo::faltaEnOrden(texto, orden);
        QVERIFY2(falta.isEmpty(),
                 qPrintable(falta + QStringLiteral(" missing or out of order in the spooled PDF")));
        // The footer of the last page carries the full page count.
        QVERIFY(texto.contains(QStringLiteral("Página %1").arg(paginas)));
        // The spooled file is removed so the next run's snapshot starts from the same folder
        // contents.
        QFile::remove(nuevo);
    }
};

QTEST_MAIN(TstImprimirCola)
#include "tst_imprimir_cola.moc"
