#include "platform/ui/SubeBaja.h"

#include <QToolButton>

namespace ui
{

namespace
{

QToolButton *flecha(QWidget *padre, const QString &nombre, Qt::ArrowType tipo)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setArrowType(tipo);
    b->setAutoRepeat(true);
    // A click takes the focus, as the 3-D buttons do: the field being left
    // runs its own leave check (range, empty) before the move reads the
    // window. Tab never stops here.
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

} // namespace

SubeBaja::SubeBaja(const QString &nombre, QWidget *parent)
    : QWidget(parent), arriba_(flecha(this, QStringLiteral("arriba"), Qt::UpArrow)),
      abajo_(flecha(this, QStringLiteral("abajo"), Qt::DownArrow))
{
    setObjectName(nombre);
    // The arrows take the focus themselves; the grid keeps its current row
    // without it.
    setFocusPolicy(Qt::NoFocus);
    connect(arriba_, &QToolButton::clicked, this, &SubeBaja::arriba);
    connect(abajo_, &QToolButton::clicked, this, &SubeBaja::abajo);
}

void SubeBaja::setColor(const QColor &color)
{
    for (QToolButton *b : {arriba_, abajo_}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, color);
        p.setColor(QPalette::WindowText, color);
        b->setPalette(p);
    }
}

void SubeBaja::resizeEvent(QResizeEvent *)
{
    const int mitad = height() / 2;
    arriba_->setGeometry(0, 0, width(), mitad);
    abajo_->setGeometry(0, mitad, width(), height() - mitad);
}

} // namespace ui
