// The painters against a small election database: colours read back from the
// kept image, legends, palettes, the candidature modes and the hit-test.

#include "ApoyoMapas.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "fixtures/db/BaseElecciones.h"
#include "maps/LienzoMapa.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapas.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "maps/f_PintaMapasResultados.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/Unidades.h"
#include "tables/F_Candidatura.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace PintaMapas;
using General::RGB;

namespace
{

// Municipio i (from 1) of provincia 08: a 40-pixel square in a grid of 5.
QPoint centro(int i)
{
    // Squares sit in a grid of five columns with a 50-pixel pitch and a 10-pixel margin. Municipio
    // 7 is in column 1, row 1, so its centre is (80, 80).
    return {10 + 50 * ((i - 1) % 5) + 20, 10 + 50 * ((i - 1) / 5) + 20};
}

// Three-digit municipio code: 7 gives "007".
QString municipio(int i)
{
    return QString::number(i).rightJustified(3, QLatin1Char('0'));
}

// Ring i is a 40-pixel square coded "0908" plus municipio i and drawn around centro(i), leaving
// 10-pixel gaps between neighbours.
QByteArray mapaProvincia(int n)
{
    QByteArray r;
    for (int i = 1; i <= n; ++i) {
        const QPoint c = centro(i);
        r += apoyo::cuadrado(std::uint32_t(i), "0908" + municipio(i).toLatin1(), c.x() - 20, c.y() - 20, 40);
    }
    return r;
}

// Palette colours are integers in BGR order; this turns one into a QColor for comparison with
// image pixels.
QColor color(std::int32_t bgr)
{
    return ui::colorBGR(bgr);
}

} // namespace

