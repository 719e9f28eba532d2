// The reports through the recorded pages: page furniture at its places,
// shaded rows, headings repeated on later pages, the dispatcher's choice,
// the preview's page buttons, and the PDF the same pages make.

#include "Apoyo.h"
#include "estado/General.h"
#include "fixtures/common/DiscoPequeno.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/db/Database.h"
#include "platform/ui/CajaNumerica.h"
#include "platform/ui/DialogosGuionados.h"
#include "platform/ui/Unidades.h"
#include "printing/F_Imprimir.h"
#include "resources/Recursos.h"
#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Diputacion.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Participacion.h"

#include <QLabel>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

using namespace General;
using namespace Informes;
using impresion::Elemento;

namespace
{

// A stand-in main window with the counted-percentage labels of the banner.
struct Menu {
    // Top-level widget named frmMenu holding the Escrutado and lb_escrutado labels; the tests
    // check that it is enabled again after a cancelled print.
    QWidget ventana;
    Menu()
    {
        ventana.setObjectName(QStringLiteral("frmMenu"));
        ventana.setWindowTitle(QStringLiteral("VORTANE2015"));
        // Both labels are children of ventana and go with it when Menu is reset in cleanup.
        auto *e = new QLabel(QStringLiteral("100%"), &ventana);
        e->setObjectName(QStringLiteral("Escrutado"));
        auto *l = new QLabel(QStringLiteral("Escrutado "), &ventana);
        l->setObjectName(QStringLiteral("lb_escrutado"));
    }
};

// The turnout report of a provincia whose window lists 'filas' made-up
// municipios: a report of several pages.
void informeLargo(int filas)
{
    // The real turnout data is loaded first, then the window's recordset is replaced with the
    // made-up rows.
    fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
    FichaSeleccionada = FichaParticipacion;
    CargaParticipacion();
    QList<QVariantList> r;
    // Each row: name, 1000 + i, 0.5, 900 + i and a null last column; names are padded to three
    // digits, so i = 7 gives "> Municipio 007".
    for (int i = 0; i < filas; ++i)
        r.append({QStringLiteral("> Municipio %1").arg(i, 3, 10, QLatin1Char('0')), 1000 + i, 0.5, 900 + i,
                  QVariant()});
    // The report prints from this recordset, so it lists only the made-up municipios in this
    // order.
    F_Participacion::instancia()->Data1.Recordset = db::Recordset({"nombre", "c1", "c2", "c3", "c4"}, r);
}

double altoLinea(double puntos, bool negrita)
{
    // Line height for a font size and weight, taken from a fresh ControlImpresion, so expected
    // positions are computed as the report computes them.
    impresion::ControlImpresion c;
    c.setTamanoFuente(puntos);
    c.setNegrita(negrita);
    return c.altoLinea();
}

} // namespace

class TstImprimir : public fixtures::PruebaTablas
{
    Q_OBJECT
    std::unique_ptr<Menu> menu;

    F_Imprimir *previa()
    {
        // Set before carga so the print window builds the preview document instead of printing.
        VistaPreviaActiva = true;
        return F_Imprimir::carga();
    }

  private slots:
    void initTestCase()
    {
        iniciaRecursos();
        // The figures are checked as a Spanish system writes them.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        ui::registraSustitucionesFuentes();
    }
    void init()
    {
        abreBase();
        apoyo::fijaTextosInforme();
        menu = std::make_unique<Menu>();
    }
    void cleanup()
    {
        // Every window a test may load is unloaded before Menu and the data set are released.
        F_Imprimir::descarga();
        F_Participacion::descarga();
        F_Escrutinio::descarga();
        F_Candidatura::descarga();
        F_Diputacion::descarga();
        F_Analisis::descarga();
        F_Distancia::descarga();
        menu.reset();
        cierraBase();
    }

    void informeEscrutinioEnSuSitio();
    void informeLargoRepiteCabeceras();
    void logoDeCandidaturaSoloVisible();
    void eleccionDelInforme();
    void impresionCanceladaYDescarga();
    void procedimientosSinLlamador();
    void pdfDelInforme();
    void impresionAFicheroEnteraONada_data();
    void impresionAFicheroEnteraONada();
    void informesDelAnalisis();
    void bandasSobreSusColumnas_data();
    void bandasSobreSusColumnas();
    void mismaPaginaEnCadaSalida();
    void botonesDePagina_data();
    void botonesDePagina();
};

namespace
{

// Labels by name, as the analysis windows hold them.
void etiquetas(QWidget *w, std::initializer_list<std::pair<const char *, const char *>> lista)
{
    // Each pair becomes a QLabel child of w with that object name and text; w owns and deletes
    // them.
    for (const auto &[nombre, texto] : lista) {
        auto *l = new QLabel(QString::fromUtf8(texto), w);
        l->setObjectName(QLatin1String(nombre));
    }
}

} // namespace

