#include "charts/F_BarrasCandidatura.h"

#include "shell/General.h"

#include <QLabel>

F_BarrasCandidatura::F_BarrasCandidatura(QWidget *padre) : Ventana(padre)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 3);
}

void F_BarrasCandidatura::alCargar()
{
    General::FormateaVentana(this);
}
