/*
 * Builds the count bar chart. It has six row slots, each with a logo, a framed box, a 2015 bar, a
 * 2011 bar, captions and ten dotted grid lines; a 10-100 % scale; a hidden year legend; and two
 * page buttons. alCargar sets texts and colours and loads the entries with CargaDatosGrafico from
 * the count window's recordset and the scope's valid votes. It then shows page 0. MuestraGrupo has
 * General::PintaBarrasEscrutinio fill the slots and then records the page and sets the page
 * controls. EjecutaIconoBarras dispatches the button indexes.
 */
#include "charts/F_BarrasEscrutinio.h"

#include "charts/Graficos.h"
#include "estado/Fallos.h"
#include "estado/General.h"
#include "estado/Servicios.h"
#include "maps/ControlesMapa.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Unidades.h"
#include "tables/F_Escrutinio.h"
#include "ventanas/CajaImagen.h"
#include "ventanas/Formularios.h"

#include <QLabel>
#include <QPixmap>
#include <exception>

using ui::tw;

namespace
{

// Slot c is shifted down by 67 * c pixels, so slot 5 sits 335 pixels below slot 0.
constexpr int PasoFila = 67; // pixels between two row slots
constexpr std::int32_t Gris = 0xC0C0C0;
constexpr std::int32_t Negro = 0;

// x of the ten grid lines of a slot, in pixels of Picture1.
constexpr int XLinea[10] = {105, 145, 185, 225, 265, 305, 345, 385, 425, 465};
// The x of the scale captions Label5(90) to Label5(99), in twips, converted with tw.
constexpr int XEscala[10] = {1395, 2010, 2595, 3210, 3810, 4410, 4980, 5595, 6210, 6765};

} // namespace