void TstImprimir::informesDelAnalisis()
{
    fixtures::eligeAmbito(QStringLiteral("09081301900"), NivelMunicipio);
    FichaSeleccionada = FichaAnalisis;

    // Simulation: real and simulated bands, the seats to elect and the
    // threshold as the operator left them in their fields.
    SubvistaAnalisis = 0;
    // SubvistaAnalisis 0 selects the simulation view before the window is loaded.
    F_Analisis *a = F_Analisis::carga();
    etiquetas(a, {{"Lb_Ambito", "Simulación"},
                  {"Lb_Nombre_Forma", "Barcelona"},
                  {"Lb_Censo_r", "1.161.140"},
                  {"Lb_censo_s", "1.161.140"},
                  {"Label3(2)", "Concejales"},
                  {"Label3(3)", "Exclusión"},
                  {"Lb_concejales_r", "41"},
                  {"lb_exclusion", "5"}});
    // Range 0 to 5000 and value 1234, which the report must print as "1.234".
    a->esca_a_elegir->setRango(0, 5000);
    a->esca_a_elegir->setValor(1234);
    F_Imprimir *f = previa();
    const impresion::Pagina &p = f->vs->paginas().first();
    QVERIFY(apoyo::busca(p, QStringLiteral("Resultados reales")));
    QVERIFY(apoyo::busca(p, QStringLiteral("Simulación")));
    QVERIFY(apoyo::busca(p, QStringLiteral("1.234")));
    // Two groups of figure columns separated by an empty cell.
    QCOMPARE(CabeceraColumnas, QStringLiteral("Votos|% |Concejales||Votos|% |Concejales;"));
    F_Imprimir::descarga();
    // Typed and not yet checked (the toolbar does not take the focus): the
    // value the field's check leaves, not the raw text.
    a->esca_a_elegir->setText(QStringLiteral("9999"));
    // The typed 9999 is above the range of 0 to 5000, so the printed value is the maximum 5.000.
    const impresion::Pagina &sinComprobar = previa()->vs->paginas().first();
    QVERIFY(apoyo::busca(sinComprobar, QStringLiteral("5.000")));
    QVERIFY(!apoyo::busca(sinComprobar, QStringLiteral("9.999")));
    F_Imprimir::descarga();
    // A council elected on open lists: the note the window shows under its
    // grid is printed under the rows, and only then.
    const QString nota = QStringLiteral("Listas abiertas: concejales electos.");
    // The note text alone does not print while ListasAbiertas is false.
    a->Lb_listas_abiertas->setText(nota);
    QVERIFY(!apoyo::busca(previa()->vs->paginas().first(), nota));
    F_Imprimir::descarga();
    a->ListasAbiertas = true;
    const impresion::Pagina &abiertas = previa()->vs->paginas().first();
    const Elemento *notaSimulacion = apoyo::busca(abiertas, nota);
    const Elemento *cabeceraSimulacion = apoyo::busca(abiertas, QStringLiteral("Candidaturas"));
    QVERIFY(notaSimulacion && cabeceraSimulacion);
    // With the flag set the note lies below the column heading.
    QVERIFY(notaSimulacion->caja.top() > cabeceraSimulacion->caja.bottom());
    F_Imprimir::descarga();

    // Distance: no bands, a four-line column-header row 367 lower, its texts
    // on the bottom line.
    SubvistaAnalisis = 1;
    // SubvistaAnalisis 1 selects the distance view.
    F_Distancia *d = F_Distancia::carga();
    etiquetas(d, {{"Lb_Ambito", "Distancia al último concejal"},
                  {"Lb_Nombre_Forma", "Barcelona"},
                  {"Lb_Censo_r", "1.161.140"},
                  {"Lb_vvotos_r", "694.133"},
                  {"Lb_esca_r", "41"}});
    f = previa();
    const impresion::Pagina &q = f->vs->paginas().first();
    // The distance report has no band in the colour of the 2015 band.
    for (const Elemento &e : apoyo::deTipo(q, Elemento::Rectangulo))
        QVERIFY(e.brocha.color != QColor(28, 69, 119));
    const double lh = altoLinea(8, true);
    const Elemento *primera = apoyo::busca(q, QStringLiteral("Candidaturas"));
    const Elemento *distancia = apoyo::busca(q, QStringLiteral("Distancia al"));
    QVERIFY(primera && distancia);
    // The four-line column heading puts "Distancia al" two bold 8-point lines above the bottom
    // line, where "Candidaturas" sits.
    QCOMPARE(distancia->caja.top(), primera->caja.top() - 2 * lh);
    int alFondo = 0;
    for (const Elemento &e : apoyo::textos(q))
        alFondo += qAbs(e.caja.top() - primera->caja.top()) < 0.01;
    // Six heading texts share the top of the bottom line.
    QCOMPARE(alFondo, 6);
    // The summary's last row, a line break, then 367 twips down.
    const Elemento *concejales = apoyo::busca(q, QStringLiteral("Concejales"));
    QVERIFY(concejales);
    // End of the summary: the Concejales row's top less its 30 inset, one normal line, then 60.
    const double finResumen = concejales->caja.top() - 30 + altoLinea(8, false) + 60;
    // The heading's first line starts three bold lines above the bottom one, less the inset; it
    // must lie one normal line plus 367 below the summary's end.
    QCOMPARE(primera->caja.top() - 3 * lh - 30, finResumen + altoLinea(8, false) + 367);
    QVERIFY(!apoyo::busca(q, nota));
    // Kept as a number, since q refers into the window that descarga unloads.
    const double bajoCabecera = primera->caja.bottom();
    F_Imprimir::descarga();
    d->Lb_listas_abiertas->setText(nota);
    d->ListasAbiertas = true;
    const Elemento *notaDistancia = apoyo::busca(previa()->vs->paginas().first(), nota);
    QVERIFY(notaDistancia);
    // With open lists the note prints below the distance heading.
    QVERIFY(notaDistancia->caja.top() > bajoCabecera);
}

