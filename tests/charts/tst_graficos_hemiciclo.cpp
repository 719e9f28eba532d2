// The seat hemicycle: its arrays from the count grid, the sectors' angles and
// colours, and the drawn half ring and legend read back pixel by pixel.
#include "charts/Escrutinio.h"
#include "charts/F_TARTA.h"
#include "charts/Hemiciclo.h"
#include "charts/Paleta.h"
#include "estado/General.h"
#include "fixtures/db/BaseElecciones.h"
#include "maps/LienzoMapa.h"
#include "maps/PintaMapas.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Unidades.h"
#include "tables/F_Escrutinio.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace Escrutinio;
using General::RGB;

namespace
{

// Count grid rows: (code, 2015 seats, 2011 seats); a null QVariant is Null.
db::Recordset rejilla(const QList<std::tuple<QString, QVariant, QVariant>> &filas)
{
    // Each tuple becomes one row with the code and the 2015 and 2011 seat cells, in the order of
    // the three column names.
    QList<QVariantList> datos;
    for (const auto &[codigo, actual, anterior] : filas)
        datos.append({codigo, actual, anterior});
    return db::Recordset(
        {QStringLiteral("CANDIDATURA"), QStringLiteral("Concejales_act"), QStringLiteral("Concejales_ant")},
        datos);
}

// These colours fill palette entries 1 to 3 in init, matching the COLOR values 1 to 3 of the
// candidatures inserted in initTestCase.
constexpr std::int32_t Rojo = RGB(200, 30, 30);
constexpr std::int32_t Verde = RGB(20, 160, 60);
constexpr std::int32_t Azul = RGB(30, 60, 200);

QImage imagenHemiciclo(const QString &texto)
{
    // Draws on a 405 by 237 white canvas, so anything not drawn reads white.
    QImage imagen(405, 237, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    PintaHemiciclo(p, texto);
    return imagen;
}

// Pixel of the ring at an angle (radians) and radius from the centre (200, 190).
QColor enAngulo(const QImage &imagen, double angulo, double radio)
{
    // The y term is subtracted because image rows grow downward. Angle 0 therefore points right of
    // the centre (200, 190) and π/2 points straight up.
    return imagen.pixelColor(QPoint(int(std::lround(200 + radio * std::cos(angulo))),
                                    int(std::lround(190 - radio * std::sin(angulo)))));
}

// A dark pixel within one pixel of the ring's point at that angle and radius.
bool oscuroCerca(const QImage &imagen, double angulo, double radio)
{
    // Looks at the 3 by 3 block around the point and takes lightness below 60 as dark. This allows
    // a thin line to land a pixel off after rounding.
    const QPoint c(int(std::lround(200 + radio * std::cos(angulo))),
                   int(std::lround(190 - radio * std::sin(angulo))));
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (imagen.pixelColor(c + QPoint(dx, dy)).lightness() < 60)
                return true;
    return false;
}

} // namespace

class TstGraficosHemiciclo : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // One elections database in the temporary directory, shared by every test and released in
    // cleanupTestCase.
    std::shared_ptr<db::Database> base;

    // Inserts a CANDIDATURAS row whose COLOR is an index into PaletaCandidaturas.
    void candidatura(const QString &codigo, const QVariant &color, const QVariant &sigla)
    {
        fixtures::insertaFila(*base, QStringLiteral("CANDIDATURAS"),
                              {{"CANDIDATURA", codigo}, {"SIGLA", sigla}, {"COLOR", color}});
    }

