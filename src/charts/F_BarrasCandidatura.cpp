/*
 * Builds the candidature bar chart from fixed design coordinates converted with tw, and redraws it
 * after every resize. The constructor lays out the frame, the 0-100 scale captions, the axis
 * lines, the two bars with their share labels and the two year bands. alCargar sets the title and
 * the election colours. Pinta copies the scope heading, the name and the logo from F_Candidatura
 * when that window exists. It then sets each bar's height from element 0 of PVotosActCandidatura
 * and PVotosAntCandidatura.
 */
#include "charts/F_BarrasCandidatura.h"

#include "estado/General.h"
#include "maps/ControlesMapa.h"
#include "platform/format/Formato.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Unidades.h"
#include "tables/F_Candidatura.h"
#include "ventanas/Formularios.h"

#include <QLabel>
#include <cmath>

using ui::tw;

namespace
{

// Builds a black line as a filled Forma between two design points. Width and height are the
// converted ends' difference plus one, at least 1 pixel, so a horizontal line (y1 == y2) still
// gets one pixel of height.
graficos::Forma *raya(QWidget *padre, const QString &nombre, int x1, int y1, int x2, int y2)
{
    auto *f = new graficos::Forma(
        nombre, padre,
        QRect(tw(x1), tw(y1), std::max(1, tw(x2) - tw(x1) + 1), std::max(1, tw(y2) - tw(y1) + 1)));
    f->ponRelleno(0);
    return f;
}

} // namespace

F_BarrasCandidatura::F_BarrasCandidatura(QWidget *padre) : Ventana(padre)
{
    using graficos::Forma;
    setWindowTitle(QStringLiteral("Candidatura"));
    setFont(ui::fuenteArial(8.25, true));
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 3);
    marco.lbtitulo->setFont(ui::fuenteArial(14.25));
    marco.lbtitulo->setText(QStringLiteral("RESULTADOS COMPARATIVOS DE CANDIDATURA"));
    marco.lbtitulo->setGeometry(tw(165), tw(45), 700, 26);
    marco.Lb_Ambito->setFont(ui::fuenteArial(11.25, true));
    marco.Lb_Ambito->setGeometry(tw(165), tw(720), tw(11820), tw(630));
    marco.Lb_Ambito->setWordWrap(true);
    marco.Lb_Ambito->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    marco.pictureDestino->setGeometry(tw(12165), tw(9885), tw(2565), tw(330));

    Picture1 = mapas::marcoBlanco(this, QStringLiteral("Picture1"), tw(1260), tw(1500), tw(7980), tw(5295));
    LogoPar = new QLabel(Picture1);
    LogoPar->setObjectName(QStringLiteral("LogoPar"));
    LogoPar->move(tw(45), tw(105));
    Lb_Denominacion = mapas::etiqueta(Picture1, QStringLiteral("Lb_Denominacion"), tw(990), tw(90), tw(6630),
                                      tw(720), ui::fuenteArial(9.75, true), QStringLiteral("Candidatura"));
    Lb_Denominacion->setWordWrap(true);
    Lb_Denominacion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1[11] = mapas::etiqueta(Picture1, QStringLiteral("Label1(11)"), 0, tw(1275), tw(600), 14,
                                 ui::fuenteArial(8.25), QStringLiteral("%"));
    Label1[11]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1[4] = mapas::etiqueta(Picture1, QStringLiteral("Label1(4)"), tw(315), tw(1440), 20, 14,
                                ui::fuenteArial(8.25));
    // Captions run from top to bottom: Label1(5) shows "100" at 1605 twips, and each later one
    // sits 690 twips lower, down to "0" on Label1(10).
    static const char *const escala[6] = {"100", "80", "60", "40", "20", "0"};
    for (int i = 5; i <= 10; ++i) {
        Label1[i] = mapas::etiqueta(Picture1, nombreElemento("Label1", i), 0, tw(1605 + 690 * (i - 5)),
                                    tw(600), 14, mapas::fuenteVerdana(8.25), QLatin1String(escala[i - 5]));
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Line2 = raya(Picture1, QStringLiteral("Line2(0)"), 675, 1485, 675, 5130);
    Line3[2] = raya(Picture1, QStringLiteral("Line3(2)"), 300, 1485, 690, 1485);
    Line3[0] = raya(Picture1, QStringLiteral("Line3(0)"), 675, 5130, 3075, 5130);
    Line3[1] = raya(Picture1, QStringLiteral("Line3(1)"), 3075, 5130, 5475, 5130);
    Line4[0] = raya(Picture1, QStringLiteral("Line4(0)"), 3075, 1485, 3075, 5130);
    Line4[1] = raya(Picture1, QStringLiteral("Line4(1)"), 5460, 1485, 5460, 5130);
    // The 2015 bar stands at x 1485 and the 2011 bar at x 3900. Their design fills are set here
    // only; Pinta changes just their geometry.
    static const int xBarra[2] = {1485, 3900};
    static const std::int32_t colorBarra[2] = {0x000080, 0x808080};
    for (int b = 0; b < 2; ++b) {
        Shape2[b] = new Forma(nombreElemento("Shape2", b), Picture1, ui::twRect(xBarra[b], 1680, 750, 3450));
        Shape2[b]->ponRelleno(colorBarra[b]);
        // The share label starts 10 pixels left of the bar's inner edge and is 20 pixels wider, so
        // that the centred text is over the bar.
        Lb_pvot[b] =
            mapas::etiqueta(Picture1, nombreElemento("Lb_pvot", b), tw(xBarra[b] + 45) - 10, tw(1470),
                            tw(750) + 20, 14, ui::fuenteArial(8.25), QStringLiteral("999,99"));
        Lb_pvot[b]->setAlignment(Qt::AlignCenter);
    }

    static const int xBanda[2] = {1950, 4350}, anchoBanda[2] = {2370, 2385};
    for (int b = 0; b < 2; ++b) {
        Picture3[b] = mapas::caja(this, nombreElemento("Picture3", b), tw(xBanda[b]), tw(2655),
                                  tw(anchoBanda[b]), tw(345));
        mapas::ponFondo(Picture3[b], 0x800000);
        Label2[b] = mapas::etiqueta(Picture3[b], nombreElemento("Label2", b), 0, 0, tw(anchoBanda[b]),
                                    tw(345), ui::fuenteArial(9.75, true),
                                    b == 0 ? QStringLiteral("2015") : QStringLiteral("2011"));
        Label2[b]->setAlignment(Qt::AlignCenter);
        mapas::ponColorTexto(Label2[b], 0xFFFFFF);
    }
}

