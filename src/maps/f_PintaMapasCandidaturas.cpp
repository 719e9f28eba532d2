#include "maps/f_PintaMapasCandidaturas.h"

#include "estado/General.h"
#include "maps/ControlesMapa.h"
#include "maps/LienzoMapa.h"
#include "maps/PintaMapas.h"
#include "platform/ui/Unidades.h"
#include "ventanas/Formularios.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>

using ui::tw;

f_PintaMapasCandidaturas::f_PintaMapasCandidaturas(QWidget *padre) : Ventana(padre)
{
    setWindowTitle(QStringLiteral("Mapa de candidatura"));
    setAutoFillBackground(true);
    marco = General::creaMarcoVista(this, QStringLiteral("pictureDestino"));
    General::ponEscalaVentana(this, 3);
    marco.lbtitulo->setFont(ui::fuenteArial(14.25));
    marco.lbtitulo->setGeometry(tw(120), tw(45), 700, 26);
    marco.Lb_Ambito->setFont(ui::fuenteArial(11.25, true));
    marco.Lb_Ambito->setGeometry(tw(150), tw(645), 400, 20);
    marco.Lb_Ambito->setText(QStringLiteral("Ámbito"));

    lb_selec = mapas::etiqueta(this, QStringLiteral("lb_selec"), tw(135), tw(1005), tw(5205), 20,
                               ui::fuenteArial(9));
    lb_selec->setWordWrap(true);
    lb_selec->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lb_selec->setEnabled(false);
    mapas::ponColorTexto(lb_selec, 0x808080);
    LogoPar = new QLabel(this);
    LogoPar->setObjectName(QStringLiteral("LogoPar"));
    LogoPar->setGeometry(tw(195), tw(1695), tw(825), tw(825));
    LogoPar->setAlignment(Qt::AlignCenter);
    LogoPar->hide();
    lb_candi = mapas::etiqueta(this, QStringLiteral("lb_candi"), tw(1080), tw(1680), tw(4950), 54,
                               ui::fuenteArial(8.25, true));
    lb_candi->setWordWrap(true);
    lb_candi->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const QFont verdana = mapas::fuenteVerdana(8.25);
    const QFont verdanaNegrita = mapas::fuenteVerdana(9.75, true);

    // Mode 1: four classes around the mean, as on the turnout map.
    pLeyendaPorcentaje =
        mapas::marcoBlanco(this, QStringLiteral("pLeyendaPorcentaje"), tw(165), tw(2745), 300, 170);
    Label2 = mapas::etiqueta(pLeyendaPorcentaje, QStringLiteral("Label2"), 4, 0, 60, 16, verdanaNegrita,
                             QStringLiteral("Media = "));
    MediaP = mapas::etiqueta(pLeyendaPorcentaje, QStringLiteral("MediaP"), 68, 0, 100, 16, verdanaNegrita);
    for (int i = 0; i < 4; ++i) {
        P_Media[i] = mapas::caja(pLeyendaPorcentaje, nombreElemento("P_Media", i), 4, 20 + 22 * i, 27, 23);
        mapas::linea(pLeyendaPorcentaje, nombreElemento("Line1", i), 34, 200, 20 + 22 * i);
        // Texts from the top: index 3, 2, 1, 0.
        Lb_Media[i] = mapas::etiqueta(pLeyendaPorcentaje, nombreElemento("Lb_Media", i), 36,
                                      25 + 22 * (3 - i), 200, 16, verdana);
    }
    pLeyendaPorcentaje->hide();

    // Mode 2: six classes of change, rising at the top.
    pLeyendaSubeBaja =
        mapas::marcoBlanco(this, QStringLiteral("pLeyendaSubeBaja"), tw(30), tw(2775), 300, 175);
    cVariacion = mapas::etiqueta(pLeyendaSubeBaja, QStringLiteral("cVariacion"), 13, 0, 100, 16,
                                 verdanaNegrita, QStringLiteral("Variación = "));
    M_votos = mapas::etiqueta(pLeyendaSubeBaja, QStringLiteral("M_votos"), 115, 0, 100, 16, verdanaNegrita);
    for (int i = 0; i < 6; ++i) {
        P_Var[i] = mapas::caja(pLeyendaSubeBaja, nombreElemento("P_Var", i), 13, 20 + 22 * i, 27, 23);
        Lb_Var[i] =
            mapas::etiqueta(pLeyendaSubeBaja, nombreElemento("Lb_Var", i), 45, 25 + 22 * i, 200, 16, verdana);
        mapas::linea(pLeyendaSubeBaja, nombreElemento("Line1", i), 43, 210, 20 + 22 * i);
    }
    pLeyendaSubeBaja->hide();

    // Mode 3: most voted now and before, marks 2015 - 2011 beside each box.
    pGanaPierde = mapas::marcoBlanco(this, QStringLiteral("pGanaPierde"), tw(135), tw(2685), 300, 180);
    Lb_Anios = mapas::etiqueta(pGanaPierde, QStringLiteral("Lb_Años"), 40, 0, 120, 16, verdanaNegrita,
                               QStringLiteral("2015 - 2011"));
    for (int i = 0; i < 4; ++i) {
        const int y = 20 + 24 * i;
        P_Comp[i] = mapas::caja(pGanaPierde, nombreElemento("P_Comp", i), 6, y, 27, 23);
        Label19[i] =
            mapas::etiqueta(pGanaPierde, nombreElemento("Label19", i), 48, y + 4, 30, 16, verdanaNegrita);
        Label19[8 + i] = mapas::etiqueta(pGanaPierde, nombreElemento("Label19", 8 + i), 82, y + 4, 12, 16,
                                         verdanaNegrita, QStringLiteral("-"));
        Label19[4 + i] =
            mapas::etiqueta(pGanaPierde, nombreElemento("Label19", 4 + i), 98, y + 4, 30, 16, verdanaNegrita);
    }
    Label24 = mapas::etiqueta(pGanaPierde, QStringLiteral("Label24"), 6, 122, 280, 16, verdana);
    Label25 = mapas::etiqueta(pGanaPierde, QStringLiteral("Label25"), 6, 140, 280, 16, verdana);
    pGanaPierde->hide();

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(tw(165), tw(5925), 300, 80);
    Picture2->setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < 3; ++i) {
        btTipoMapa[i] = new ui::Boton3D(nombreElemento("btTipoMapa", i), Picture2);
        btTipoMapa[i]->setGeometry(0, 26 * i, 200, 24);
        connect(btTipoMapa[i], &QAbstractButton::clicked, this, [this, i] { PulsaTipoMapa(i); });
    }
    btTipoMapa[2]->hide();
    Label1 = mapas::etiqueta(Picture2, QStringLiteral("Label1"), 206, 0, 90, 16, verdana);

    Picture1 = mapas::marcoBlanco(this, QStringLiteral("Picture1"), tw(6375), tw(645), 404, 400);
    pMapa = new LienzoMapa(QStringLiteral("pMapa"), QSize(404, 400), Picture1);
    connect(pMapa, &LienzoMapa::pulsado, this,
            [this](QPointF p) { PintaMapas::SeleccionaTerritorioMapa(this, p.x(), p.y()); });
}

