#pragma once
// Module LaCaption: the caption bar that borderless dialogs draw themselves
// (LaCaption picture box and pMenuBotones strip) and dragging by that bar.

#include <QPoint>
#include <QRect>
#include <Qt>
#include <cstdint>

class QEvent;
class QFont;
class QString;
class QWidget;

namespace LaCaption
{

// Drag state, shared by every window: one drag at a time. Screen pixels.
inline std::int32_t DesplazamientoArrastreX = 0, DesplazamientoArrastreY = 0;
inline std::int32_t AnchoArrastre = 0, AltoArrastre = 0;
inline QPoint CursorArrastre;
inline QRect RectanguloArrastre;

// Colours the caption bar and the button strip of the dialog.
void PintaBarraTitulo(QWidget *ventana);
// Where the dialog's caption text starts on the bar, in pixels.
inline constexpr QPoint kPosicionTexto{10, 4};
// Writes the caption in white on the bar, from a paint event of the bar.
void EscribeTitulo(QWidget *barra, const QString &titulo, const QFont &fuente);

// fase 1 button down, 2 move, 3 button up; only the left button alone drags.
void ArrastraVentana(Qt::MouseButtons boton, int fase, QWidget *ventana);
// The same with the cursor position given (screen pixels).
void ArrastraVentana(Qt::MouseButtons boton, int fase, QWidget *ventana, QPoint cursor);
// The same driven by a mouse event of the window's caption bar; other events
// are ignored.
void ArrastraConEvento(QWidget *ventana, QEvent *evento);

} // namespace LaCaption
