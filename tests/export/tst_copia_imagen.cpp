/*
 * Tests copia::CopiaOGuardaImagen, which saves the pixmap shown in a window's label named
 * PictureDestino as a BMP file at a path chosen in a save dialog. Each test installs scripted
 * dialogs and queues their answers in the order they are asked: first the save path, then the
 * reply to the replace question. After the call, each test checks the recorded dialog calls, the
 * files on disk and the messages shown. The language texts set in init and in some tests supply
 * the wording that the expected messages are built from.
 */
#include "estado/Idioma.h"
#include "export/copia.h"
#include "fixtures/common/DiscoPequeno.h"
#include "platform/ui/DialogosGuionados.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// Saving the captured picture of a chart or map window as a .bmp file.
class TstCopiaImagen : public QObject
{
    Q_OBJECT

    // A window as the toolbar leaves it: the capture sits in pictureDestino.
    static void preparaVentana(QWidget &ventana)
    {
        // The label is parented to the window, so it is destroyed with the window, and it is found
        // by its object name.
        auto *destino = new QLabel(&ventana);
        destino->setObjectName(QStringLiteral("PictureDestino"));
        // The image is 40×30 and solid red, so each test can check the size and the pixel at (5,
        // 5) after reading the saved BMP back.
        QPixmap imagen(40, 30);
        imagen.fill(Qt::red);
        destino->setPixmap(imagen);
    }

  private slots:
    void init()
    {
        // Clearing the remembered folder makes the first save dialog open in the working
        // directory, which preguntaAntesDeReemplazar checks.
        copia::CarpetaGuardado.clear();
        // Texts 10110 to 10115 build the failure message: a header, the path, a blank line, then
        // one cause.
        Idioma::FijaTexto(10110, QStringLiteral("No se ha podido guardar el fichero"));
        Idioma::FijaTexto(10111, QStringLiteral("El disco está lleno."));
        Idioma::FijaTexto(10113, QStringLiteral("El disco es de solo lectura."));
        Idioma::FijaTexto(10115, QStringLiteral("La carpeta no existe."));
    }

    void guardaUnBmpLegible()
    {
        QTemporaryDir dir;
        // Only the save path is queued, because the file does not exist yet and no replace
        // question is expected.
        auto &dialogos = ui::instalaDialogosGuionados();
        const QString ruta = dir.filePath(QStringLiteral("mapa.bmp"));
        dialogos.respuestas.enqueue(ruta);
        QWidget ventana;
        preparaVentana(ventana);

        copia::CopiaOGuardaImagen(&ventana, 1);

        QImage leida(ruta, "BMP");
        QCOMPARE(leida.size(), QSize(40, 30));
        QCOMPARE(leida.pixelColor(5, 5), QColor(Qt::red));
        QVERIFY(dialogos.llamadasDe(ui::LlamadaDialogo::Mensaje).isEmpty());
    }

    // An existing file: our own question; No opens the dialog again, Cancel
    // there writes nothing.
    void preguntaAntesDeReemplazar_data()
    {
        QTest::addColumn<bool>("reemplaza");
        QTest::addColumn<QString>("segundoNombre"); // after No; "" = Cancel
        QTest::newRow("sí") << true << "";
        QTest::newRow("no y cancelar") << false << "";
        QTest::newRow("no y otro nombre") << false << "otro.bmp";
    }
    void preguntaAntesDeReemplazar()
    {
        QFETCH(bool, reemplaza);
        QFETCH(QString, segundoNombre);
        Idioma::FijaTexto(10050, QStringLiteral("Este fichero ya existe"));
        Idioma::FijaTexto(10060, QStringLiteral("¿Desea reemplazarlo?"));
        Idioma::FijaTexto(10070, QStringLiteral("Reemplazar fichero"));
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("mapa.bmp"));
        QFile previo(ruta);
        QVERIFY(previo.open(QIODevice::WriteOnly) && previo.write("previo") == 6);
        previo.close();
        auto &dialogos = ui::instalaDialogosGuionados();
        // The queue holds the path, then Yes or No for the replace question; after No, it holds a
        // second path, or an empty string that acts as Cancel.
        dialogos.respuestas << ruta << QVariant::fromValue(reemplaza ? ui::Respuesta::Si : ui::Respuesta::No);
        if (!reemplaza)
            dialogos.respuestas << (segundoNombre.isEmpty() ? QString() : dir.filePath(segundoNombre));
        QWidget ventana;
        preparaVentana(ventana);

        copia::CopiaOGuardaImagen(&ventana, 1);