void f_PintaMapasCandidaturas::alCargar()
{
    using namespace General;
    using Idioma::Texto;
    FormateaVentana(this);
    setWindowTitle(Texto(6010).trimmed());
    Label2->setText(Texto(30));
    mapas::ponColorTexto(marco.lbtitulo, ColorTitulo);
    for (int i = 0; i < 4; ++i)
        Lb_Media[i]->setText(Texto(26 + i));
    for (int i = 0; i < 3; ++i)
        btTipoMapa[i]->setText(Texto(6020 + 10 * i));
    Label24->setText(QStringLiteral(" G - ") + Texto(24));
    Label25->setText(QStringLiteral("NG - ") + Texto(25));
    for (int i : {0, 1, 4, 6})
        Label19[i]->setText(Texto(6070));
    for (int i : {2, 3, 5, 7})
        Label19[i]->setText(Texto(6080));
    cVariacion->setText(Texto(31));
    static const char *const tramos[3] = {" > 10%", " 5 - 10%", " 0 - 5%"};
    for (int i = 0; i < 3; ++i) {
        Lb_Var[i]->setText(Texto(6100) + QLatin1String(tramos[i]));
        Lb_Var[5 - i]->setText(Texto(6110) + QLatin1String(tramos[i]));
    }
    PintaMapas::CodigoAmbitoMapa = CodigoAmbitoSeleccionado;
    marco.lbtitulo->setText(windowTitle());
}

void f_PintaMapasCandidaturas::alDescargar()
{
    PintaMapas::BorraRegiones();
}

void f_PintaMapasCandidaturas::resizeEvent(QResizeEvent *e)
{
    Ventana::resizeEvent(e);
    reconstruyeTitulo(false);
}

void f_PintaMapasCandidaturas::reconstruyeTitulo(bool mayusculas)
{
    const QString titulo = Idioma::Texto(6010).trimmed();
    QString texto = mayusculas ? titulo.toUpper() : titulo;
    for (int i = 0; i < 3; ++i)
        if (!btTipoMapa[i]->isEnabled())
            texto += QStringLiteral(" - ") + Idioma::Texto(6020 + 10 * i);
    setWindowTitle(texto);
    marco.lbtitulo->setText(texto);
}

void f_PintaMapasCandidaturas::PulsaTipoMapa(int indice)
{
    using namespace PintaMapas;
    // A repaint that fails puts back the map and the mode it replaced.
    const std::int16_t modoAnterior = ModoMapaCandidatura;
    const QImage imagenAnterior = pMapa->imagen().copy();
    ModoMapaCandidatura = std::int16_t(indice + 1);
    pMapa->hide();
    try {
        QPainter p(&pMapa->imagen());
        PreparaPincel(p, pMapa->colorTrazo());
        PintaMapaCandidaturaPorNivel(p, this, CodigoAmbitoCandidatura, General::NivelAmbitoSeleccionado);
    } catch (...) {
        ModoMapaCandidatura = modoAnterior;
        pMapa->imagen() = imagenAnterior;
        pMapa->show();
        pMapa->update();
        throw;
    }
    reconstruyeTitulo(true);
    Picture2->setFocus();
    pMapa->show();
    pMapa->update();
}
