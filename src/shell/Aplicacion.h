#pragma once
// The program's application object. Every event handler of every window, the
// painters and the timers run inside notify(): a failure that escapes them is
// reported to the operator there and the event loop goes on, so one failed
// action never ends the program.

#include <QApplication>

class Aplicacion : public QApplication
{
    Q_OBJECT
  public:
    Aplicacion(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;
};
