#pragma once
// What the operator sees of a window after a click: the event loop run until
// the window has been repainted, and the display server's answer after it.
// Header only; for the benchmarks that time a load or an opening up to the
// screen.

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace bench
{

constexpr qint64 kLimitePintadoMs = 10000;

// What the program's event loop does between the operator's clicks: paints
// the loaded window, delivers what was posted.
inline void pasaBucle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Makes the window the active one, as the window the operator clicks in is.
// False when the platform did not activate it in time.
inline bool activa(QWidget *ventana)
{
    if (QApplication::activeWindow() == ventana)
        return true;
    ventana->activateWindow();
    QElapsedTimer limite;
    limite.start();
    while (QApplication::activeWindow() != ventana && limite.elapsed() < kLimitePintadoMs)
        QCoreApplication::processEvents();
    pasaBucle();
    return QApplication::activeWindow() == ventana;
}

// The paints of one window, counted from arma(): how many, and whether the
// viewport of one grid of it was among them.
class ContadorPintado : public QObject
{
  public:
    ContadorPintado() { QCoreApplication::instance()->installEventFilter(this); }
    ~ContadorPintado() override { QCoreApplication::instance()->removeEventFilter(this); }
    ContadorPintado(const ContadorPintado &) = delete;
    ContadorPintado &operator=(const ContadorPintado &) = delete;

    // Counts from now the paints of 'ventana'. With 'rejilla', a repaint is
    // over only once that grid has been painted, if its figures changed
    // since and it is shown.
    void arma(QWidget *ventana, QAbstractItemView *rejilla = nullptr)
    {
        for (const QMetaObject::Connection &c : conexiones_)
            disconnect(c);
        conexiones_.clear();
        ventana_ = ventana;
        rejilla_ = rejilla;
        pintadas_ = 0;
        rejillaPintada_ = rejillaCambiada_ = false;
        if (QAbstractItemModel *m = rejilla ? rejilla->model() : nullptr) {
            const auto cambia = [this] { rejillaCambiada_ = true; };
            conexiones_ = {connect(m, &QAbstractItemModel::dataChanged, this, cambia),
                           connect(m, &QAbstractItemModel::layoutChanged, this, cambia),
                           connect(m, &QAbstractItemModel::modelReset, this, cambia),
                           connect(m, &QAbstractItemModel::rowsInserted, this, cambia),
                           connect(m, &QAbstractItemModel::rowsRemoved, this, cambia)};
        }
    }

    // Runs the event loop until the window has been painted (its grid too,
    // when it changed) and a further pass paints nothing in it, then until
    // the display server has answered a request sent after that: the
    // repaint is on the screen. False when it never came.
    bool esperaRepintado()
    {
        QElapsedTimer limite;
        limite.start();
        for (;;) {
            const int antes = pintadas_;
            QCoreApplication::processEvents();
            const bool faltaRejilla =
                rejilla_ && rejillaCambiada_ && rejilla_->isVisible() && !rejillaPintada_;
            if (pintadas_ == antes && pintadas_ > 0 && !faltaRejilla)
                break;
            if (limite.elapsed() > kLimitePintadoMs)
                return false;
        }
        QGuiApplication::sync();
        return true;
    }

    // Runs the event loop until a pass paints nothing in the window, then
    // until the display server has answered: what a load, an activation or
    // the pointer's arrival left to paint is done before a click is timed.
    bool esperaQuietud()
    {
        QElapsedTimer limite;
        limite.start();
        for (int antes = -1; antes != pintadas_;) {
            if (limite.elapsed() > kLimitePintadoMs)
                return false;
            antes = pintadas_;
            QCoreApplication::processEvents();
        }
        QGuiApplication::sync();
        return true;
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (!ventana_ || evento->type() != QEvent::Paint || !objeto->isWidgetType() ||
            static_cast<QWidget *>(objeto)->window() != ventana_)
            return false;
        ++pintadas_;
        if (rejilla_ && objeto == rejilla_->viewport())
            rejillaPintada_ = true;
        return false;
    }

  private:
    QPointer<QWidget> ventana_;
    QPointer<QAbstractItemView> rejilla_;
    QList<QMetaObject::Connection> conexiones_;
    int pintadas_ = 0;
    bool rejillaPintada_ = false;
    bool rejillaCambiada_ = false;
};

} // namespace bench