        const auto guardar = dialogos.llamadasDe(ui::LlamadaDialogo::GuardarFichero);
        // With Yes the dialog opens once; with No it opens a second time.
        QCOMPARE(guardar.size(), reemplaza ? 1 : 2);
        // The working folder first; after "no", the folder just chosen.
        QCOMPARE(guardar[0].nombre, QDir::current().filePath(QStringLiteral("*.bmp")));
        if (!reemplaza)
            QCOMPARE(guardar[1].nombre, dir.filePath(QStringLiteral("*.bmp")));
        const auto preguntas = dialogos.llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(preguntas.size(), 1);
        QCOMPARE(preguntas[0].texto,
                 ruta + QStringLiteral("\nEste fichero ya existe.\n\n¿Desea reemplazarlo?"));
        // The title is text 10070 followed by three dots.
        QCOMPARE(preguntas[0].titulo, QStringLiteral("Reemplazar fichero..."));
        QCOMPARE(preguntas[0].botones, ui::BotonesMensaje::SiNo);
        QCOMPARE(preguntas[0].icono, ui::IconoMensaje::Exclamacion);
        // The 6-byte "previo" file is not a valid BMP, so it reads as null unless Yes replaced it
        // with the picture.
        QCOMPARE(QImage(ruta, "BMP").isNull(), !reemplaza);
        if (!segundoNombre.isEmpty())
            QCOMPARE(QImage(dir.filePath(segundoNombre), "BMP").size(), QSize(40, 30));
        // Only mapa.bmp remains, plus otro.bmp when a second name was given, so no temporary file
        // is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), segundoNombre.isEmpty() ? 1 : 2);
    }

    // A picture that cannot be saved: one message in the operator's words,
    // naming the file and the cause; an earlier file keeps its bytes and
    // nothing else is left behind.
    void unFalloSeDiceEnPalabras_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("causa");
        QTest::newRow("carpeta que no existe") << "carpeta"
                                               << "La carpeta no existe.";
        QTest::newRow("disco lleno") << "lleno"
                                     << "El disco está lleno.";
        QTest::newRow("disco de solo lectura") << "lectura"
                                               << "El disco es de solo lectura.";
    }
    void unFalloSeDiceEnPalabras()
    {
        QFETCH(QString, caso);
        QFETCH(QString, causa);
        QTemporaryDir dir;
        fixtures::DiscoPequeno disco;
        // The carpeta case saves into a missing subfolder, so no earlier file exists and no
        // replace question is shown before the error.
        QString ruta = dir.filePath(QStringLiteral("no-existe/mapa.bmp"));
        if (caso != QLatin1String("carpeta")) {
            // The disk-full and read-only cases need the small-disk fixture, and they are skipped
            // with its reason when it cannot be set up.
            if (!disco.disponible())
                QSKIP(qPrintable(disco.motivo()));
            ruta = disco.ruta(QStringLiteral("mapa.bmp"));
            QFile previo(ruta);
            QVERIFY(previo.open(QIODevice::WriteOnly) && previo.write("previo") == 6);
            previo.close();
            // The disk is filled or made read-only only after the earlier file is written, so the
            // replace question comes first and that file must keep its bytes.
            QVERIFY2(caso == QLatin1String("lleno") ? disco.llena() : disco.soloLectura(),
                     qPrintable(disco.motivo()));
        }
        auto &dialogos = ui::instalaDialogosGuionados();
        dialogos.respuestas << ruta << QVariant::fromValue(ui::Respuesta::Si);
        QWidget ventana;
        preparaVentana(ventana);

        copia::CopiaOGuardaImagen(&ventana, 1);

        auto mensajes = dialogos.llamadasDe(ui::LlamadaDialogo::Mensaje);
        if (caso != QLatin1String("carpeta"))
            QCOMPARE(mensajes.takeFirst().botones, ui::BotonesMensaje::SiNo); // replace it?
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes[0].texto, QStringLiteral("No se ha podido guardar el fichero\n") + ruta +
                                        QStringLiteral("\n\n") + causa);
        QCOMPARE(mensajes[0].icono, ui::IconoMensaje::Critico);
        if (caso == QLatin1String("carpeta")) {
            QVERIFY(!QFile::exists(ruta));
        } else {
            QFile previo(ruta);
            QVERIFY(previo.open(QIODevice::ReadOnly));
            QCOMPARE(previo.readAll(), QByteArray("previo"));
        }
    }

    // An existing path gets the same question as the .xls save; "no" brings
    // the dialog back, whose filter takes .bmp in either case.
    void preguntaAntesDeReemplazarEnMayusculas()
    {
        Idioma::FijaTexto(10090, QStringLiteral("Imagen"));
        QTemporaryDir dir;
        auto &dialogos = ui::instalaDialogosGuionados();
        const QString ruta = dir.filePath(QStringLiteral("MAPA.BMP"));
        {
            QFile viejo(ruta);
            QVERIFY(viejo.open(QIODevice::WriteOnly));
            viejo.write("viejo");
        }
        dialogos.respuestas << ruta << QVariant::fromValue(ui::Respuesta::No);
        QWidget ventana;
        preparaVentana(ventana);

        copia::CopiaOGuardaImagen(&ventana, 1);

        // The size of 5 is the length of "viejo"; answering No left the uppercase file untouched.
        QCOMPARE(QFileInfo(ruta).size(), 5);
        const auto dialogo = dialogos.llamadasDe(ui::LlamadaDialogo::GuardarFichero);
        QCOMPARE(dialogo.size(), 2);
        // The filter comes from text 10090 and lists both letter cases, so MAPA.BMP matches it.
        // There is no default suffix, and the dialog's own overwrite prompt is off because the
        // code asks the question itself.
        QCOMPARE(dialogo[0].filtro, QStringLiteral("Imagen (*.bmp *.BMP)"));
        QVERIFY(dialogo[0].sufijo.isEmpty());
        QVERIFY(!dialogo[0].preguntaSiExiste);
        QCOMPARE(dialogos.llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 1);

        // A second call that answers Yes replaces the uppercase file with the 40×30 picture.
        dialogos.respuestas << ruta << QVariant::fromValue(ui::Respuesta::Si);
        copia::CopiaOGuardaImagen(&ventana, 1);
        QCOMPARE(QImage(ruta, "BMP").size(), QSize(40, 30));
    }
};

QTEST_MAIN(TstCopiaImagen)
#include "tst_copia_imagen.moc"
