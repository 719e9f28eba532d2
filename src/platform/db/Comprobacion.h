#pragma once

// The soundness of a database opened to be read, checked beside the work
// that reads it: damage that SQLite meets only in the pages a query happens
// to touch, or values no query refuses, would otherwise show as wrong
// figures, or as nothing at all.

#include "platform/db/Recordset.h"

#include <QString>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace db
{

class Database;

// A text column whose values are codes of a fixed number of digits ("08",
// "019"); Null is allowed.
struct ColumnaCodigo {
    QString tabla;
    QString columna;
    int cifras;
};

// Checks an open database on a thread of its own, through a read-only
// connection of its own: the structure of the file (SQLite's quick check;
// not for the in-memory copy of a Jet file, which the program wrote itself)
// and, in either format, the code columns given. Tables or columns the file
// lacks are not this check's business.
class Comprobacion
{
  public:
    Comprobacion(const Database &base, std::vector<ColumnaCodigo> codigos);
    ~Comprobacion(); // waits for the thread
    Comprobacion(const Comprobacion &) = delete;
    Comprobacion &operator=(const Comprobacion &) = delete;

    // Waits for the outcome. Throws Error naming the file and what is wrong
    // with it (the engine's own report goes in the detail).
    void espera();

  private:
    void comprueba(const QString &destino, bool estructura, const std::vector<ColumnaCodigo> &codigos);

    QString ruta_;
    std::optional<Error> fallo_;
    std::thread hilo_;
};

} // namespace db
