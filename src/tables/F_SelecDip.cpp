/*
 * Modal picker that lists partidos judiciales, islas or circunscripciones, chosen by
 * InstitucionSeleccionada and, for islas and circunscripciones, by ModoSelecDip. alCargar resets
 * the three output globals to their cancel values, builds the query and fills table1 through
 * Data1. btAceptar_Click, also reached by double-click, writes the chosen row's provincia code
 * joined with its own code into the output of the current institution and accepts. Cerrar_Click
 * restores the cancel values and rejects, and eventFilter drives the caption bar's dragging, title
 * painting and close label.
 */
#include "tables/F_SelecDip.h"

#include "estado/General.h"
#include "platform/db/Database.h"
#include "platform/grid/Rejilla.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/Unidades.h"
#include "ventanas/Controles.h"
#include "ventanas/Formularios.h"
#include "ventanas/LaCaption.h"

#include <QEvent>
#include <QLabel>

using namespace General;
using namespace controles;

F_SelecDip::F_SelecDip(QWidget *padre) : Ventana(padre)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    colorFondo(this, RGB(255, 255, 255));
    setFixedSize(ui::tw(4200), ui::tw(2610));

    LaCaption = barraTitulo(this, 4200, 390);
    // The close label is a QLabel, not a button, so its click is caught as a mouse release in
    // eventFilter.
    Cerrar = cierre(LaCaption, this, 3900, 90, 225, 225, fuente(QStringLiteral("Verdana"), 9.75, true));

    table1 = creaRejilla(this, QStringLiteral("table1"), 0, 390, 4200, 1830,
                         {columnaTexto(QStringLiteral("Nombre"))});
    table1->setFont(fuente(QStringLiteral("Verdana"), 8.25));
    // A double-click on a row accepts exactly as the Aceptar button does.
    connect(table1, &QAbstractItemView::doubleClicked, this, [this] { btAceptar_Click(); });

    pMenubotones = new QWidget(this);
    pMenubotones->setObjectName(QStringLiteral("pMenubotones"));
    pMenubotones->setGeometry(ui::twRect(0, 2220, 4200, 390));
    btAceptar = new ui::Boton3D(QStringLiteral("btAceptar"), pMenubotones);
    btAceptar->setText(QStringLiteral("&Aceptar"));
    btAceptar->setGeometry(ui::twRect(2535, -30, 1635, 405));
    connect(btAceptar, &QAbstractButton::clicked, this, [this] { btAceptar_Click(); });
}