void TstImprimir::informeEscrutinioEnSuSitio()
{
    fixtures::eligeAmbito(QStringLiteral("09081301900"), NivelMunicipio);
    FichaSeleccionada = FichaEscrutinio;
    CargaEscrutinio();
    F_Escrutinio *esc = F_Escrutinio::instancia();
    // The window's record is moved to the last one and bookmarked, to check after printing that it
    // was left there.
    esc->Data1.Recordset.moveLast();
    const int marca = esc->Data1.Recordset.bookmark();

    F_Imprimir *f = previa();
    QVERIFY(f);
    QCOMPARE(f->vs->paginas().size(), 1);
    const impresion::Pagina &p = f->vs->paginas().first();
    const double pw = f->vs->anchoPagina();
    const double ph = f->vs->altoPagina();
    const int W = f->AnchoUtil;
    // Usable width is the page width less two 500 margins: a page 12000 wide gives 11000.
    QCOMPARE(W, int(pw) - 1000);

    // Banner: the band across the top, the information line, the two logos.
    const Elemento &banda = p.elementos.first();
    QCOMPARE(banda.tipo, Elemento::Rectangulo);
    // The banner band spans the page width plus 15 and is 2000 high.
    QCOMPARE(banda.caja, QRectF(0, 0, pw + 15, 2000));
    QCOMPARE(banda.brocha.color, QColor(52, 84, 123));
    const auto info = std::find_if(p.elementos.begin(), p.elementos.end(), [](const Elemento &e) {
        return e.texto.startsWith(QLatin1String("Resultados provisionales - 100% escrutado"));
    });
    QVERIFY(info != p.elementos.end());
    // Left 530 is the 500 margin plus the 30 text inset.
    QCOMPARE(info->caja.left(), 530.0);
    QCOMPARE(info->caja.top(), 2130.0);
    const auto imagenes = apoyo::deTipo(p, Elemento::Imagen);
    QCOMPARE(imagenes.size(), 2);
    QCOMPARE(imagenes[0].caja, QRectF(500, 505, 2700, 990));
    // The right logo ends at the right margin: x = page width - 500 - 2385.
    QCOMPARE(imagenes[1].caja, QRectF(pw - 500 - 2385, 625, 2385, 750));

    // Title block: title 180 under the banner, a black rule, the scope line.
    const double lh12 = altoLinea(12, true);
    const Elemento *titulo = apoyo::busca(p, QStringLiteral("Resultados del escrutinio"));
    QVERIFY(titulo);
    // Title top: 2300 + 180 + the 30 inset = 2510.
    QCOMPARE(titulo->caja.top(), 2300.0 + 180 + 30);
    QCOMPARE(titulo->fuente.puntos, 12.0);
    QVERIFY(titulo->fuente.negrita);
    // The rule lies one bold 12-point line plus 60 plus 60 below 2480.
    const double yRegla = 2480 + lh12 + 60 + 60;
    const auto lineas = apoyo::deTipo(p, Elemento::Linea);
    QCOMPARE(lineas.first().linea, QLineF(500, yRegla, pw - 500, yRegla));
    QCOMPARE(lineas.first().pluma.color, QColor(Qt::black));
    const QString ambito = esc->Lb_Ambito->text();
    const Elemento *linea = apoyo::busca(p, ambito);
    QVERIFY(linea);
    // The scope line starts 90 under the rule, plus the inset.
    QCOMPARE(linea->caja.top(), yRegla + 90 + 30);
    QVERIFY(!linea->fuente.negrita);

    // The 2015 band over the three figure columns, 100 lower for a municipio.
    const double S0 = int(yRegla + 90 + altoLinea(12, false) + 60 + altoLinea(8, true));
    const double lh8 = altoLinea(8, true);
    const auto bandas = apoyo::deTipo(p, Elemento::Rectangulo);
    const auto b15 = std::find_if(bandas.begin(), bandas.end(),
                                  [](const Elemento &e) { return e.brocha.color == QColor(28, 69, 119); });
    QVERIFY(b15 != bandas.end());
    // The band is 3600 wide, ending at the usable width's right edge, and one bold 8-point line
    // plus 120 high.
    QCOMPARE(b15->caja, QRectF(500 + W - 3600, S0 + 100, 3600, lh8 + 120));
    const Elemento *anio = apoyo::busca(p, QStringLiteral("2015"));
    QCOMPARE(anio->colorTexto, QColor(Qt::white));
    QCOMPARE(anio->alineacion, int(Qt::AlignHCenter));
    // A municipio's report has the 2015 band only.
    QVERIFY(!apoyo::busca(p, QStringLiteral("2011")));

    // The summary from S + 360; the column-header row a line under it, its
    // rule, and the footer.
    const double lh8n = altoLinea(8, false);
    QCOMPARE(apoyo::busca(p, QStringLiteral("Censo"))->caja.top(), S0 + 100 + 360 + 30);
    const Elemento *aElegir = apoyo::busca(p, QStringLiteral("Concejales a elegir"));
    QVERIFY(aElegir);
    const Elemento *cab = apoyo::busca(p, QStringLiteral("Candidaturas"));
    QVERIFY(cab);
    // The heading row's top: the Concejales a elegir row's top less its inset, one line, 60 and
    // one line more.
    const double yCab = aElegir->caja.top() - 30 + lh8n + 60 + lh8n;
    QCOMPARE(cab->caja.top(), yCab + 30);
    QVERIFY(cab->fuente.negrita);
    QVERIFY(apoyo::busca(p, QStringLiteral("Concejales")));
    // The second line drawn is the rule under the column headings.
    QCOMPARE(lineas[1].linea.y1(), yCab + lh8 + 60 + 15);
    const Elemento *pie = apoyo::busca(p, QStringLiteral("Página 1"));
    QVERIFY(pie);
    // The footer ends 500 above the page bottom at the left margin.
    QCOMPARE(pie->caja.bottom(), ph - 500);
    QCOMPARE(pie->caja.left(), 500.0);

    // Rows: mark, bare name, figures; the first shaded, the second not; the
    // seats column and the seats to elect printed at this level too.
    const Elemento *nombre = apoyo::busca(p, QStringLiteral("Barcelona en Comú"));
    QVERIFY(nombre);
    // The name starts after the margin, the 250 mark column and the inset.
    QCOMPARE(nombre->caja.left(), 500.0 + 250 + 30);
    QVERIFY(apoyo::busca(p, QStringLiteral("› ")));
    QVERIFY(apoyo::busca(p, QStringLiteral("176.612")));
    QVERIFY(apoyo::busca(p, QStringLiteral("11")));
    QVERIFY(apoyo::busca(p, QStringLiteral("Concejales a elegir")));
    QList<Elemento> sombras;
    for (const Elemento &e : bandas)
        if (e.brocha.color == QColor(244, 247, 251))
            sombras.append(e);
    // Every other row is shaded starting with the first, so 7 rows give (7 + 1) / 2 = 4 shades.
    QCOMPARE(sombras.size(), (esc->Data1.Recordset.recordCount() + 1) / 2);
    // Each shade starts 30 above its row's text and spans the usable width.
    QCOMPARE(sombras.first().caja.top(), nombre->caja.top() - 30);
    QCOMPARE(sombras.first().caja.width(), double(W));

    // Printing leaves the window's record where it was.
    QCOMPARE(esc->Data1.Recordset.bookmark(), marca);
    // A single page: the label reads 1 of 1, the next button is disabled and no dialog was called.
    QCOMPARE(f->Lb_pagina->text(), QStringLiteral("Página 1 de 1"));
    QVERIFY(!f->Cmd[2]->isEnabled());
    QVERIFY(dialogos->llamadas.isEmpty());
}

