#include "maps/f_PintaMapas.h"

#include "estado/General.h"
#include "maps/ControlesMapa.h"
#include "maps/LienzoMapa.h"
#include "maps/PintaMapas.h"
#include "platform/ui/Unidades.h"
#include "ventanas/Formularios.h"

#include <QFrame>
#include <QLabel>

using ui::tw;

f_PintaMapas::f_PintaMapas(QWidget *padre) : Ventana(padre)
{
    setWindowTitle(QStringLiteral("Mapa de participación"));
    setAutoFillBackground(true);
    marco = General::creaMarcoVista(this, QStringLiteral("pictureDestino"));
    General::ponEscalaVentana(this, 3);
    marco.lbtitulo->setFont(ui::fuenteArial(14.25));
    marco.lbtitulo->setText(QStringLiteral("MAPA DE PARTICIPACIÓN"));
    marco.lbtitulo->setGeometry(tw(165), tw(45), 700, 26);
    marco.Lb_Ambito->setFont(ui::fuenteArial(11.25, true));
    marco.Lb_Ambito->setGeometry(tw(195), tw(660), 500, 20);

    const QFont verdanaNegrita = mapas::fuenteVerdana(9.75, true);
    Label2 = mapas::etiqueta(this, QStringLiteral("Label2"), tw(225), tw(1140), tw(900), tw(225),
                             verdanaNegrita, QStringLiteral("Media = "));
    MediaP = mapas::etiqueta(this, QStringLiteral("MediaP"), tw(1185), tw(1140), tw(1485), tw(225),
                             verdanaNegrita, QStringLiteral("999,99%"));
    static const int topesCaja[4] = {1395, 1725, 2055, 2385};
    for (int i = 0; i < 4; ++i)
        P_Media[i] =
            mapas::caja(this, nombreElemento("P_Media", i), tw(225), tw(topesCaja[i]), tw(405), tw(345));
    // Texts from the top: index 3, 2, 1, 0.
    static const int topesTexto[4] = {2475, 2145, 1785, 1470};
    for (int i = 0; i < 4; ++i)
        Lb_Media[i] = mapas::etiqueta(this, nombreElemento("Lb_Media", i), tw(i == 0 ? 690 : 675),
                                      tw(topesTexto[i]), tw(2565), 16, mapas::fuenteVerdana(8.25));
    mapas::linea(this, QStringLiteral("Line2"), tw(510), tw(3105), tw(1725));
    static const int topesLinea[4] = {1395, 2055, 2385, 2715};
    for (int i = 0; i < 4; ++i)
        mapas::linea(this, nombreElemento("Line1", i), tw(540), tw(3105), tw(topesLinea[i]));
    lb_selec = mapas::etiqueta(this, QStringLiteral("lb_selec"), tw(225), tw(2895), tw(4080), 40,
                               ui::fuenteArial(9));
    lb_selec->setWordWrap(true);
    lb_selec->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lb_selec->setEnabled(false);
    mapas::ponColorTexto(lb_selec, 0x404040);

    Picture1 = mapas::marcoBlanco(this, QStringLiteral("Picture1"), tw(5565), tw(1125), tw(6135), tw(6465));
    pMapa = new LienzoMapa(QStringLiteral("pMapa"), QSize(408, 406), Picture1);
    pMapa->move(tw(15), tw(45));
    connect(pMapa, &LienzoMapa::pulsado, this,
            [this](QPointF p) { PintaMapas::SeleccionaTerritorioMapa(this, p.x(), p.y()); });
}

void f_PintaMapas::alCargar()
{
    using namespace General;
    FormateaVentana(this);
    setWindowTitle(Idioma::Texto(5020).trimmed());
    mapas::ponColorTexto(marco.lbtitulo, ColorTitulo);
    marco.Lb_Ambito->setText(NombreAmbitoSeleccionado);
    Label2->setText(Idioma::Texto(30));
    for (int i = 0; i < 4; ++i) {
        Lb_Media[i]->setText(Idioma::Texto(26 + i));
        mapas::ponFondo(P_Media[i], PintaMapas::PaletaParticipacion[i + 1]);
    }
    PintaMapas::CodigoAmbitoMapa = CodigoAmbitoSeleccionado;
    marco.lbtitulo->setText(windowTitle());
}

void f_PintaMapas::alDescargar()
{
    PintaMapas::BorraRegiones();
}
