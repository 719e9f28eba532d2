/*
 * Draws command buttons and option ribbons as bevelled panels that look raised or sunken. Both
 * classes paint through pintaBoton, which takes only whether to draw sunken: Boton3D passes the
 * pressed state, and Cinta3D also passes its checked state, so a ribbon that is down stays sunk.
 * Cinta3D is checkable, and each click goes through nextCheckState. With group 0 the click flips
 * the ribbon; otherwise setValor puts it down and unchecks its siblings of the same group. Every
 * change of the checked state is forwarded as valorCambiado.
 */
#include "platform/ui/Boton3D.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace ui
{

Boton3D::Boton3D(const QString &nombre, QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(nombre);
    // A click takes the focus, as command buttons do: the field being left
    // runs its own leave check (range, empty) before the click acts on it.
    setFocusPolicy(Qt::StrongFocus);
}

void Boton3D::setImagen(const QPixmap &imagen)
{
    imagen_ = imagen;
    // sizeHint depends on the picture's size, so layouts must be told to ask again; update alone
    // would repaint at the old size.
    updateGeometry();
    update();
}

QSize Boton3D::sizeHint() const
{
    const QSize texto = fontMetrics().size(Qt::TextShowMnemonic, text());
    const QSize img = imagen_.isNull() ? QSize() : imagen_.deviceIndependentSize().toSize();
    // The picture sits above the caption. For example, a 40×16 caption and a 32×32 picture give
    // max(40,32)+12 = 52 wide and 16+32+10 = 58 high.
    return QSize(qMax(texto.width(), img.width()) + 12, texto.height() + img.height() + 10);
}

void Boton3D::paintEvent(QPaintEvent *)
{
    pintaBoton(isDown());
}

void Boton3D::pintaBoton(bool hundido)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().button());
    // Two-pixel bevel, light on the top-left edges when raised, reversed when sunk.
    qDrawShadePanel(&p, r, palette(), hundido, 2);

    // Content shifts one pixel down-right while sunk, as the pressed look.
    const QRect dentro = r.adjusted(3, 3, -3, -3).translated(hundido ? 1 : 0, hundido ? 1 : 0);
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText)
                         : palette().color(QPalette::Disabled, QPalette::ButtonText));
    const bool hayTexto = !text().isEmpty();
    if (!imagen_.isNull()) {
        const QSize tam = imagen_.deviceIndependentSize().toSize();
        const int altoTexto = hayTexto ? fontMetrics().height() : 0;
        const int x = dentro.left() + (dentro.width() - tam.width()) / 2;
        // This centres the picture and the caption below it as one block. For example, an inner
        // height of 50, a picture 32 high and text 16 high give (50−32−16)/2 = 1 pixel from the
        // top.
        const int y = dentro.top() + (dentro.height() - tam.height() - altoTexto) / 2;
        QPixmap img = imagen_;
        if (!isEnabled()) {
            QStyleOption opt;
            opt.initFrom(this);
            // A disabled button shows the style's greyed version of the picture, not the stored
            // one.
            img = style()->generatedIconPixmap(QIcon::Disabled, imagen_, &opt);
        }
        p.drawPixmap(x, y, img);
        if (hayTexto)
            p.drawText(QRect(dentro.left(), y + tam.height(), dentro.width(), altoTexto),
                       Qt::AlignCenter | Qt::TextShowMnemonic, text());
    } else if (hayTexto) {
        p.drawText(dentro, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect foco;
        foco.initFrom(this);
        foco.rect = dentro.adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, &p, this);
    }
}

Cinta3D::Cinta3D(const QString &nombre, QWidget *parent, int grupo) : Boton3D(nombre, parent), grupo_(grupo)
{
    setCheckable(true);
    connect(this, &QAbstractButton::toggled, this, &Cinta3D::valorCambiado);
}

void Cinta3D::setValor(bool valor)
{
    setChecked(valor);
    if (valor)
        levantaHermanos();
}

void Cinta3D::paintEvent(QPaintEvent *)
{
    pintaBoton(isDown() || isChecked());
}

void Cinta3D::nextCheckState()
{
    if (grupo_ == 0) {
        setChecked(!isChecked());
        return;
    }
    // An option of a group: a click always leaves it down.
    setValor(true);
}

void Cinta3D::levantaHermanos()
{
    // Ungrouped ribbons, and ribbons with no parent, have no siblings to raise.
    if (grupo_ == 0 || !parentWidget())
        return;
    // Only direct children of the same parent count, so a ribbon with the same group number inside
    // a nested widget is not a sibling.
    const auto hermanos = parentWidget()->findChildren<Cinta3D *>(Qt::FindDirectChildrenOnly);
    for (Cinta3D *h : hermanos) {
        if (h != this && h->grupo_ == grupo_ && h->isChecked())
            h->setChecked(false);
    }
}

} // namespace ui
