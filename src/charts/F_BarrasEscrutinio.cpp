#include "charts/F_BarrasEscrutinio.h"

#include "shell/General.h"

#include <QLabel>

F_BarrasEscrutinio::F_BarrasEscrutinio(QWidget *padre) : Ventana(padre)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 3);
}

void F_BarrasEscrutinio::alCargar()
{
    General::FormateaVentana(this);
}
