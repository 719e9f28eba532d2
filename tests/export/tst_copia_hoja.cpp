// The sheet exports over the small test database: the cells each export
// writes, the conversions of captions and fields, the copied range, and the
// save dialog's roads with scripted answers.
#include "estado/General.h"
#include "estado/Idioma.h"
#include "export/copia.h"
#include "fixtures/common/DiscoPequeno.h"
#include "fixtures/db/BaseElecciones.h"
#include "fixtures/sheet/LeeXls.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/format/Formato.h"
#include "platform/sheet/Portapapeles.h"
#include "platform/ui/DialogosGuionados.h"
#include "shell/ServiciosPorDefecto.h"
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

// Cell value for comparisons: a double, a string, or invalid for no content.
QVariant valor(int fila, int columna)
{
    const hoja::Celda *c = copia::HojaCopia.celda(fila, columna);
    return c ? c->valor : QVariant();
}
QString formato(int fila, int columna)
{
    const hoja::Celda *c = copia::HojaCopia.celda(fila, columna);
    return c ? c->estilo.formato : QStringLiteral("<none>");
}

void escribe(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstCopiaHoja : public fixtures::PruebaTablas
{
    Q_OBJECT
    QTemporaryDir salida;

    F_Participacion *participacion(const QString &clave, int nivel)
    {
        fixtures::eligeAmbito(clave, nivel);
        CargaParticipacion();
        return F_Participacion::instancia();
    }

    std::int16_t copiar = 0;
    std::int16_t guardar = 1;

  private slots:
    void initTestCase()
    {
        copia::CarpetaPlantillas = qEnvironmentVariable("VT_BIN_DIR");
        QVERIFY(QFile::exists(copia::CarpetaPlantillas + QStringLiteral("/hojaCopiaParticipacion.vts")));
    }
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        abreBase();
        Idioma::FijaTexto(32, QStringLiteral("Censo"));
        Idioma::FijaTexto(40, QStringLiteral("Municipio"));
        Idioma::FijaTexto(17, QStringLiteral("Censo escrutado"));
        Idioma::FijaTexto(42, QStringLiteral("Candidatura"));
        Idioma::FijaTexto(35, QStringLiteral("Votos"));
        Idioma::FijaTexto(1, QStringLiteral("Concejales"));
        Idioma::FijaTexto(10050, QStringLiteral("ya existe"));
        Idioma::FijaTexto(10060, QStringLiteral("¿Desea reemplazarlo?"));
        Idioma::FijaTexto(10070, QStringLiteral("Guardar como"));
        Idioma::FijaTexto(10080, QStringLiteral("Guardar hoja"));
        Idioma::FijaTexto(10100, QStringLiteral("Libro de Excel"));
        Idioma::FijaTexto(10110, QStringLiteral("No se ha podido guardar el fichero"));
        Idioma::FijaTexto(10111, QStringLiteral("El disco está lleno."));
        Idioma::FijaTexto(10115, QStringLiteral("La carpeta no existe."));
        copia::HojaCopia.limpia();
        copia::CarpetaGuardado.clear();
    }
    void cleanup()
    {
        F_Participacion::descarga();
        F_Escrutinio::descarga();
        F_Candidatura::descarga();
        F_Diputacion::descarga();
        cierraBase();
        copia::CarpetaPlantillas = qEnvironmentVariable("VT_BIN_DIR");
    }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Every template installed beside the program loads.
    void plantillasInstaladas_data()
    {
        QTest::addColumn<QString>("nombre");
        for (const char *n :
             {"hojaCopiaParticipacion", "hojaCopiaEscrutinio", "hojaCopiaCandidatura", "hojaCopiaDiputacion"})
            QTest::newRow(n) << QString::fromLatin1(n) + QStringLiteral(".vts");
    }
    void plantillasInstaladas()
    {
        QFETCH(QString, nombre);
        hoja::Hoja h;
        h.cargaPlantilla(copia::CarpetaPlantillas + u'/' + nombre);
        QVERIFY(h.usado().has_value());
    }

    void participacionCeldasYRango()
    {
        auto *v = participacion(QStringLiteral("09080000000"), 2);
        const int n = v->Data1.Recordset.recordCount();
        QCOMPARE(n, 4);
        copia::CopiaHojaParticipacion(copiar);

        QCOMPARE(valor(1, 1).toString(), QStringLiteral("PARTICIPACIÓN - ") + v->Lb_Ambito->text());
        QCOMPARE(valor(2, 3).toString(), QStringLiteral("2015"));
        QCOMPARE(valor(2, 5).toString(), QStringLiteral("2011"));
        QCOMPARE(valor(3, 1).toString(), QStringLiteral("Censo"));
        QCOMPARE(valor(4, 1).toString(), v->Label3[9]->text());
        QCOMPARE(valor(8, 1).toString(), v->Label3[4]->text());
        QVERIFY(v->Participacion[0]->text().contains(u'.')); // grouped under the locale
        QCOMPARE(valor(3, 2).toDouble(), fmt::leeNumero(v->Participacion[0]->text()));
        QCOMPARE(formato(3, 2), QStringLiteral("##,##0"));
        QCOMPARE(formato(3, 3), QStringLiteral("0.00%"));
        QCOMPARE(valor(11, 1).toString(), QStringLiteral("Municipio"));
        QCOMPARE(valor(11, 3).toString(), QStringLiteral("% votos"));
        QCOMPARE(valor(12, 1).toString(), QStringLiteral("> Abrera"));
        QCOMPARE(valor(13, 1).toString(), QStringLiteral("> Àger"));
        QCOMPARE(valor(12, 2).toDouble(), 9000.0);
        QCOMPARE(formato(12, 2), QStringLiteral("##,##0"));
        QCOMPARE(valor(12, 3).toDouble(), v->Data1.Recordset.valor(0, QStringLiteral("c2")).toDouble());
        QCOMPARE(formato(12, 3), QStringLiteral("0.00%"));
        QVERIFY(!copia::HojaCopia.celda(12 + n, 1));

        // The range is A1:E(12 + records), on the clipboard as text and HTML.
        QCOMPARE(copia::HojaCopia.seleccion().texto(), QStringLiteral("A1:E16"));
        const QMimeData *datos = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(datos->text(), hoja::textoTabulado(copia::HojaCopia, {1, 1, 16, 5}));
        QCOMPARE(datos->text().count(u'\n'), 16);
        QVERIFY(datos->html().contains(QStringLiteral("sdval=\"9000\"")));
        QVERIFY(dialogos->llamadas.isEmpty()); // mode 0 never opens the dialog
    }

    // The window's captions as they come: locale groups, blanks, both marks.
    // A blank is a figure the window does not know: its cell stays empty
    // (formatted), on the sheet and on the clipboard; a known 0 is 0.
    void conversionesDeRotulos()
    {
        auto *v = participacion(QStringLiteral("09080000000"), 2);
        v->Participacion[0]->setText(QStringLiteral("5.376.553")); // B3
        v->Participacion[24]->setText(QStringLiteral(" "));        // C3: blank share leaves the cell
        v->Participacion[9]->setText(QStringLiteral(" "));         // D3: blank count leaves the cell
        v->Participacion[25]->setText(QStringLiteral("100,00%"));  // E3
        v->Participacion[26]->setText(QStringLiteral("100.00%"));  // C4
        v->Participacion[27]->setText(QString());                  // E4: empty share leaves the cell
        v->Participacion[5]->setText(QStringLiteral("0,00%"));     // C5
        copia::CopiaHojaParticipacion(copiar);
        QCOMPARE(valor(3, 2), QVariant(5376553.0));
        QCOMPARE(valor(3, 3), QVariant());
        QCOMPARE(formato(3, 3), QStringLiteral("0.00%"));
        QCOMPARE(valor(3, 4), QVariant());
        QCOMPARE(formato(3, 4), QStringLiteral("##,##0"));
        QCOMPARE(valor(3, 5), QVariant(1.0));
        QCOMPARE(valor(4, 3), QVariant(1.0));
        QCOMPARE(valor(4, 5), QVariant());
        QCOMPARE(formato(4, 5), QStringLiteral("0.00%"));
        QCOMPARE(valor(5, 3), QVariant(0.0));

        const QMimeData *datos = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(datos->text().split(u'\n').at(2), QStringLiteral("Censo\t5.376.553\t\t\t100,00%"));
        const QString fila3 = datos->html().split(QStringLiteral("<tr>")).at(3);
        QCOMPARE(fila3.count(QStringLiteral("x:num=")), 2); // B3 and E3 only
        QCOMPARE(fila3.count(QStringLiteral("mso-number-format:&quot;0.00%&quot;")), 2);

        // The same census under an English locale, as the window would show it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        v->Participacion[0]->setText(QStringLiteral("5,376,553"));
        copia::CopiaHojaParticipacion(copiar);
        QCOMPARE(valor(3, 2), QVariant(5376553.0));
    }

    // Null fields leave their cells; an empty list copies up to its header
    // row's successor; a field that cannot be read ends the list.
    void listasIrregulares()
    {
        auto *v = participacion(QStringLiteral("09080000000"), 2);
        const QStringList campos{"NOMBRE", "C1", "C2", "C3", "C4"};
        v->Data1.Recordset = db::Recordset(
            campos,
            {{"> Uno", 10, 0.5, 8, 0.25}, {"> Dos", 20, 0.6, QVariant(), 0.3}, {"> Tres", 30, 0.7, 9, 0.1}});
        copia::CopiaHojaParticipacion(copiar);
        QCOMPARE(copia::HojaCopia.seleccion().texto(), QStringLiteral("A1:E15"));
        QVERIFY(!copia::HojaCopia.celda(13, 4)); // as the template has it: nothing
        QCOMPARE(valor(13, 5), QVariant(0.3));
        QCOMPARE(valor(14, 1).toString(), QStringLiteral("> Tres"));

        v->Data1.Recordset = db::Recordset(campos, {});
        copia::CopiaHojaParticipacion(copiar);
        QCOMPARE(copia::HojaCopia.seleccion().texto(), QStringLiteral("A1:E12"));
        QCOMPARE(valor(11, 2).toString(), QStringLiteral("Censo"));

        v->Data1.Recordset = db::Recordset({"NOMBRE", "C1"}, {{"> Uno", 10}, {"> Dos", 20}});
        copia::CopiaHojaParticipacion(copiar);
        QCOMPARE(valor(13, 1), QVariant());
        QCOMPARE(copia::HojaCopia.seleccion().texto(), QStringLiteral("A1:E12"));
    }

    // The count export rounds the share to two decimals, the candidature
    // export keeps it whole; both show two decimals.
    void escrutinioYCandidatura()
    {
        fixtures::eligeAmbito(QStringLiteral("09081301900"), 3);
        CargaEscrutinio();
        auto *e = F_Escrutinio::instancia();
        const int n = e->Data1.Recordset.recordCount();
        QVERIFY(n > 0);
        QStringList campos = e->Data1.Recordset.nombresCampos();
        QList<QVariantList> filas;
        for (int i = 0; i < n; ++i) {
            QVariantList fila;
            for (const QString &c : campos)
                fila << (c.compare(QLatin1String("PVOTOS_ACT"), Qt::CaseInsensitive) == 0
                             ? QVariant(12.345)
                             : e->Data1.Recordset.valor(i, c));
            filas << fila;
        }
        e->Data1.Recordset = db::Recordset(campos, filas);
        copia::CopiaHojaEscrutinio(copiar);
        QCOMPARE(valor(1, 1).toString(), QStringLiteral("ESCRUTINIO - ") + e->Lb_Ambito->text());
        QCOMPARE(valor(3, 1).toString(), QStringLiteral("Censo escrutado"));
        QCOMPARE(valor(4, 1).toString(), e->Label3[1]->text());
        QCOMPARE(valor(8, 1).toString(), e->Label3[5]->text());
        QCOMPARE(valor(10, 4).toString(), QStringLiteral("Concejales"));
        QCOMPARE(valor(11, 3), QVariant(12.35));
        QCOMPARE(formato(11, 3), QStringLiteral("##0.00"));
        QCOMPARE(formato(11, 4), QStringLiteral("##,###"));
        QCOMPARE(formato(8, 2), QStringLiteral("##,##0"));
        QCOMPARE(copia::HojaCopia.seleccion().texto(), QStringLiteral("A1:H%1").arg(11 + n));

        CandidaturaSeleccionada = QStringLiteral("0001");
        CargaCandidaturaPorAmbitos();
        auto *c = F_Candidatura::instancia();
        const int m = c->Data1.Recordset.recordCount();
        c->Escrutinio[1]->setText(QStringLiteral("45,67"));
        c->Escrutinio[2]->setText(QString());
        copia::CopiaHojaCandidatura(copiar);
        QCOMPARE(valor(1, 1).toString(), QStringLiteral("CANDIDATURAS - ") + c->Lb_Ambito->text());
        QCOMPARE(valor(4, 1).toString(), c->Lb_cAmbito->text());
        QCOMPARE(valor(4, 3), QVariant(0.4567));
        QCOMPARE(formato(4, 3), QStringLiteral("##0.00%"));
        // Empty seats: D4 as the template has it, without content or format.
        QCOMPARE(valor(4, 4), QVariant());
        QCOMPARE(formato(4, 4), QString());
        QCOMPARE(valor(7, 2).toString(), QStringLiteral("Votos"));
        QCOMPARE(valor(8, 3), c->Data1.Recordset.valor(0, QStringLiteral("pVotos_act")));
        QCOMPARE(copia::HojaCopia.seleccion().texto(), QStringLiteral("A1:H%1").arg(8 + m));

        // Missing figures: single blanks leave B4, C4 and D4 alone.
        for (int i = 0; i < 3; ++i)
            c->Escrutinio[i]->setText(QStringLiteral(" "));
        copia::CopiaHojaCandidatura(copiar);
        for (int col = 2; col <= 4; ++col) {
            QCOMPARE(valor(4, col), QVariant());
            QCOMPARE(formato(4, col), QString());
        }
    }

    // A template that cannot be loaded stops the export with its name; the
    // clipboard and the sheet keep what they had, and nothing is saved.
    void plantillaQueFalta()
    {
        participacion(QStringLiteral("09080000000"), 2);
        copia::HojaCopia.ponTexto(5, 5, QStringLiteral("anterior"));
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        copia::CarpetaPlantillas = salida.path();
        copia::CopiaHojaParticipacion(guardar);
        const auto mensajes = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].texto.contains(salida.filePath(QStringLiteral("hojaCopiaParticipacion.vts"))));
        QCOMPARE(mensajes[0].icono, ui::IconoMensaje::Critico);
        QVERIFY(dialogos->llamadasDe(ui::LlamadaDialogo::GuardarFichero).isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
        QCOMPARE(valor(5, 5).toString(), QStringLiteral("anterior"));
    }

    // The save roads: cancel, new file, existing file (no, then yes), a
    // wildcard name, and a write that fails.
    void guardaLibro()
    {
        participacion(QStringLiteral("09080000000"), 2);
        const QString ruta = salida.filePath(QStringLiteral("participacion.xls"));
        QFile::remove(ruta);

        // Cancel: no question, no file; the range stays on the clipboard.
        QGuiApplication::clipboard()->clear();
        copia::CopiaHojaParticipacion(guardar);
        QVERIFY(!QFile::exists(ruta));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("PARTICIPACIÓN")));
        const auto dialogo = dialogos->llamadasDe(ui::LlamadaDialogo::GuardarFichero);
        QCOMPARE(dialogo.size(), 1);
        QCOMPARE(dialogo[0].texto, QStringLiteral("Guardar hoja"));
        QCOMPARE(dialogo[0].filtro, QStringLiteral("Libro de Excel (*.xls *.XLS)"));
        QCOMPARE(dialogo[0].sufijo, QStringLiteral("xls"));
        QVERIFY(!dialogo[0].preguntaSiExiste); // only our own question

        // A new file: written, no question.
        dialogos->llamadas.clear();
        dialogos->respuestas.enqueue(ruta);
        copia::CopiaHojaParticipacion(guardar);
        QVERIFY(dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).isEmpty());
        const fixtures::LibroFreexl libro = fixtures::leeConFreexl(ruta);
        QVERIFY2(libro.error.isEmpty(), qPrintable(libro.error));
        QCOMPARE(libro.celdas.value({13, 1}).toString(), QStringLiteral("> Àger"));

        // Existing: "no" opens the dialog again, then cancel leaves the file.
        escribe(ruta, "viejo");
        dialogos->llamadas.clear();
        dialogos->respuestas << ruta << QVariant::fromValue(ui::Respuesta::No);
        copia::CopiaHojaParticipacion(guardar);
        QCOMPARE(lee(ruta), QByteArray("viejo"));
        QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::GuardarFichero).size(), 2);
        const auto pregunta = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(pregunta.size(), 1);
        QCOMPARE(pregunta[0].texto, ruta + QStringLiteral("\nya existe.\n\n¿Desea reemplazarlo?"));
        QCOMPARE(pregunta[0].titulo, QStringLiteral("Guardar como..."));
        QCOMPARE(pregunta[0].botones, ui::BotonesMensaje::SiNo);
        QCOMPARE(pregunta[0].icono, ui::IconoMensaje::Exclamacion);

        // Existing, "yes": replaced.
        dialogos->respuestas << ruta << QVariant::fromValue(ui::Respuesta::Si);
        copia::CopiaHojaParticipacion(guardar);
        QVERIFY(fixtures::leeConFreexl(ruta).error.isEmpty());

        // A wildcard name is a pattern: the dialog comes back; nothing is made.
        dialogos->llamadas.clear();
        dialogos->respuestas << salida.filePath(QStringLiteral("*.xls"));
        copia::CopiaHojaParticipacion(guardar);
        QVERIFY(!QFile::exists(salida.filePath(QStringLiteral("*.xls"))));
        QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::GuardarFichero).size(), 2);

        // A write that fails is reported with the path and the cause; nothing is left.
        dialogos->llamadas.clear();
        const QString imposible = salida.filePath(QStringLiteral("no-existe/libro.xls"));
        dialogos->respuestas << imposible;
        copia::CopiaHojaParticipacion(guardar);
        const auto fallo = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(fallo.size(), 1);
        QCOMPARE(
            fallo[0].texto,
            QStringLiteral("No se ha podido guardar el fichero\n%1\n\nLa carpeta no existe.").arg(imposible));
        QVERIFY(!QFile::exists(imposible));
    }

    // The save dialog opens where the operator last chose a file, the sheet's
    // and the picture's alike, with the proposed name; the working folder
    // before the first choice.
    void dialogoAbreEnLaUltimaCarpeta()
    {
        participacion(QStringLiteral("09080000000"), 2);
        QTemporaryDir otra;
        const QString primera = salida.filePath(QStringLiteral("primera.xls"));
        const QString existente = otra.filePath(QStringLiteral("existente.xls"));
        escribe(existente, "viejo");
        dialogos->respuestas << primera;
        copia::CopiaHojaParticipacion(guardar);
        // Second save: "no" to replacing a file of another folder, then cancel.
        dialogos->respuestas << existente << QVariant::fromValue(ui::Respuesta::No);
        copia::CopiaHojaParticipacion(guardar);
        QWidget ventana;
        auto *destino = new QLabel(&ventana);
        destino->setObjectName(QStringLiteral("pictureDestino"));
        copia::CopiaOGuardaImagen(&ventana, 1);

        QStringList abiertos;
        for (const auto &d : dialogos->llamadasDe(ui::LlamadaDialogo::GuardarFichero))
            abiertos << d.nombre;
        QCOMPARE(abiertos, (QStringList{QDir::current().filePath(QStringLiteral("*.xls")),
                                        salida.filePath(QStringLiteral("*.xls")),
                                        otra.filePath(QStringLiteral("*.xls")),
                                        otra.filePath(QStringLiteral("*.bmp"))}));
        QCOMPARE(lee(existente), QByteArray("viejo"));
    }

    // A full disk: the earlier book keeps its bytes, and after the question
    // the operator reads one message naming the file and the cause.
    void discoLlenoConservaElLibroAnterior()
    {
        fixtures::DiscoPequeno disco;
        if (!disco.disponible())
            QSKIP(qPrintable(disco.motivo()));
        participacion(QStringLiteral("09080000000"), 2);
        const QString ruta = disco.ruta(QStringLiteral("participacion.xls"));
        escribe(ruta, "libro anterior");
        QVERIFY2(disco.llena(), qPrintable(disco.motivo()));
        dialogos->respuestas << ruta << QVariant::fromValue(ui::Respuesta::Si);
        copia::CopiaHojaParticipacion(guardar);

        QCOMPARE(lee(ruta), QByteArray("libro anterior"));
        const auto mensajes = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 2); // the question, then the failure
        QCOMPARE(mensajes[1].texto,
                 QStringLiteral("No se ha podido guardar el fichero\n%1\n\nEl disco está lleno.").arg(ruta));
        QCOMPARE(mensajes[1].icono, ui::IconoMensaje::Critico);
    }

    // The council window's icons: the summary in its own layout, the list
    // of both elections, and the file read back.
    void diputacion()
    {
        General::instalaServiciosPorDefecto(&General::serviciosPorDefecto);
        fixtures::insertaDiputacion(*base, 4000, 2000, 50.0, 1500, 37.5, {1500, 12.5}, {900, 7.25});
        fixtures::eligeAmbito(QStringLiteral("09080000000"), 2);
        InstitucionSeleccionada = InstitucionDiputacion;
        auto *v = F_Diputacion::carga();
        const int n = v->Data1.Recordset.recordCount();
        QCOMPARE(n, 2);
        v->Diputacion[3]->setText(QStringLiteral("45,67%"));
        v->Diputacion[11]->setText(QString());

        v->menuIconos_Click(2);
        QVERIFY(dialogos->llamadasDe(ui::LlamadaDialogo::GuardarFichero).isEmpty());
        QCOMPARE(valor(1, 1).toString(), v->windowTitle() + QStringLiteral(" - ") + v->Lb_Ambito->text());
        QCOMPARE(valor(2, 3).toString(), QStringLiteral("2015"));
        QCOMPARE(valor(2, 7).toString(), QStringLiteral("2011"));
        QCOMPARE(valor(3, 1).toString(), v->Lb_Eti[1]->text());
        QCOMPARE(valor(3, 2), QVariant(4000.0));
        QCOMPARE(valor(5, 3), QVariant(0.4567));
        QCOMPARE(formato(5, 3), QStringLiteral("0.00%"));
        QCOMPARE(valor(6, 3), QVariant()); // empty caption: the template's content, formatted
        QCOMPARE(formato(6, 3), QStringLiteral("0.00%"));
        QCOMPARE(valor(12, 1).toString(), QStringLiteral("Candidaturas"));
        QCOMPARE(valor(12, 4).toString(), v->Lb_Eti[9]->text());
        QCOMPARE(valor(12, 8).toString(), v->Lb_Eti[13]->text());
        QVERIFY(!copia::HojaCopia.celda(13, 1));
        QCOMPARE(valor(14, 2), QVariant(1500.0));
        QCOMPARE(valor(14, 3), QVariant(12.5));
        QCOMPARE(formato(14, 3), QStringLiteral("##0.00"));
        QCOMPARE(copia::HojaCopia.seleccion().texto(), QStringLiteral("A1:H%1").arg(14 + n));

        const QString ruta = salida.filePath(QStringLiteral("diputacion.xls"));
        dialogos->respuestas.enqueue(ruta);
        v->menuIconos_Click(3);
        const fixtures::LibroFreexl fx = fixtures::leeConFreexl(ruta);
        QVERIFY2(fx.error.isEmpty(), qPrintable(fx.error));
        QCOMPARE(fx.celdas.value({14, 1}).toString(),
                 v->Data1.Recordset.valor(0, QStringLiteral("Denominacion")));
        QCOMPARE(fx.celdas.value({15, 3}).toDouble(), 7.25);
        const fixtures::LibroXlrd xl = fixtures::leeConXlrd(ruta);
        QVERIFY2(xl.error.isEmpty(), qPrintable(xl.error));
        QCOMPARE(xl.celdas.value({14, 2}).value(QStringLiteral("formato")).toString(),
                 QStringLiteral("##,##0"));
        QCOMPARE(xl.celdas.value({14, 3}).value(QStringLiteral("formato")).toString(),
                 QStringLiteral("##0.00"));
        QCOMPARE(xl.uniones, QStringList{QStringLiteral("A1:H1")});
    }

    // Existence is the path's, whether or not it can be read.
    void existeFichero()
    {
        QVERIFY(!copia::ExisteFichero(salida.filePath(QStringLiteral("nada.xls"))));
        QVERIFY(copia::ExisteFichero(salida.path()));
        const QString enlace = salida.filePath(QStringLiteral("roto.xls"));
        QVERIFY(QFile::link(salida.filePath(QStringLiteral("sin-destino")), enlace));
        QVERIFY(copia::ExisteFichero(enlace));
    }
};

QTEST_MAIN(TstCopiaHoja)
#include "tst_copia_hoja.moc"
