#include "maps/f_PintaMapasResultados.h"

#include "estado/General.h"
#include "maps/ControlesMapa.h"
#include "maps/LienzoMapa.h"
#include "maps/PintaMapas.h"
#include "platform/ui/Unidades.h"
#include "ventanas/Formularios.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>

using ui::tw;

f_PintaMapasResultados::f_PintaMapasResultados(QWidget *padre) : Ventana(padre)
{
    setWindowTitle(QStringLiteral("Mapa de candidaturas ganadoras"));
    setAutoFillBackground(true);
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 3);
    marco.lbtitulo->setFont(ui::fuenteArial(14.25));
    marco.lbtitulo->setText(QStringLiteral("MAPA DE CANDIDATURA GANADORA"));
    marco.lbtitulo->setGeometry(tw(165), tw(45), 700, 26);
    marco.Lb_Ambito->setFont(ui::fuenteArial(11.25, true));
    marco.Lb_Ambito->setGeometry(tw(135), tw(660), 340, 20);

    lb_selec =
        mapas::etiqueta(this, QStringLiteral("lb_selec"), tw(135), tw(990), tw(5205), 20, ui::fuenteArial(9));
    lb_selec->setWordWrap(true);
    lb_selec->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lb_selec->setEnabled(false);
    mapas::ponColorTexto(lb_selec, 0x808080);

    pContiene = mapas::marcoBlanco(this, QStringLiteral("pContiene"), tw(675), tw(1335), tw(2520), tw(5370));
    pContiene->hide();
    pLeyenda = mapas::marcoBlanco(pContiene, QStringLiteral("pLeyenda"), 0, 0, tw(2130), tw(30000));
    scrollLeyenda = new QScrollBar(Qt::Vertical, pContiene);
    scrollLeyenda->setObjectName(QStringLiteral("scrollLeyenda"));
    scrollLeyenda->setGeometry(tw(2145), 0, tw(270), tw(5355));
    scrollLeyenda->hide();
    connect(scrollLeyenda, &QScrollBar::valueChanged, this,
            [this](int valor) { pLeyenda->move(pLeyenda->x(), -valor * (logopar[0]->height() + 5)); });

    for (int i = 0; i < 22; ++i) {
        logopar[i] = new QLabel(pLeyenda);
        logopar[i]->setObjectName(nombreElemento("logopar", i));
        lb_sigla[i] = mapas::etiqueta(pLeyenda, nombreElemento("lb_sigla", i), 18, 0, 110, 40,
                                      mapas::fuenteVerdana(8.25, true));
        lb_sigla[i]->setWordWrap(true);
        lb_sigla[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lb_sigla[i]->hide();
        ln[i] = mapas::linea(pLeyenda, nombreElemento("ln", i), 11, 151, 0);
        if (i < 21)
            caja[i] = mapas::caja(pLeyenda, nombreElemento("caja", i), 1, 0, 15, AltoFila);
    }

    Picture1 = mapas::marcoBlanco(this, QStringLiteral("Picture1"), tw(5340), tw(660), tw(6120), tw(6075));
    pMapa = new LienzoMapa(QStringLiteral("pMapa"), QSize(404, 400), Picture1);
    pMapa->move(0, tw(75));
    connect(pMapa, &LienzoMapa::pulsado, this,
            [this](QPointF p) { PintaMapas::SeleccionaTerritorioMapa(this, p.x(), p.y()); });
}

void f_PintaMapasResultados::alCargar()
{
    using namespace General;
    FormateaVentana(this);
    setWindowTitle(Idioma::Texto(7010).trimmed());
    marco.lbtitulo->setText(windowTitle());
    marco.Lb_Ambito->setText(NombreAmbitoSeleccionado);
    mapas::ponColorTexto(marco.lbtitulo, ColorTitulo);
    PintaMapas::CodigoAmbitoMapa = CodigoAmbitoSeleccionado;
    for (int i = 0; i < 21; ++i) {
        logopar[i]->resize(logopar[i]->width(), 55);
        logopar[i]->hide();
        logopar[i]->lower();
        caja[i]->hide();
        caja[i]->setGeometry(1, logopar[i]->y() - 2, 15, logopar[i]->height() + 4);
        lb_sigla[i]->move(18, logopar[i]->y());
    }
    scrollLeyenda->hide();
    pContiene->hide();
    pLeyenda->move(0, 0);
}

void f_PintaMapasResultados::alDescargar()
{
    PintaMapas::BorraRegiones();
}

void f_PintaMapasResultados::resizeEvent(QResizeEvent *e)
{
    Ventana::resizeEvent(e);
    marco.Lb_Ambito->setText(General::NombreAmbitoSeleccionado);
}

void f_PintaMapasResultados::MuestraLeyenda()
{
    using namespace PintaMapas;
    const int ultima = NumFilasLeyenda;
    scrollLeyenda->setRange(0, std::max(0, ultima - 5));
    scrollLeyenda->setValue(0);
    scrollLeyenda->setVisible(ultima > 5);
    pLeyenda->move(0, 0);
    pContiene->show();
    for (int i = 0; i < 21; ++i) {
        caja[i]->hide();
        logopar[i]->hide();
        lb_sigla[i]->hide();
        lb_sigla[i]->move(lb_sigla[i]->x(), -10000);
        ln[i]->hide();
    }
    ln[21]->hide();
    for (int i = 0; i <= ultima; ++i) {
        caja[i]->setGeometry(10, AltoFila * i, 15, AltoFila);
        mapas::ponFondo(caja[i], ColorLeyenda[i]);
        caja[i]->show();
        logopar[i]->move(60, AltoFila * i + 2);
        logopar[i]->setToolTip(SiglaLeyenda[i]);
        logopar[i]->clear();
        if (General::CargaAnagrama(this, logopar[i], CodigoLeyenda[i], QString())) {
            QPixmap logo = logopar[i]->pixmap();
            if (logo.height() > 55)
                logo = logo.scaledToHeight(55, Qt::SmoothTransformation);
            logopar[i]->setPixmap(logo);
            logopar[i]->resize(logo.size());
            logopar[i]->show();
        } else {
            lb_sigla[i]->setText(SiglaLeyenda[i]);
            lb_sigla[i]->move(caja[i]->x() + caja[i]->width() + 5, logopar[i]->y());
            lb_sigla[i]->show();
        }
        ln[i]->move(11, AltoFila * i);
        ln[i]->show();
    }
    if (ultima >= 0) {
        ln[ultima + 1]->move(11, ln[ultima]->y() + caja[ultima]->height() - 1);
        ln[ultima + 1]->show();
    }
}