void F_SelecDip::alCargar()
{
    paso([&] { CentraFormulario(this); });
    paso([&] { LaCaption::PintaBarraTitulo(this); });
    // The cancel values are set on every load, so a pick from an earlier showing never reaches the
    // caller. Cerrar_Click sets the same values.
    PartidoJudicialElegido = QStringLiteral("00000");
    IslaElegida = CircunscripcionElegida = QStringLiteral("000");
    DescomponeCodigoAmbito();
    const QString provincia = CodigoProvincia;
    // Only Cabildo and Juntas read ModoSelecDip. Diputación always lists the partidos judiciales
    // of the scope's provincia.
    const bool provincias = ModoSelecDip == 1;
    QString sql;
    QVariantList p;
    switch (InstitucionSeleccionada) {
    case InstitucionDiputacion:
        setWindowTitle(QStringLiteral("Seleccione Partido Judicial"));
        sql = QStringLiteral(
            "SELECT NOMBRE, PROVINCIA, PARTIDO_JUDICIAL FROM [PARTIDOS JUDICIALES]"
            " WHERE PROVINCIA = ? AND PARTIDO_JUDICIAL <> '000' ORDER BY PROVINCIA, PARTIDO_JUDICIAL");
        p << provincia;
        break;
    case InstitucionCabildo:
        setWindowTitle(provincias ? QStringLiteral("Seleccione Provincia")
                                  : QStringLiteral("Seleccione Isla"));
        // Provincia rows are those with ISLA '0'. The island list has no parameter and covers
        // every provincia.
        sql = provincias ? QStringLiteral("SELECT NOMBRE, PROVINCIA, ISLA FROM [ISLAS]"
                                          " WHERE PROVINCIA <> '00' AND ISLA = '0' ORDER BY PROVINCIA, ISLA")
                         : QStringLiteral("SELECT NOMBRE, PROVINCIA, ISLA FROM [ISLAS]"
                                          " WHERE ISLA <> '0' ORDER BY PROVINCIA, ISLA");
        break;
    case InstitucionJuntas:
        setWindowTitle(provincias ? QStringLiteral("Seleccione Provincia")
                                  : QStringLiteral("Seleccione Circunscripción"));
        sql = provincias
                  ? QStringLiteral("SELECT NOMBRE, PROVINCIA, CIRCUNSCRIPCION FROM [TERRITORIOS HISTORICOS]"
                                   " WHERE PROVINCIA <> '00' AND CIRCUNSCRIPCION = '0'"
                                   " ORDER BY PROVINCIA, CIRCUNSCRIPCION")
                  : QStringLiteral("SELECT NOMBRE, PROVINCIA, CIRCUNSCRIPCION FROM [TERRITORIOS HISTORICOS]"
                                   " WHERE CIRCUNSCRIPCION <> '0' ORDER BY PROVINCIA, CIRCUNSCRIPCION");
        break;
    default:
        break;
    }
    Data1.RecordSource = sql;
    Data1.Parametros = p;
    paso([&] { Data1.Refresh(); });
    vinculaRejilla(table1, Data1.Recordset);
    // An empty result leaves the table disabled with no row selected.
    table1->setEnabled(!Data1.Recordset.vacio());
    if (!Data1.Recordset.vacio())
        table1->selectRow(0);
}

void F_SelecDip::btAceptar_Click()
{
    const db::Recordset &rs = Data1.Recordset;
    // With an empty list there is nothing to pick: the outputs keep their
    // cancel values.
    if (!rs.vacio()) {
        // With no current index the first row is taken, so a pick is always made while the list is
        // not empty.
        const int fila = table1->currentIndex().isValid() ? table1->currentIndex().row() : 0;
        // Each output is the provincia code followed by the row's own code. For example, provincia
        // "38" and isla "1" give "381".
        const QString prov = rs.valor(fila, QStringLiteral("PROVINCIA")).toString();
        switch (InstitucionSeleccionada) {
        case InstitucionDiputacion:
            PartidoJudicialElegido = prov + rs.valor(fila, QStringLiteral("PARTIDO_JUDICIAL")).toString();
            break;
        case InstitucionCabildo:
            IslaElegida = prov + rs.valor(fila, QStringLiteral("ISLA")).toString();
            break;
        case InstitucionJuntas:
            CircunscripcionElegida = prov + rs.valor(fila, QStringLiteral("CIRCUNSCRIPCION")).toString();
            break;
        default:
            break;
        }
    }
    // The dialog is accepted even with an empty list, and the outputs then keep the values
    // alCargar set.
    accept();
}

void F_SelecDip::Cerrar_Click()
{
    PartidoJudicialElegido = QStringLiteral("00000");
    IslaElegida = CircunscripcionElegida = QStringLiteral("000");
    reject();
}

bool F_SelecDip::eventFilter(QObject *objeto, QEvent *evento)
{
    // Releasing the mouse on the close label closes the dialog, and the event is consumed there.
    if (objeto == Cerrar && evento->type() == QEvent::MouseButtonRelease) {
        Cerrar_Click();
        return true;
    }
    if (objeto == LaCaption) {
        // Every event of the caption bar is passed to the drag helper and is not consumed, so it
        // still reaches Ventana::eventFilter. A paint event also redraws the title.
        LaCaption::ArrastraConEvento(this, evento);
        if (evento->type() == QEvent::Paint)
            LaCaption::EscribeTitulo(LaCaption, windowTitle(), fuente(QStringLiteral("Verdana"), 9.75));
    }
    return Ventana::eventFilter(objeto, evento);
}
