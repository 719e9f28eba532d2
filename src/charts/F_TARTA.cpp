#include "charts/F_TARTA.h"

#include "charts/Hemiciclo.h"
#include "estado/General.h"
#include "maps/ControlesMapa.h"
#include "maps/LienzoMapa.h"
#include "platform/db/Database.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Unidades.h"
#include "ventanas/Formularios.h"

#include <QLabel>
#include <QPainter>
#include <memory>
#include <optional>

using ui::tw;

namespace
{

LienzoMapa *lienzo(QWidget *padre, const QString &nombre, QRect r, const QFont &fuente)
{
    auto *l = new LienzoMapa(nombre, r.size(), padre);
    l->move(r.topLeft());
    l->setFont(fuente);
    return l;
}

} // namespace

F_TARTA::F_TARTA(QWidget *padre) : Ventana(padre)
{
    setFont(mapas::fuenteVerdana(8.25));
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 3);
    marco.lbtitulo->setFont(ui::fuenteArial(14.25));
    marco.lbtitulo->setText(QStringLiteral("DISTRIBUCIÓN DE ESCAÑOS"));
    marco.lbtitulo->setGeometry(tw(165), tw(45), 700, 26);
    marco.Lb_Ambito->setFont(ui::fuenteArial(11.25, true));
    marco.Lb_Ambito->setGeometry(tw(180), tw(645), 600, 20);
    marco.pictureDestino->setGeometry(tw(45), -1000, tw(240), tw(330));

    Picture4 = mapas::marcoBlanco(this, QStringLiteral("Picture4"), tw(180), tw(1110), tw(11895), tw(7110));
    const QFont arial9 = ui::fuenteArial(9), arial975 = ui::fuenteArial(9.75);
    Picture3 = lienzo(Picture4, QStringLiteral("Picture3"), QRect(tw(30), 0, 344, 237), arial9);
    Picture1 = lienzo(Picture4, QStringLiteral("Picture1"), QRect(tw(5220), 0, 405, 237), arial975);
    Picture7 = lienzo(Picture4, QStringLiteral("Picture7"), QRect(tw(30), tw(3525), 344, tw(3525)), arial9);
    Picture2 =
        lienzo(Picture4, QStringLiteral("Picture2"), QRect(tw(5220), tw(3525), 405, tw(3525)), arial975);
}

void F_TARTA::alCargar()
{
    using namespace General;
    {
        // The data are read before the window opens, in one read of the
        // election file: a lock that another program holds (the feeding
        // system writes the file at any time) is met at its first statement,
        // after one wait, and no hemicycle opens (the toolbar tells the
        // failure, and its icon opens the hemicycle once the lock is gone);
        // once that statement has read the file, no lock can come before the
        // rest of the data. Nothing is left to read when the window paints.
        const std::shared_ptr<db::Database> base = BaseElecciones;
        std::optional<db::LecturaAgrupada> lectura;
        if (base)
            lectura.emplace(*base);
        ui::CursorEspera espera;
        CargaDatosHemiciclo();
    }
    FormateaVentana(this);
    primerRedimensionado_ = true;
    setWindowTitle(Idioma::Texto(10300).trimmed());
    mapas::ponColorTexto(marco.lbtitulo, ColorTitulo);
    marco.lbtitulo->setText(windowTitle());
    marco.lbtitulo->adjustSize();
}

void F_TARTA::resizeEvent(QResizeEvent *e)
{
    Ventana::resizeEvent(e);
    marco.Lb_Ambito->setText(General::NombreAmbitoSeleccionado.trimmed());
    marco.Lb_Ambito->adjustSize();
    if (!primerRedimensionado_)
        return;
    primerRedimensionado_ = false;
    for (LienzoMapa *l : {Picture1, Picture3}) {
        QPainter p(&l->imagen());
        p.setFont(l->font());
        if (l == Picture1)
            PintaHemiciclo(p, QStringLiteral("2015"));
        else
            PintaLeyendaHemiciclo(p, 2015);
        l->update();
    }
}
