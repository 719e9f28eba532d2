#include "platform/db/Comprobacion.h"

#include "platform/db/ArchivoJet.h"
#include "platform/db/Database.h"
#include "platform/db/Jet.h"

#include <QStringList>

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

struct TablaEsperada {
    QString nombre;
    QStringList columnas;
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

// The tables of a schema script with their columns, as SQLite itself reads
// the script: the one definition, never a second list kept by hand.
std::vector<TablaEsperada> tablasEsperadas(const QString &esquema)
{
    std::vector<TablaEsperada> tablas;
    sqlite3 *c = nullptr;
    if (sqlite3_open_v2(":memory:", &c, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(c, esquema.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(c);
        return tablas;
    }
    {
        Sentencia s(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                      "'sqlite%' AND name <> '_ACCESO' ORDER BY rowid"));
        while (s.get() && sqlite3_step(s.get()) == SQLITE_ROW)
            tablas.push_back({textoColumna(s.get(), 0), {}});
    }
    for (TablaEsperada &t : tablas)
        t.columnas = columnasDe(c, t.nombre).value_or(QStringList{});
    sqlite3_close_v2(c);
    return tablas;
}

// Tables and columns missing, tables without rows: each read would fail or
// come back empty, and the program would show blank figures.
std::optional<Error> compruebaContenido(const QString &ruta, const Conexion &c, const Contenido &contenido)
{
    if (!contenido.esquema.isEmpty())
        for (const TablaEsperada &t : tablasEsperadas(contenido.esquema)) {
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
