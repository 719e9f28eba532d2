#include "platform/db/Comprobacion.h"

#include "platform/db/ArchivoJet.h"
#include "platform/db/Database.h"
#include "platform/db/Jet.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <sqlite3.h>

namespace db
{

namespace
{

QString danada(const QString &ruta, const QString &motivo)
{
    return QStringLiteral("La base de datos \"%1\" está dañada: %2.").arg(ruta, motivo);
}

QString estructuraDanada(const QString &ruta)
{
    return danada(ruta, QStringLiteral("no supera la comprobación de su estructura"));
}

QString textoColumna(sqlite3_stmt *s, int i)
{
    const auto *t = static_cast<const char16_t *>(sqlite3_column_text16(s, i));
    return t ? QString(reinterpret_cast<const QChar *>(t), sqlite3_column_bytes16(s, i) / 2) : QString();
}

// A damaged value as the operator can read it: its first characters, those
// that cannot be shown replaced.
QString legible(const QString &valor)
{
    QString t = valor.left(20);
    for (QChar &c : t)
        if (!c.isPrint())
            c = QChar::ReplacementCharacter;
    return t;
}

bool esCodigo(sqlite3_stmt *s, int i, int cifras)
{
    if (sqlite3_column_type(s, i) == SQLITE_NULL)
        return true;
    const QString t = textoColumna(s, i);
    if (t.size() != cifras)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

class Sentencia
{
  public:
    Sentencia(sqlite3 *c, const QString &sql)
    {
        const QByteArray texto = sql.toUtf8();
        if (sqlite3_prepare_v2(c, texto.constData(), int(texto.size()), &s_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s_);
            s_ = nullptr;
        }
    }
    ~Sentencia() { sqlite3_finalize(s_); }
    Sentencia(const Sentencia &) = delete;
    Sentencia &operator=(const Sentencia &) = delete;
    [[nodiscard]] sqlite3_stmt *get() const { return s_; }

  private:
    sqlite3_stmt *s_ = nullptr;
};

// The columns of 'columnas' that the table has (none when it has not).
QStringList columnasPresentes(sqlite3 *c, const QString &tabla, const QStringList &columnas)
{
    QStringList presentes;
    Sentencia s(c, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    if (!s.get())
        return presentes;
    const QByteArray nombre = tabla.toUtf8();
    sqlite3_bind_text(s.get(), 1, nombre.constData(), int(nombre.size()), SQLITE_STATIC);
    QStringList hay;
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        hay << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0)));
    for (const QString &col : columnas)
        if (hay.contains(col, Qt::CaseInsensitive))
            presentes << col;
    return presentes;
}

// A read-only connection of the checking thread, closed when it goes.
class Conexion
{
  public:
    explicit Conexion(const QString &destino)
    {
        const QByteArray nombre = destino.toUtf8();
        abierta_ = sqlite3_open_v2(nombre.constData(), &c_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                   nullptr) == SQLITE_OK;
        if (abierta_) {
            registraJet(c_);
            // Waits for another program's commit as the program's own connections do.
            sqlite3_busy_timeout(c_, esperaBloqueoMs());
        }
    }
    ~Conexion() { sqlite3_close_v2(c_); }
    Conexion(const Conexion &) = delete;
    Conexion &operator=(const Conexion &) = delete;
    [[nodiscard]] bool abierta() const { return abierta_; }
    [[nodiscard]] sqlite3 *get() const { return c_; }
    // Whether the last statement failed on a lock another program holds.
    [[nodiscard]] bool bloqueada() const
    {
        const int codigo = sqlite3_errcode(c_) & 0xff;
        return codigo == SQLITE_BUSY || codigo == SQLITE_LOCKED;
    }
    // What kept the check from reading the file: damage, unless the file
    // is only held by another program or cannot be opened at all.
    [[nodiscard]] Error fallo(const QString &ruta) const
    {
        const QString detalle = QString::fromUtf8(sqlite3_errmsg(c_));
        if (bloqueada())
            return Error(Error::Motivo::Bloqueada, ruta, detalle);
        switch (sqlite3_errcode(c_) & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
            return Error(Error::Motivo::NoLegible, ruta, detalle);
        default:
            return Error(estructuraDanada(ruta), detalle);
        }
    }