  private slots:
    void initTestCase()
    {
        ui::registraSustitucionesFuentes();
        base = fixtures::creaBaseElecciones(dir.filePath(QStringLiteral("e.mdb")));
        // Codes 0001 to 0003 map to palette entries 1 to 3. Code 0004 has COLOR 0, and code 0005
        // has Null COLOR and sigla.
        candidatura(QStringLiteral("0001"), 1, QStringLiteral("ROJO"));
        candidatura(QStringLiteral("0002"), 2, QStringLiteral("VERDE"));
        candidatura(QStringLiteral("0003"), 3, QStringLiteral("AZUL"));
        candidatura(QStringLiteral("0004"), 0, QStringLiteral("SIN COLOR"));
        candidatura(QStringLiteral("0005"), QVariant(), QVariant());
    }
    void init()
    {
        General::IniciaEstado();
        // The shared database is bound again after IniciaEstado, and the palette is rebuilt: entry
        // 0 grey, entries 1 to 3 red, green and blue, the rest 0.
        General::BaseElecciones = base;
        General::PaletaCandidaturas.fill(0);
        General::PaletaCandidaturas[0] = RGB(128, 128, 128);
        General::PaletaCandidaturas[1] = Rojo;
        General::PaletaCandidaturas[2] = Verde;
        General::PaletaCandidaturas[3] = Azul;
    }
    void cleanup()
    {
        F_TARTA::descarga();
        F_Escrutinio::descarga();
    }
    void cleanupTestCase() { General::BaseElecciones.reset(); }

    void sectoresDeUnMunicipio()
    {
        // Seats 7 + 5 + 1 = 13 in 2015. For 2011, 6 + 7 plus a Null counted as 0 also makes 13.
        db::Recordset grid = rejilla({{"0001", 7, 6}, {"0002", 5, 7}, {"0003", 1, QVariant()}});
        grid.setBookmark(1);
        CargaDatosHemiciclo(grid);
        QCOMPARE(grid.bookmark(), 1);
        QCOMPARE(int(NumCandidaturasHemiciclo), 3);
        QCOMPARE(int(TotalEscanosHemiciclo[1]), 13);
        QCOMPARE(int(TotalEscanosHemiciclo[2]), 13);
        const std::vector<SectorHemiciclo> s = SectoresHemiciclo(1);
        QCOMPARE(int(s.size()), 3);
        // The sectors run from 3.141596 down to 0.00001, in widths proportional to the seats. The
        // first row takes the leftmost 7/13, ending at 1.449967. The second takes 5/13, and the
        // last 1/13 reaches down to 0.00001.
        const double esperados[3][2] = {{1.449967, 3.141596}, {0.241661, 1.449967}, {0.00001, 0.241661}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(s[i].fila, i + 1);
            QVERIFY(std::abs(s[i].desde - esperados[i][0]) < 1e-6);
            QVERIFY(std::abs(s[i].hasta - esperados[i][1]) < 1e-6);
        }
        // Each sector's colour is the palette colour with BitPaletaRelativa set.
        QCOMPARE(s[0].color, Rojo | Paleta::BitPaletaRelativa);
        QCOMPARE(s[1].color, Verde | Paleta::BitPaletaRelativa);
        QCOMPARE(s[2].color, Azul | Paleta::BitPaletaRelativa);
        // Siglas are padded with spaces to 55 characters. A row with no seats in a year has an
        // all-space sigla.
        QCOMPARE(SiglaHemiciclo(1, 1), QStringLiteral("ROJO").leftJustified(55));
        // The 2011 half keeps the rows of the grid: row 3 has no 2011 seats.
        QCOMPARE(int(EscanosHemiciclo(2, 3)), 0);
        QCOMPARE(SiglaHemiciclo(2, 3), QString(55, QLatin1Char(' ')));

        // A lone row spans from AnguloMinimoHemiciclo to MedioGiroHemiciclo. Rows 2 and up, and
        // the 2011 total, must be cleared from the earlier three-row load.
        CargaDatosHemiciclo(rejilla({{"0003", 13, 0}}));
        const std::vector<SectorHemiciclo> uno = SectoresHemiciclo(1);
        QCOMPARE(int(uno.size()), 1);
        QCOMPARE(uno[0].desde, AnguloMinimoHemiciclo);
        QCOMPARE(uno[0].hasta, MedioGiroHemiciclo);
        // Nothing of the earlier, longer grid is left to draw.
        QCOMPARE(int(EscanosHemiciclo(1, 2)), 0);
        QCOMPARE(int(TotalEscanosHemiciclo[2]), 0);
    }

