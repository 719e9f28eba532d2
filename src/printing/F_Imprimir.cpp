#include "printing/F_Imprimir.h"

#include "estado/General.h"

#include <QLabel>
#include <QVBoxLayout>

F_Imprimir::F_Imprimir(QWidget *padre) : Ventana(padre)
{
    setWindowTitle(General::TituloAplicacion);
    resize(800, 600);
    auto *capa = new QVBoxLayout(this);
    auto *aviso = new QLabel(this);
    aviso->setObjectName(QStringLiteral("Lb_pagina"));
    aviso->setAlignment(Qt::AlignCenter);
    capa->addWidget(aviso);
}

void F_Imprimir::alCargar() {}

void F_Imprimir::alDescargar()
{
    General::ImprimiendoMapa = false;
    General::ImprimiendoDiputacion = false;
}