void TstImprimir::informeLargoRepiteCabeceras()
{
    // 150 made-up rows give a report of several pages.
    informeLargo(150);
    F_Imprimir *f = previa();
    const auto &paginas = f->vs->paginas();
    QVERIFY(paginas.size() >= 3);
    QCOMPARE(f->NumPaginas, int(paginas.size()));
    // Row index and expected shading run across all pages; the first row is shaded.
    int fila = 0;
    bool sombreada = true;
    for (int n = 0; n < paginas.size(); ++n) {
        const impresion::Pagina &p = paginas[n];
        // Every page: banner, title, both year bands, headings, its own footer.
        QCOMPARE(p.elementos.first().caja, QRectF(0, 0, f->vs->anchoPagina() + 15, 2000));
        QVERIFY(apoyo::busca(p, QStringLiteral("Participación")));
        QVERIFY(apoyo::busca(p, QStringLiteral("2015")));
        QVERIFY(apoyo::busca(p, QStringLiteral("2011")));
        QVERIFY(apoyo::busca(p, QStringLiteral("Territorio")));
        QVERIFY(apoyo::busca(p, QStringLiteral("Página %1").arg(n + 1)));
        // Rows must start below the column heading of their own page.
        const double cabecera = apoyo::busca(p, QStringLiteral("Territorio"))->caja.bottom();
        for (const Elemento &e : apoyo::textos(p)) {
            if (!e.texto.startsWith(QLatin1String("> Municipio")))
                continue;
            // Rows come in order across page breaks, none lost or repeated.
            QCOMPARE(e.texto, QStringLiteral("> Municipio %1").arg(fila, 3, 10, QLatin1Char('0')));
            QVERIFY(e.caja.top() > cabecera);
            // No row runs into the bottom 1000 of the page.
            QVERIFY(e.caja.bottom() <= f->vs->altoPagina() - 1000);
            // Shading alternates from row to row, across page breaks too.
            const bool tieneSombra =
                std::any_of(p.elementos.begin(), p.elementos.end(), [&](const Elemento &s) {
                    return s.tipo == Elemento::Rectangulo && s.brocha.color == QColor(244, 247, 251) &&
                           qAbs(s.caja.top() + 30 - e.caja.top()) < 0.01;
                });
            QCOMPARE(tieneSombra, sombreada);
            sombreada = !sombreada;
            ++fila;
        }
    }
    // All 150 rows are printed.
    QCOMPARE(fila, 150);
    // Empty 2011 turnout prints an empty cell, not 0.
    QVERIFY(!apoyo::busca(paginas.first(), QStringLiteral("0,00")));

    // Paging through the preview.
    const int total = f->NumPaginas;
    QCOMPARE(f->Lb_pagina->text(), QStringLiteral("Página 1 de %1").arg(total));
    QVERIFY(f->Cmd[2]->isEnabled());
    QVERIFY(!f->Cmd[1]->isEnabled());
    for (int i = 1; i < total; ++i)
        f->Cmd[2]->click();
    QCOMPARE(f->vs->paginaVista(), total);
    QCOMPARE(f->Lb_pagina->text(), QStringLiteral("Página %1 de %1").arg(total));
    QVERIFY(!f->Cmd[2]->isEnabled());
    QVERIFY(f->Cmd[1]->isEnabled());
    f->Cmd[1]->click();
    QCOMPARE(f->vs->paginaVista(), total - 1);
    QVERIFY(f->Cmd[2]->isEnabled());
}

void TstImprimir::logoDeCandidaturaSoloVisible()
{
    fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
    FichaSeleccionada = FichaCandidaturas;
    CandidaturaSeleccionada = QStringLiteral("0001");
    CargaCandidaturaPorAmbitos();
    F_Candidatura *w = F_Candidatura::instancia();
    // A 40 by 30 red pixmap stands in for the logo.
    QPixmap logo(40, 30);
    logo.fill(Qt::red);
    w->LogoPar->setPixmap(logo);
    w->LogoPar->resize(40, 30);

    // Hidden, the logo is not printed: only the two banner images remain.
    w->LogoPar->hide();
    {
        F_Imprimir *f = previa();
        QCOMPARE(apoyo::deTipo(f->vs->paginas().first(), Elemento::Imagen).size(), 2);
        F_Imprimir::descarga();
    }
    w->LogoPar->show();
    F_Imprimir *f = previa();
    const impresion::Pagina &p = f->vs->paginas().first();
    const auto imagenes = apoyo::deTipo(p, Elemento::Imagen);
    QCOMPARE(imagenes.size(), 3);
    // The 40 by 30 logo prints 600 by 450, 15 per pixel, at the left margin.
    QCOMPARE(imagenes[2].caja.size(), QSizeF(600, 450));
    QCOMPARE(imagenes[2].caja.left(), 500.0);
    // The two tables beside the logo start 15 w + 90 right of the margin; the
    // column headings go back to the margin.
    const Elemento *votos = apoyo::busca(p, QStringLiteral("Votos"));
    QVERIFY(votos);
    // Width left beside the logo after the margin, the 600 logo, the 90 gap and the right margin.
    const double P = f->vs->anchoPagina() - (500 + 600 + 90) - 500;
    // The 3700 wide tables sit at the right of that width, so "Votos" starts at the margin + 690 +
    // (P - 3700) + the inset.
    QCOMPARE(votos->caja.left(), 500 + 600 + 90 + (P - 3700) + 30);
    // The column headings start at the margin plus the inset, 530.
    QCOMPARE(apoyo::busca(p, QStringLiteral("Territorio"))->caja.left(), 530.0);
}