    void filaSinEscanosEn2015()
    {
        CargaDatosHemiciclo(rejilla({{"0001", 4, 3}, {"0002", 0, 2}, {"0003", 3, QVariant()}}));
        // Row 2 has 0 seats in 2015 but 2 in 2011. It is dropped from the 2015 sectors, which keep
        // the grid's row number 3 for the next one, but it keeps its sigla in 2011.
        QCOMPARE(int(EscanosHemiciclo(1, 2)), 0);
        QCOMPARE(int(EscanosHemiciclo(2, 2)), 2);
        const std::vector<SectorHemiciclo> s = SectoresHemiciclo(1);
        QCOMPARE(int(s.size()), 2);
        QCOMPARE(s[1].fila, 3);
        QCOMPARE(SiglaHemiciclo(2, 2).trimmed(), QStringLiteral("VERDE"));
    }

    void coloresSinPaleta()
    {
        // COLOR 0 draws a random colour, the same at every load; a Null COLOR
        // and a code missing from CANDIDATURAS take the grey and no sigla.
        const db::Recordset grid = rejilla({{"0004", 3, 1}, {"0005", 2, 0}, {"0099", 1, 0}});
        CargaDatosHemiciclo(grid);
        // COLOR 0 yields a colour with the relative bit set that is not the palette's grey.
        const std::int32_t aleatorio = ColorHemiciclo(1, 1);
        QVERIFY(aleatorio & Paleta::BitPaletaRelativa);
        QVERIFY((aleatorio & 0xFFFFFF) != RGB(128, 128, 128));
        const std::int32_t gris = RGB(128, 128, 128) | Paleta::BitPaletaRelativa;
        // Code 0005's Null COLOR and code 0099, which is absent from CANDIDATURAS, both take grey
        // with the relative bit.
        QCOMPARE(ColorHemiciclo(1, 2), gris);
        QCOMPARE(SiglaHemiciclo(1, 2), QString(55, QLatin1Char(' ')));
        QCOMPARE(ColorHemiciclo(1, 3), gris);
        const std::int32_t anterior = ColorHemiciclo(2, 1);
        // Loading the same grid again must give the same colours for both years, so the random
        // choice depends on the load's input.
        CargaDatosHemiciclo(grid);
        QCOMPARE(ColorHemiciclo(1, 1), aleatorio);
        QCOMPARE(ColorHemiciclo(2, 1), anterior);
        // RGBPaleta ORs a fixed flag into the plain RGB value.
        QCOMPARE(Paleta::RGBPaleta(1, 2, 3), RGB(1, 2, 3) | 0x2000000);
    }

    void semicirculoEnPixeles()
    {
        CargaDatosHemiciclo(rejilla({{"0001", 7, 0}, {"0002", 5, 0}, {"0003", 1, 0}}));
        const QImage imagen = imagenHemiciclo(QStringLiteral("2015"));
        // Middle of each sector, halfway across the ring.
        QCOMPARE(enAngulo(imagen, (1.449967 + 3.141596) / 2, 130), ui::colorBGR(Rojo));
        QCOMPARE(enAngulo(imagen, (0.241661 + 1.449967) / 2, 130), ui::colorBGR(Verde));
        QCOMPARE(enAngulo(imagen, 0.12, 130), ui::colorBGR(Azul));
        // The hole, outside the ring and below the centre stay white.
        QCOMPARE(enAngulo(imagen, 1.0, 40), QColor(Qt::white));
        QCOMPARE(enAngulo(imagen, 1.57, 190), QColor(Qt::white));
        QCOMPARE(imagen.pixelColor(200, 200), QColor(Qt::white));
        // A black radius between the first two sectors.
        QVERIFY(oscuroCerca(imagen, 1.449967, 130));
        // The year is printed inside the hole.
        bool texto = false;
        // Looks for any dark pixel in a small box just above the centre, where the year text is
        // drawn.
        for (int x = 186; x < 230 && !texto; ++x)
            for (int y = 175; y < 190 && !texto; ++y)
                texto = imagen.pixelColor(x, y).lightness() < 100;
        QVERIFY(texto);
        // 2011 has no seats here: nothing at all is drawn.
        const QImage vacia = imagenHemiciclo(QStringLiteral("2011"));
        // With no 2011 seats the image must equal a plain white one of the same size and format.
        QImage blanca(vacia.size(), vacia.format());
        blanca.fill(Qt::white);
        QCOMPARE(vacia, blanca);
    }

