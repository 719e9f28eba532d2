#pragma once

// The soundness of a database opened to be read, checked beside the work
// that reads it: damage that SQLite meets only in the pages a query happens
// to touch, or values no query refuses, would otherwise show as wrong
// figures, or as nothing at all.

#include "platform/db/Recordset.h"

#include <QString>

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

// What the program reads from a database: every table of a schema script
// (the layer's "_ACCESO" aside, which a file without password lacks) with
// every column the script gives it and no value of a unique key of the
// script held twice, and the tables that must hold rows. A script that does
// not run fails the check (Error::Motivo::Esquema); an empty one checks no
// table.
struct Contenido {
    QString esquema;
    QStringList noVacias;
};

// Checks an open database on threads of its own, each through a read-only
// connection of its own: the structure of the file (SQLite's integrity
// check; not for the in-memory copy of a Jet file, which the program wrote
// itself)
// and, beside it, in either format, its content: the tables and columns of
// 'contenido', then the code columns given.
class Comprobacion
{
  public:
    // 'estructura' false: the content only (the structure being checked from
    // the path already, below).
    Comprobacion(const Database &base, std::vector<ColumnaCodigo> codigos, bool estructura = true,
                 Contenido contenido = {});
    // The structure alone of the file at 'ruta' when it is an SQLite file
    // (nothing else is checked, and nothing for another format or a file that
    // cannot be read: opening it says why), before it is opened: it then
    // runs beside the work that precedes the opening too.
    explicit Comprobacion(const QString &ruta);
    ~Comprobacion(); // waits for the threads
    Comprobacion(const Comprobacion &) = delete;
    Comprobacion &operator=(const Comprobacion &) = delete;

    // Waits for the outcome. Throws Error naming the file and what is wrong
    // with it (the engine's own report goes in the detail); damage of the
    // structure comes first, as it may spoil codes too.
    void espera();

    // The whole check of the SQLite file at 'ruta' at once, on this thread:
    // its structure, then its content. The damage found, if any.
    [[nodiscard]] static std::optional<Error> compruebaArchivo(const QString &ruta,
                                                               const Contenido &contenido);

  private:
    struct Parte {
        std::optional<Error> fallo;
        std::thread hilo;
    };
    Parte estructura_;
    Parte codigos_;
};

} // namespace db
