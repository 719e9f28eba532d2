#include "export/copia.h"
#include "platform/ui/DialogosGuionados.h"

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
        auto *destino = new QLabel(&ventana);
        destino->setObjectName(QStringLiteral("PictureDestino"));
        QPixmap imagen(40, 30);
        imagen.fill(Qt::red);
        destino->setPixmap(imagen);
    }

  private slots:
    void guardaUnBmpLegible()
    {
        QTemporaryDir dir;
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

    // A file that cannot be written is reported, and nothing is left behind.
    void unFalloSeDiceAlOperador()
    {
        QTemporaryDir dir;
        auto &dialogos = ui::instalaDialogosGuionados();
        const QString ruta = dir.filePath(QStringLiteral("no-existe/mapa.bmp"));
        dialogos.respuestas.enqueue(ruta);
        QWidget ventana;
        preparaVentana(ventana);

        copia::CopiaOGuardaImagen(&ventana, 1);

        const auto mensajes = dialogos.llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].texto.contains(ruta));
        QVERIFY(!QFile::exists(ruta));
    }

    // An existing path gets the same question as the .xls save; "no" brings
    // the dialog back, whose filter takes .bmp in either case.
    void preguntaAntesDeReemplazar()
    {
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

        QCOMPARE(QFileInfo(ruta).size(), 5);
        const auto dialogo = dialogos.llamadasDe(ui::LlamadaDialogo::GuardarFichero);
        QCOMPARE(dialogo.size(), 2);
        QVERIFY(dialogo[0].filtro.endsWith(QStringLiteral("(*.bmp *.BMP)")));
        QVERIFY(dialogo[0].sufijo.isEmpty());
        QVERIFY(!dialogo[0].preguntaSiExiste);
        QCOMPARE(dialogos.llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 1);

        dialogos.respuestas << ruta << QVariant::fromValue(ui::Respuesta::Si);
        copia::CopiaOGuardaImagen(&ventana, 1);
        QCOMPARE(QImage(ruta, "BMP").size(), QSize(40, 30));
    }
};

QTEST_MAIN(TstCopiaImagen)
#include "tst_copia_imagen.moc"