void F_BarrasCandidatura::alCargar()
{
    using namespace General;
    FormateaVentana(this);
    setWindowTitle(Idioma::Texto(38).trimmed());
    // The bands take the current and previous election colours. The 2015 caption is white and the
    // 2011 caption black, whatever the colour.
    mapas::ponFondo(Picture3[0], ColorEleccionActual);
    mapas::ponFondo(Picture3[1], ColorEleccionAnterior);
    mapas::ponColorTexto(Label2[0], 0xFFFFFF);
    mapas::ponColorTexto(Label2[1], 0);
    // The title copies the translated window title, and adjustSize makes its width fit the new
    // text.
    marco.lbtitulo->setText(windowTitle());
    marco.lbtitulo->adjustSize();
    mapas::ponColorTexto(marco.lbtitulo, ColorTitulo);
}

void F_BarrasCandidatura::resizeEvent(QResizeEvent *e)
{
    // The base class handles the resize first; the chart is then repainted, so every resize
    // refreshes it from the current shares.
    Ventana::resizeEvent(e);
    Pinta();
}

void F_BarrasCandidatura::Pinta()
{
    ui::CursorEspera espera;
    const F_Candidatura *candidatura = F_Candidatura::instancia();
    marco.Lb_Ambito->hide();
    // Without a candidatures window both the scope heading and the name are emptied rather than
    // left from an earlier paint.
    marco.Lb_Ambito->setText(candidatura ? candidatura->Lb_cAmbito->text() : QString());
    marco.Lb_Ambito->show();
    Lb_Denominacion->setText(candidatura ? candidatura->Lb_Ambito->text() : QString());
    // The logo is copied only while it is visible within the candidatures window; otherwise this
    // chart's logo is hidden.
    if (candidatura && candidatura->LogoPar->isVisibleTo(candidatura)) {
        LogoPar->setPixmap(candidatura->LogoPar->pixmap());
        LogoPar->adjustSize();
        LogoPar->show();
    } else {
        LogoPar->hide();
    }
    const double cuotas[2] = {PVotosActCandidatura[0], PVotosAntCandidatura[0]};
    // Both bars and labels are hidden first, so a bar whose share is skipped below stays hidden.
    for (int b = 0; b < 2; ++b) {
        Shape2[b]->hide();
        Lb_pvot[b]->hide();
    }
    for (int b = 0; b < 2; ++b) {
        const double p = cuotas[b];
        // A share not above -1 leaves its bar and label hidden; the negated test also skips a NaN
        // share.
        if (!(p > -1))
            continue;
        // Heights are in pixels, clamped at 100 %. For p = 50, alto = 115 and arriba = 230 - 115 +
        // 112 = 227, so the bar spans y 227 to the base at 342 (height 115). For p >= 100, the top
        // is y 112.
        const double alto = p < 100 ? AltoBarras * p / 100 : AltoBarras;
        const double arriba = AltoBarras - alto + 112;
        const int y1 = int(std::lround(arriba));
        Shape2[b]->setGeometry(Shape2[b]->x(), y1, Shape2[b]->width(), BaseBarras - y1);
        // The label sits 17 pixels above the bar's top, rounded separately from the bar.
        Lb_pvot[b]->move(Lb_pvot[b]->x(), int(std::lround(arriba - 17)));
        Lb_pvot[b]->setText(fmt::formatea(p, QStringLiteral("##0.#0")));
        Lb_pvot[b]->setEnabled(true);
        Shape2[b]->show();
        Lb_pvot[b]->show();
    }
}
