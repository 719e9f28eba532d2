// A database that becomes unreadable in the middle of a session: every click
// that reads it is reported to the operator, naming the file, and the program
// goes on with its windows usable.
#include "estado/General.h"
#include "fixtures/shell/MainPruebas.h"
#include "fixtures/shell/SesionMuestra.h"
#include "maps/LienzoMapa.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/DialogosGuionados.h"
#include "resources/Recursos.h"
#include "shell/frmMenu.h"
#include "shell/frmSeleccion.h"

#include <QFile>
#include <QTest>
#include <QTimer>

using namespace General;

namespace
{

// A point inside the first territory of the loaded map.
QPoint puntoEnTerritorio()
{
    for (int k = 1; k <= PintaMapas::NumTerritorios; ++k) {
        if (!PintaMapas::RegionTerritorio[k])
            continue;
        const QPainterPath &c = PintaMapas::RegionTerritorio[k]->camino();
        const QRect r = c.boundingRect().toRect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (c.contains(QPointF(x, y)) && PintaMapas::TerritorioEnPunto(x, y) == k)
                    return {x, y};
    }
    return {-1, -1};
}

// A window whose painter fails on every repaint.
class PintorRoto : public QWidget
{
  public:
    void paintEvent(QPaintEvent *) override
    {
        throw db::Error(db::Error::Motivo::Danada, QStringLiteral("/datos/Vortane2015.mdb"),
                        QStringLiteral("no such table: ESCRUTINIO (SELECT ...)"));
    }
};

} // namespace

class PruebaFiabilidad : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { iniciaRecursos(); }

    // Painters and timers run outside any click: their failures are reported
    // all the same, never from inside the painting; a painter's once per
    // action of the operator that brings it about, however often it repaints.
    void pintoresYTemporizadores()
    {
        ui::DialogosGuionados &d = ui::instalaDialogosGuionados();
        {
            PintorRoto w;
            w.resize(50, 50);
            w.show();
            for (int i = 0; i < 3; ++i) {
                w.repaint();
                (void)w.grab();
            }
            QCOMPARE(d.llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 0);
            QTRY_COMPARE(d.llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 1);
            QCoreApplication::processEvents();
            QCOMPARE(d.llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 1);
            const QString texto = d.llamadasDe(ui::LlamadaDialogo::Mensaje).first().texto;
            QCOMPARE(texto,
                     QStringLiteral("No se ha podido completar la operación.\nNo se puede leer la base de "
                                    "datos \"/datos/Vortane2015.mdb\": el archivo está vacío, dañado o ha "
                                    "sido sustituido."));
            // Each later click that repaints it is told again, once.
            for (int clics = 2; clics <= 3; ++clics) {
                QTest::mouseClick(&w, Qt::LeftButton);
                for (int i = 0; i < 3; ++i)
                    w.repaint();
                QTRY_COMPARE(d.llamadasDe(ui::LlamadaDialogo::Mensaje).size(), clics);
                QCoreApplication::processEvents();
                QCOMPARE(d.llamadasDe(ui::LlamadaDialogo::Mensaje).size(), clics);
            }
        }
        QTimer::singleShot(0, [] { throw std::runtime_error("fallo del temporizador"); });
        QTRY_COMPARE(d.llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 4);
        QVERIFY(d.llamadasDe(ui::LlamadaDialogo::Mensaje)
                    .last()
                    .texto.endsWith(QStringLiteral("fallo del temporizador")));
        ui::estableceDialogos(nullptr);
    }

    void baseIlegibleDuranteLaSesion_data()
    {
        QTest::addColumn<bool>("cortada");
        QTest::newRow("cortada a 0 bytes") << true;
        QTest::newRow("sobrescrita") << false;
    }
    void baseIlegibleDuranteLaSesion()
    {
        QFETCH(bool, cortada);
        pruebas::SesionMuestra sesion;
        if (!sesion.prepara())
            QSKIP(qPrintable(sesion.motivo()));
        QVERIFY(sesion.arranca());
        frmMenu *menu = frmMenu::instancia();
        QVERIFY(menu);

        // The candidature map of the total, painted while the file is sound.
        pruebas::clic(menu->MenuFichas[FichaCandidaturas]);
        QCOMPARE(FichaMostrada, FichaCandidaturas);
        pruebas::clic(menu->menuIconos[IconoMapa]);
        auto *mapa = f_PintaMapasCandidaturas::instancia();
        QVERIFY(mapa && mapa->isVisible());
        const QPoint punto = puntoEnTerritorio();
        QVERIFY(punto.x() >= 0);
        QCOMPARE(sesion.mensajes(), QStringList{});

        {
            QFile f(sesion.eleccion());
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (cortada)
                QVERIFY(f.resize(0));
            else
                f.write(QByteArray(8192, 'x'));
        }

        auto compruebaUltimo = [&](int cuantos, const char *comienzo) {
            const QStringList m = sesion.mensajes();
            QCOMPARE(m.size(), cuantos);
            QVERIFY2(m.last().startsWith(QString::fromUtf8(comienzo)), qPrintable(m.last()));
            QVERIFY2(m.last().contains(sesion.eleccion()), qPrintable(m.last()));
            // The statement and the engine's words stay in the log.
            for (const char *tecnico : {"SELECT", "sqlite", "no such", "file is not"})
                QVERIFY2(!m.last().contains(QLatin1String(tecnico), Qt::CaseInsensitive),
                         qPrintable(m.last()));
        };

        pruebas::clic(mapa->pMapa, punto);
        compruebaUltimo(1, "No se ha podido completar la operación.");
        QVERIFY(mapa->isVisible() && mapa->pMapa->isVisible());

        // "Variación": the map it would have replaced stays on screen.
        const QImage antes = mapa->pMapa->imagen();
        pruebas::clic(mapa->btTipoMapa[1]);
        compruebaUltimo(2, "No se ha podido completar la operación.");
        QVERIFY(mapa->pMapa->isVisible());
        QCOMPARE(mapa->pMapa->imagen(), antes);

        // A tab not loaded yet.
        pruebas::clic(menu->MenuFichas[FichaEscrutinio]);
        compruebaUltimo(3, "No se han podido cargar los datos de la ficha.");

        bool chooserAbierto = false;
        frmSeleccion::ejecutaModal = [&](frmSeleccion *) { chooserAbierto = true; };
        pruebas::clic(menu->btSelAmbito);
        compruebaUltimo(4, "No se ha podido completar la operación.");
        QVERIFY(!chooserAbierto);
        QVERIFY(!frmSeleccion::instancia());

        // Still running, and the toolbar still answers.
        QVERIFY(frmMenu::instancia() == menu && menu->isVisible());
        QVERIFY(menu->btSelAmbito->isEnabled());
        // The turnout tab, read before the damage, comes back as it was.
        pruebas::clic(menu->MenuFichas[FichaParticipacion]);
        QCOMPARE(sesion.mensajes().size(), 4);
        QCOMPARE(FichaMostrada, FichaParticipacion);
    }
};

VT_QTEST_MAIN(PruebaFiabilidad)
#include "tst_fiabilidad.moc"