    void leyendaEnPixeles()
    {
        // Rows with seats in 2015 get legend rows 24 pixels apart. Row 2 has none, so blue takes
        // the second legend row, at 10 + 24 = 34, and a third row at 58 stays white.
        CargaDatosHemiciclo(rejilla({{"0001", 7, 0}, {"0002", 0, 1}, {"0003", 1, 0}}));
        QImage imagen(344, 237, QImage::Format_RGB32);
        imagen.fill(Qt::white);
        {
            QPainter p(&imagen);
            PintaLeyendaHemiciclo(p, 2015);
        }
        // Two rows: red box at d = 0, blue at d = 24; row 2 has no 2015 seats.
        QCOMPARE(imagen.pixelColor(15, 10), ui::colorBGR(Rojo));
        QCOMPARE(imagen.pixelColor(15, 34), ui::colorBGR(Azul));
        QCOMPARE(imagen.pixelColor(15, 58), QColor(Qt::white));
        QCOMPARE(imagen.pixelColor(100, 22), QColor(0xC0, 0xC0, 0xC0));
        // Any other year draws nothing.
        QImage otra(imagen.size(), imagen.format());
        // A year other than the one the legend knows leaves the image unchanged.
        otra.fill(Qt::white);
        const QImage antes = otra;
        {
            QPainter p(&otra);
            PintaLeyendaHemiciclo(p, 2019);
        }
        QCOMPARE(otra, antes);
    }

    void ventanaDibujaAlPrimerRedimensionado()
    {
        F_Escrutinio *escrutinio = F_Escrutinio::carga();
        // The hemicycle window reads its rows from the count window's grid, which therefore has to
        // be loaded first.
        escrutinio->Data1.Recordset = rejilla({{"0001", 2, 0}, {"0002", 1, 0}});
        General::NombreAmbitoSeleccionado = QStringLiteral("Barcelona - Badalona ");
        F_TARTA *w = F_TARTA::carga();
        w->show();
        // The trailing space of the area name is trimmed in the caption.
        QCOMPARE(w->marco.Lb_Ambito->text(), QStringLiteral("Barcelona - Badalona"));
        QCOMPARE(int(TotalEscanosHemiciclo[1]), 3);
        // With 2 and 1 seats, red covers the left two thirds of the half ring (angle 2.5) and
        // green the right third (angle 0.5). The legend's first box, in Picture3, is red.
        const QImage &anillo = w->Picture1->imagen();
        QCOMPARE(enAngulo(anillo, 2.5, 130), ui::colorBGR(Rojo));
        QCOMPARE(enAngulo(anillo, 0.5, 130), ui::colorBGR(Verde));
        QCOMPARE(w->Picture3->imagen().pixelColor(15, 10), ui::colorBGR(Rojo));
        // A later resize draws nothing again.
        escrutinio->Data1.Recordset = rejilla({});
        // The grid is now empty, but the resize leaves the 2015 total at 3: the data are not
        // loaded again.
        w->resize(w->width() + 1, w->height());
        QCOMPARE(int(TotalEscanosHemiciclo[1]), 3);
    }

    void sinEscanosNoHayHemiciclo()
    {
        // An empty grid gives no candidatures and no sectors, and the window's ring image must
        // stay entirely white.
        CargaDatosHemiciclo(rejilla({}));
        QCOMPARE(int(NumCandidaturasHemiciclo), 0);
        QVERIFY(SectoresHemiciclo(1).empty());
        F_Escrutinio::carga();
        F_TARTA *w = F_TARTA::carga();
        w->show();
        QImage blanca(w->Picture1->imagen().size(), w->Picture1->imagen().format());
        blanca.fill(Qt::white);
        QCOMPARE(w->Picture1->imagen(), blanca);
    }
};

QTEST_MAIN(TstGraficosHemiciclo)
#include "tst_graficos_hemiciclo.moc"