// Each test builds its own database and provincia map with preparaBase, then loads a tab's window
// with cargaMapa. It checks both ColorTerritorio and the canvas pixels at centro(i).
class TestMapasPintores : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    std::shared_ptr<db::Database> base_;

    void fila(const QString &tabla, const QVariantMap &valores)
    {
        fixtures::insertaFila(*base_, tabla, valores);
    }

    // COMARCA is "00" for the provincia row and "11" for municipios, matching the AMBITOS rows
    // that preparaBase writes. Pass an empty QVariant to store a Null count.
    void escrutinio(int clave, const QString &provincia, const QString &mun, const QString &tramo,
                    QVariant censo, QVariant votos, QVariant pvotos)
    {
        fila(QStringLiteral("ESCRUTINIO"), {{"CLAVE", clave},
                                            {"AUTONOMIA", "09"},
                                            {"PROVINCIA", provincia},
                                            {"COMARCA", mun == QLatin1String("000") ? "00" : "11"},
                                            {"MUNICIPIO", mun},
                                            {"DISTRITO", "00"},
                                            {"TRAMO", tramo},
                                            {"CENSO_ACT", censo},
                                            {"VOTOS_ACT", votos},
                                            {"PVOTOS_ACT", pvotos}});
    }

    // Fills the scope columns for provincia 08 and sets each of the three AGR columns to the
    // candidature, unless mas already carries that column.
    void resultado(int clave, const QString &mun, const QString &tramo, const QString &candidatura,
                   QVariantMap mas)
    {
        mas.insert(QStringLiteral("CLAVE"), clave);
        mas.insert(QStringLiteral("AUTONOMIA"), "09");
        mas.insert(QStringLiteral("PROVINCIA"), "08");
        mas.insert(QStringLiteral("COMARCA"), mun == QLatin1String("000") ? "00" : "11");
        mas.insert(QStringLiteral("MUNICIPIO"), mun);
        mas.insert(QStringLiteral("DISTRITO"), "00");
        mas.insert(QStringLiteral("TRAMO"), tramo);
        mas.insert(QStringLiteral("CANDIDATURA"), candidatura);
        for (const char *agr : {"AGR_ESTATAL", "AGR_AUTONOMICA", "AGR_PROVINCIAL"})
            if (!mas.contains(QLatin1String(agr)))
                mas.insert(QLatin1String(agr), candidatura);
        fila(QStringLiteral("RESULTADOS"), mas);
    }

    // A fresh database with the provincia, its municipios in AMBITOS and the given map.
    void preparaBase(int municipios)
    {
        // The globals are released before a new file is created at the same path, so nothing still
        // holds the previous database.
        General::TablaAmbitos.reset();
        General::BaseElecciones.reset();
        base_ = fixtures::creaBaseElecciones(dir_.filePath(QStringLiteral("e.mdb")));
        fila(QStringLiteral("AMBITOS"), {{"AUTONOMIA", "09"},
                                         {"PROVINCIA", "08"},
                                         {"COMARCA", "00"},
                                         {"MUNICIPIO", "000"},
                                         {"DISTRITO", "00"},
                                         {"NOMBRE", "Barcelona"},
                                         {"TRAMO", "0"}});
        // A comarca row with provincia "00" must never be taken for an autonomía's comarca.
        fila(QStringLiteral("AMBITOS"), {{"AUTONOMIA", "09"},
                                         {"PROVINCIA", "00"},
                                         {"COMARCA", "07"},
                                         {"MUNICIPIO", "000"},
                                         {"DISTRITO", "00"},
                                         {"NOMBRE", "Comarca"},
                                         {"TRAMO", "0"}});
        // Municipio names end in a space, and the labels checked in the tests keep that space.
        for (int i = 1; i <= municipios; ++i)
            fila(QStringLiteral("AMBITOS"), {{"AUTONOMIA", "09"},
                                             {"PROVINCIA", "08"},
                                             {"COMARCA", "11"},
                                             {"MUNICIPIO", municipio(i)},
                                             {"DISTRITO", "00"},
                                             {"NOMBRE", QStringLiteral("Municipio %1 ").arg(i)},
                                             {"TRAMO", "2"}});
        General::BaseElecciones = base_;
        General::TablaAmbitos = std::make_shared<db::Tabla>(
            base_->abreTabla(QStringLiteral("AMBITOS"), QStringLiteral("PrimaryKey")));
        // The map file gets one square per municipio, so territory i is municipio i.
        apoyo::escribe(dir_.filePath(QStringLiteral("P08.COR")), mapaProvincia(municipios));
        General::NivelAmbitoSeleccionado = General::NivelProvincia;
        General::CodigoAmbitoSeleccionado = QStringLiteral("09080000000");
        NivelMapa = General::NivelProvincia;
    }

    // Sets the tab before the window is created, then loads the map for the selected scope into
    // that window's canvas.
    template <class W> W *cargaMapa(int ficha)
    {
        General::FichaSeleccionada = std::int16_t(ficha);
        W *w = W::carga();
        CargaMapa(w->pMapa, General::CodigoAmbitoSeleccionado, true);
        return w;
    }

  private slots:
    void init()
    {
        General::IniciaEstado();
        General::RutaMapas = dir_.path() + QLatin1Char('/');
        InicializaTablasMapa();
        // Entries 1..3 are reds and 4..6 are greens, so the candidature modes can be told apart by
        // which entry each territory gets.
        General::PaletaColores = {0,
                                  RGB(200, 0, 0),
                                  RGB(210, 0, 0),
                                  RGB(220, 0, 0),
                                  RGB(0, 200, 0),
                                  RGB(0, 210, 0),
                                  RGB(0, 220, 0),
                                  0,
                                  0,
                                  0,
                                  0};
        // Each text number reads back as "T" plus the number, so titles such as "T6010 - T6030"
        // can be compared exactly.
        for (int n : {24, 25, 26, 27, 28, 29, 30, 210, 220, 6010, 6020, 6030, 6040})
            Idioma::FijaTexto(n, QStringLiteral("T%1").arg(n));
    }

    void cleanup()
    {
        // All three windows and the database are dropped after every test, whichever window the
        // test used.
        f_PintaMapas::descarga();
        f_PintaMapasResultados::descarga();
        f_PintaMapasCandidaturas::descarga();
        General::TablaAmbitos.reset();
        General::BaseElecciones.reset();
        base_.reset();
        Idioma::IdiomaSeleccionado = QStringLiteral("Castellano");
    }

    void clasesDeParticipacion()
    {
        preparaBase(11);
        // A band row first: the mean must come from the all-sizes band.
        escrutinio(1, "08", "000", "1", 1000, 500, 50.0);
        // The mean of 60,00% comes from this TRAMO 0 row, not from the 50% of the band row before
        // it.
        escrutinio(1, "08", "000", "0", 1000, 600, 60.0);
        // The expected classes put the bounds at 55, 60 and 65 for a mean of 60, with a value on a
        // bound going up: 54.75 is class 1, 55.0 and 59.75 class 2, 60.0 and 64.75 class 3, and
        // 65.0 class 4.
        const QList<double> pvotos = {54.75, 55.0, 59.75, 60.0, 64.75, 65.0};
        for (int i = 0; i < pvotos.size(); ++i)
            escrutinio(3, "08", municipio(i + 1), "2", 1000, 500, pvotos[i]);
        escrutinio(3, "08", municipio(7), "2", 0, 500, 70.0);           // electorate 0
        escrutinio(3, "08", municipio(8), "2", 1000, QVariant(), 70.0); // no voters
        // municipio 9 has no row
        escrutinio(3, "08", municipio(10), "1", 178, 179, 100.56);  // more voters than electors
        escrutinio(3, "08", municipio(11), "1", 1000, 500, 100.56); // a share its counts do not give

        f_PintaMapas *w = cargaMapa<f_PintaMapas>(0);
        QCOMPARE(w->MediaP->text(), QStringLiteral("60,00%"));
        QCOMPARE(w->marco.Lb_Ambito->text(), QStringLiteral("Barcelona"));
        // Municipios 7, 8 and 9 expect class 5. Municipio 10 has 179 voters for 178 electors,
        // which is 100.56% and matches its stored share, so it lands in class 4. Municipio 11's
        // counts give 50% against a stored 100.56, and it expects class 5.
        const int clases[11] = {1, 2, 2, 3, 3, 4, 5, 5, 5, 4, 5};
        for (int i = 1; i <= 11; ++i) {
            QCOMPARE(ColorTerritorio[i], PaletaParticipacion[clases[i - 1]]);
            QCOMPARE(w->pMapa->imagen().pixelColor(centro(i)), color(PaletaParticipacion[clases[i - 1]]));
        }
        // Outline drawn over the fill.
        QCOMPARE(w->pMapa->imagen().pixelColor(centro(1) - QPoint(20, 0)), QColor(Qt::black));
        // Legend boxes 0..3 carry the colours of classes 1..4.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w->P_Media[i]->palette().color(QPalette::Window), color(PaletaParticipacion[i + 1]));
    }

    // A scope whose mean is Null shows no mean and paints no territory in a
    // class, whatever an earlier painting left.
    void mediaNulaNoDejaColores()
    {
        // With the mean at 60, municipio 1's 70% falls in class 4. After the mean row is nulled
        // and the map reloaded, both municipios must fall to class 5 and paint white.
        preparaBase(2);
        escrutinio(1, "08", "000", "0", 1000, 600, 60.0);
        escrutinio(3, "08", municipio(1), "2", 1000, 500, 70.0);
        escrutinio(3, "08", municipio(2), "2", 1000, 500, 40.0);
        f_PintaMapas *w = cargaMapa<f_PintaMapas>(0);
        QCOMPARE(ColorTerritorio[1], PaletaParticipacion[4]);
        base_->ejecuta(QStringLiteral("UPDATE ESCRUTINIO SET PVOTOS_ACT = NULL WHERE CLAVE = 1"));
        CargaMapa(w->pMapa, General::CodigoAmbitoSeleccionado, true);
        QCOMPARE(w->MediaP->text(), QString());
        for (int i = 1; i <= 2; ++i) {
            QCOMPARE(ColorTerritorio[i], PaletaParticipacion[5]);
            QCOMPARE(w->pMapa->imagen().pixelColor(centro(i)), QColor(Qt::white));
        }
    }

    void leyendaDeGanadores_data()
    {
        QTest::addColumn<int>("ganadores");  // distinct winners with a colour
        QTest::addColumn<bool>("sinColor");  // one more territory won by a list without colour
        QTest::addColumn<int>("ultimaFila"); // NumFilasLeyenda
        QTest::addColumn<bool>("otros");
        // NumFilasLeyenda is the last row index used. Twenty coloured winners fill rows 0..19;
        // with 22 winners, rows 0..19 keep twenty of them and row 20 becomes the row coded "3998".
        QTest::newRow("twenty winners, no Otros") << 20 << false << 19 << false;
        QTest::newRow("twenty-two winners") << 22 << false << 20 << true;
        // Three coloured winners fill rows 0..2, and the colourless winner sends row 3 to the
        // "3998" row.
        QTest::newRow("a winner without colour") << 3 << true << 3 << true;
    }

    void leyendaDeGanadores()
    {
        QFETCH(int, ganadores);
        QFETCH(bool, sinColor);
        QFETCH(int, ultimaFila);
        QFETCH(bool, otros);
        const int territorios = ganadores + (sinColor ? 1 : 0) + 1; // the last one has no result
        preparaBase(territorios);
        for (int i = 1; i <= ganadores + (sinColor ? 1 : 0); ++i) {
            // Candidature i is coded as i padded to four digits, so 3 gives "0003". Coloured
            // candidatures get COLOR i; the colourless one gets COLOR 0 and zero components.
            const QString codigo = QString::number(i).rightJustified(4, QLatin1Char('0'));
            const bool conColor = i <= ganadores;
            fila(QStringLiteral("CANDIDATURAS"), {{"CANDIDATURA", codigo},
                                                  {"SIGLA", QStringLiteral("S%1").arg(i)},
                                                  {"COLOR", conColor ? i : 0},
                                                  {"rojo", conColor ? 10 * i : 0},
                                                  {"verde", conColor ? 5 : 0},
                                                  {"azul", conColor ? 200 : 0}});
            resultado(3, municipio(i), "2", codigo, {{"GANADOR_ACT", 1}, {"VOTOS_ACT", 100}});
        }
        // Palettes are rebuilt after the CANDIDATURAS rows exist, so they include the colours just
        // inserted.
        General::CargaColores();

        f_PintaMapasResultados *w = cargaMapa<f_PintaMapasResultados>(1);
        QCOMPARE(NumFilasLeyenda, ultimaFila);
        QCOMPARE(CodigoLeyenda[ultimaFila] == QLatin1String("3998"), otros);
        const std::int32_t gris = General::PaletaCandidaturas[0];
        for (int i = 1; i <= territorios; ++i) {
            // Only the first 20 coloured winners keep their own colour. Later winners, the
            // colourless winner and the territory without a result all paint in grey.
            const bool enLeyenda = i <= std::min(ganadores, 20);
            const std::int32_t esperado = enLeyenda ? General::PaletaCandidaturas[i] : gris;
            QCOMPARE(ColorTerritorio[i], esperado);
            QCOMPARE(w->pMapa->imagen().pixelColor(centro(i)), color(esperado));
            if (enLeyenda) {
                // Legend rows start at 0, so territory i's winner sits on row i - 1.
                QCOMPARE(CodigoLeyenda[i - 1], QString::number(i).rightJustified(4, QLatin1Char('0')));
                QCOMPARE(SiglaLeyenda[i - 1], QStringLiteral("S%1").arg(i));
            }
        }
        // Every colour on the map is in the legend (or is the no-result grey).
        QCOMPARE(w->caja[ultimaFila]->isVisibleTo(w), true);
        // The legend scrolls only when it has more than six rows. Its maximum is the number of
        // rows beyond the first six, which is 15 when the last row is 20.
        QCOMPARE(w->scrollLeyenda->isVisibleTo(w), ultimaFila > 5);
        QCOMPARE(w->scrollLeyenda->maximum(), std::max(0, ultimaFila - 5));
    }

    void paletaPorValorDeColor()
    {
        preparaBase(1);
        // COLORES rows are taken in ORDEN order, not insertion order: ORDEN 5 fills entry 1, ORDEN
        // 20 fills entry 2, and entry 3 stays 0.
        fila(QStringLiteral("COLORES"), {{"ORDEN", 20}, {"rojo", 2}, {"verde", 2}, {"azul", 2}});
        fila(QStringLiteral("COLORES"), {{"ORDEN", 5}, {"rojo", 1}, {"verde", 1}, {"azul", 1}});
        const struct {
            const char *codigo;
            int color, r, g, b;
        } filas[] = {{"0001", 1, 255, 0, 0}, {"0002", 0, 0, 0, 0}, {"0003", 3, 0, 255, 0},
                     {"0004", 2, 0, 0, 255}, {"0005", 4, 0, 0, 0}, {"0006", 6, 0, 0, 7}};
        // Candidature palette entries are placed by COLOR value, not by row order. "0004" with
        // COLOR 2 lands in entry 2 and "0003" with COLOR 3 in entry 3, while entry 0 reads mid
        // grey.
        for (const auto &f : filas)
            fila(QStringLiteral("CANDIDATURAS"), {{"CANDIDATURA", f.codigo},
                                                  {"COLOR", f.color},
                                                  {"rojo", f.r},
                                                  {"verde", f.g},
                                                  {"azul", f.b}});
        General::ReiniciaAleatorio();
        General::CargaColores();
        QCOMPARE(General::PaletaColores[1], RGB(1, 1, 1));
        QCOMPARE(General::PaletaColores[2], RGB(2, 2, 2));
        QCOMPARE(General::PaletaColores[3], 0);
        QCOMPARE(General::PaletaCandidaturas[0], RGB(128, 128, 128));
        QCOMPARE(General::PaletaCandidaturas[1], RGB(255, 0, 0));
        QCOMPARE(General::PaletaCandidaturas[2], RGB(0, 0, 255));
        QCOMPARE(General::PaletaCandidaturas[3], RGB(0, 255, 0));
        QCOMPARE(General::PaletaCandidaturas[5], 0); // no COLOR 5: nothing shifts into it
        QCOMPARE(General::PaletaCandidaturas[6], RGB(0, 0, 7));
        // A colourless row gets three components from 81 to 99, the same at every start.
        const std::int32_t gris = General::PaletaCandidaturas[4];
        for (int c : {gris & 0xFF, (gris >> 8) & 0xFF, (gris >> 16) & 0xFF})
            QVERIFY2(c >= 81 && c <= 100, qPrintable(QString::number(c)));
        // Reseeding before a second load must draw the same grey for COLOR 4.
        General::ReiniciaAleatorio();
        General::CargaColores();
        QCOMPARE(General::PaletaCandidaturas[4], gris);

        // Nine more rows make eleven COLORES rows in all, and loading the colours is then expected
        // to throw.
        for (int i = 0; i < 9; ++i)
            fila(QStringLiteral("COLORES"), {{"ORDEN", 30 + i}, {"rojo", 1}, {"verde", 1}, {"azul", 1}});
        QVERIFY_THROWS_EXCEPTION(std::exception, General::CargaColores());
    }

    void modosDeCandidatura()
    {
        preparaBase(3);
        General::CandidaturaSeleccionada = QStringLiteral("0001");
        fila(QStringLiteral("CANDIDATURAS"), {{"CANDIDATURA", "0001"},
                                              {"DENOMINACION", "Lista uno"},
                                              {"COLOR", 1},
                                              {"rojo", 9},
                                              {"verde", 9},
                                              {"azul", 9}});
        // There are two scope rows. The TRAMO 0 row's 30% is the mean shown, not the 90% of TRAMO
        // 1. Both rows carry VOTOS_ANT, which the last part of this test nulls to hide the mode
        // buttons.
        resultado(1, "000", "1", "0001", {{"VOTOS_ANT", 5}, {"PVOTOS_ACT", 90.0}, {"PVOTOS_ANT", 20.0}});
        resultado(1, "000", "0", "0001", {{"VOTOS_ANT", 5}, {"PVOTOS_ACT", 30.0}, {"PVOTOS_ANT", 25.0}});
        // share, previous share, winner now, winner before
        resultado(3, municipio(1), "2", "0001",
                  {{"PVOTOS_ACT", 40.0}, {"PVOTOS_ANT", 20.0}, {"GANADOR_ACT", 1}, {"GANADOR_ANT", 1}});
        resultado(3, municipio(2), "2", "0001",
                  {{"PVOTOS_ACT", 25.0}, {"PVOTOS_ANT", 30.0}, {"GANADOR_ACT", 0}, {"GANADOR_ANT", 1}});
        resultado(
            3, municipio(3), "2", "0001",
            {{"PVOTOS_ACT", 27.5}, {"PVOTOS_ANT", 37.5}, {"GANADOR_ACT", 2}, {"GANADOR_ANT", QVariant()}});

        ModoMapaCandidatura = 1;
        f_PintaMapasCandidaturas *w = cargaMapa<f_PintaMapasCandidaturas>(2);
        QCOMPARE(w->lb_candi->text(), QStringLiteral("Lista uno"));
        QCOMPARE(w->MediaP->text(), QStringLiteral("30,00%"));
        struct Caso {
            int modo;
            std::int32_t colores[3];
            QString fin;
        };
        const std::int32_t *pc = General::PaletaColores.data();
        const std::int32_t *pp = PaletaParticipacion.data();
        // Mode 1 classes the shares against the mean of 30: 40 gives class 4, while 25 and 27.5
        // give class 2. Mode 2 uses the change from the previous share: +20 gives entry 6, -5
        // entry 3 and -10 entry 2. Mode 3 uses the winner flags: winning both times gives entry 6,
        // winning only before gives entry 2, and GANADOR_ACT 2 with no earlier flag gives entry 1.
        const Caso casos[] = {
            {1, {pp[4], pp[2], pp[2]}, QStringLiteral("T6020")},
            {2, {pc[6], pc[3], pc[2]}, QStringLiteral("T6030")},
            {3, {pc[6], pc[2], pc[1]}, QStringLiteral("T6040")},
        };
        for (const Caso &caso : casos) {
            // The load already shows mode 1; clicking another mode's button switches to that mode
            // and repaints.
            if (caso.modo > 1)
                w->btTipoMapa[caso.modo - 1]->click();
            QCOMPARE(ModoMapaCandidatura, caso.modo);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(ColorTerritorio[i + 1], caso.colores[i]);
                QCOMPARE(w->pMapa->imagen().pixelColor(centro(i + 1)), color(caso.colores[i]));
                // The button of the mode in use is disabled, and the other two stay enabled.
                QCOMPARE(w->btTipoMapa[i]->isEnabled(), i != caso.modo - 1);
                QVERIFY(w->btTipoMapa[i]->isVisibleTo(w));
            }
            QCOMPARE(w->pLeyendaPorcentaje->isVisibleTo(w), caso.modo == 1);
            QCOMPARE(w->pLeyendaSubeBaja->isVisibleTo(w), caso.modo == 2);
            QCOMPARE(w->pGanaPierde->isVisibleTo(w), caso.modo == 3);
            // From mode 2 on, the title joins text 6010 with the mode's own text.
            if (caso.modo > 1)
                QCOMPARE(w->windowTitle(), QStringLiteral("T6010 - ") + caso.fin);
        }
        QCOMPARE(w->M_votos->text(), QStringLiteral("5,00%"));

        // Without 2011 votes in the scope only the share mode can be shown.
        base_->ejecuta(QStringLiteral("UPDATE RESULTADOS SET VOTOS_ANT = NULL WHERE CLAVE = 1"));
        // Reloading with VOTOS_ANT Null on the scope rows forces mode 1 and hides all three
        // buttons.
        CargaMapa(w->pMapa, General::CodigoAmbitoSeleccionado, true);
        QCOMPARE(ModoMapaCandidatura, 1);
        for (auto *boton : w->btTipoMapa)
            QVERIFY(!boton->isVisibleTo(w));
    }

    // A candidature without a row for the scope: share mode with an unknown
    // mean (blank, no territory classed against it), and the candidature's
    // name (not the scope's) from the candidatures tab.
    void candidaturaSinFilaEnElAmbito()
    {
        preparaBase(1);
        // "0007" has no CANDIDATURAS row and no RESULTADOS row.
        General::CandidaturaSeleccionada = QStringLiteral("0007");
        F_Candidatura *tabla = F_Candidatura::carga();
        tabla->Lb_Ambito->setText(QStringLiteral("Barcelona - Abrera"));
        tabla->Lb_cAmbito->setText(QStringLiteral("Lista siete"));
        // Mode 3 is requested, but with no scope row the load must fall back to mode 1.
        ModoMapaCandidatura = 3;
        f_PintaMapasCandidaturas *w = cargaMapa<f_PintaMapasCandidaturas>(2);
        // The candidatures window is unloaded before the checks, so its name must have been read
        // during the load.
        F_Candidatura::descarga();
        QCOMPARE(ModoMapaCandidatura, 1);
        QCOMPARE(w->lb_candi->text(), QStringLiteral("Lista siete"));
        QCOMPARE(w->MediaP->text(), QString());
        // With the mean unknown, no territory may carry any of classes 1 to 4.
        for (int k = 1; k <= NumTerritorios; ++k)
            for (int clase = 1; clase <= 4; ++clase)
                QVERIFY(ColorTerritorio[k] != PaletaParticipacion[std::size_t(clase)]);
        QVERIFY(w->pLeyendaPorcentaje->isVisibleTo(w));
        for (auto *boton : w->btTipoMapa)
            QVERIFY(!boton->isVisibleTo(w));
    }

    // The three district maps name the municipio followed by the word for
    // its districts in the language in use.
    void rotuloDeDistritosEnSuIdioma_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("castellano") << "Castellano"
                                    << "Municipio 1 - Distritos ";
        QTest::newRow("catalán") << "Catalán"
                                 << "Municipio 1 - Districtes ";
    }
    void rotuloDeDistritosEnSuIdioma()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, rotulo);
        preparaBase(1);
        Idioma::IdiomaSeleccionado = idioma;
        // The key carries provincia 08 and municipio 001, which preparaBase names "Municipio 1 ".
        // Each district painter is called directly on a scratch 50 × 50 image and must set its
        // window's label from that name and the language's word for districts.
        const QString clave = QStringLiteral("09081100100");
        QImage lienzo(50, 50, QImage::Format_RGB32);
        QPainter p(&lienzo);
        PintaMapaParticipacionDistritos(p, f_PintaMapas::carga(), clave);
        QCOMPARE(f_PintaMapas::instancia()->marco.Lb_Ambito->text(), rotulo);
        PintaMapaGanadoresDistritos(p, f_PintaMapasResultados::carga(), clave);
        QCOMPARE(f_PintaMapasResultados::instancia()->marco.Lb_Ambito->text(), rotulo);
        std::int16_t modo = 1;
        PintaMapaCandidaturaDistritos(p, f_PintaMapasCandidaturas::carga(), clave, modo);
        QCOMPARE(f_PintaMapasCandidaturas::instancia()->marco.Lb_Ambito->text(), rotulo);
    }

    void pulsarNombraElTerritorio()
    {
        preparaBase(3);
        General::FichaSeleccionada = 1;
        f_PintaMapasResultados *w = cargaMapa<f_PintaMapasResultados>(1);
        // A click at municipio 2's centre names it as stored, trailing space included. (300, 300)
        // lies below all three squares, which sit in the top row, so that click clears the label.
        SeleccionaTerritorioMapa(w, centro(2).x(), centro(2).y());
        QCOMPARE(w->lb_selec->text(), QStringLiteral("Municipio 2 ")); // as stored
        SeleccionaTerritorioMapa(w, 300, 300);
        QCOMPARE(w->lb_selec->text(), QString());
        // ObtenComarcaMunicipio reads AMBITOS: municipio 003 gives comarca 11, and an unknown
        // municipio gives an empty string. Provincia 00 with municipio 000 is expected to give 00,
        // not the 07 of the comarca row stored under provincia 00.
        QCOMPARE(ObtenComarcaMunicipio(QStringLiteral("08"), QStringLiteral("003")), QStringLiteral("11"));
        QCOMPARE(ObtenComarcaMunicipio(QStringLiteral("08"), QStringLiteral("999")), QString());
        QCOMPARE(ObtenComarcaMunicipio(QStringLiteral("00"), QStringLiteral("000")), QStringLiteral("00"));
    }
};

QTEST_MAIN(TestMapasPintores)
#include "tst_mapas_pintores.moc"
