// The chart windows: the top-candidature entries of the count grid, the pages
// and scales of the count bar chart, the turnout bars and the bars of one
// candidature, checked on their controls and on rendered pixels; the
// toolbar's picture copy and save of every chart window.
#include "charts/F_BarrasCandidatura.h"
#include "charts/F_BarrasEscrutinio.h"
#include "charts/F_BarrasParticipacion.h"
#include "charts/F_TARTA.h"
#include "charts/Graficos.h"
#include "estado/General.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/DialogosGuionados.h"
#include "platform/ui/Unidades.h"
#include "resources/Recursos.h"
#include "shell/Principal.h"
#include "shell/ServiciosPorDefecto.h"
#include "tables/F_Candidatura.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace General;

// Registers VotosValidos with Qt's meta-type system so that entradasDeLaRejilla_data can add it as
// a column and entradasDeLaRejilla can read it back with QFETCH.
Q_DECLARE_METATYPE(General::VotosValidos)

namespace
{

// Valid votes of both years in the grids below.
const VotosValidos Validos{100000, 100000};

// A count grid of n candidatures over Validos: row r has 2015 votes
// 1000 * (30 - r) + 4 and 2011 votes 1000 * (20 - r / 2) + 4 (Null for the
// rows listed), so its shares, stored to two decimals, are 30 - r and
// 20 - r / 2; codes 1000 + r and 2000 + r.
db::Recordset rejilla(int n, const QList<int> &nulos = {})
{
    // Row r gets the cells CANDIDATURA, denomination and AGR_ESTATAL, then votes and share for
    // 2015 and again for 2011, in the order of the seven column names given to the Recordset
    // below.
    QList<QVariantList> filas;
    for (int r = 0; r < n; ++r) {
        const bool nulo = nulos.contains(r);
        // Builds one year's two cells from an intended share. For share 30 the votes are 30004,
        // and the stored share is round(30.004 * 100) / 100 = 30.00. Over Validos' 100000 votes,
        // each row's votes are therefore worth 0.004 points more than its stored share. A row
        // listed in nulos gets two Null cells instead.
        auto fila = [&](double cuota) {
            return nulo ? QVariantList{QVariant(), QVariant()}
                        : QVariantList{qlonglong(1000 * cuota) + 4, std::round((cuota + 0.004) * 100) / 100};
        };
        filas.append(QVariantList{QStringLiteral("%1").arg(1000 + r),
                                  QStringLiteral("> Candidatura %1").arg(r),
                                  QStringLiteral("%1").arg(2000 + r)} +
                     fila(30.0 - r) + fila(20.0 - r / 2.0));
    }
    return db::Recordset({QStringLiteral("CANDIDATURA"), QStringLiteral("Denominacion"),
                          QStringLiteral("AGR_ESTATAL"), QStringLiteral("VOTOS_ACT"),
                          QStringLiteral("pVotos_act"), QStringLiteral("VOTOS_ANT"),
                          QStringLiteral("pVotos_ANT")},
                         filas);
}

// Entries of the given 2015 (and 2011) shares, without reading any grid.
void entradas(const QList<double> &actuales, const QList<double> &anteriores = {})
{
    // Writes the global bar arrays directly, so UltimaBarra is the index of the last entry and an
    // empty list leaves it at -1.
    UltimaBarra = std::int16_t(actuales.size() - 1);
    for (int k = 0; k < actuales.size(); ++k) {
        PVotosActBarras[k] = actuales[k];
        // A 2011 share that is not given becomes -1, the value the grid test expects for a Null
        // share.
        PVotosAntBarras[k] = float(k < anteriores.size() ? anteriores[k] : -1);
        DenominacionBarras[k] = QStringLiteral("> Entrada %1").arg(k);
        CandidaturaBarras[k] = AgrEstatalBarras[k] = QStringLiteral("%1").arg(1000 + k);
    }
}

// Renders the whole widget to an image and reads one pixel in the widget's own coordinates.
QColor pixel(QWidget *w, QPoint p)
{
    return w->grab().toImage().pixelColor(p);
}

} // namespace