F_BarrasEscrutinio::F_BarrasEscrutinio(QWidget *padre) : Ventana(padre)
{
    using graficos::Forma;
    setFont(ui::fuenteArial(8.25, true));
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 3);
    marco.Lb_Ambito->setFont(ui::fuenteArial(11.25, true));
    marco.Lb_Ambito->setGeometry(tw(210), tw(135), 600, 20);
    marco.lbtitulo->setFont(ui::fuenteArial(11.25, true));
    marco.lbtitulo->setText(QStringLiteral("ESCRUTINIO"));
    marco.lbtitulo->move(tw(225), tw(585));
    marco.lbtitulo->hide();

    Picture1 = mapas::marcoBlanco(this, QStringLiteral("Picture1"), tw(210), tw(945), tw(9045), tw(6855));
    const QFont arial = ui::fuenteArial(8.25);
    for (int c = 0; c < 6; ++c) {
        const int dy = PasoFila * c;
        Logo[c] = new QLabel(Picture1);
        Logo[c]->setObjectName(nombreElemento("Logo", c));
        Logo[c]->setGeometry(0, tw(255) + dy, tw(825), tw(825));
        Logo[c]->setAlignment(Qt::AlignCenter);
        // Each slot's frame is 412 by 39 pixels with a grey border. Only slot 0's frame is filled
        // white; the others stay transparent.
        Shape1[c] = new Forma(nombreElemento("Shape1", c), Picture1, QRect(tw(975), tw(255) + dy, 412, 39));
        Shape1[c]->ponBorde(0x808080);
        if (c == 0)
            Shape1[c]->ponRelleno(0xFFFFFF);
        // The bars start at x 66, with width 0 for 2015 and 10 for 2011. Only their x, vertical
        // place and height come from here.
        Votos_act[c] = new Forma(nombreElemento("Votos_act", c), Picture1, QRect(66, tw(345) + dy, 0, 26));
        Votos_ant[c] = new Forma(nombreElemento("Votos_ant", c), Picture1, QRect(66, tw(555) + dy, 10, 19));
        for (int j = 0; j < 10; ++j) {
            // The Line2 index comes from General::LineasRejillaBarras rather than 10 * c + j.
            // Every index in that table must lie in 0 to 59, the size of Line2. Each dotted line
            // runs from y 19 to 56 within its slot.
            const int n = General::LineasRejillaBarras[c][j];
            Line2[n] = new graficos::LineaPunteada(nombreElemento("Line2", n), Picture1, XLinea[j], 19 + dy,
                                                   56 + dy);
        }
        Lb_Partido[c] = mapas::etiqueta(Picture1, nombreElemento("Lb_Partido", c), tw(975), tw(825) + dy, 412,
                                        tw(450), arial);
        Lb_Partido[c]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Lb_Votos_act[c] = mapas::etiqueta(Picture1, nombreElemento("Lb_Votos_act", c), tw(7410), tw(255) + dy,
                                          60, 16, ui::fuenteArial(9));
        Lb_Votos_act[c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Lb_Votos_ant[c] = mapas::etiqueta(Picture1, nombreElemento("Lb_Votos_ant", c), tw(7485), tw(525) + dy,
                                          60, 16, ui::fuenteArial(9));
        // Every part of every slot starts hidden, grid lines included.
        for (QWidget *w : {static_cast<QWidget *>(Logo[c]), static_cast<QWidget *>(Shape1[c]),
                           static_cast<QWidget *>(Votos_act[c]), static_cast<QWidget *>(Votos_ant[c]),
                           static_cast<QWidget *>(Lb_Partido[c]), static_cast<QWidget *>(Lb_Votos_act[c]),
                           static_cast<QWidget *>(Lb_Votos_ant[c])})
            w->hide();
        for (int n : General::LineasRejillaBarras[c])
            Line2[n]->hide();
        // The name sits on the frame's lower edge, over the grid lines' ends.
        Lb_Partido[c]->raise();
    }
    for (int j = 0; j < 10; ++j) {
        // The captions are named Label5(90) to Label5(99) and read 10% up to 100%, one every 10
        // points.
        Label5[j] = mapas::etiqueta(Picture1, nombreElemento("Label5", 90 + j), tw(XEscala[j]), tw(60), 29,
                                    14, arial, QStringLiteral("%1%").arg(10 * (j + 1)));
        Label5[j]->setAlignment(Qt::AlignCenter);
    }
    const QFont arial9b = ui::fuenteArial(9, true);
    for (int i = 0; i < 2; ++i) {
        Lb_anio[i] = mapas::etiqueta(Picture1, nombreElemento("Lb_año", i), tw(i == 0 ? 945 : 2370), tw(6330),
                                     40, 14, arial, i == 0 ? QStringLiteral("2015") : QStringLiteral("2011"));
        Lb_anio[i]->hide();
    }
    // Element 6 of each bar array is the year legend's colour sample, kept hidden like the year
    // captions.
    Votos_act[6] = new Forma(QStringLiteral("Votos_act(6)"), Picture1, QRect(tw(90), tw(6300), 20, 13));
    Votos_ant[6] = new Forma(QStringLiteral("Votos_ant(6)"), Picture1, QRect(tw(1530), tw(6285), 20, 13));
    Votos_act[6]->hide();
    Votos_ant[6]->hide();

    pMenuBotones =
        mapas::caja(Picture1, QStringLiteral("pMenuBotones"), tw(6150), tw(6165), tw(795), tw(375));
    mapas::ponFondo(pMenuBotones, 0x800000);
    // Only buttons 3 and 4 are created. MenuIconos elements 0 to 2 stay null, so nothing may
    // dereference them.
    for (int i : {3, 4}) {
        MenuIconos[i] = new ui::Boton3D(nombreElemento("MenuIconos", i), pMenuBotones);
        // Button 3 sits at x 0 and button 4 at x 27 of the blue strip, each 26 pixels wide.
        MenuIconos[i]->setGeometry(i == 3 ? 0 : 27, 0, 26, tw(375));
        MenuIconos[i]->setImagen(
            QPixmap(QStringLiteral(":/imagenes/F_BarrasEscrutinio/MenuIconos(%1).svg").arg(i)));
        connect(MenuIconos[i], &QAbstractButton::clicked, this, [this, i] { EjecutaIconoBarras(i); });
    }
    lb_anterior = mapas::etiqueta(Picture1, QStringLiteral("lb_anterior"), tw(5370), tw(6240), 60, 16,
                                  arial9b, QStringLiteral("Anterior"));
    lb_anterior->adjustSize();
    // "Anterior" starts grey; MuestraGrupo recolours both links on every page change.
    mapas::ponColorTexto(lb_anterior, Gris);
    lb_siguiente = mapas::etiqueta(Picture1, QStringLiteral("lb_siguiente"), tw(6990), tw(6225), 60, 16,
                                   arial9b, QStringLiteral("Siguiente"));
    lb_siguiente->adjustSize();

    // The picture box for copy and save sits inside the chart, hidden: shown,
    // it would paint a slice of each capture on the chart, and into the next.
    marco.pictureDestino->setParent(Picture1);
    marco.pictureDestino->setGeometry(tw(4125), tw(6195), tw(240), tw(330));
    marco.pictureDestino->hide();
}

