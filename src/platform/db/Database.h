#pragma once

#include "platform/db/Recordset.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace db
{

class BaseJet;

enum class Modo { SoloLectura, LecturaEscritura };

// How long a statement waits for a lock another program holds on its file
// before it fails as Motivo::Bloqueada: 2 s, long enough for that program's
// commit, short enough that the operator hears of a lock held for good
// within seconds. Connections take the value they find when they open.
[[nodiscard]] int esperaBloqueoMs();
// Tests give it another time (in ms); 0 restores the usual one.
void estableceEsperaBloqueo(int ms);

class Database;

// A table opened with one of its indexes, for keyed look-ups. seek() with
// fewer values than the index has keys matches on the leading keys and lands
// on the first such row in index order. Text keys compare exactly.
class Tabla
{
  public:
    Tabla() = default; // not open: seek() throws
    Tabla(Tabla &&) noexcept = default;
    Tabla &operator=(Tabla &&) noexcept = default;
    Tabla(const Tabla &) = delete;
    Tabla &operator=(const Tabla &) = delete;
    ~Tabla();

    // True when a row was found; it then becomes the current row.
    bool seek(const QVariantList &claves);
    [[nodiscard]] bool noMatch() const { return noMatch_; }

    // Current row (the last row found). Throws Error when there is none.
    [[nodiscard]] QVariant valor(const QString &campo) const;
    [[nodiscard]] bool esNulo(const QString &campo) const;
    [[nodiscard]] QString texto(const QString &campo) const;
    // The current row as a one-row recordset (empty after a failed seek).
    [[nodiscard]] const Recordset &registro() const { return actual_; }

    [[nodiscard]] bool abierta() const { return static_cast<bool>(base_); }
    [[nodiscard]] const QString &nombre() const { return tabla_; }
    [[nodiscard]] const QStringList &claves() const { return claves_; }
    // The file the table is in, for the operator's messages ("" when not open).
    [[nodiscard]] QString ruta() const;

  private:
    friend class Database;
    Tabla(std::shared_ptr<Database> base, QString tabla, QStringList claves);

    std::shared_ptr<Database> base_;
    QString tabla_;
    QStringList claves_;
    QStringList sqlPorNumeroClaves_; // prepared text for 1..n keys
    Recordset actual_;
    bool noMatch_ = false;
};

// One open database file: a single SQLite connection for the life of the
// object. Every connection knows VAL(x) and the ESPANOL collation.
class Database : public std::enable_shared_from_this<Database>
{
    struct Llave {
    };

  public:
    // Opens an existing file. Throws Error naming the path when the file is
    // missing, unreadable or not a database, and when the password does not
    // match the one the file is protected with.
    // A Jet 4 file is read once into memory, into the tables of 'esquemaJet'
    // (an SQL script), and opens read-only; it is never written.
    static std::shared_ptr<Database> abre(const QString &ruta, Modo modo, const QString &contrasena = {},
                                          const QString &esquemaJet = {});
    // Opens for writing, creating an empty file when there is none.
    static std::shared_ptr<Database> crea(const QString &ruta);

    // Use abre()/crea(). 'destino' is what the connection opens when it is not
    // the file itself (the in-memory copy of a Jet file).
    Database(Llave, const QString &ruta, Modo modo, const QString &destino = {});
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // SELECT with bound values ('?' placeholders, in order).
    [[nodiscard]] Recordset consulta(const QString &sql, const QVariantList &params = {}) const;
    // Any other statement; returns the rows affected.
    int ejecuta(const QString &sql, const QVariantList &params = {});
    // One statement run once per row: 'valores' holds the values of every
    // row one after the other, as many per row as the statement has '?'.
    // Compiled and looked up once, so a table filled with many rows (inside
    // the caller's transaction) pays only the binding and the step of each.
    // Returns the rows affected; throws at the first row that fails.
    int ejecutaFilas(const QString &sql, const QVariantList &valores);
    // Several statements without values (schema scripts).
    void ejecutaScript(const QString &sql);

    // Attaches another file read-only under 'alias' (letters, digits, '_').
    // When that file is password-protected, 'contrasena' must match. A Jet 4
    // file is attached as its copy in memory (see abre()).
    void adjunta(const QString &ruta, const QString &alias, const QString &contrasena = {},
                 const QString &esquemaJet = {});
    // Makes 'nombreLocal' show 'alias'.'tabla': drops whatever has that name
    // here and creates a temporary view in its place.
    void vinculaTabla(const QString &nombreLocal, const QString &alias, const QString &tabla);

    // Table with a named index (name matched without regard to case).
    [[nodiscard]] Tabla abreTabla(const QString &tabla, const QString &indice);
    // Key columns of an index in seek order. Throws Error for an unknown index.
    [[nodiscard]] QStringList clavesIndice(const QString &tabla, const QString &indice) const;
    [[nodiscard]] bool existeTabla(const QString &nombre) const; // table or view
    [[nodiscard]] const QString &ruta() const { return ruta_; }
    [[nodiscard]] Modo modo() const { return modo_; }
    // What the connection opens: the file itself, or the in-memory copy of a
    // Jet file (an SQLite URI).
    [[nodiscard]] const QString &destino() const { return destino_; }
    [[nodiscard]] bool esCopiaEnMemoria() const { return destino_ != ruta_; }
    [[nodiscard]] QSqlDatabase conexion() const;

  private:
    friend class LecturaAgrupada;
    struct Sentencias;
    struct Preparada;
    // The compiled statement of 'sql', from the connection's cache (compiled
    // and kept on first use), reset and with the values bound.
    Preparada prepara(const QString &sql, const QVariantList &params) const;
    // The same without values.
    Preparada compila(const QString &sql) const;
    void registraFunciones();
    // Finalizes the compiled statements of every open database (see the constructor).
    static void sueltaSentenciasAlSalir();
    void compruebaContrasena(const QString &esquema, const QString &rutaArchivo,
                             const QString &contrasena) const;
    // The failure of 'sql' on this connection, naming the file it lies in:
    // an attached file's damage is that file's, not this one's.
    [[nodiscard]] Error falloSql(sqlite3 *h, const QString &sql) const;

    QString ruta_;
    QString destino_;
    Modo modo_;
    QString nombreConexion_;
    int esperaBloqueoMs_;                             // the connection's wait for a lock, fixed when it opens
    std::vector<std::shared_ptr<BaseJet>> copiasJet_; // kept alive while this connection reads them
    struct Adjunta {
        QString alias;
        QString ruta;
    };
    std::vector<Adjunta> adjuntas_;
    // Statements are compiled once and reused: most look-ups run the same
    // few statements with other values thousands of times.
    std::unique_ptr<Sentencias> sentencias_;
};

// Reads of one view inside one read transaction, so the file is locked and
// its schema checked once instead of once per statement. Nests: only the
// outermost one begins and ends the transaction.
class LecturaAgrupada
{
  public:
    explicit LecturaAgrupada(Database &base);
    ~LecturaAgrupada();
    LecturaAgrupada(const LecturaAgrupada &) = delete;
    LecturaAgrupada &operator=(const LecturaAgrupada &) = delete;

    // Reads the file now: a lock that another program holds on it is met
    // here, after one wait, before the caller has read or shown anything.
    // Once read, the file stays readable to the end of the transaction: no
    // later read of it meets a lock.
    void asegura();

  private:
    Database &base_;
    bool activa_ = false;
};

// Rolls back unless commit() was called.
class Transaccion
{
  public:
    explicit Transaccion(Database &base);
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;
    void commit();

  private:
    Database &base_;
    bool terminada_ = false;
};

// Figures as stored by the feeding system. A count is a whole number from 0
// to 2^31 - 1, a share a number of percent units from 0 to 100; a value that
// cannot be one (negative, too large, text) is damaged and reads as missing.
// The SQL functions CUENTA(x) and CUOTA(x) of every connection apply the same
// rules (NULL for missing).
inline constexpr qint64 kCuentaMaxima = 2147483647;
[[nodiscard]] std::optional<qint64> cuenta(const QVariant &valor);
[[nodiscard]] std::optional<double> cuota(const QVariant &valor);

// Figures worked out from counts may be real outside those ranges: when more
// people vote than the roll holds (certified voters), the share of voters is
// above 100 and what is left out of the roll below 0. Such a value is taken
// only when its own counts give it; without them it is damaged as any other.
// A difference minuendo - sustraendo of two counts: a count, or below 0 when
// it is exactly that difference. SQL: DIFERENCIA(x, minuendo, sustraendo).
[[nodiscard]] std::optional<qint64> diferencia(const QVariant &valor, const QVariant &minuendo,
                                               const QVariant &sustraendo);
// The share of parte (a count, or a difference of counts) in the count todo:
// a share, or beyond 0 to 100 when it is 100 * parte / todo to two decimals.
// SQL: CUOTA(x, parte, todo).
[[nodiscard]] std::optional<double> cuota(const QVariant &valor, std::optional<qint64> parte,
                                          std::optional<qint64> todo);

// SQL text of an identifier, quoted for SQLite.
[[nodiscard]] QString identificador(const QString &nombre);
// Hex SHA-256 of a password, as protected files store it.
[[nodiscard]] QString huellaContrasena(const QString &contrasena);

} // namespace db
