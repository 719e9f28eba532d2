/*
 * Builds the turnout chart from twip coordinates placed on the window itself. For each election
 * there is a 14 h bar, an 18 h bar, a participation bar rising from a baseline and an abstention
 * bar hanging below it, with a fixed -100 to 100 scale, year headings and a colour key. alCargar
 * sets the language captions and heading colours and then paints; every resize paints again.
 * PintaBarrasParticipacion finds the open window and resets the bar colours. It hides all bars and
 * captions and shows again each one whose figure is above -1.
 */
#include "charts/F_BarrasParticipacion.h"

#include "charts/Graficos.h"
#include "estado/General.h"
#include "maps/ControlesMapa.h"
#include "platform/format/Formato.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Unidades.h"
#include "ventanas/Formularios.h"

#include <QLabel>
#include <QPainter>
#include <cmath>

using ui::tw;

namespace
{

// With 20 twips per point, 100 % lies 2000 twips above the baseline (2200) and -100 % 2000 twips
// below it (6200).
constexpr int BaseTwips = 4200;   // the baseline (0 %)
constexpr int TwipsPorPunto = 20; // 100 % is 2000 twips

// Converts twips to pixels, rounding to the nearest pixel.
int px(double twips)
{
    return int(std::lround(twips / ui::kTwipsPorPixel));
}

// The fixed percentage scale beside the frame: 100 at the top down to -100,
// one number every 10 points, at the bars' own scale.
class EscalaPorcentaje : public QWidget
{
  public:
    EscalaPorcentaje(QWidget *padre, QRect geometria) : QWidget(padre)
    {
        setObjectName(QStringLiteral("Picture2"));
        setGeometry(geometria);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(ui::fuenteArial(7));
        p.setPen(QColor(0x40, 0x40, 0x40));
        for (int v = 100; v >= -100; v -= 10) {
            // Each value's baseline offset is turned into pixels and made relative to the scale
            // widget. For v = 100 that is px(2200) - y(), where y() is px(1740). The number is
            // centred in a 14-pixel band on that row.
            const int y = px(BaseTwips - v * TwipsPorPunto) - this->y();
            p.drawText(QRect(0, y - 7, width() - 3, 14), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(v));
        }
    }
};

// Vertical when x1 == x2, otherwise horizontal. The two-pixel thickness starts one pixel before
// the converted coordinate, so the line covers that pixel and the one before it.
graficos::Forma *raya(QWidget *padre, const QString &nombre, int x1, int y1, int x2, int y2)
{
    // Width 2 in dark grey; horizontal or vertical.
    const QRect r = x1 == x2 ? QRect(px(x1) - 1, px(y1), 2, px(y2) - px(y1) + 1)
                             : QRect(px(x1), px(y1) - 1, px(x2) - px(x1) + 1, 2);
    auto *f = new graficos::Forma(nombre, padre, r);
    f->ponRelleno(0x404040);
    return f;
}

// Bars are created hidden. ponBarra later keeps their x and width and changes only their top and
// height.
graficos::Forma *barra(QWidget *padre, const QString &nombre, int x, int y, int ancho, int alto)
{
    auto *f = new graficos::Forma(nombre, padre, QRect(px(x), px(y), px(ancho), px(alto)));
    f->hide();
    return f;
}

// One bar and its caption, or neither when the figure is missing or not above 0 where that matters.
void ponBarra(graficos::Forma *forma, QLabel *texto, double valor, bool colgada)
{
    // For valor 60, alto = 1200 twips. An upright bar spans 3000 to the baseline at 4200, with its
    // caption 200 twips above at 2800. A hanging bar spans 4200 to 5400, with its caption 20 twips
    // below its bottom.
    const double alto = valor * TwipsPorPunto;
    const double arriba = colgada ? BaseTwips : BaseTwips - alto;
    // The height is taken from the two rounded ends, so every upright bar ends and every hanging
    // bar starts on the same baseline pixel.
    const int y1 = px(arriba), y2 = px(arriba + alto);
    forma->setGeometry(forma->x(), y1, forma->width(), y2 - y1);
    // Captions use the "###.0#" pattern followed by a percent sign; adjustSize fits the label
    // before it is moved.
    texto->setText(fmt::formatea(valor, QStringLiteral("###.0#")) + QLatin1Char('%'));
    texto->adjustSize();
    texto->move(texto->x(), colgada ? px(arriba + alto + 20) : px(arriba - 200));
    forma->show();
    texto->show();
}

} // namespace