void F_BarrasEscrutinio::alCargar()
{
    using namespace General;
    FormateaVentana(this);
    setWindowTitle(Idioma::Texto(2020).toUpper());
    marco.lbtitulo->setText(windowTitle());
    MenuIconos[3]->setToolTip(Idioma::Texto(1004));
    MenuIconos[4]->setToolTip(Idioma::Texto(1005));
    // The page strip, buttons and links appear only when the selected scope is at the total level;
    // elsewhere the chart keeps a single page.
    const bool paginas = NivelAmbitoSeleccionado == NivelTotal;
    for (QWidget *w :
         {pMenuBotones, static_cast<QWidget *>(MenuIconos[3]), static_cast<QWidget *>(MenuIconos[4]),
          static_cast<QWidget *>(lb_anterior), static_cast<QWidget *>(lb_siguiente)})
        w->setVisible(paginas);
    MenuIconos[3]->setCursor(cursorMano());
    MenuIconos[4]->setCursor(cursorMano());
    // Seven elements are coloured, so the hidden legend samples (element 6) share the bars'
    // election colours.
    for (int i = 0; i < 7; ++i) {
        Votos_act[i]->ponRelleno(ColorEleccionActual);
        Votos_ant[i]->ponRelleno(ColorEleccionAnterior);
    }
    for (int c = 0; c < 6; ++c) {
        mapas::ponColorTexto(Lb_Votos_act[c], Negro);
        mapas::ponColorTexto(Lb_Votos_ant[c], Negro);
    }
    // Without the count window, the heading keeps its previous text and an empty recordset is
    // loaded.
    const F_Escrutinio *escrutinio = F_Escrutinio::instancia();
    if (escrutinio)
        marco.Lb_Ambito->setText(escrutinio->Lb_Ambito->text());
    marco.Lb_Ambito->adjustSize();
    try {
        CargaDatosGrafico(escrutinio ? escrutinio->Data1.Recordset : db::Recordset(), VotosValidosAmbito());
    } catch (const std::exception &) {
        // A file another program holds: no chart opens (the toolbar tells the
        // lock), and the icon opens it once the lock is gone.
        if (General::EsBloqueo(std::current_exception()))
            throw;
        // An empty chart, never the entries of another scope; the operator learns why.
        UltimaBarra = -1;
        General::RegistraFallo(std::current_exception());
        ui::dialogos().mensaje(QStringLiteral("No se han podido leer los resultados del gráfico.\n%1")
                                   .arg(General::TextoFallo(std::current_exception())),
                               ui::IconoMensaje::Exclamacion);
    }
    // Page 0 is shown both after a load and after a caught failure.
    MuestraGrupo(0);
}

void F_BarrasEscrutinio::MuestraGrupo(std::int16_t primera)
{
    // The slots are painted before PrimeraBarra changes, so during painting PrimeraBarra still
    // holds the page shown before.
    General::PintaBarrasEscrutinio(this, primera);
    PrimeraBarra = primera;
    // Only two pages exist. For primera = 6, button 3 is enabled and button 4 disabled, "Anterior"
    // turns black and "Siguiente" grey; for 0 it is the reverse.
    const bool anterior = primera > 0;
    MenuIconos[3]->setEnabled(anterior);
    MenuIconos[4]->setEnabled(!anterior);
    mapas::ponColorTexto(lb_anterior, anterior ? Negro : Gris);
    mapas::ponColorTexto(lb_siguiente, anterior ? Gris : Negro);
}

void F_BarrasEscrutinio::EjecutaIconoBarras(int indice)
{
    using namespace General;
    try {
        switch (indice) {
        case 3:
        case 4:
            // Button 3 shows entries from 0 and button 4 from 6.
            MuestraGrupo(indice == 3 ? 0 : 6);
            break;
        case 0:
        case 1:
            // Picture1 is captured into the hidden picture box before the service runs. Index 0
            // passes 1 to CopiaOGuardaImagen and index 1 passes 0.
            marco.pictureDestino->setPixmap(Picture1->grab());
            servicios().CopiaOGuardaImagen(this, std::int16_t(indice == 0 ? 1 : 0));
            break;
        case 2:
            if (HayImpresora()) {
                // ImprimiendoGrafico is true only while the report prints; the catch clears it
                // too, so a failed print does not leave it set.
                ImprimiendoGrafico = true;
                servicios().ImprimeInforme();
                ImprimiendoGrafico = false;
            }
            break;
        default:
            break;
        }
    } catch (const std::exception &) {
        ImprimiendoGrafico = false;
        // Any std::exception from a button is reported through InformaFallo and not rethrown to
        // the button's signal.
        InformaFallo(std::current_exception());
    }
}
