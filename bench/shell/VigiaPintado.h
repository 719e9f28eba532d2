#pragma once
// The first paint of one widget, found by name in any window: the widget of
// that name, or the viewport of the scroll area of that name. The backing
// store paints a whole window in one pass and flushes it before the event
// loop goes on, so once the watched widget has been painted its window is on
// the screen.

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <ctime>

class VigiaPintado : public QObject
{
  public:
    explicit VigiaPintado(QString nombre) : nombre_(std::move(nombre))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~VigiaPintado() override { QCoreApplication::instance()->removeEventFilter(this); }
    [[nodiscard]] bool pintado() const { return pintado_; }

    // Runs the event loop until the watched paint has happened (10 s at most).
    bool espera()
    {
        QElapsedTimer limite;
        limite.start();
        while (!pintado_ && limite.elapsed() < 10000)
            QCoreApplication::processEvents();
        return pintado_;
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (pintado_ || evento->type() != QEvent::Paint)
            return false;
        if (objeto->objectName() == nombre_ && !qobject_cast<QAbstractScrollArea *>(objeto))
            pintado_ = true;
        else if (auto *area = qobject_cast<QAbstractScrollArea *>(objeto->parent()))
            pintado_ = area->objectName() == nombre_ && area->viewport() == objeto;
        return false;
    }

  private:
    QString nombre_;
    bool pintado_ = false;
};

// The system-wide monotonic clock in ns: a parent process notes it before it
// starts a child, and the child measures from that moment.
inline qint64 relojMonotonoNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}