F_BarrasParticipacion::F_BarrasParticipacion(QWidget *padre) : Ventana(padre)
{
    using graficos::Forma;
    setFont(QFont(QStringLiteral("Verdana"), 8));
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 1);
    marco.lbtitulo->setFont(ui::fuenteArial(14.25));
    marco.lbtitulo->setText(QStringLiteral("RESULTADOS COMPARATIVOS DE CANDIDATURA"));
    marco.lbtitulo->setGeometry(tw(165), tw(45), 700, 26);
    marco.Lb_Ambito->setFont(ui::fuenteArial(11.25, true));
    marco.Lb_Ambito->setGeometry(tw(180), tw(705), tw(5880), tw(330));
    // The picture box is placed at y -10000, outside the window's visible area.
    marco.pictureDestino->setGeometry(tw(60), -10000, tw(240), tw(330));

    Line1[2] = raya(this, QStringLiteral("Line1(2)"), 570, 1740, 8325, 1740);
    Line1[1] = raya(this, QStringLiteral("Line1(1)"), 555, 6645, 8310, 6645);
    Line2[1] = raya(this, QStringLiteral("Line2(1)"), 1125, 1740, 1125, 6640);
    Line2[0] = raya(this, QStringLiteral("Line2(0)"), 4725, 1740, 4725, 6640);
    Line2[2] = raya(this, QStringLiteral("Line2(2)"), 8325, 1740, 8325, 6640);
    // Line1(0) is the 0 % baseline, at the height that ponBarra measures every bar from.
    Line1[0] = raya(this, QStringLiteral("Line1(0)"), 1110, BaseTwips, 8330, BaseTwips);
    // The scale spans 1740 to 6645 twips, the frame's own height, so its numbers line up with the
    // bars' scale.
    Picture2 = new EscalaPorcentaje(this, ui::twRect(510, 1740, 600, 4905));
    Label1[2] = mapas::etiqueta(this, QStringLiteral("Label1(2)"), tw(825), tw(1425), tw(195), tw(270),
                                ui::fuenteArial(9.75, true), QStringLiteral("%"));

    cabecera_act = new Forma(QStringLiteral("cabecera_act"), this, ui::twRect(1140, 1350, 3585, 390));
    cabecera_ant = new Forma(QStringLiteral("cabecera_ant"), this, ui::twRect(4740, 1350, 3600, 390));
    for (int i = 0; i < 2; ++i) {
        lb_anio[i] = mapas::etiqueta(this, nombreElemento("lb_año", i), tw(i == 0 ? 1185 : 4815), tw(1410),
                                     tw(3480), tw(300), ui::fuenteArial(11.25, true),
                                     i == 0 ? QStringLiteral("2015") : QStringLiteral("2011"));
        lb_anio[i]->setAlignment(Qt::AlignCenter);
        mapas::ponColorTexto(lb_anio[i], i == 0 ? 0xFFFFFF : 0);
    }

    // For each election, participation and abstention share one x. Their y here is provisional,
    // since ponBarra repositions them vertically.
    static const int x1[2] = {1680, 5280}, x2[2] = {2505, 6105}, xp[2] = {3315, 6915};
    for (int y = 0; y < 2; ++y) {
        sh_1[y] = barra(this, nombreElemento("sh_1", y), x1[y], 3705, 825, 495);
        sh_2[y] = barra(this, nombreElemento("sh_2", y), x2[y], 3705, 810, 495);
        sh_p[y] = barra(this, nombreElemento("sh_p", y), xp[y], 3705, 810, 495);
        sh_a[y] = barra(this, nombreElemento("sh_a", y), xp[y], 4215, 810, 495);
    }
    // Eight captions, four per election, indexed 4 * y + i in the order 14 h, 18 h, participation,
    // abstention.
    static const int xTexto[8] = {1680, 2520, 3330, 3360, 5265, 6120, 6960, 7005};
    for (int k = 0; k < 8; ++k) {
        lb[k] = mapas::etiqueta(this, nombreElemento("lb", k), tw(xTexto[k]), tw(3500), 50, 14,
                                ui::fuenteArial(8.25), QStringLiteral("100,00"));
        lb[k]->hide();
    }
    // The colour key keeps the design colours.
    static const std::pair<int, std::int32_t> clave[4] = {
        {1110, 0xFFC0C0}, {2805, 0xFF0000}, {4725, 0x800000}, {6615, 0xC000C0}};
    // The key samples become element 2 of each bar array, named sh_1(2) to sh_a(2). They keep
    // these design colours, since painting recolours only elements 0 and 1.
    std::array<graficos::Forma *, 4> cajas{};
    for (int i = 0; i < 4; ++i) {
        static const char *const nombres[4] = {"sh_1", "sh_2", "sh_p", "sh_a"};
        cajas[i] = new Forma(nombreElemento(nombres[i], 2), this, ui::twRect(clave[i].first, 6720, 450, 360));
        cajas[i]->ponRelleno(clave[i].second);
    }
    sh_1[2] = cajas[0];
    sh_2[2] = cajas[1];
    sh_p[2] = cajas[2];
    sh_a[2] = cajas[3];
    const QFont arial9 = ui::fuenteArial(9);
    lb14 = mapas::etiqueta(this, QStringLiteral("lb14"), tw(1590), tw(6840), 80, 16, arial9);
    lb18 = mapas::etiqueta(this, QStringLiteral("lb18"), tw(3285), tw(6840), 80, 16, arial9);
    lbParti = mapas::etiqueta(this, QStringLiteral("lbParti"), tw(5205), tw(6840), 80, 16, arial9);
    lbAbste = mapas::etiqueta(this, QStringLiteral("lbAbste"), tw(7155), tw(6840), 80, 16, arial9);
}

