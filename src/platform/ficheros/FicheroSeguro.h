#pragma once
// A file that is written whole or not at all.
//
// QSaveFile alone is not enough: it buffers small writes and, when the
// buffered bytes cannot reach the disk (a full disk), its commit() still
// renames the empty temporary file over the earlier one. Here every write
// goes straight to the temporary file and is checked, the data is synced and
// its size compared before the file takes the target's place, and any
// failure leaves an earlier file at that path as it was. The reason is kept
// as a cause the caller can put in the operator's words.

#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace ficheros
{

// Why a file could not be written.
enum class Causa {
    DiscoLleno,
    CuotaAgotada,
    SoloLectura,
    SinPermiso,
    CarpetaInexistente,
    ErrorDisco,
    DemasiadoGrande,
    Otra,
};

// The cause of a system error number (errno); Otra for any other.
[[nodiscard]] Causa causaDe(int codigo);

struct Fallo {
    Causa causa = Causa::Otra;
    QString detalle; // technical: the step and the system's words, for standard error
};

// A write device over the temporary file of one path.
class FicheroSeguro : public QIODevice
{
  public:
    explicit FicheroSeguro(const QString &ruta);
    ~FicheroSeguro() override;

    // Creates the temporary file beside the target; false with fallo() set.
    bool abre();
    // Puts the written bytes at the path: true when all of them are on disk
    // there. After a failure, or without a call, the earlier file stays.
    bool confirma();
    // The first failure, if any; once failed, every write fails.
    [[nodiscard]] const std::optional<Fallo> &fallo() const { return fallo_; }
    [[nodiscard]] QString ruta() const { return archivo_.fileName(); }

    [[nodiscard]] bool isSequential() const override { return true; }

  protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *datos, qint64 largo) override;

  private:
    void falla(const QString &paso, int codigo);

    QSaveFile archivo_;
    qint64 escritos_ = 0;
    std::optional<Fallo> fallo_;
};

// A failed save: the path and why.
class ErrorFichero : public std::runtime_error
{
  public:
    ErrorFichero(const QString &ruta, const Fallo &fallo);
    [[nodiscard]] const QString &ruta() const { return ruta_; }
    [[nodiscard]] const Fallo &fallo() const { return fallo_; }

  private:
    QString ruta_;
    Fallo fallo_;
};

// Writes the file at ruta through escribe, which writes to the device and
// answers false (with a reason) when it cannot produce the content. Throws
// ErrorFichero on any failure; the earlier file then stays as it was.
void guarda(const QString &ruta, const std::function<bool(QIODevice &, QString *motivo)> &escribe);

} // namespace ficheros