void TstImprimir::eleccionDelInforme()
{
    fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
    // The council flag wins over the map flag.
    F_Diputacion *dip = F_Diputacion::carga();
    dip->setWindowTitle(QStringLiteral("Diputación de Barcelona"));
    // Both flags set: the council report is printed, with the window's title as its title.
    ImprimiendoDiputacion = true;
    ImprimiendoMapa = true;
    F_Imprimir *f = previa();
    QCOMPARE(TituloInforme, QStringLiteral("Diputación de Barcelona"));
    QCOMPARE(f->vs->orientacion(), 0);
    QVERIFY(apoyo::busca(f->vs->paginas().first(), QStringLiteral("Votos a candidaturas")));
    F_Imprimir::descarga();
    // Unloading clears the map and council flags.
    QVERIFY(!ImprimiendoDiputacion);
    QVERIFY(!ImprimiendoMapa);

    // A map on the analysis tab: no document, the label reads page 1 of 1.
    ImprimiendoMapa = true;
    FichaSeleccionada = FichaAnalisis;
    f = previa();
    // A map on the analysis tab builds no page, yet the label still reads page 1 of 1.
    QVERIFY(f->vs->paginas().isEmpty());
    QCOMPARE(f->Lb_pagina->text(), QStringLiteral("Página 1 de 1"));
    F_Imprimir::descarga();

    // The hemicycle: a portrait page of its own with the banner and title.
    ImprimiendoTarta = true;
    f = previa();
    QCOMPARE(f->vs->paginas().size(), 1);
    QCOMPARE(TituloInforme, QStringLiteral("Reparto de concejales"));
    // The hemicycle page turns off automatic pagination.
    QVERIFY(!f->vs->paginacionAutomatica());
    ImprimiendoTarta = false;
    QVERIFY(dialogos->llamadas.isEmpty());
}

void TstImprimir::impresionCanceladaYDescarga()
{
    fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
    FichaSeleccionada = FichaEscrutinio;
    CargaEscrutinio();
    F_Imprimir *f = previa();
    const auto antes = f->vs->paginas().size();
    // Print from the preview, cancelled in the dialog.
    dialogos->respuestas.enqueue(false);
    // The queued false answers the print dialog as cancelled.
    f->Cmd[0]->click();
    QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::Imprimir).size(), 1);
    const auto mensajes = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
    // A cancelled print shows one information message and leaves the preview and its pages as they
    // were.
    QCOMPARE(mensajes.size(), 1);
    QCOMPARE(mensajes.first().texto, QStringLiteral("No se ha lanzado el informe"));
    QCOMPARE(mensajes.first().icono, ui::IconoMensaje::Informacion);
    QVERIFY(menu->ventana.isEnabled());
    QCOMPARE(f->vs->paginas().size(), antes);
    // The last result is Cancelado and the window stays in preview.
    QCOMPARE(F_Imprimir::UltimoResultado(), F_Imprimir::Resultado::Cancelado);
    QVERIFY(f->vs->vistaPrevia());
}