void F_BarrasParticipacion::alCargar()
{
    using namespace General;
    FormateaVentana(this);
    mapas::ponColorTexto(marco.lbtitulo, ColorTitulo);
    setWindowTitle(Idioma::Texto(2030).trimmed());
    marco.lbtitulo->setText(windowTitle());
    marco.lbtitulo->adjustSize();
    // Spanish texts are used unless the language is Catalan.
    const bool castellano = !Idioma::EsCatalan();
    lb14->setText(castellano ? QStringLiteral("14 horas") : QStringLiteral("14 hores"));
    lb18->setText(castellano ? QStringLiteral("18 horas") : QStringLiteral("18 hores"));
    lbParti->setText(castellano ? QStringLiteral("Participación") : QStringLiteral("Participació"));
    lbAbste->setText(castellano ? QStringLiteral("Abstención") : QStringLiteral("Abstenció"));
    for (QLabel *l : {lb14, lb18, lbParti, lbAbste})
        l->adjustSize();
    cabecera_act->ponRelleno(ColorEleccionActual);
    cabecera_ant->ponRelleno(ColorEleccionAnterior);
    // The first paint of the window, done once its captions and headings are set.
    PintaBarrasParticipacion();
}

void F_BarrasParticipacion::resizeEvent(QResizeEvent *e)
{
    Ventana::resizeEvent(e);
    // The shared painter is called rather than a member, so it works on whichever instance is
    // open.
    General::PintaBarrasParticipacion();
}

namespace General
{

void PintaBarrasParticipacion()
{
    // Without an open turnout window the call does nothing.
    F_BarrasParticipacion *w = F_BarrasParticipacion::instancia();
    if (!w)
        return;
    ui::CursorEspera espera;
    w->marco.Lb_Ambito->hide();
    w->marco.Lb_Ambito->setText(NombreAmbitoSeleccionado);
    w->marco.Lb_Ambito->show();
    for (int y = 0; y < 2; ++y) {
        // The colours of both elections' bars are reset on every paint, each OR'ed with
        // PaletaRelativa.
        w->sh_1[y]->ponRelleno(RGB(166, 202, 240) | PaletaRelativa);
        w->sh_2[y]->ponRelleno(RGB(61, 88, 167) | PaletaRelativa);
        w->sh_p[y]->ponRelleno(RGB(0, 0, 128) | PaletaRelativa);
        w->sh_a[y]->ponRelleno(RGB(128, 0, 128) | PaletaRelativa);
    }
    for (int y = 0; y < 2; ++y) {
        const int k = 4 * y;
        // A figure that is not known hides its bar and caption, and so does
        // the whole 2011 half without a 2011 electorate.
        for (QWidget *c : {static_cast<QWidget *>(w->sh_1[y]), static_cast<QWidget *>(w->sh_2[y]),
                           static_cast<QWidget *>(w->sh_p[y]), static_cast<QWidget *>(w->sh_a[y])})
            c->hide();
        for (int i = 0; i < 4; ++i)
            w->lb[std::size_t(k + i)]->hide();
        if (y == 1 && CensoAmbito[1] <= 0)
            continue;
        // A figure paints only when it is above -1; otherwise its bar and caption stay hidden from
        // the reset above.
        if (PPresencia14Ambito[y] > -1)
            ponBarra(w->sh_1[y], w->lb[std::size_t(k)], PPresencia14Ambito[y], false);
        if (PPresencia18Ambito[y] > -1)
            ponBarra(w->sh_2[y], w->lb[std::size_t(k + 1)], PPresencia18Ambito[y], false);
        if (PVotosAmbito[y] > -1) {
            ponBarra(w->sh_p[y], w->lb[std::size_t(k + 2)], PVotosAmbito[y], false);
            // Abstention is 100 minus participation: 72.5 % gives a 27.5 % bar hanging below the
            // baseline. At 100 % or more no abstention bar appears.
            const double abstencion = 100.0 - double(PVotosAmbito[y]);
            if (abstencion > 0)
                ponBarra(w->sh_a[y], w->lb[std::size_t(k + 3)], abstencion, true);
        }
    }
}

} // namespace General
