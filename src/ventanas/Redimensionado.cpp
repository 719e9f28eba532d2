/*
 * Keeps controls in proportion to their parent when the parent changes size. Each record stores a
 * control's geometry and the parent's size at registration; on an update, every tracked edge is
 * scaled by the ratio of the new parent size to the recorded one. ctlResizer owns the manager,
 * which is created on first use, and is the 15-pixel grip kept at the parent's bottom-right
 * corner. Dragging it resizes the parent live, and the controls are laid out again only when the
 * button is released. InitResizeManager has to come before AddObjToResizMngr, since records take
 * the parent size from the manager's parent.
 */
#include "ventanas/Redimensionado.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace
{
constexpr int kLadoGrip = 15; // 225 twips
}

std::int32_t clsObjPos::CalculateNewValue(const QVariant &Value, const QVariant &ValueMax,
                                          const QVariant &NewValueMax)
{
    const double maximo = ValueMax.toDouble();
    if (maximo == 0)
        throw std::domain_error("División por cero");
    // Example: Value 100, ValueMax 400 and NewValueMax 600 give 0.25 of 600, which is 150; an
    // exact half such as 2.5 rounds to 2.
    const double r = ((Value.toDouble() * 100.0) / maximo) / 100.0 * NewValueMax.toDouble();
    return static_cast<std::int32_t>(std::nearbyint(r)); // default rounding: half to even
}

std::int32_t clsObjPos::EstimateNewLeft(const QVariant &NewParentWidth) const
{
    return CalculateNewValue(Left, ParentWidth, NewParentWidth);
}

std::int32_t clsObjPos::EstimateNewTop(const QVariant &NewParentHeight) const
{
    return CalculateNewValue(Top, ParentHeight, NewParentHeight);
}

float clsObjPos::EstimateNewWidth(std::int16_t NewParentWidth) const
{
    return static_cast<float>(CalculateNewValue(Width, ParentWidth, NewParentWidth));
}

float clsObjPos::EstimateNewHeight(std::int16_t NewParentHeight) const
{
    float alto = static_cast<float>(CalculateNewValue(Height, ParentHeight, NewParentHeight));
    // A control whose top stays put still ends where its bottom would have gone.
    if (!TrackTop)
        alto += static_cast<float>(EstimateNewTop(NewParentHeight) - Top);
    return alto;
}

void clsResizeManager::AddObject(QObject *Object, bool TrackHeight, bool TrackWidth, bool TrackLeft,
                                 bool TrackTop)
{
    clsObjPos r;
    if (auto *w = qobject_cast<QWidget *>(Object)) {
        r.Name = w->objectName();
        r.Left = static_cast<std::int16_t>(w->x());
        r.Top = static_cast<std::int16_t>(w->y());
        r.Width = static_cast<std::int16_t>(w->width());
        r.Height = static_cast<std::int16_t>(w->height());
        r.ObjectIAm = w;
        r.TrackHeight = TrackHeight;
        r.TrackWidth = TrackWidth;
        r.TrackLeft = TrackLeft;
        r.TrackTop = TrackTop;
        // Without a parent, the record's parent sizes stay empty and read as 0, so every estimate
        // for that record throws and ObjectHasResized skips it.
        if (parent_) {
            r.ParentHeight = parent_->height();
            r.ParentWidth = parent_->width();
        }
    }
    objetos_.push_back(r);
}

void clsResizeManager::ObjectHasResized()
{
    if (objetos_.empty() || !parent_)
        return;
    const int ancho = parent_->width();
    const int alto = parent_->height();
    // Each record skips what fails and goes on.
    for (const clsObjPos &r : objetos_) {
        QWidget *w = r.ObjectIAm;
        if (!w)
            continue;
        // Left is applied before width, and height before top, each step reading the geometry that
        // the step before it left.
        try {
            if (r.TrackLeft)
                w->move(r.EstimateNewLeft(ancho), w->y());
        } catch (const std::exception &) {
        }
        try {
            if (r.TrackWidth)
                w->resize(static_cast<int>(r.EstimateNewWidth(static_cast<std::int16_t>(ancho))),
                          w->height());
        } catch (const std::exception &) {
        }
        try {
            if (r.TrackHeight)
                w->resize(w->width(), static_cast<int>(r.EstimateNewHeight(static_cast<std::int16_t>(alto))));
        } catch (const std::exception &) {
        }
        try {
            if (r.TrackTop)
                w->move(w->x(), r.EstimateNewTop(alto));
        } catch (const std::exception &) {
        }
    }
}

ctlResizer::ctlResizer(const QString &nombre, QWidget *padre, bool habilitado) : QWidget(padre)
{
    setObjectName(nombre);
    QWidget::setEnabled(habilitado);
    setCursor(Qt::SizeFDiagCursor);
    colocaEnEsquina();
}

clsResizeManager &ctlResizer::gestor()
{
    if (!gestor_)
        gestor_ = std::make_unique<clsResizeManager>();
    return *gestor_;
}

void ctlResizer::AddObjToResizMngr(QObject *Object, bool TrackHeight, bool TrackWidth, bool TrackLeft,
                                   bool TrackTop)
{
    gestor().AddObject(Object, TrackHeight, TrackWidth, TrackLeft, TrackTop);
}

void ctlResizer::InitResizeManager(QWidget *ParentObject, const QVariant &Width, const QVariant &Height)
{
    if (ParentObject)
        ParentObject->resize(Width.toInt(), Height.toInt());
    gestor().SetParent(ParentObject);
}

void ctlResizer::ResizeUpdate()
{
    gestor().ObjectHasResized();
    colocaEnEsquina();
}

void ctlResizer::setEnabled(bool vEnabled)
{
    QWidget::setEnabled(vEnabled);
    emit propiedadCambiada(QStringLiteral("Enabled"));
}

void ctlResizer::Clear()
{
    gestor().Clear();
}

void ctlResizer::colocaEnEsquina()
{
    // Keeps the grip square and at the parent's corner; it runs after every size change of either
    // one.
    if (size() != QSize(kLadoGrip, kLadoGrip))
        resize(kLadoGrip, kLadoGrip);
    if (QWidget *p = parentWidget())
        move(p->width() - kLadoGrip, p->height() - kLadoGrip);
}

void ctlResizer::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    colocaEnEsquina();
}

void ctlResizer::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    arrastrando_ = true;
    inicioX_ = static_cast<std::int16_t>(e->position().x());
    inicioY_ = static_cast<std::int16_t>(e->position().y());
}

void ctlResizer::mouseMoveEvent(QMouseEvent *e)
{
    QWidget *p = parentWidget();
    if (!arrastrando_ || !p)
        return;
    // position() is relative to the grip, which colocaEnEsquina moves back under the cursor after
    // each resize, so each move event adds only the distance since the last one.
    p->resize(p->width() + int(e->position().x()) - inicioX_,
              p->height() + int(e->position().y()) - inicioY_);
    colocaEnEsquina();
    // Lets the parent repaint at its new size while the drag goes on.
    QApplication::processEvents();
}

void ctlResizer::mouseReleaseEvent(QMouseEvent *)
{
    arrastrando_ = false;
    // Controls are laid out only here, once per drag.
    ResizeUpdate();
}

void ctlResizer::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    QIcon(QStringLiteral(":/imagenes/ctlResizer/grip.svg")).paint(&pintor, rect());
}
