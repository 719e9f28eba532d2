#pragma once

// Files in the Jet 4 format that the feeding system delivers. They are read
// once into an in-memory SQLite database built from the caller's schema, so
// every reader above the database layer stays as it is.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

struct sqlite3;

namespace db
{

enum class Formato { SQLite, Jet4, Otro };

// The format of a file by its first page. A file too short to tell is Otro.
[[nodiscard]] Formato formatoDe(const QString &ruta);
[[nodiscard]] Formato formatoDe(const QByteArray &inicio);

// The database password of a Jet 4 file from its first page: empty when the
// file has none. Throws Error naming 'ruta' when the page is too short.
[[nodiscard]] QString contrasenaJet(const QByteArray &pagina0, const QString &ruta);

// The message for a password that does not open 'ruta', whatever its format.
[[nodiscard]] QString contrasenaNoValida(const QString &ruta);

// The message for a file that holds rows twice where a key of its table
// allows one, whatever its format.
[[nodiscard]] QString filasRepetidas(const QString &ruta, const QString &tabla);

// The helper that reads Jet files is the one beside the program and may take
// a minute; tests name another helper or give it another time (in ms). An
// empty path and 0 restore the usual ones.
void estableceLectorJet(const QString &lector, int plazoMs = 0);

// Runs now and then while a Jet file is being read, once the reading has
// taken a second: the caller shows that the program is busy and keeps its
// windows painted. An empty function: nothing runs.
void estableceAvisoLectura(std::function<void()> aviso);

// A Jet file imported into a shared in-memory SQLite database. The data lives
// as long as any holder of this object; uri() opens it (read-only when asked).
class BaseJet
{
  public:
    ~BaseJet();
    BaseJet(const BaseJet &) = delete;
    BaseJet &operator=(const BaseJet &) = delete;

    // The import of 'ruta': checks the password against the file header, then
    // reads every table of 'esquema' (an SQL script; tables whose name begins
    // with '_' are the database layer's own and stay as the script leaves
    // them, _ACCESO excepted, which is dropped: the file carries its password
    // itself). An unchanged file already imported and still held is reused.
    // Throws Error naming the file for a wrong password, a damaged file or a
    // table or column of the schema that the file lacks. A reading of the
    // unchanged file that failed is not tried again: it fails the same way.
    static std::shared_ptr<BaseJet> importa(const QString &ruta, const QString &contrasena,
                                            const QString &esquema);

    [[nodiscard]] QString uri(bool soloLectura) const;

  private:
    struct Llave {
    };

  public:
    BaseJet(Llave, QString nombre, sqlite3 *conexion);

  private:
    QString nombre_;    // memdb name
    sqlite3 *conexion_; // keeps the in-memory database alive
};

} // namespace db
