/*
 * Lays out the distance window: a header with the scope's name, labelled figures for census, valid
 * votes and seats, five wrapped column headings, a seven-column grid sized from ruler buttons, an
 * open-list note and a button that switches the analysis subview. The constructor only places
 * controls. alCargar formats the window, fills its texts and sends every child's events through
 * the window's filter. ponRotulos sets the texts again each time the window is activated. The
 * filter swallows Return and Enter for the whole window.
 */
#include "simulation/F_Distancia.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/Unidades.h"
#include "simulation/Simulacion.h"
#include "ventanas/Controles.h"
#include "ventanas/Formularios.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace General;
using namespace controles;

F_Distancia::F_Distancia(QWidget *padre) : Ventana(padre)
{
    paginaFicha(this, QStringLiteral("Votos por concejal"));

    const QFont arialNegrita = fuente(QStringLiteral("Arial"), 8.25, true);
    const QFont arial = fuente(QStringLiteral("Arial"), 8.25);
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;

    CabeceraFRM = forma(this, QStringLiteral("CabeceraFRM"), 0, 0, 22500, 540, ColorCabeceraVentana);
    Lb_Ambito = etiqueta(this, QStringLiteral("Lb_Ambito"), 150, 45, 11790, 330, QStringLiteral("Ámbito"),
                         fuente(QStringLiteral("Arial"), 14.25));
    Lb_Nombre_Forma =
        etiqueta(this, QStringLiteral("Lb_Nombre_Forma"), 165, 615, 5000, 240,
                 QStringLiteral("Votos por concejal obtenido "), fuente(QStringLiteral("Arial"), 9.75, true));
    const int ysRotulo[3] = {1050, 1350, 1650};
    for (int i = 0; i < 3; ++i)
        Label3[i] =
            etiqueta(this, nombreElemento("Label3", i), 165, ysRotulo[i], 2000, 240, QString(), arialNegrita);
    Lb_Censo_r =
        etiqueta(this, QStringLiteral("Lb_Censo_r"), 2220, 1050, 1300, 240, QString(), arial, derecha);
    Lb_vvotos_r =
        etiqueta(this, QStringLiteral("Lb_vvotos_r"), 2220, 1350, 1300, 240, QString(), arial, derecha);
    Lb_pvotos_r =
        etiqueta(this, QStringLiteral("Lb_pvotos_r"), 3600, 1350, 1000, 240, QString(), arial, derecha);
    Lb_esca_r = etiqueta(this, QStringLiteral("Lb_esca_r"), 2205, 1650, 1315, 240, QString(), arial, derecha);
    Lb_pParticip = etiqueta(this, QStringLiteral("Lb_pParticip"), 165, 2340, 5000, 255,
                            QStringLiteral("Candidaturas"), fuente(QStringLiteral("Arial"), 9.75, true));

    // Headings of grid columns 1 to 5, over the right edge of their columns.
    const int xs[5] = {6870, 7365, 8505, 9480, 10920};
    const int ys[5] = {2370, 2370, 2175, 1935, 1935};
    const int ws[5] = {525, 1050, 870, 1020, 1155};
    for (int i = 0; i < 5; ++i) {
        // A height of 2580 - ys[i] puts every heading's bottom on 2580, the grey line over the
        // grid. Heading 3, for example, starts at 1935 and gets 645 twips for its wrapped text,
        // while heading 0 gets only 210.
        cabecera[i] = etiqueta(this, nombreElemento("cabecera", i), xs[i], ys[i], ws[i], 2580 - ys[i],
                               QString(), arialNegrita, Qt::AlignRight | Qt::AlignBottom);
        cabecera[i]->setWordWrap(true);
    }

    Line1[1] = linea(this, nombreElemento("Line1", 1), 165, 12360, 1275, 0xC0C0C0);
    Line1[2] = linea(this, nombreElemento("Line1", 2), 165, 12360, 1575, 0xC0C0C0);
    Line1[3] = linea(this, nombreElemento("Line1", 3), 165, 12360, 1875, 0xC0C0C0);
    Line1[4] = linea(this, nombreElemento("Line1", 4), 165, 12315, 2580, 0x808080);

    Grid_votos = creaRejilla(this, QStringLiteral("Grid_votos"), 210, 2595, 12090, 4095, ColumnasDistancia());
    Grid_votos->hide();
    // There are seven rulers, one per grid column; the last, 270 wide, is for the unnamed column.
    // The load reads their widths, and the row ruler's height, to size the grid.
    reglasColumnas(this, col.data(), 210, 2595, 240, std::array{5955, 1230, 1020, 960, 1125, 1575, 270});
    row = regla(this, QStringLiteral("row"), 195, 2595, 315, 4110);

    // This is placed on the grid's top at first. MuestraAvisoListasAbiertas moves it under the
    // grid's last row when it is shown.
    Lb_listas_abiertas =
        etiqueta(this, QStringLiteral("Lb_listas_abiertas"), 210, 2595, 12090, 480, QString(),
                 fuente(QStringLiteral("Arial"), 9), Qt::AlignLeft | Qt::AlignTop);
    Lb_listas_abiertas->setWordWrap(true);
    Lb_listas_abiertas->hide();

    // Destination 0: the shared handler makes subview 0 the one asked for and records 1 as the one
    // shown. The empty text is filled by ponRotulos.
    Bt_Reparto = creaBotonSubvistaAnalisis(this, QStringLiteral("Bt_Reparto"), QString(), 0);
    Bt_Reparto->setGeometry(ui::twRect(150, 6990, 2160, 285));
    Bt_Reparto->setFont(fuente(QStringLiteral("Verdana"), 8.25, true));

    // Designed invisible and disabled.
    ctlResizer1 = new ctlResizer(QStringLiteral("ctlResizer1"), this, false);
    ctlResizer1->setGeometry(ui::twRect(9345, 4020, 225, 225));
    ctlResizer1->hide();
}