  private:
    sqlite3 *c_ = nullptr;
    bool abierta_ = false;
};

std::optional<Error> compruebaEstructura(const QString &ruta, const QString &destino)
{
    const Conexion c(destino);
    if (!c.abierta())
        return c.fallo(ruta);
    // The whole check, index contents included: a changed byte in an indexed
    // value leaves the row and its index entry apart, which the quick check
    // does not see, and look-ups by index then find what scans do not. One
    // error is enough to refuse the file, and the check stops there.
    Sentencia s(c.get(), QStringLiteral("PRAGMA integrity_check(1)"));
    if (!s.get() || sqlite3_step(s.get()) != SQLITE_ROW)
        return c.fallo(ruta);
    const QString resultado = textoColumna(s.get(), 0);
    if (resultado != u"ok")
        return Error(estructuraDanada(ruta), resultado);
    return std::nullopt;
}

// A key of a table that may hold each value once: its columns in order,
// each compared by its collation.
struct ClaveUnica {
    QStringList columnas;
    QStringList colaciones;
    bool operator==(const ClaveUnica &otra) const
    {
        if (columnas.size() != otra.columnas.size())
            return false;
        for (qsizetype i = 0; i < columnas.size(); ++i)
            if (columnas.at(i).compare(otra.columnas.at(i), Qt::CaseInsensitive) != 0 ||
                colaciones.at(i).compare(otra.colaciones.at(i), Qt::CaseInsensitive) != 0)
                return false;
        return true;
    }
};

struct TablaEsperada {
    QString nombre;
    QStringList columnas;
    std::vector<ClaveUnica> clavesUnicas;
};

// The columns of a table (none when there is no such table); nothing when
// the catalogue could not be read (see Conexion::fallo).
std::optional<QStringList> columnasDe(sqlite3 *c, const QString &tabla)
{
    QStringList columnas;
    Sentencia s(c, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    if (!s.get())
        return std::nullopt;
    const QByteArray nombre = tabla.toUtf8();
    sqlite3_bind_text(s.get(), 1, nombre.constData(), int(nombre.size()), SQLITE_STATIC);
    int paso;
    while ((paso = sqlite3_step(s.get())) == SQLITE_ROW)
        columnas << textoColumna(s.get(), 0);
    if (paso != SQLITE_DONE)
        return std::nullopt;
    return columnas;
}

// The unique indexes of a table (UNIQUE indexes, PRIMARY KEY and UNIQUE
// constraints alike), each by its key columns. A partial index or one on an
// expression keys no plain set of columns, and is left out.
std::vector<ClaveUnica> clavesUnicasDe(sqlite3 *c, const QString &tabla)
{
    std::vector<ClaveUnica> claves;
    QStringList indices;
    {
        Sentencia s(c,
                    QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" AND NOT partial"));
        if (!s.get())
            return claves;
        const QByteArray nombre = tabla.toUtf8();
        sqlite3_bind_text(s.get(), 1, nombre.constData(), int(nombre.size()), SQLITE_STATIC);
        while (sqlite3_step(s.get()) == SQLITE_ROW)
            indices << textoColumna(s.get(), 0);
    }
    for (const QString &indice : indices) {
        Sentencia s(c,
                    QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(?) WHERE key ORDER BY seqno"));
        if (!s.get())
            continue;
        const QByteArray nombre = indice.toUtf8();
        sqlite3_bind_text(s.get(), 1, nombre.constData(), int(nombre.size()), SQLITE_STATIC);
        ClaveUnica clave;
        bool deColumnas = true;
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            deColumnas = deColumnas && sqlite3_column_type(s.get(), 0) != SQLITE_NULL;
            clave.columnas << textoColumna(s.get(), 0);
            clave.colaciones << textoColumna(s.get(), 1);
        }
        if (deColumnas && !clave.columnas.isEmpty())
            claves.push_back(std::move(clave));
    }
    return claves;
}

// The tables of a schema script with their columns and unique keys, as
// SQLite itself reads the script: the one definition, never a second list
// kept by hand. A script that does not run, or defines no table, would turn
// the check off: that is the installation's fault, and throws so.
std::vector<TablaEsperada> tablasEsperadas(const QString &ruta, const QString &esquema)
{
    std::vector<TablaEsperada> tablas;
    sqlite3 *c = nullptr;
    char *error = nullptr;
    if (sqlite3_open_v2(":memory:", &c, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(c, esquema.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString detalle = QString::fromUtf8(error ? error : c ? sqlite3_errmsg(c) : "sin memoria");
        sqlite3_free(error);
        sqlite3_close_v2(c);
        throw Error(Error::Motivo::Esquema, ruta, detalle);
    }
    {
        Sentencia s(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                      "'sqlite%' AND name <> '_ACCESO' ORDER BY rowid"));
        while (s.get() && sqlite3_step(s.get()) == SQLITE_ROW)
            tablas.push_back({textoColumna(s.get(), 0), {}, {}});
    }
    for (TablaEsperada &t : tablas) {
        t.columnas = columnasDe(c, t.nombre).value_or(QStringList{});
        t.clavesUnicas = clavesUnicasDe(c, t.nombre);
    }
    sqlite3_close_v2(c);
    if (tablas.empty())
        throw Error(Error::Motivo::Esquema, ruta, QStringLiteral("the schema defines no table"));
    return tablas;
}

// Whether the table holds a value of 'clave' twice. A unique index of the
// file on the same key answers without a look at the rows; only a file that
// lacks one has its rows grouped. Nulls, as in a unique index, are no value.
std::optional<bool> hayRepetidas(const Conexion &c, const QString &tabla, const ClaveUnica &clave,
                                 const std::vector<ClaveUnica> &delArchivo)
{
    if (std::find(delArchivo.begin(), delArchivo.end(), clave) != delArchivo.end())
        return false;
    QStringList grupos, condiciones;
    for (qsizetype i = 0; i < clave.columnas.size(); ++i) {
        const QString columna = identificador(clave.columnas.at(i));
        grupos << columna + QStringLiteral(" COLLATE ") + identificador(clave.colaciones.at(i));
        condiciones << columna + QStringLiteral(" IS NOT NULL");
    }
    Sentencia s(c.get(),
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 GROUP BY %3 HAVING count(*) > 1 LIMIT 1")
                    .arg(identificador(tabla), condiciones.join(QStringLiteral(" AND ")), grupos.join(u',')));
    if (!s.get())
        return std::nullopt;
    const int paso = sqlite3_step(s.get());
    if (paso != SQLITE_ROW && paso != SQLITE_DONE)
        return std::nullopt;
    return paso == SQLITE_ROW;
}

// Tables and columns missing, keys held twice, tables without rows: each
// read would fail, come back empty, or find one row where the file has two,
// and the program would show blank or doubled figures.
std::optional<Error> compruebaContenido(const QString &ruta, const Conexion &c, const Contenido &contenido)
{
    if (!contenido.esquema.isEmpty()) {
        std::vector<TablaEsperada> tablas;
        try {
            tablas = tablasEsperadas(ruta, contenido.esquema);
        } catch (const Error &e) {
            return e;
        }
        for (const TablaEsperada &t : tablas) {
            // A catalogue that cannot be read (held by another program) lacks nothing.
            const std::optional<QStringList> leidas = columnasDe(c.get(), t.nombre);
            if (!leidas)
                return c.fallo(ruta);
            const QStringList &hay = *leidas;
            if (hay.isEmpty())
                return Error(Error::Motivo::FaltaTabla, ruta, QStringList{t.nombre});
            for (const QString &col : t.columnas)
                if (!hay.contains(col, Qt::CaseInsensitive))
                    return Error(Error::Motivo::FaltaColumna, ruta, QStringList{t.nombre, col});
            if (t.clavesUnicas.empty())
                continue;
            const std::vector<ClaveUnica> delArchivo = clavesUnicasDe(c.get(), t.nombre);
            for (const ClaveUnica &clave : t.clavesUnicas) {
                const std::optional<bool> repetidas = hayRepetidas(c, t.nombre, clave, delArchivo);
                if (!repetidas)
                    return c.fallo(ruta);
                if (*repetidas)
                    return Error(filasRepetidas(ruta, t.nombre),
                                 QStringLiteral("key (%1) held twice").arg(clave.columnas.join(u',')));
            }
        }
    }
    for (const QString &tabla : contenido.noVacias) {
        Sentencia s(c.get(), QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(identificador(tabla)));
        if (!s.get() && c.bloqueada())
            return c.fallo(ruta);
        if (!s.get())
            return Error(Error::Motivo::FaltaTabla, ruta, QStringList{tabla},
                         QString::fromUtf8(sqlite3_errmsg(c.get())));
        const int paso = sqlite3_step(s.get());
        if (paso == SQLITE_DONE)
            return Error(Error::Motivo::TablaVacia, ruta, QStringList{tabla});
        if (paso != SQLITE_ROW)
            return c.fallo(ruta);
    }
    return std::nullopt;
}

std::optional<Error> compruebaCodigos(const QString &ruta, const QString &destino, const Contenido &contenido,
                                      const std::vector<ColumnaCodigo> &codigos)
{
    const Conexion c(destino);
    if (!c.abierta())
        return c.fallo(ruta);
    if (auto fallo = compruebaContenido(ruta, c, contenido))
        return fallo;
    std::map<QString, std::vector<const ColumnaCodigo *>> porTabla;
    for (const ColumnaCodigo &codigo : codigos)
        porTabla[codigo.tabla].push_back(&codigo);
    for (const auto &[tabla, columnas] : porTabla) {
        QStringList nombres;
        for (const ColumnaCodigo *col : columnas)
            nombres << col->columna;
        const QStringList presentes = columnasPresentes(c.get(), tabla, nombres);
        QStringList seleccion, condiciones;
        std::vector<const ColumnaCodigo *> leidas;
        for (const ColumnaCodigo *col : columnas) {
            if (!presentes.contains(col->columna))
                continue;
            leidas.push_back(col);
            seleccion << identificador(col->columna);
            condiciones << QStringLiteral("NOT (%1 GLOB '%2')")
                               .arg(identificador(col->columna),
                                    QStringLiteral("[0-9]").repeated(col->cifras));
        }
        if (leidas.empty())
            continue;
        Sentencia s(c.get(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
                                 .arg(seleccion.join(u','), identificador(tabla),
                                      condiciones.join(QStringLiteral(" OR "))));
        if (!s.get())
            return c.fallo(ruta);
        const int paso = sqlite3_step(s.get());
        if (paso == SQLITE_DONE)
            continue;
        if (paso != SQLITE_ROW)
            return c.fallo(ruta);
        for (std::size_t i = 0; i < leidas.size(); ++i)
            if (!esCodigo(s.get(), int(i), leidas[i]->cifras))
                return Error(
                    danada(ruta, QStringLiteral("la columna %1 de la tabla %2 tiene \"%3\", que no es un "
                                                "código de %4 cifras")
                                     .arg(leidas[i]->columna, tabla, legible(textoColumna(s.get(), int(i))),
                                          QString::number(leidas[i]->cifras))));
    }
    return std::nullopt;
}

} // namespace

Comprobacion::Comprobacion(const Database &base, std::vector<ColumnaCodigo> codigos, bool estructura,
                           Contenido contenido)
{
    if (estructura && !base.esCopiaEnMemoria())
        estructura_.hilo = std::thread([this, ruta = base.ruta(), destino = base.destino()] {
            estructura_.fallo = compruebaEstructura(ruta, destino);
        });
    if (!codigos.empty() || !contenido.esquema.isEmpty() || !contenido.noVacias.isEmpty())
        codigos_.hilo = std::thread([this, ruta = base.ruta(), destino = base.destino(),
                                     contenido = std::move(contenido), codigos = std::move(codigos)] {
            codigos_.fallo = compruebaCodigos(ruta, destino, contenido, codigos);
        });
}

Comprobacion::Comprobacion(const QString &ruta)
{
    if (formatoDe(ruta) == Formato::SQLite)
        estructura_.hilo = std::thread([this, ruta] { estructura_.fallo = compruebaEstructura(ruta, ruta); });
}

std::optional<Error> Comprobacion::compruebaArchivo(const QString &ruta, const Contenido &contenido)
{
    if (auto fallo = compruebaEstructura(ruta, ruta))
        return fallo;
    return compruebaCodigos(ruta, ruta, contenido, {});
}

Comprobacion::~Comprobacion()
{
    for (Parte *parte : {&estructura_, &codigos_})
        if (parte->hilo.joinable())
            parte->hilo.join();
}

void Comprobacion::espera()
{
    for (Parte *parte : {&estructura_, &codigos_}) {
        if (parte->hilo.joinable())
            parte->hilo.join();
        if (parte->fallo)
            throw *parte->fallo;
    }
}

} // namespace db