void TstImprimir::procedimientosSinLlamador()
{
    fixtures::eligeAmbito(QStringLiteral("09081301900"), NivelMunicipio);
    FichaSeleccionada = FichaEscrutinio;
    CargaEscrutinio();
    F_Imprimir *f = previa();

    // A print without the dialog, to a PDF file standing for the printer.
    QTemporaryDir dir;
    // The printer writes a PDF file, so EjecutaBotonSinDialogo(0) prints without the dialog.
    f->vs->impresora().setOutputFormat(QPrinter::PdfFormat);
    f->vs->impresora().setOutputFileName(dir.filePath(QStringLiteral("directo.pdf")));
    f->EjecutaBotonSinDialogo(0);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("directo.pdf"))).size() > 0);
    // Every preview page is printed and the window stays in preview.
    QCOMPARE(f->vs->paginasImpresas().size(), f->vs->paginas().size());
    QVERIFY(f->vs->vistaPrevia());
    QVERIFY(dialogos->llamadasDe(ui::LlamadaDialogo::Imprimir).isEmpty());

    // The dot 150 across at the left margin.
    f->OmitirEncabezado = true;
    // A new document without the banner, with the current y at 4000.
    f->vs->iniciaDocumento();
    f->vs->setYActual(4000);
    f->PintaCirculo();
    const auto elipses = apoyo::deTipo(f->vs->paginas().first(), Elemento::Elipse);
    QCOMPARE(elipses.size(), 1);
    // The dot sits 60 right of the margin and 60 below y: (560, 4060), 150 square.
    QCOMPARE(elipses.first().caja, QRectF(560, 4060, 150, 150));
    QCOMPARE(elipses.first().brocha.color, QColor(28, 69, 119));
    // The brush colour is back to 0 after the dot.
    QCOMPARE(f->vs->colorBrocha(), 0L);

    // The variants print into the open document.
    f->ImprimeTablaEscrutinioComparado();
    QVERIFY(apoyo::busca(f->vs->paginas().first(), QStringLiteral("Resultados del escrutinio")));
    f->vs->terminaDocumento();

    // The second dispatcher: the candidature table with a second group.
    FichaSeleccionada = FichaCandidaturas;
    CandidaturaSeleccionada = QStringLiteral("0001");
    CargaCandidaturaPorAmbitos();
    // FilaCabeceraCandidatura is CabeceraColumnas with an empty first cell.
    f->GeneraDocumentoAlternativo();
    QCOMPARE(CabeceraColumnas, QStringLiteral("Votos|%  |Concejales|Votos|%  |Concejales;"));
    QCOMPARE(f->FilaCabeceraCandidatura, QStringLiteral("|Votos|%  |Concejales|Votos|%  |Concejales;"));

    // Listing by territory: a name only where it changes.
    f->OmitirEncabezado = true;
    f->vs->iniciaDocumento();
    FormatoTablaInforme = QStringLiteral("<3000|<1000;");
    // Candidatures of municipio 019 at CLAVE 3, most votes first.
    f->ImprimeListadoPorAmbito(QStringLiteral(
        "SELECT a.NOMBRE AS nombre, c.SIGLA AS Sigla, r.PROVINCIA AS Provincia, r.MUNICIPIO AS Municipio,"
        " r.VOTOS_ACT AS Votos_act, r.VOTOS_ANT AS Votos_ant, r.PVOTOS_ACT AS pVotos_act,"
        " r.PVOTOS_ANT AS pVotos_ANT, r.ESCA_ACT AS Esca_ACT, r.ESCA_ANT AS Esca_ANT"
        " FROM RESULTADOS r JOIN AMBITOS a ON a.AUTONOMIA = r.AUTONOMIA AND a.PROVINCIA = r.PROVINCIA"
        " AND a.COMARCA = r.COMARCA AND a.MUNICIPIO = r.MUNICIPIO AND a.DISTRITO = r.DISTRITO"
        " JOIN CANDIDATURAS c ON c.CANDIDATURA = r.CANDIDATURA"
        " WHERE r.CLAVE = 3 AND r.MUNICIPIO = '019' ORDER BY r.VOTOS_ACT DESC"));
    f->vs->terminaDocumento();
    int nombres = 0;
    for (const Elemento &e : apoyo::textos(f->vs->paginas().first()))
        nombres += e.texto == QLatin1String("Barcelona") && e.fuente.negrita == false;
    // All rows share one territory, so its name is printed once, not in bold.
    QCOMPARE(nombres, 1);
    QVERIFY(apoyo::busca(f->vs->paginas().first(), QStringLiteral("BCOMU")));

    // A listing without rows: its message and nothing printed.
    f->OmitirEncabezado = true;
    f->vs->iniciaDocumento();
    // The WHERE 0 query returns no rows: the message shows and the page stays empty.
    f->ImprimeListadoPorAmbito(QStringLiteral("SELECT NOMBRE AS nombre FROM AMBITOS WHERE 0"));
    f->vs->terminaDocumento();
    const auto mensajes = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
    QCOMPARE(mensajes.size(), 1);
    QCOMPARE(mensajes.first().texto, QStringLiteral("No hay resultados por territorio."));
    QVERIFY(f->vs->paginas().first().elementos.isEmpty());
}

void TstImprimir::pdfDelInforme()
{
    // The test fails instead of skipping when pdftotext is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is needed to read the PDF back");
    fixtures::eligeAmbito(QStringLiteral("09081301900"), NivelMunicipio);
    FichaSeleccionada = FichaEscrutinio;
    CargaEscrutinio();
    F_Imprimir *f = previa();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("escrutinio.pdf"));
    QString motivo;
    QVERIFY2(f->vs->guardaPdf(ruta, &motivo), qPrintable(motivo));
    const QString texto =
        apoyo::poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    // The check returns the first text missing or out of order; empty means all were found in
    // order.
    const QString falta = apoyo::faltaEnOrden(
        texto,
        {QStringLiteral("Resultados provisionales"), QStringLiteral("Resultados del escrutinio"),
         F_Escrutinio::instancia()->Lb_Ambito->text(), QStringLiteral("2015"), QStringLiteral("Candidaturas"),
         QStringLiteral("Barcelona en Comú"), QStringLiteral("176.612"), QStringLiteral("25,21"),
         QStringLiteral("11"), QStringLiteral("Página 1")});
    QVERIFY2(falta.isEmpty(), qPrintable(falta + QStringLiteral(" missing or out of order:\n") + texto));
}

void TstImprimir::impresionAFicheroEnteraONada_data()
{
    QTest::addColumn<QString>("disco"); // "" an ordinary folder
    QTest::addColumn<QString>("causa"); // "" printed
    // An ordinary folder: the print must replace the earlier file.
    QTest::newRow("over an earlier file") << ""
                                          << "";
    QTest::newRow("full disk") << "lleno"
                               << "El disco está lleno.";
    QTest::newRow("read-only disk") << "lectura"
                                    << "El disco es de solo lectura.";
}

