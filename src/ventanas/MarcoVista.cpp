/*
 * Builds the shared controls of a chart or map window as children of the window, and finds its
 * picture box again later. The window's scale mode is kept as a dynamic "ScaleMode" property.
 */
#include "ventanas/MarcoVista.h"

#include "estado/General.h"
#include "estado/Servicios.h"
#include "ventanas/CajaImagen.h"

#include <QLabel>
#include <QVariant>

namespace General
{

MarcoVista creaMarcoVista(QWidget *ventana, const QString &nombreDestino)
{
    ventana->setAutoFillBackground(true);
    QPalette fondo = ventana->palette();
    fondo.setColor(QPalette::Window, Qt::white);
    ventana->setPalette(fondo);
    MarcoVista m;
    m.shborde = new QWidget(ventana);
    m.shborde->setObjectName(QStringLiteral("shborde"));
    // The border shape lets clicks through to whatever lies under it.
    m.shborde->setAttribute(Qt::WA_TransparentForMouseEvents);
    m.Lb_Ambito = new QLabel(ventana);
    m.Lb_Ambito->setObjectName(QStringLiteral("Lb_Ambito"));
    m.Lb_Ambito->setGeometry(10, 14, 600, 18);
    // The scope name is copied once, when the window is built.
    m.Lb_Ambito->setText(NombreAmbitoSeleccionado);
    m.lbtitulo = new QLabel(ventana);
    m.lbtitulo->setObjectName(QStringLiteral("lbtitulo"));
    m.lbtitulo->setGeometry(10, 40, 600, 18);
    m.CabeceraFRM = new QWidget(ventana);
    m.CabeceraFRM->setObjectName(QStringLiteral("CabeceraFRM"));
    m.volver = new CajaImagen(QStringLiteral("volver"), ventana);
    m.volver->resize(80, 28);
    QObject::connect(m.volver, &CajaImagen::clicked, ventana, [] {
        // The back picture does nothing while no menu handler is registered.
        if (servicios().EjecutaOpcionMenu)
            servicios().EjecutaOpcionMenu(IconoVolver);
    });
    m.pictureDestino = new QLabel(ventana);
    m.pictureDestino->setObjectName(nombreDestino);
    m.pictureDestino->hide();
    return m;
}

QLabel *destinoImagen(const QWidget *ventana)
{
    // The name is compared without letter case, so both spellings given to creaMarcoVista are
    // found; the first match is returned.
    for (QLabel *l : ventana->findChildren<QLabel *>())
        if (l->objectName().compare(QLatin1String("pictureDestino"), Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

int escalaVentana(const QWidget *ventana)
{
    const QVariant v = ventana->property("ScaleMode");
    // A window that never set the property counts as pixels.
    return v.isValid() ? v.toInt() : 3;
}

void ponEscalaVentana(QWidget *ventana, int escala)
{
    ventana->setProperty("ScaleMode", escala);
}

} // namespace General