// The field names match the aliases that CalculaDistancia's grid query gives: CONCEJALES,
// ULT_CONCE, SIN_CONCE and DISTANCIA.
QVector<ui::ColumnaRejilla> F_Distancia::ColumnasDistancia()
{
    return {
        columnaTexto(QStringLiteral("DENOMINACION")),
        columnaNumero(QStringLiteral("VOTOS"), QStringLiteral("##,##0")),
        columnaNumero(QStringLiteral("CONCEJALES"), QStringLiteral("##,###")),
        columnaNumero(QStringLiteral("ULT_CONCE"), QStringLiteral("##,##0")),
        columnaNumero(QStringLiteral("SIN_CONCE"), QStringLiteral("###,###,##0")),
        columnaNumero(QStringLiteral("DISTANCIA"), QStringLiteral("###,##0")),
        columnaNumero(QString(), QStringLiteral("###,##0")),
    };
}

void F_Distancia::alCargar()
{
    paso([&] { FormateaVentana(this); });
    // The texts are set before the first show, so the window never appears with empty captions.
    ponRotulos();
    Grid_votos->setAltoFila(AltoFilaRejilla);
    colorTexto(Lb_pParticip, ColorTextoEtiquetas);
    for (QLabel *c : cabecera)
        colorTexto(c, ColorTextoEtiquetas);
    // The window sees keys before its controls.
    for (QWidget *hijo : findChildren<QWidget *>())
        hijo->installEventFilter(this);
}

void F_Distancia::ponRotulos()
{
    // A leading "&" makes the text's first letter the button's keyboard mnemonic.
    Bt_Reparto->setText(QStringLiteral("&") + Idioma::Texto(3100));
    Lb_pParticip->setText(Idioma::Texto(42));
    Lb_Nombre_Forma->setText(Idioma::Texto(3010));
    // Resizes the label to fit whatever the translated text's length is.
    Lb_Nombre_Forma->adjustSize();
    Label3[0]->setText(Idioma::Texto(17));
    Label3[1]->setText(Idioma::Texto(18));
    // Label3[2] and headings 1 to 4 are fixed Spanish texts; the other captions come from
    // Idioma::Texto by number.
    Label3[2]->setText(QStringLiteral("Concejales a elegir"));
    cabecera[0]->setText(Idioma::Texto(35));
    cabecera[1]->setText(QStringLiteral("Concejales"));
    cabecera[2]->setText(QStringLiteral("Último concejal"));
    cabecera[3]->setText(QStringLiteral("Cociente sin concejal"));
    cabecera[4]->setText(QStringLiteral("Distancia al último concejal"));
}

bool F_Distancia::event(QEvent *evento)
{
    // Runs each time the window is activated, so a language change made elsewhere shows on return.
    // The base class still handles the event.
    if (evento->type() == QEvent::WindowActivate)
        ponRotulos();
    return Ventana::event(evento);
}

bool F_Distancia::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter does nothing anywhere in the window.
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Returning true consumes the key, so no child acts on it. Any other event goes to the
        // base filter.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            return true;
    }
    return Ventana::eventFilter(objeto, evento);
}