// Each test starts from IniciaEstado with UltimaBarra at -1, which means no entries. Each test
// ends with all four chart windows unloaded, so a window loaded with carga() carries nothing into
// the next test. The scripted dialogs are installed once, and tests queue answers on them.
class TstGraficosBarras : public QObject
{
    Q_OBJECT
    ui::DialogosGuionados *dialogos = nullptr;

  private slots:
    void initTestCase()
    {
        // The Spanish locale gives the decimal commas that the captions are compared against, such
        // as "60,00%" and "36,75%".
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        iniciaRecursos();
        ui::registraSustitucionesFuentes();
        dialogos = &ui::instalaDialogosGuionados();
        instalaServiciosPorDefecto(&serviciosPorDefecto);
    }
    void init()
    {
        IniciaEstado();
        // Clears the entries left by any earlier load, so a test that draws without calling
        // entradas starts from an empty chart.
        UltimaBarra = -1;
    }
    void cleanup()
    {
        // All four windows are unloaded, including those the test never loaded.
        F_BarrasEscrutinio::descarga();
        F_BarrasParticipacion::descarga();
        F_BarrasCandidatura::descarga();
        F_TARTA::descarga();
    }

    void entradasDeLaRejilla_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("filas");
        QTest::addColumn<QList<int>>("nulos");
        QTest::addColumn<int>("ultima");
        QTest::addColumn<bool>("otros");
        QTest::addColumn<VotosValidos>("validos");
        QTest::addColumn<double>("otrosActual");
        QTest::addColumn<double>("otrosAnterior");
        // "Otros" is the share of the votes of rows 11..19, 4 votes more each
        // than their shares stored to two decimals say: 135.036, not the 135
        // of those shares summed; in 2011 112.536, not 112.5.
        QTest::newRow("total, twenty rows")
            << 0 << 20 << QList<int>{} << 11 << true << Validos << 135.036 << 112.536;
        // At level 0, up to eleven rows keep an entry each. Eleven rows end at index 10 with no
        // "Otros". Twenty rows keep rows 0 to 10 and put "Otros" at index 11.
        QTest::newRow("total, eleven rows")
            << 0 << 11 << QList<int>{} << 10 << false << Validos << 0.0 << 0.0;
        QTest::newRow("total, nine rows") << 0 << 9 << QList<int>{} << 8 << false << Validos << 0.0 << 0.0;
        // Rows 5..7: 25 + 24 + 23 and 17.5 + 17 + 16.5, 0.012 over.
        QTest::newRow("provincia, eight rows")
            << 2 << 8 << QList<int>{} << 5 << true << Validos << 72.012 << 51.012;
        // At levels 2 and 3 the limit is five candidatures. Five rows end at index 4, and eight
        // rows keep rows 0 to 4 with "Otros" at index 5. In the Null case "Otros" sums rows 5 and
        // 7 only: 25 + 23 + 0.008 and 17.5 + 16.5 + 0.008.
        QTest::newRow("provincia, five rows")
            << 2 << 5 << QList<int>{} << 4 << false << Validos << 0.0 << 0.0;
        // A Null share is -1 in its entry and its Null votes count 0 in "Otros".
        QTest::newRow("municipio, Null figures")
            << 3 << 8 << QList<int>{1, 6} << 5 << true << Validos << 48.008 << 34.008;
        // Without the whole of a year "Otros" has no share in it.
        QTest::newRow("no 2011 valid votes")
            << 2 << 8 << QList<int>{} << 5 << true << VotosValidos{100000, {}} << 72.012 << -1.0;
        // An empty grid leaves UltimaBarra at -1, even though the twenty-row load just before
        // filled the arrays.
        QTest::newRow("empty grid") << 3 << 0 << QList<int>{} << -1 << false << Validos << 0.0 << 0.0;
    }
    void entradasDeLaRejilla()
    {
        QFETCH(int, nivel);
        QFETCH(int, filas);
        QFETCH(QList<int>, nulos);
        QFETCH(int, ultima);
        QFETCH(bool, otros);
        QFETCH(VotosValidos, validos);
        QFETCH(double, otrosActual);
        QFETCH(double, otrosAnterior);
        // An earlier, longer load must leave nothing behind that counts.
        NivelAmbitoSeleccionado = 0;
        CargaDatosGrafico(rejilla(20), Validos);

        NivelAmbitoSeleccionado = std::int16_t(nivel);
        db::Recordset grid = rejilla(filas, nulos);
        // The bookmark is moved off the first row only where the grid has a row 2, so that the
        // check below sees whether the loader puts the grid's position back.
        if (filas > 2)
            grid.setBookmark(2);
        const int marca = grid.bookmark();
        CargaDatosGrafico(grid, validos);
        QCOMPARE(grid.bookmark(), marca); // the grid's row does not move
        QCOMPARE(int(UltimaBarra), ultima);
        // When "Otros" is present it occupies the last index, so the candidatures run only to
        // ultima - 1.
        const int candidaturas = otros ? ultima - 1 : ultima;
        for (int k = 0; k <= candidaturas; ++k) {
            QCOMPARE(CandidaturaBarras[k], QStringLiteral("%1").arg(1000 + k));
            QCOMPARE(AgrEstatalBarras[k], QStringLiteral("%1").arg(2000 + k));
            QCOMPARE(DenominacionBarras[k].toString(), QStringLiteral("> Candidatura %1").arg(k));
            QCOMPARE(PVotosActBarras[k].toDouble(), nulos.contains(k) ? -1.0 : 30.0 - k);
            QCOMPARE(PVotosAntBarras[k], float(nulos.contains(k) ? -1.0 : 20.0 - k / 2.0));
        }
        if (otros) {
            // The "Otros" entry carries the code 9999 in both code arrays.
            QCOMPARE(CandidaturaBarras[ultima], QStringLiteral("9999"));
            QCOMPARE(AgrEstatalBarras[ultima], QStringLiteral("9999"));
            QCOMPARE(DenominacionBarras[ultima].toString(), QStringLiteral("Otros"));
            QCOMPARE(PVotosActBarras[ultima].toDouble(), otrosActual);
            QCOMPARE(PVotosAntBarras[ultima], float(otrosAnterior));
        }
    }

    void escalaYLargoDeBarra_data()
    {
        // The scale follows the first entry's shares. If both are at most 51, the fine scale
        // applies: 8 pixels a point, captions 5% to 50%, and bars capped at 51 * 8 = 408. If
        // either share is above 51, the scale is 4 pixels a point with captions 10% to 100%.
        // Traced: 45.5 * 8 = 364, 30 * 4 = 120, 40 * 4 = 160, 12.5 * 8 = 100, 100 * 4 = 400.
        QTest::addColumn<double>("primeraActual");
        QTest::addColumn<double>("primeraAnterior");
        QTest::addColumn<double>("cuota");
        QTest::addColumn<int>("pixelesPorPunto");
        QTest::addColumn<int>("largo");
        QTest::addColumn<QString>("primerRotulo");
        QTest::addColumn<QString>("ultimoRotulo");
        QTest::newRow("51 keeps the fine scale") << 51.0 << 10.0 << 51.0 << 8 << 408 << "5%"
                                                 << "50%";
        QTest::newRow("share of 45.5") << 51.0 << 10.0 << 45.5 << 8 << 364 << "5%"
                                       << "50%";
        QTest::newRow("60 on the fine scale is capped") << 40.0 << 10.0 << 60.0 << 8 << 408 << "5%"
                                                        << "50%";
        QTest::newRow("51.01 switches") << 51.01 << 10.0 << 30.0 << 4 << 120 << "10%"
                                        << "100%";
        QTest::newRow("a 2011 share of 52 switches") << 40.0 << 52.0 << 40.0 << 4 << 160 << "10%"
                                                     << "100%";
        // A first entry without shares (-1 in both years) keeps the fine scale.
        QTest::newRow("missing first share") << -1.0 << -1.0 << 12.5 << 8 << 100 << "5%"
                                             << "50%";
        QTest::newRow("full share on the 100 scale") << 100.0 << 90.0 << 100.0 << 4 << 400 << "10%"
                                                     << "100%";
        QTest::newRow("zero") << 30.0 << 30.0 << 0.0 << 8 << 0 << "5%"
                              << "50%";
    }
    void escalaYLargoDeBarra()
    {
        QFETCH(double, primeraActual);
        QFETCH(double, primeraAnterior);
        QFETCH(double, cuota);
        QFETCH(int, pixelesPorPunto);
        QFETCH(int, largo);
        QFETCH(QString, primerRotulo);
        QFETCH(QString, ultimoRotulo);
        entradas({primeraActual, cuota}, {primeraAnterior, 5});
        // The scale comes from entry 0's shares. The bar length checked is the second entry's.
        const EscalaBarras escala = EscalaDeBarras(0);
        QCOMPARE(escala.pixelesPorPunto, pixelesPorPunto);
        QCOMPARE(LargoBarra(escala, cuota), largo);

        // The window draws the same: the second slot's bar, the captions.
        F_BarrasEscrutinio *w = F_BarrasEscrutinio::carga();
        // The entries are set again after the window is loaded, so the paint reads these shares
        // and not whatever the load left in the arrays.
        entradas({primeraActual, cuota}, {primeraAnterior, 5});
        PintaBarrasEscrutinio(w, 0);
        // Slot 1's bar widget must be exactly as wide as LargoBarra computed, and the two
        // outermost scale captions must match the chosen scale.
        QCOMPARE(w->Votos_act[1]->width(), largo);
        QCOMPARE(w->Label5[0]->text(), primerRotulo);
        QCOMPARE(w->Label5[9]->text(), ultimoRotulo);
        // The share caption uses the default locale with two decimals; for example, 45.5 becomes
        // "45,50%".
        QCOMPARE(w->Lb_Votos_act[1]->text(), fmtPorcentaje(cuota));
    }

    void paginasDelTotal()
    {
        NivelAmbitoSeleccionado = 0;
        F_BarrasEscrutinio *w = F_BarrasEscrutinio::carga();
        w->show();
        // Opened on page 1: only the way forward.
        QVERIFY(!w->MenuIconos[3]->isEnabled());
        QVERIFY(w->MenuIconos[4]->isEnabled());
        // Twelve entries: page 1 leads with 55 % (4-pixel scale), page 2 with 9 %.
        entradas({55, 20, 8, 5, 4, 3, 9, 2, 1.5, 1, 0.5, 60});
        PintaBarrasEscrutinio(w, 0);
        // Takes a snapshot of each slot's name, share caption, bar width and frame visibility,
        // plus the first scale caption, so that returning to page 1 can be compared with the first
        // drawing as a whole.
        auto estado = [w] {
            QStringList s;
            for (int c = 0; c < 6; ++c)
                s << QStringLiteral("%1|%2|%3|%4")
                         .arg(w->Lb_Partido[c]->text(), w->Lb_Votos_act[c]->text())
                         .arg(w->Votos_act[c]->width())
                         .arg(w->Shape1[c]->isVisibleTo(w));
            return s.join(u';') + w->Label5[0]->text();
        };
        const QString pagina1 = estado();
        QCOMPARE(w->Label5[9]->text(), QStringLiteral("100%"));
        QCOMPARE(w->Votos_act[0]->width(), 220);

        w->MenuIconos[4]->click();
        QCOMPARE(w->Lb_Partido[0]->text(), QStringLiteral("> Entrada 6"));
        QCOMPARE(w->Lb_Partido[5]->text(), QStringLiteral("> Entrada 11"));
        QCOMPARE(w->Lb_Votos_act[5]->text(), QStringLiteral("60,00%"));
        QCOMPARE(w->Votos_act[5]->width(), 408); // above the cap of the 8-pixel scale
        QCOMPARE(w->Label5[9]->text(), QStringLiteral("50%"));
        QVERIFY(w->MenuIconos[3]->isEnabled());
        QVERIFY(!w->MenuIconos[4]->isEnabled());

        w->MenuIconos[3]->click();
        QCOMPARE(estado(), pagina1);
        QVERIFY(!w->MenuIconos[3]->isEnabled());
        QVERIFY(w->MenuIconos[4]->isEnabled());

        // Nine entries: page 2 shows entries 6 to 8 and hides the rest.
        entradas({30, 20, 10, 9, 8, 7, 6, 5, 4});
        w->MenuIconos[4]->click();
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(w->Lb_Partido[c]->isVisibleTo(w), c < 3);
            QCOMPARE(w->Votos_act[c]->isVisibleTo(w), c < 3);
            QCOMPARE(w->Shape1[c]->isVisibleTo(w), c < 3);
        }
    }

    void entradaSinCuotaYSinEntradas()
    {
        // Level 2 is not the total, so the window draws one page with no page buttons.
        NivelAmbitoSeleccionado = 2;
        F_BarrasEscrutinio *w = F_BarrasEscrutinio::carga();
        // Entry 1 has no 2015 share. Its name and frame stay visible, but its bar and share
        // caption are hidden.
        entradas({30, -1, 10});
        PintaBarrasEscrutinio(w, 0);
        QVERIFY(w->Lb_Partido[1]->isVisibleTo(w));
        QVERIFY(w->Shape1[1]->isVisibleTo(w));
        QVERIFY(!w->Votos_act[1]->isVisibleTo(w));
        QVERIFY(!w->Lb_Votos_act[1]->isVisibleTo(w));
        // The page buttons belong to the total only.
        QVERIFY(!w->pMenuBotones->isVisibleTo(w));

        // No entries: every slot hidden, nothing of the earlier entries drawn.
        UltimaBarra = -1;
        // Only UltimaBarra changed. The three entries from before are still in the arrays, but no
        // slot may show them.
        PintaBarrasEscrutinio(w, 0);
        for (int c = 0; c < 6; ++c) {
            QVERIFY(!w->Lb_Partido[c]->isVisibleTo(w));
            QVERIFY(!w->Shape1[c]->isVisibleTo(w));
            QVERIFY(!w->Votos_act[c]->isVisibleTo(w));
        }
    }

    void barrasEnPixeles()
    {
        F_BarrasEscrutinio *w = F_BarrasEscrutinio::carga();
        // Both shares are at most 51, so the fine scale gives bars of 40 * 8 = 320 and 10 * 8 = 80
        // pixels. The slots are 67 pixels apart vertically.
        entradas({40, 10});
        PintaBarrasEscrutinio(w, 0);
        w->show();
        const QColor actual = ui::colorBGR(ColorEleccionActual);
        // Slot 0's bar runs from x 66 for 320 pixels at y 23..48; slot 1 for 80.
        QCOMPARE(pixel(w->Picture1, {70, 35}), actual);
        // The checks at 318 and 322 pixels past x 66 fall on either side of the bar's end at x
        // 386. The checks at 78 and 84 do the same for slot 1's end at x 146.
        QCOMPARE(pixel(w->Picture1, {66 + 318, 35}), actual);
        QCOMPARE(pixel(w->Picture1, {66 + 322, 35}), QColor(Qt::white));
        QCOMPARE(pixel(w->Picture1, {66 + 78, 35 + 67}), actual);
        QCOMPARE(pixel(w->Picture1, {66 + 84, 35 + 67}), QColor(Qt::white));
        // Slot 2 is empty.
        QCOMPARE(pixel(w->Picture1, {70, 35 + 2 * 67}), QColor(Qt::white));
    }

    void barrasDeParticipacion_data()
    {
        // The 2015 turnout bar stands on y 280 and grows upward by share * 20 twips, read as
        // pixels at 15 twips each. The abstention bar hangs below y 280.
        QTest::addColumn<float>("final2015");
        QTest::addColumn<int>("censo2011");
        QTest::addColumn<int>("altoParticipacion");
        QTest::addColumn<int>("arribaParticipacion");
        QTest::addColumn<bool>("conAbstencion");
        QTest::addColumn<int>("altoAbstencion");
        QTest::addColumn<QString>("textoAbstencion");
        QTest::addColumn<int>("yTextoAbstencion");
        QTest::addColumn<bool>("con2011");
        // 63.25 %: 1265 twips from 2935 (pixels 196 to 280); abstention 735 twips to 4935 (280 to 329).
        QTest::newRow("63.25") << 63.25f << 1000 << 84 << 196 << true << 49 << "36,75%" << 330 << true;
        // A 100 % turnout gives 2000 twips, 133 pixels, with the top at 2200 / 15 ≈ 147. The
        // abstention bar and its caption are hidden.
        QTest::newRow("full turnout, no abstention")
            << 100.0f << 1000 << 133 << 147 << false << 0 << "" << 0 << true;
        // At 50 % the bar is 1000 twips, 67 pixels, with the top at 3200 / 15 ≈ 213. A 2011
        // electorate of 0 hides all the 2011 bars.
        QTest::newRow("no 2011 electorate")
            << 50.0f << 0 << 67 << 213 << true << 67 << "50,0%" << 348 << false;
    }
    void barrasDeParticipacion()
    {
        QFETCH(float, final2015);
        QFETCH(int, censo2011);
        QFETCH(int, altoParticipacion);
        QFETCH(int, arribaParticipacion);
        QFETCH(bool, conAbstencion);
        QFETCH(int, altoAbstencion);
        QFETCH(QString, textoAbstencion);
        QFETCH(int, yTextoAbstencion);
        QFETCH(bool, con2011);
        // The first element of each figure is 2015 and the second is 2011. The 2015 18-hour
        // presence is -1, which is why its bar and caption are hidden below.
        CensoAmbito = {5000, censo2011, -1};
        PPresencia14Ambito = {0.5f, 20, -1};
        PPresencia18Ambito = {-1, 40, -1};
        PVotosAmbito = {final2015, 60, -1};
        NombreAmbitoSeleccionado = QStringLiteral("Barcelona");
        F_BarrasParticipacion *w = F_BarrasParticipacion::carga();
        w->show();
        QCOMPARE(w->sh_p[0]->height(), altoParticipacion);
        QCOMPARE(w->sh_p[0]->y(), arribaParticipacion);
        QCOMPARE(w->sh_a[0]->isVisibleTo(w), conAbstencion);
        QCOMPARE(w->lb[3]->isVisibleTo(w), conAbstencion);
        if (conAbstencion) {
            QCOMPARE(w->sh_a[0]->y(), 280);
            QCOMPARE(w->sh_a[0]->height(), altoAbstencion);
            QCOMPARE(w->lb[3]->text(), textoAbstencion);
            QCOMPARE(w->lb[3]->y(), yTextoAbstencion);
        }
        // A presence of 0.5 is captioned without its leading zero.
        QCOMPARE(w->lb[0]->text(), QStringLiteral(",5%")); // no leading zero
        // A missing figure hides its bar and caption.
        QVERIFY(!w->sh_2[0]->isVisibleTo(w));
        QVERIFY(!w->lb[1]->isVisibleTo(w));
        // The 2011 electorate, turnout and abstention bars, and the 2011 caption, show only when a
        // 2011 electorate exists.
        for (QWidget *c : {static_cast<QWidget *>(w->sh_1[1]), static_cast<QWidget *>(w->sh_p[1]),
                           static_cast<QWidget *>(w->sh_a[1]), static_cast<QWidget *>(w->lb[4])})
            QCOMPARE(c->isVisibleTo(w), con2011);
        QCOMPARE(w->marco.Lb_Ambito->text(), QStringLiteral("Barcelona"));
        // Pixels: the final-turnout bar in navy, the abstention bar in purple.
        const QImage imagen = w->grab().toImage();
        QCOMPARE(imagen.pixelColor(w->sh_p[0]->geometry().center()), QColor(0, 0, 128));
        if (conAbstencion)
            QCOMPARE(imagen.pixelColor(w->sh_a[0]->geometry().center()), QColor(128, 0, 128));
    }

    void leyendaDeParticipacionEnCatalan()
    {
        Idioma::IdiomaSeleccionado = QStringLiteral("Catalán");
        F_BarrasParticipacion *w = F_BarrasParticipacion::carga();
        QCOMPARE(w->lb14->text(), QStringLiteral("14 hores"));
        QCOMPARE(w->lb18->text(), QStringLiteral("18 hores"));
        QCOMPARE(w->lbParti->text(), QStringLiteral("Participació"));
        QCOMPARE(w->lbAbste->text(), QStringLiteral("Abstenció"));
        // The language is a global, so it is set back to "Castellano" for the tests that follow.
        Idioma::IdiomaSeleccionado = QStringLiteral("Castellano");
    }

    void barrasDeUnaCandidatura_data()
    {
        // The bar stands on y 342 and rises 2.3 pixels a point, up to 100 points. Traced: 37.5 *
        // 2.3 = 86.25, so the top is 342 - 86.25 = 255.75 ≈ 256 and the caption is 17 pixels
        // higher, at 239. A full 100 gives 230 pixels and a top at 112.
        QTest::addColumn<double>("actual");
        QTest::addColumn<double>("anterior");
        QTest::addColumn<int>("arriba0");
        QTest::addColumn<QString>("texto0");
        QTest::addColumn<int>("yTexto0");
        QTest::addColumn<bool>("con2011");
        QTest::addColumn<int>("arriba1");
        // 37.5 %: 86.25 pixels standing on y 342, top 255.75, caption at 238.75.
        QTest::newRow("37.5 and full") << 37.5 << 100.0 << 256 << "37,50" << 239 << true << 112;
        // A 120 % share draws as 100 (top 112, caption 95), but its caption still reads 120. A
        // 2011 share of -1 hides the second bar and its caption.
        QTest::newRow("above 100 is capped") << 120.0 << -1.0 << 112 << "120,00" << 95 << false << 0;
    }
    void barrasDeUnaCandidatura()
    {
        QFETCH(double, actual);
        QFETCH(double, anterior);
        QFETCH(int, arriba0);
        QFETCH(QString, texto0);
        QFETCH(int, yTexto0);
        QFETCH(bool, con2011);
        QFETCH(int, arriba1);
        PVotosActCandidatura[0] = actual;
        PVotosAntCandidatura[0] = anterior;
        F_BarrasCandidatura *w = F_BarrasCandidatura::carga();
        w->show();
        QCOMPARE(w->Shape2[0]->y(), arriba0);
        // Every bar ends on BaseBarras, whatever its height.
        QCOMPARE(w->Shape2[0]->y() + w->Shape2[0]->height(), F_BarrasCandidatura::BaseBarras);
        QCOMPARE(w->Lb_pvot[0]->text(), texto0);
        QCOMPARE(w->Lb_pvot[0]->y(), yTexto0);
        QCOMPARE(w->Shape2[1]->isVisibleTo(w), con2011);
        QCOMPARE(w->Lb_pvot[1]->isVisibleTo(w), con2011);
        if (con2011)
            QCOMPARE(w->Shape2[1]->y(), arriba1);
        QVERIFY(!w->LogoPar->isVisibleTo(w)); // no candidatures window, no logo
        // The 2015 candidature bar is drawn in maroon.
        QCOMPARE(pixel(w->Picture1, w->Shape2[0]->geometry().center()), QColor(128, 0, 0));
    }

    // The toolbar's copy and save take each chart window whole, through its
    // picture box, with the back button hidden during the capture.
    void copiaYGuardaDesdeLaBarra_data()
    {
        // The mode and sheet select the window the toolbar acts on. The pie mode loads F_TARTA.
        // The bar mode loads the turnout, count or candidature window for sheets 0, 1 and 2.
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("ficha");
        QTest::newRow("turnout bars") << int(VistaBarras) << 0;
        QTest::newRow("count bars") << int(VistaBarras) << 1;
        QTest::newRow("one candidature") << int(VistaBarras) << 2;
        QTest::newRow("hemicycle") << int(VistaTarta) << 1;
    }
    void copiaYGuardaDesdeLaBarra()
    {
        QFETCH(int, modo);
        QFETCH(int, ficha);
        QTemporaryDir dir;
        FichaSeleccionada = std::int16_t(ficha);
        ModoVistaSeleccionado = std::int16_t(modo);
        QWidget *w = modo == VistaTarta ? static_cast<QWidget *>(F_TARTA::carga())
                     : ficha == 0       ? static_cast<QWidget *>(F_BarrasParticipacion::carga())
                     : ficha == 1       ? static_cast<QWidget *>(F_BarrasEscrutinio::carga())
                                        : static_cast<QWidget *>(F_BarrasCandidatura::carga());
        w->show();
        // The clipboard is cleared first, so the image read back can only come from this copy.
        QApplication::clipboard()->clear();
        EjecutaOpcionMenu(IconoCopiar);
        QCOMPARE(QApplication::clipboard()->image().size(), w->size());
        // The back button hidden for the capture must be shown again afterwards.
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("volver"))->isVisibleTo(w));

        const QString ruta = dir.filePath(QStringLiteral("grafico.bmp"));
        // The queued path is the scripted answer to the save dialog that IconoGuardar opens.
        dialogos->respuestas.enqueue(ruta);
        EjecutaOpcionMenu(IconoGuardar);
        const QImage guardada(ruta);
        QCOMPARE(guardada.size(), w->size());
        // Neither the copy nor the save may have put up a message dialog.
        QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 0);
    }

    // The count chart keeps its picture box hidden: a copy or a save leaves
    // the window as it was, so the next capture is the same picture. Both
    // roads: the toolbar's (the whole window) and the window's own icon (the
    // chart box).
    void capturasSeguidasIgualesYVentanaIntacta()
    {
        FichaSeleccionada = 1;
        ModoVistaSeleccionado = VistaBarras;
        F_BarrasEscrutinio *w = F_BarrasEscrutinio::carga();
        // Three entries with shares in both years, so the 2011 bars are drawn too.
        entradas({30, 20, 10}, {25, 15, 5});
        PintaBarrasEscrutinio(w, 0);
        // Logos at the chart's left edge: what a visible box would show of a
        // capture (an orange line of the logo beside it).
        QPixmap logo(55, 55);
        logo.fill(QColor(255, 128, 0));
        for (QLabel *l : w->Logo) {
            l->setPixmap(logo);
            l->show();
        }
        w->show();
        // Reference renderings are taken before any capture, for the whole window and for the
        // chart box.
        const QImage ventana = w->grab().toImage();
        const QImage grafico = w->Picture1->grab().toImage();

        QList<QImage> capturas;
        // Two toolbar copies in a row. After each one the window must render as before, and the
        // two clipboard images must be equal.
        for (int i = 0; i < 2; ++i) {
            EjecutaOpcionMenu(IconoCopiar);
            capturas << QApplication::clipboard()->image();
            QCOMPARE(w->grab().toImage(), ventana);
        }
        QCOMPARE(capturas[1], capturas[0]);
        for (int i = 0; i < 2; ++i) {
            w->EjecutaIconoBarras(1); // its copy icon
            QCOMPARE(w->Picture1->grab().toImage(), grafico);
        }
        // The window's own copy puts on the clipboard an image the size of the chart box, not of
        // the whole window.
        QCOMPARE(QApplication::clipboard()->image().size(), grafico.size());
        QCOMPARE(w->grab().toImage(), ventana);
    }

    // The window's own print button: the chart flag is up while the report runs.
    void imprimeConSuBoton()
    {
        QList<bool> banderas;
        // The report service is replaced by a function that records the chart flag at the moment
        // of the call.
        servicios().ImprimeInforme = [&banderas] { banderas << ImprimiendoGrafico; };
        F_BarrasEscrutinio *w = F_BarrasEscrutinio::carga();
        w->EjecutaIconoBarras(2);
        QCOMPARE(banderas, QList<bool>{true});
        // The flag is down again once the report has returned.
        QVERIFY(!ImprimiendoGrafico);
        // With the scripted printer answer set to false, the second press must not reach the
        // report.
        dialogos->impresora = false;
        w->EjecutaIconoBarras(2);
        dialogos->impresora = true;
        QCOMPARE(banderas.size(), 1);
        // The default services are put back, so later tests do not use the recording function.
        restableceServicios();
    }

  private:
    // Formats with the default locale, two decimals and a percent sign; 45.5 becomes "45,50%"
    // under the Spanish locale.
    static QString fmtPorcentaje(double v) { return QLocale().toString(v, 'f', 2) + QLatin1Char('%'); }
};

QTEST_MAIN(TstGraficosBarras)
#include "tst_graficos_barras.moc"
