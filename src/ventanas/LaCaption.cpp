/*
 * Colours a dialog's self-drawn caption bar and button strip, writes the caption on the bar, and
 * moves the window while the left button drags that bar. Dragging runs in three phases fed by
 * ArrastraConEvento or the cursor overloads. The press stores the cursor's offset from the frame's
 * top-left and the frame size in the shared drag variables. Each move places the frame at the
 * cursor minus that offset, and the release makes the last move and ends the drag.
 */
#include "ventanas/LaCaption.h"

#include "estado/General.h"
#include "platform/ui/Unidades.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace LaCaption
{

void PintaBarraTitulo(QWidget *ventana)
{
    if (!ventana)
        return;
    // The palette-relative bit is only a hint to the painter: colorBGR masks it.
    const long color = General::ColorBarraTitulo | General::PaletaRelativa;
    // Both parts are looked up by object name, so a window without one of them just skips that
    // part.
    if (QWidget *barra = ventana->findChild<QWidget *>(QStringLiteral("LaCaption"))) {
        barra->setAutoFillBackground(true);
        QPalette p = barra->palette();
        p.setColor(QPalette::Window, ui::colorBGR(color));
        p.setColor(QPalette::WindowText, Qt::white);
        barra->setPalette(p);
    }
    if (QWidget *botones = ventana->findChild<QWidget *>(QStringLiteral("pMenuBotones"))) {
        botones->setAutoFillBackground(true);
        QPalette p = botones->palette();
        // The selection window keeps a white button strip under the coloured bar; its name matches
        // in any letter case.
        const bool seleccion = ventana->objectName().toUpper() == QLatin1String("FRMSELECCION");
        p.setColor(QPalette::Window, seleccion ? QColor(Qt::white) : ui::colorBGR(color));
        botones->setPalette(p);
    }
}

void EscribeTitulo(QWidget *barra, const QString &titulo, const QFont &fuente)
{
    QPainter p(barra);
    p.setPen(Qt::white);
    p.setFont(fuente);
    p.drawText(QRect(kPosicionTexto, barra->size()), Qt::AlignLeft | Qt::AlignTop, titulo);
}

void ArrastraVentana(Qt::MouseButtons boton, int fase, QWidget *ventana)
{
    ArrastraVentana(boton, fase, ventana, QCursor::pos());
}

namespace
{
// A button-up with no button-down of ours before it (pressed together with
// another button, or on another window) must not move the window to the
// place left over from an earlier drag.
bool arrastreIniciado = false;
} // namespace

void ArrastraVentana(Qt::MouseButtons boton, int fase, QWidget *ventana, QPoint cursor)
{
    if (boton != Qt::LeftButton || !ventana)
        return;
    switch (fase) {
    case 1:
        arrastreIniciado = true;
        CursorArrastre = cursor;
        RectanguloArrastre = ventana->frameGeometry();
        // Offset example: a frame at (100,50) pressed with the cursor at (130,60) gives offsets 30
        // and 10; a move to (200,100) then puts the frame at (170,90).
        DesplazamientoArrastreX = cursor.x() - RectanguloArrastre.left();
        DesplazamientoArrastreY = cursor.y() - RectanguloArrastre.top();
        AnchoArrastre = RectanguloArrastre.width();
        AltoArrastre = RectanguloArrastre.height();
        break;
    case 2:
        // Moves after a press that did not start a drag, because another button was held or the
        // press was elsewhere, are ignored.
        if (!arrastreIniciado)
            break;
        CursorArrastre = cursor;
        RectanguloArrastre = QRect(cursor.x() - DesplazamientoArrastreX, cursor.y() - DesplazamientoArrastreY,
                                   AnchoArrastre, AltoArrastre);
        ventana->move(RectanguloArrastre.topLeft());
        break;
    case 3:
        if (arrastreIniciado)
            ventana->move(RectanguloArrastre.topLeft());
        arrastreIniciado = false;
        break;
    default:
        break;
    }
}

void ArrastraConEvento(QWidget *ventana, QEvent *evento)
{
    // Other event types map to 0 and do nothing.
    const int fase = evento->type() == QEvent::MouseButtonPress     ? 1
                     : evento->type() == QEvent::MouseMove          ? 2
                     : evento->type() == QEvent::MouseButtonRelease ? 3
                                                                    : 0;
    if (!fase)
        return;
    // Button up reports the button released; press and move the ones held.
    auto *m = static_cast<QMouseEvent *>(evento);
    ArrastraVentana(fase == 3 ? m->button() : m->buttons(), fase, ventana, m->globalPosition().toPoint());
}

} // namespace LaCaption