void TstImprimir::impresionAFicheroEnteraONada()
{
    // Printed to a file from the print dialog, over an earlier file: the
    // document takes its place whole, or the earlier file keeps its bytes and
    // the operator reads which file and why.
    QFETCH(QString, disco);
    QFETCH(QString, causa);
    // The message texts are fixed so the full message can be compared.
    Idioma::FijaTexto(10110, QStringLiteral("No se ha podido guardar el fichero"));
    Idioma::FijaTexto(10111, QStringLiteral("El disco está lleno."));
    Idioma::FijaTexto(10113, QStringLiteral("El disco es de solo lectura."));
    QTemporaryDir dir;
    // Only the full and read-only rows use the small disk; it is skipped when not available.
    fixtures::DiscoPequeno pequeno;
    QString ruta = dir.filePath(QStringLiteral("informe.pdf"));
    if (!disco.isEmpty()) {
        if (!pequeno.disponible())
            QSKIP(qPrintable(pequeno.motivo()));
        ruta = pequeno.ruta(QStringLiteral("informe.pdf"));
    }
    const QByteArray anterior("%PDF-1.4 an earlier report\n%%EOF\n");
    {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(anterior) == anterior.size());
    }
    // The disk is filled or made read-only after the earlier file is written.
    if (disco == QLatin1String("lleno"))
        QVERIFY2(pequeno.llena(), qPrintable(pequeno.motivo()));
    else if (disco == QLatin1String("lectura"))
        QVERIFY2(pequeno.soloLectura(), qPrintable(pequeno.motivo()));

    fixtures::eligeAmbito(QStringLiteral("09081301900"), NivelMunicipio);
    FichaSeleccionada = FichaEscrutinio;
    CargaEscrutinio();
    F_Imprimir *f = previa();
    // The queued path answers the print dialog, which prints to that file.
    dialogos->respuestas.enqueue(ruta);
    f->Cmd[0]->click();

    QFile escrito(ruta);
    QVERIFY(escrito.open(QIODevice::ReadOnly));
    const QByteArray bytes = escrito.readAll();
    const auto mensajes = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
    if (causa.isEmpty()) {
        QVERIFY(mensajes.isEmpty());
        // The file holds a new, complete PDF in place of the earlier bytes.
        QVERIFY(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF") && bytes != anterior);
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QVERIFY(apoyo::poppler(QStringLiteral("pdftotext"), {ruta, QStringLiteral("-")})
                        .contains(QStringLiteral("Resultados del escrutinio")));
        return;
    }
    // On failure the earlier bytes stay and one critical message gives title, path and cause.
    QCOMPARE(bytes, anterior);
    QCOMPARE(mensajes.size(), 1);
    QCOMPARE(mensajes[0].texto,
             QStringLiteral("No se ha podido guardar el fichero\n") + ruta + QStringLiteral("\n\n") + causa);
    QCOMPARE(mensajes[0].icono, ui::IconoMensaje::Critico);
    // The preview is still there to print again.
    QCOMPARE(F_Imprimir::instancia(), f);
    QVERIFY(!f->vs->paginas().isEmpty());
}

void TstImprimir::bandasSobreSusColumnas_data()
{
    QTest::addColumn<QString>("informe");
    QTest::addColumn<int>("bandas");
    QTest::newRow("participación") << "participacion" << 2;
    QTest::newRow("escrutinio") << "escrutinio" << 1;
    QTest::newRow("candidatura") << "candidatura" << 1;
    QTest::newRow("simulación") << "simulacion" << 2;
    QTest::newRow("diputación") << "diputacion" << 2;
}

void TstImprimir::bandasSobreSusColumnas()
{
    QFETCH(QString, informe);
    QFETCH(int, bandas);
    // Province scope for all reports but escrutinio, which switches to a municipio.
    fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
    if (informe == QLatin1String("participacion")) {
        FichaSeleccionada = FichaParticipacion;
        CargaParticipacion();
    } else if (informe == QLatin1String("escrutinio")) {
        fixtures::eligeAmbito(QStringLiteral("09081301900"), NivelMunicipio);
        FichaSeleccionada = FichaEscrutinio;
        CargaEscrutinio();
    } else if (informe == QLatin1String("candidatura")) {
        FichaSeleccionada = FichaCandidaturas;
        CandidaturaSeleccionada = QStringLiteral("0001");
        CargaCandidaturaPorAmbitos();
    } else if (informe == QLatin1String("simulacion")) {
        FichaSeleccionada = FichaAnalisis;
        SubvistaAnalisis = 0;
        F_Analisis::carga();
    } else {
        F_Diputacion::carga();
        ImprimiendoDiputacion = true;
    }
    const impresion::Pagina p = previa()->vs->paginas().value(0);

    // The column headings: the row of the first column's heading, in the
    // order of their cells, the blank gap cells left out.
    const Elemento *primera = apoyo::busca(p, CabeceraPrimeraColumna);
    QVERIFY(primera);
    QList<QRectF> celdas;
    // Heading cells: texts on the first heading's line, right of it and not blank, bounded by
    // their clip rectangles.
    for (const Elemento &e : apoyo::textos(p))
        if (e.caja.top() == primera->caja.top() && !e.texto.trimmed().isEmpty() && &e != primera &&
            e.recorte.left() > primera->recorte.left())
            celdas.append(e.recorte);
    std::sort(celdas.begin(), celdas.end(),
              [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
    QList<Elemento> franjas;
    // Bands are rectangles in either of the two year colours.
    for (const Elemento &e : apoyo::deTipo(p, Elemento::Rectangulo))
        if (e.brocha.color == QColor(28, 69, 119) || e.brocha.color == QColor(224, 224, 224))
            franjas.append(e);
    QCOMPARE(franjas.size(), bandas);
    // Cells split evenly between bands: 6 cells and 2 bands give 3 each, band 0 over cells 0 to 2
    // and band 1 over cells 3 to 5.
    QCOMPARE(celdas.size() % bandas, 0);
    // Each band from the left edge of its group's first heading to the right
    // edge of its last: 2015 over the first group, 2011 over the second.
    const qsizetype porGrupo = celdas.size() / bandas;
    for (int b = 0; b < bandas; ++b) {
        const QRectF &franja = franjas[b].caja;
        QCOMPARE(franja.left(), celdas[b * porGrupo].left());
        QCOMPARE(franja.right(), celdas[(b + 1) * porGrupo - 1].right());
        // Each band lies above the column headings.
        QVERIFY(franja.bottom() <= primera->caja.top());
    }
    // The first band is in the 2015 colour.
    QCOMPARE(franjas.first().brocha.color, QColor(28, 69, 119));
}

void TstImprimir::mismaPaginaEnCadaSalida()
{
    // The turnout chart page leaves the pen at "none"; a later run of the
    // same window must not draw its title rule with it.
    fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
    FichaSeleccionada = FichaParticipacion;
    CargaParticipacion();
    QVERIFY(PVotosAmbito[0] > 0);
    ImprimiendoGrafico = true;
    QTemporaryDir dir;
    F_Imprimir *f = previa();
    // The preview pages, described, are the reference for both printed runs.
    const QStringList vista = apoyo::describe(f->vs->paginas());
    dialogos->respuestas.enqueue(dir.filePath(QStringLiteral("desde-la-vista.pdf")));
    // Printed from the preview to the queued file; the printed pages are kept.
    f->Cmd[0]->click();
    const QList<impresion::Pagina> desdeLaVista = f->vs->paginasImpresas();
    F_Imprimir::descarga();
    // With preview off, carga prints at once, taking the second queued path.
    VistaPreviaActiva = false;
    dialogos->respuestas.enqueue(dir.filePath(QStringLiteral("directa.pdf")));
    f = F_Imprimir::carga();
    const QList<impresion::Pagina> directa = f->vs->paginasImpresas();

    QCOMPARE(apoyo::describe(desdeLaVista), vista);
    QCOMPARE(apoyo::describe(directa), vista);
    // The title rule: a visible black line from margin to margin.
    const auto lineas = apoyo::deTipo(desdeLaVista.value(0), Elemento::Linea);
    QVERIFY(!lineas.isEmpty());
    QCOMPARE(lineas.first().linea.x1(), 500.0);
    // The title rule uses pen style 0, starting at the left margin.
    QCOMPARE(lineas.first().pluma.estilo, 0);
    QCOMPARE(lineas.first().pluma.color, QColor(Qt::black));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("directa.pdf"))).size() > 0);
}

