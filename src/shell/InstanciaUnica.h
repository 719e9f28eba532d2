#pragma once
// Only one copy of the program runs per user: the first listens on a local
// socket named after the application title and the user, in a folder only
// that user can write; a later copy asks it to come to the front and ends.
// Whatever another user's program leaves or answers is never taken for a
// copy of this user's.

#include <QObject>
#include <QString>

class QLocalServer;

class InstanciaUnica : public QObject
{
    Q_OBJECT
  public:
    explicit InstanciaUnica(const QString &titulo, QObject *padre = nullptr);
    // True when another copy answered (it has been asked to come to the front).
    [[nodiscard]] bool hayOtra() const { return otra_; }
    // The socket's full path for the title: the same for every copy of one
    // user; empty when there is no folder only this user can write.
    [[nodiscard]] static QString nombreServidor(const QString &titulo);

  signals:
    // Another copy asked this one to come to the front.
    void activacionPedida();

  private:
    static QString nombreServidor(const QString &titulo, QString *motivo);
    void sinRegla(const QString &motivo);

    QLocalServer *servidor_ = nullptr;
    bool otra_ = false;
};