void TstImprimir::botonesDePagina_data()
{
    QTest::addColumn<QString>("informe");
    QTest::addColumn<int>("siguientes");
    QTest::addColumn<int>("anteriores");
    QTest::addColumn<bool>("imprime");
    QTest::addColumn<int>("pagina"); // 0: the last
    QTest::addColumn<bool>("anterior");
    QTest::addColumn<bool>("siguiente");
    // Each row: report, next and previous clicks, whether to print, the page expected and whether
    // previous and next are enabled.
    QTest::newRow("tabla de una página") << "tabla" << 0 << 0 << false << 1 << false << false;
    QTest::newRow("gráfico de una página") << "grafico" << 0 << 0 << false << 1 << false << false;
    QTest::newRow("gráfico, siguiente pulsado") << "grafico" << 1 << 0 << false << 1 << false << false;
    QTest::newRow("mapa sin documento") << "mapa" << 0 << 0 << false << 1 << false << false;
    QTest::newRow("informe largo al abrirse") << "largo" << 0 << 0 << false << 1 << false << true;
    QTest::newRow("en la cuarta página") << "largo" << 3 << 0 << false << 4 << true << true;
    QTest::newRow("impreso desde la cuarta") << "largo" << 3 << 0 << true << 4 << true << true;
    QTest::newRow("de vuelta a la primera") << "largo" << 3 << 3 << false << 1 << false << true;
    QTest::newRow("más allá de la última") << "largo" << 20 << 0 << false << 0 << true << false;
}

void TstImprimir::botonesDePagina()
{
    QFETCH(QString, informe);
    QFETCH(int, siguientes);
    QFETCH(int, anteriores);
    QFETCH(bool, imprime);
    QFETCH(int, pagina);
    QFETCH(bool, anterior);
    QFETCH(bool, siguiente);
    if (informe == QLatin1String("largo")) {
        // 300 made-up rows give at least five pages.
        informeLargo(300);
    } else if (informe == QLatin1String("tabla")) {
        fixtures::eligeAmbito(QStringLiteral("09081301900"), NivelMunicipio);
        FichaSeleccionada = FichaEscrutinio;
        CargaEscrutinio();
    } else {
        fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
        const bool grafico = informe == QLatin1String("grafico");
        FichaSeleccionada = grafico ? FichaParticipacion : FichaAnalisis;
        (grafico ? ImprimiendoGrafico : ImprimiendoMapa) = true;
    }
    F_Imprimir *f = previa();
    // At least 1, so a map with no document reads "Página 1 de 1".
    const int total = qMax(1, int(f->vs->paginas().size()));
    QVERIFY(informe != QLatin1String("largo") || total >= 5);
    for (int i = 0; i < siguientes; ++i)
        f->Cmd[2]->click();
    for (int i = 0; i < anteriores; ++i)
        f->Cmd[1]->click();
    QTemporaryDir dir;
    // Printing must not change the page shown.
    if (imprime) {
        dialogos->respuestas.enqueue(dir.filePath(QStringLiteral("impreso.pdf")));
        f->Cmd[0]->click();
        QCOMPARE(f->vs->paginasImpresas().size(), f->vs->paginas().size());
    }
    if (pagina == 0)
        pagina = total;
    QCOMPARE(f->vs->paginaVista(), pagina);
    QCOMPARE(f->Lb_pagina->text(), QStringLiteral("Página %1 de %2").arg(pagina).arg(total));
    QCOMPARE(f->Cmd[1]->isEnabled(), anterior);
    QCOMPARE(f->Cmd[2]->isEnabled(), siguiente);
}

QTEST_MAIN(TstImprimir)
#include "tst_imprimir.moc"
