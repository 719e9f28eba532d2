/*
 * Runs SQL on an SQLite connection opened through Qt's QSQLITE driver, but steps statements
 * directly on the sqlite3 handle taken from that driver. abre() and crea() check the file, turn a
 * Jet file into an in-memory copy through BaseJet, build the Database, force a first read in
 * conecta(), register the SQL functions of the figure rules and, for an SQLite file, match the
 * password against the hashes in "_ACCESO". Statements are compiled once per SQL text into a
 * bounded cache that evicts the least recently used entry. Preparada lends a cached statement out
 * and resets it when dropped. Engine failures become an Error::Motivo, charged to an attached file
 * when one can be found. Tabla, LecturaAgrupada and Transaccion are built on consulta() and
 * ejecuta().
 */
#include "platform/db/Database.h"

#include "platform/db/ArchivoJet.h"
#include "platform/db/Jet.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>

#include <QUrl>

#include <atomic>
#include <cmath>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <utility>

namespace db
{

namespace
{

// Detail for errors this layer raises itself: the reason, then the statement with its whitespace
// collapsed by simplified(), so a query written over several lines reads on one.
QString mensajeSql(const QString &motivo, const QString &sql)
{
    return QStringLiteral("%1 (%2)").arg(motivo, sql.simplified());
}

// The engine's result code names the kind of failure; its message and the
// statement are the technical detail.
Error errorSql(sqlite3 *h, const QString &sql, const QString &ruta)
{
    const QString motivo = QString::fromUtf8(sqlite3_errmsg(h));
    const QString detalle = QStringLiteral("%1 (%2)").arg(motivo, sql.simplified());
    const bool ok = true;
    // Masking to the low byte turns an extended result code into its primary one, e.g.
    // SQLITE_IOERR_READ (266) becomes SQLITE_IOERR (10), so the switch only lists primary codes.
    const int codigo = sqlite3_errcode(h) & 0xff;
    using M = Error::Motivo;
    // Any code the switch does not list keeps this kind.
    M m = M::Consulta;
    if (ok) {
        switch (codigo) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_SCHEMA:
            m = M::Danada;
            break;
        case SQLITE_READONLY:
            m = M::SoloLectura;
            break;
        case SQLITE_FULL:
            m = M::Llena;
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            m = M::Bloqueada;
            break;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            m = M::NoLegible;
            break;
        default:
            break;
        }
    }
    // A table or column that was there when the file was opened and is gone
    // now: the file was cut or replaced under the program.
    if (m == M::Consulta && (motivo.startsWith(QLatin1String("no such table")) ||
                             motivo.startsWith(QLatin1String("no such column"))))
        m = M::Danada;
    // The error names 'ruta'; falloSql() may put an attached file's path in its place.
    return Error(m, ruta, detalle);
}

// A value bound as SQLite stores it. Text is never NULL unless the caller
// says so with an invalid QVariant.
int enlaza(sqlite3_stmt *s, int i, const QVariant &v)
{
    // An invalid QVariant is the one way to bind SQL NULL.
    if (!v.isValid())
        return sqlite3_bind_null(s, i);
    switch (v.typeId()) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because 'b' is destroyed when this case
    // returns.
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(s, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    // Types that fit an int are bound as 32 bits; UInt and the long types go through bind_int64
    // below, so a UInt above INT_MAX is not wrapped to a negative value.
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int(s, i, v.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(s, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(s, i, v.toDouble());
    // Everything else, QString among it, is bound as UTF-16 text. The length is given in bytes,
    // two per UTF-16 unit, and the text is copied because 't' is a local.
    default: {
        const QString t = v.toString();
        return sqlite3_bind_text16(
            s, i, t.isNull() ? static_cast<const void *>(u"") : static_cast<const void *>(t.utf16()),
            int(t.size() * 2), SQLITE_TRANSIENT);
    }
    }
}

// Turns column i of the current row into a QVariant: every integer becomes a qlonglong and every
// real a double, which are the types numero() accepts. Text is read as UTF-16, whose byte count is
// halved to a QChar count. NULL gives an invalid QVariant.
QVariant valorColumna(sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    case SQLITE_BLOB: {
        const void *p = sqlite3_column_blob(s, i);
        return QVariant(QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(s, i)));
    }
    case SQLITE_TEXT: {
        const void *p = sqlite3_column_text16(s, i);
        return QVariant(QString(static_cast<const QChar *>(p), qsizetype(sqlite3_column_bytes16(s, i) / 2)));
    }
    default:
        return QVariant();
    }
}

// A missing path or a directory is reported as NoEncontrada and an unreadable file as NoLegible,
// both before the SQL driver ever sees the path.
void compruebaArchivo(const QString &ruta)
{
    const QFileInfo fi(ruta);
    if (!fi.exists() || !fi.isFile())
        throw Error(Error::Motivo::NoEncontrada, ruta);
    if (!fi.isReadable())
        throw Error(Error::Motivo::NoLegible, ruta);
}

// A Jet file can only be read into the tables of a schema its opener gives.
std::shared_ptr<BaseJet> importaJet(const QString &ruta, const QString &contrasena, const QString &esquema)
{
    // With a blank or whitespace-only schema there are no tables to read a Jet file into, so the
    // format itself is reported as unreadable.
    if (esquema.trimmed().isEmpty())
        throw Error(
            QStringLiteral("La base de datos \"%1\" está en un formato que aquí no se lee.").arg(ruta));
    return BaseJet::importa(ruta, contrasena, esquema);
}

// Opens the connection; 'fallo' starts the message when that fails. SQLite
// reads the file lazily: make it read now so a foreign file fails here.
void conecta(const Database &base, const QString &fallo)
{
    QSqlDatabase c = base.conexion();
    if (!c.open())
        throw Error(fallo + QLatin1Char('.'), c.lastError().text());
    // 'tablas' holds the table count for the empty-file test below. That test only applies to
    // read-only opens, so crea() can still open a new, empty file.
    Recordset tablas;
    try {
        tablas = base.consulta(QStringLiteral("SELECT count(*) AS N FROM sqlite_master"));
    } catch (const Error &e) {
        // A file another program holds is a database all the same.
        if (e.motivo() == Error::Motivo::Bloqueada)
            throw;
        // Any other failure of this first read means the file is not an SQLite database; the
        // engine's message is kept as the detail.
        throw Error(Error::Motivo::NoEsBase, base.ruta(), e.detalle());
    }
    // SQLite takes an empty file for an empty database: a file opened to be
    // read that holds no table at all is no database of ours.
    if (base.modo() == Modo::SoloLectura && tablas.valor(QStringLiteral("N")).toLongLong() == 0)
        throw Error(Error::Motivo::NoEsBase, base.ruta());
}

// The rules of the figures (Database.h), on the number a stored value holds.
std::optional<qint64> reglaCuenta(std::optional<double> n)
{
    // Accepts only a whole number from 0 to kCuentaMaxima. The range test is written negated so
    // that NaN, for which every comparison is false, is refused too. The cast to qint64 is reached
    // only after the range test, so it never overflows. Examples: 3.0 gives 3, 3.5 fails because
    // 3.5 != 3.0, and -1 fails the range.
    if (!n || !(*n >= 0 && *n <= double(kCuentaMaxima)) || *n != double(qint64(*n)))
        return std::nullopt;
    return qint64(*n);
}

std::optional<double> reglaCuota(std::optional<double> n)
{
    // Any number from 0 to 100 inclusive passes, fractions included; NaN fails the negated test.
    if (!n || !(*n >= 0 && *n <= 100))
        return std::nullopt;
    return n;
}

// A whole number whose size a count could have, of either sign.
std::optional<qint64> reglaEntero(std::optional<double> n)
{
    // Same as reglaCuenta() but of either sign: abs(NaN) <= max is false, so NaN is refused too.
    if (!n || !(std::abs(*n) <= double(kCuentaMaxima)) || *n != double(qint64(*n)))
        return std::nullopt;
    return qint64(*n);
}

std::optional<qint64> reglaDiferencia(std::optional<double> n, std::optional<double> minuendo,
                                      std::optional<double> sustraendo)
{
    // A value that is itself a valid count passes as it is. A negative whole number passes only if
    // it equals a - b of two valid counts: n=-3 with a=2, b=5 gives -3, but with a=5, b=2 it gives
    // none.
    if (const auto c = reglaCuenta(n))
        return c;
    const auto d = reglaEntero(n);
    const auto a = reglaCuenta(minuendo), b = reglaCuenta(sustraendo);
    if (d && a && b && *d == *a - *b)
        return d;
    return std::nullopt;
}

std::optional<double> reglaCuotaDe(std::optional<double> n, std::optional<qint64> parte,
                                   std::optional<qint64> todo)
{
    if (const auto c = reglaCuota(n))
        return c;
    // Stored to two decimals, rounded or cut: within a hundredth of the ratio.
    if (n && parte && todo && *todo > 0 && std::abs(*n - 100.0 * double(*parte) / double(*todo)) < 0.01)
        return n;
    return std::nullopt;
}

// The number an SQL value holds; none for text, blobs and NULL.
std::optional<double> numeroSql(sqlite3_value *v)
{
    // Only the INTEGER and REAL storage classes count, so a figure stored as the text "5" reads as
    // none.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default:
        return std::nullopt;
    }
}

std::optional<qint64> enteroSql(sqlite3_value *v)
{
    // Used for the part and the whole of a share, which must be whole numbers within the count
    // range.
    return reglaEntero(numeroSql(v));
}

// A share keeps the type it was stored with.
void resultadoCuota(sqlite3_context *ctx, sqlite3_value *v, std::optional<double> cuota)
{
    // A share that passed the rule and was stored as INTEGER comes back as that integer; otherwise
    // as the double. It comes back NULL when the rule failed.
    if (!cuota)
        sqlite3_result_null(ctx);
    else if (sqlite3_value_type(v) == SQLITE_INTEGER)
        sqlite3_result_int64(ctx, sqlite3_value_int64(v));
    else
        sqlite3_result_double(ctx, *cuota);
}

// The SQL functions of the rules; readers take NULL for "not available", so
// a damaged figure shows blank wherever it is read through them.
// CUENTA(x), CUOTA(x): x as a count or a share, else NULL.
void funcionCifra(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // CUENTA and CUOTA share this function: only CUENTA is registered with a non-null user-data
    // pointer (&marcaCuenta), and only whether that pointer is null is tested, never the value it
    // points to.
    const bool cuenta = sqlite3_user_data(ctx) != nullptr;
    if (!cuenta)
        return resultadoCuota(ctx, argv[0], reglaCuota(numeroSql(argv[0])));
    const auto c = reglaCuenta(numeroSql(argv[0]));
    c ? sqlite3_result_int64(ctx, *c) : sqlite3_result_null(ctx);
}

// CUOTA(x, parte, todo): x as a share of parte in todo.
void funcionCuotaDe(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    resultadoCuota(ctx, argv[0], reglaCuotaDe(numeroSql(argv[0]), enteroSql(argv[1]), enteroSql(argv[2])));
}

// DIFERENCIA(x, a, b): x as a - b of counts a and b.
void funcionDiferencia(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Minuend and subtrahend go in as raw numbers; reglaDiferencia() tests them as counts itself.
    const auto d = reglaDiferencia(numeroSql(argv[0]), numeroSql(argv[1]), numeroSql(argv[2]));
    d ? sqlite3_result_int64(ctx, *d) : sqlite3_result_null(ctx);
}

sqlite3 *manejador(const QSqlDatabase &conexion)
{
    // The QSQLITE driver exposes its sqlite3* through handle(). The type name is compared so that
    // any other driver yields nullptr rather than a wrong cast.
    const QVariant v = conexion.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    return nullptr;
}

} // namespace

namespace
{
// Only numeric variant types count, which covers the qlonglong and double that valorColumna()
// produces. Text, bools and invalid values give none, so a figure read back as the string "12" is
// not a count.
std::optional<double> numero(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return valor.toDouble();
    default:
        return std::nullopt;
    }
}
} // namespace

// These public forms apply to QVariants already read into a Recordset the same rules that CUENTA,
// CUOTA and DIFERENCIA apply inside SQL.
std::optional<qint64> cuenta(const QVariant &valor)
{
    return reglaCuenta(numero(valor));
}

std::optional<double> cuota(const QVariant &valor)
{
    return reglaCuota(numero(valor));
}

std::optional<qint64> diferencia(const QVariant &valor, const QVariant &minuendo, const QVariant &sustraendo)
{
    return reglaDiferencia(numero(valor), numero(minuendo), numero(sustraendo));
}

std::optional<double> cuota(const QVariant &valor, std::optional<qint64> parte, std::optional<qint64> todo)
{
    return reglaCuotaDe(numero(valor), parte, todo);
}

namespace
{
constexpr int kEsperaBloqueoMs = 2000;
// Atomic so it can be set on one thread while a Database is being built on another. Each Database
// copies the value once, in its constructor.
std::atomic<int> esperaBloqueo{kEsperaBloqueoMs};
} // namespace

int esperaBloqueoMs()
{
    return esperaBloqueo.load();
}

// Zero or a negative value restores the default rather than turning waiting off. The new value
// only affects Databases constructed afterwards.
void estableceEsperaBloqueo(int ms)
{
    esperaBloqueo = ms > 0 ? ms : kEsperaBloqueoMs;
}

// Doubles any embedded double quote and wraps the whole name in quotes, e.g. a"b becomes "a""b",
// so any name can be pasted into SQL text as an identifier.
QString identificador(const QString &nombre)
{
    QString n = nombre;
    return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// SHA-256 of the password's UTF-8 bytes, as lowercase hex. compruebaContrasena() compares it
// without regard to case, so stored hashes written in uppercase match too.
QString huellaContrasena(const QString &contrasena)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(contrasena.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// ---------------------------------------------------------------- statement cache

struct Database::Sentencias {
    // One compiled statement, owned by the cache and finalised only by vacia() or
    // descartaMenosUsada(). 'campos' is shared with every Recordset built from it. 'uso' is the
    // value of 'reloj' at its last use.
    struct Entrada {
        sqlite3_stmt *sentencia = nullptr;
        std::shared_ptr<const Recordset::Campos> campos;
        quint64 uso = 0;
    };
    // Bounded, so statements built with names in their text cannot grow it without end.
    static constexpr int kMaximo = 256;
    // Keyed on the exact SQL text, so two spellings of the same query compile and cache
    // separately.
    QHash<QString, Entrada> porTexto;
    // Advanced by each compila(), so a smaller 'uso' means a less recent use.
    quint64 reloj = 0;

    // Every statement must be finalised before the connection can close, which is why ~Database()
    // resets the cache first.
    ~Sentencias() { vacia(); }
    void vacia()
    {
        for (const Entrada &e : std::as_const(porTexto))
            sqlite3_finalize(e.sentencia);
        porTexto.clear();
    }
    // Linear scan for the smallest 'uso'. It is called only when the cache holds kMaximo entries,
    // so 'menos' never starts at end().
    void descartaMenosUsada()
    {
        auto menos = porTexto.begin();
        for (auto it = porTexto.begin(); it != porTexto.end(); ++it)
            if (it->uso < menos->uso)
                menos = it;
        sqlite3_finalize(menos->sentencia);
        porTexto.erase(menos);
    }
};

// A cached statement in use: reset when the caller is done with it, so it
// holds no lock and no values between uses.
struct Database::Preparada {
    // Borrows the statement; the cache still owns it, so the destructor only resets it and never
    // finalises it.
    sqlite3 *h = nullptr;
    sqlite3_stmt *sentencia = nullptr;
    std::shared_ptr<const Recordset::Campos> campos;
    Preparada() = default;
    Preparada(const Preparada &) = delete;
    Preparada &operator=(const Preparada &) = delete;
    // The source's statement is set to null, so only the destination resets it.
    Preparada(Preparada &&o) noexcept
        : h(o.h), sentencia(std::exchange(o.sentencia, nullptr)), campos(std::move(o.campos))
    {
    }
    ~Preparada()
    {
        if (sentencia) {
            // Resetting ends any unfinished stepping so the statement drops its read lock;
            // clearing the bindings keeps this call's values out of the next use.
            sqlite3_reset(sentencia);
            sqlite3_clear_bindings(sentencia);
        }
    }
};

// Returns the cached statement for 'sql', compiling it and caching it on first use. The cache is
// created lazily, through a const_cast, because const readers such as consulta() need it too.
Database::Preparada Database::compila(const QString &sql) const
{
    sqlite3 *h = manejador(conexion());
    if (!h)
        throw Error(QStringLiteral("La base de datos \"%1\" no está abierta.").arg(ruta_));
    if (!sentencias_)
        const_cast<Database *>(this)->sentencias_ = std::make_unique<Sentencias>();
    Sentencias &cache = *sentencias_;
    auto it = cache.porTexto.find(sql);
    if (it == cache.porTexto.end()) {
        const QByteArray texto = sql.toUtf8();
        sqlite3_stmt *s = nullptr;
        const char *resto = nullptr;
        // The byte length is passed, so no terminating NUL is needed. 'resto' is left pointing
        // just past the first statement. SQLITE_PREPARE_PERSISTENT tells SQLite the statement will
        // be kept and reused.
        if (sqlite3_prepare_v3(h, texto.constData(), int(texto.size()), SQLITE_PREPARE_PERSISTENT, &s,
                               &resto) != SQLITE_OK) {
            // sqlite3_finalize() is harmless on a null statement, so this is correct whether or
            // not 's' was set.
            sqlite3_finalize(s);
            throw falloSql(h, sql);
        }
        // Text that holds only whitespace or comments prepares without error but yields no
        // statement.
        if (!s)
            throw Error(Error::Motivo::Consulta, ruta_, mensajeSql(QStringLiteral("sentencia vacía"), sql));
        // Trailing whitespace is allowed, but a second statement such as "SELECT 1; SELECT 2" is
        // refused, because only the first would ever run.
        if (resto && !QByteArray(resto).trimmed().isEmpty()) {
            sqlite3_finalize(s);
            throw Error(Error::Motivo::Consulta, ruta_,
                        mensajeSql(QStringLiteral("una sola sentencia cada vez"), sql));
        }
        // Any double quote left in a column name is removed, so fields are looked up by the bare
        // name.
        QStringList nombres;
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            nombres << QString(static_cast<const QChar *>(sqlite3_column_name16(s, i))).remove(u'"');
        // Evicting before inserting keeps the cache at kMaximo entries at most.
        if (cache.porTexto.size() >= Sentencias::kMaximo)
            cache.descartaMenosUsada();
        it = cache.porTexto.insert(sql, {s, std::make_shared<const Recordset::Campos>(nombres, ruta_), 0});
    }
    // Stamped on every use, hits and new entries alike, so eviction is by least recent use.
    it->uso = ++cache.reloj;
    Preparada p;
    p.h = h;
    p.sentencia = it->sentencia;
    p.campos = it->campos;
    return p;
}

Database::Preparada Database::prepara(const QString &sql, const QVariantList &params) const
{
    Preparada p = compila(sql);
    // The number of values must match the parameter count exactly: "a = ? AND b = ?" given one
    // value throws before anything is bound.
    if (params.size() != sqlite3_bind_parameter_count(p.sentencia))
        throw Error(Error::Motivo::Consulta, ruta_,
                    mensajeSql(QStringLiteral("%1 valores para %2 parámetros")
                                   .arg(params.size())
                                   .arg(sqlite3_bind_parameter_count(p.sentencia)),
                               sql));
    // SQLite numbers parameters from 1.
    for (int i = 0; i < params.size(); ++i)
        if (enlaza(p.sentencia, i + 1, params.at(i)) != SQLITE_OK)
            throw falloSql(p.h, sql);
    return p;
}

// ---------------------------------------------------------------- Database

namespace
{
// Every Database alive, for the routine below. Never freed: a Database may
// still be destroyed among the static destructors.
std::set<Database *> &abiertas()
{
    // Allocated and never deleted, so the set still exists when a Database is destroyed during
    // static destruction.
    static auto *bases = new std::set<Database *>;
    return *bases;
}
} // namespace

// Runs as a Qt post routine and drops every live Database's statements so Qt can close the
// connections. A Database stays usable afterwards, since compila() recreates the cache on demand.
void Database::sueltaSentenciasAlSalir()
{
    for (Database *base : abiertas())
        base->sentencias_.reset();
}

// 'ruta_' is the path used in messages; 'destino_' is what SQLite actually opens, which for a Jet
// file is the URI of its in-memory copy. The lock timeout is copied here, once.
Database::Database(Llave, const QString &ruta, Modo modo, const QString &destino)
    : ruta_(ruta), destino_(destino.isEmpty() ? ruta : destino), modo_(modo),
      esperaBloqueoMs_(esperaBloqueoMs())
{
    static std::atomic<int> siguiente{0};
    // QSqlDatabase connections are global by name, so each Database gets its own name: vt_db_1,
    // vt_db_2, and so on.
    nombreConexion_ = QStringLiteral("vt_db_%1").arg(++siguiente);
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombreConexion_);
    // When the application object goes, Qt closes the connections still
    // open from a routine of its own, and SQLite refuses to close one with
    // compiled statements: it stays allocated for good. Holders of a
    // Database may outlive that (windows never unloaded, globals), so the
    // statements go first: routines run last registered first, and this
    // one is registered after the SQL layer's.
    static const bool registrada = [] {
        // A function-local static is initialised only once, even with several threads, so the
        // routine is registered once however many Databases are built.
        qAddPostRoutine(&Database::sueltaSentenciasAlSalir);
        return true;
    }();
    Q_UNUSED(registrada);
    // The Database is listed before any connection is opened, so the post routine reaches it from
    // the start.
    abiertas().insert(this);
    c.setDatabaseName(destino_);
    // URIs let adjunta() attach other files read-only.
    c.setConnectOptions(
        QStringLiteral("%1QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%2")
            .arg(modo == Modo::SoloLectura ? QStringLiteral("QSQLITE_OPEN_READONLY;") : QString())
            .arg(esperaBloqueoMs_));
}

// The order matters: leave the set, finalise the statements, then close.
Database::~Database()
{
    abiertas().erase(this);
    // Compiled statements would keep the connection from closing.
    sentencias_.reset();
    {
        // The copy is held in its own scope so it is gone before removeDatabase(), which Qt warns
        // about if a copy of the connection is still alive. Passing false means the connection is
        // not opened just to be fetched.
        QSqlDatabase c = QSqlDatabase::database(nombreConexion_, false);
        c.close();
    }
    QSqlDatabase::removeDatabase(nombreConexion_);
}

std::shared_ptr<Database> Database::abre(const QString &ruta, Modo modo, const QString &contrasena,
                                         const QString &esquemaJet)
{
    compruebaArchivo(ruta);
    const bool jet = formatoDe(ruta) == Formato::Jet4;
    // A Jet file can only be read, through its copy, and an SQLite file opened for writing must be
    // writable on disk.
    if (modo == Modo::LecturaEscritura && (jet || !QFileInfo(ruta).isWritable()))
        throw Error(QStringLiteral("No se puede escribir en la base de datos \"%1\".").arg(ruta));
    if (jet) {
        auto copia = importaJet(ruta, contrasena, esquemaJet);
        // The copy's URI is what gets opened. Keeping the copy in copiasJet_ keeps it alive for as
        // long as this Database exists.
        auto base = std::make_shared<Database>(Llave{}, ruta, modo, copia->uri(true));
        base->copiasJet_.push_back(std::move(copia));
        // No check against "_ACCESO" here: the password was given to the import instead.
        conecta(*base, QStringLiteral("No se puede abrir la base de datos \"%1\"").arg(ruta));
        base->registraFunciones();
        return base;
    }
    auto base = std::make_shared<Database>(Llave{}, ruta, modo);
    conecta(*base, QStringLiteral("No se puede abrir la base de datos \"%1\"").arg(ruta));
    base->registraFunciones();
    // The functions are registered before the password check, and the check looks only at the main
    // schema.
    base->compruebaContrasena(QStringLiteral("main"), ruta, contrasena);
    return base;
}

// An existing regular file is opened as it is, not refused; any other kind of entry at the path is
// refused. The connection opens read-write, which creates the file if it is missing.
std::shared_ptr<Database> Database::crea(const QString &ruta)
{
    const QFileInfo fi(ruta);
    if (fi.exists() && !fi.isFile())
        throw Error(QStringLiteral("No se puede crear la base de datos \"%1\".").arg(ruta));
    auto base = std::make_shared<Database>(Llave{}, ruta, Modo::LecturaEscritura);
    conecta(*base, QStringLiteral("No se puede crear la base de datos \"%1\"").arg(ruta));
    base->registraFunciones();
    return base;
}

// Fails when the connection is not SQLite, because the functions need the raw handle.
// DETERMINISTIC lets SQLite treat repeated calls with the same arguments as one. INNOCUOUS allows
// the functions in schema objects even when the schema is not trusted. CUOTA is registered twice,
// for one and for three arguments.
void Database::registraFunciones()
{
    sqlite3 *h = manejador(conexion());
    if (!h)
        throw Error(QStringLiteral("El controlador de la base de datos \"%1\" no es SQLite.").arg(ruta_));
    registraJet(h);
    static int marcaCuenta = 1;
    const int opciones = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(h, "CUENTA", 1, opciones, &marcaCuenta, funcionCifra, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(h, "CUOTA", 1, opciones, nullptr, funcionCifra, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "CUOTA", 3, opciones, nullptr, funcionCuotaDe, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "DIFERENCIA", 3, opciones, nullptr, funcionDiferencia, nullptr, nullptr,
                               nullptr);
}

// A schema with no "_ACCESO" table accepts any password. Otherwise one HUELLA row, trimmed, must
// equal the hash without regard to case; an "_ACCESO" with no rows refuses every password.
void Database::compruebaContrasena(const QString &esquema, const QString &rutaArchivo,
                                   const QString &contrasena) const
{
    const Recordset tiene =
        consulta(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = '_ACCESO'")
                     .arg(identificador(esquema)));
    if (tiene.vacio())
        return;
    const QString huella = huellaContrasena(contrasena);
    Recordset huellas = consulta(QStringLiteral("SELECT HUELLA FROM %1._ACCESO").arg(identificador(esquema)));
    for (; !huellas.eof(); huellas.moveNext()) {
        if (huellas.texto(QStringLiteral("HUELLA")).trimmed().compare(huella, Qt::CaseInsensitive) == 0)
            return;
    }
    throw Error(contrasenaNoValida(rutaArchivo));
}

// Maps the engine's failure to an Error. When files are attached, it then tries to name which file
// the failure belongs to.
Error Database::falloSql(sqlite3 *h, const QString &sql) const
{
    Error error = errorSql(h, sql, ruta_);
    if (adjuntas_.empty())
        return error;
    // The same kind and detail, but naming the attached file's path.
    auto suya = [&error](const Adjunta &a) { return Error(error.motivo(), a.ruta, error.detalle()); };
    if (error.motivo() == Error::Motivo::Bloqueada) {
        // The engine does not say which file is held: an attached file that
        // cannot be read now is (asked without waiting again), else this one.
        sqlite3_busy_timeout(h, 0);
        const auto espera = qScopeGuard([this, h] { sqlite3_busy_timeout(h, esperaBloqueoMs_); });
        for (const Adjunta &a : adjuntas_) {
            const QByteArray pragma =
                QStringLiteral("PRAGMA %1.schema_version").arg(identificador(a.alias)).toUtf8();
            sqlite3_stmt *s = nullptr;
            const int r = sqlite3_prepare_v2(h, pragma.constData(), int(pragma.size()), &s, nullptr);
            // When prepare itself fails, its code is tested instead, so a prepare that reports
            // BUSY also points at that file.
            const int paso = r == SQLITE_OK && s ? sqlite3_step(s) : r;
            sqlite3_finalize(s);
            if ((paso & 0xff) == SQLITE_BUSY || (paso & 0xff) == SQLITE_LOCKED)
                return suya(a);
        }
        return error;
    }
    if (error.motivo() != Error::Motivo::Danada)
        return error;
    // The engine names the attached schema of a table or column it lost...
    const QString motivo = QString::fromUtf8(sqlite3_errmsg(h));
    // E.g. an error mentioning "censo.PERSONAS" for the alias "censo" is charged to that file; the
    // match ignores case.
    for (const Adjunta &a : adjuntas_)
        if (motivo.contains(a.alias + u'.', Qt::CaseInsensitive))
            return suya(a);
    // ... but not the file of a damaged page: the attached file that fails
    // its integrity check is the one.
    for (const Adjunta &a : adjuntas_) {
        // integrity_check(1) stops at the first problem. Only a single row reading "ok" counts as
        // sound; a failure to prepare or step counts as damage too. The first attached file that
        // fails is blamed, and main only if all of them pass.
        const QByteArray pragma =
            QStringLiteral("PRAGMA %1.integrity_check(1)").arg(identificador(a.alias)).toUtf8();
        sqlite3_stmt *s = nullptr;
        bool sana = sqlite3_prepare_v2(h, pragma.constData(), int(pragma.size()), &s, nullptr) == SQLITE_OK &&
                    s && sqlite3_step(s) == SQLITE_ROW &&
                    qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), "ok") == 0;
        sqlite3_finalize(s);
        if (!sana)
            return suya(a);
    }
    return error;
}

// Passing false returns the named connection without opening it.
QSqlDatabase Database::conexion() const
{
    return QSqlDatabase::database(nombreConexion_, false);
}

// Reads every row into memory before returning. The Preparada resets the statement on every exit,
// thrown errors included, so no read lock outlives the call.
Recordset Database::consulta(const QString &sql, const QVariantList &params) const
{
    const Preparada p = prepara(sql, params);
    const int columnas = int(p.campos->nombres.size());
    QList<QVariantList> filas;
    int r;
    while ((r = sqlite3_step(p.sentencia)) == SQLITE_ROW) {
        QVariantList fila;
        fila.reserve(columnas);
        for (int i = 0; i < columnas; ++i)
            fila << valorColumna(p.sentencia, i);
        filas << std::move(fila);
    }
    if (r != SQLITE_DONE)
        throw falloSql(p.h, sql);
    return Recordset(p.campos, std::move(filas));
}

// Any rows produced are discarded. sqlite3_changes() reports the last INSERT, UPDATE or DELETE
// completed on the connection.
int Database::ejecuta(const QString &sql, const QVariantList &params)
{
    const Preparada p = prepara(sql, params);
    int r;
    while ((r = sqlite3_step(p.sentencia)) == SQLITE_ROW) {
    }
    if (r != SQLITE_DONE)
        throw falloSql(p.h, sql);
    return sqlite3_changes(p.h);
}

// 'valores' is flat, row after row. With 3 parameters, 6 values make 2 rows and 7 values throw. A
// statement with no parameters is refused, which also keeps the modulo from dividing by zero.
int Database::ejecutaFilas(const QString &sql, const QVariantList &valores)
{
    const Preparada p = compila(sql);
    const int porFila = sqlite3_bind_parameter_count(p.sentencia);
    if (porFila == 0 || valores.size() % porFila != 0)
        throw Error(
            Error::Motivo::Consulta, ruta_,
            mensajeSql(QStringLiteral("%1 valores en filas de %2").arg(valores.size()).arg(porFila), sql));
    // Texts go in as UTF-8 that stays alive until the row is written: bound
    // as UTF-16 each would be copied and then translated to the file's
    // encoding, two allocations a value, which was most of the cost of
    // filling a table of many short rows.
    std::vector<QByteArray> textos(static_cast<std::size_t>(porFila));
    // Bindings that point into 'textos' must not outlive it in the cached statement.
    const auto suelta = qScopeGuard([&] { sqlite3_clear_bindings(p.sentencia); });
    int cambios = 0;
    for (qsizetype fila = 0; fila < valores.size(); fila += porFila) {
        // Reset before rebinding: the previous row's step is over, so its texts in 'textos' can
        // now be overwritten.
        sqlite3_reset(p.sentencia);
        for (int i = 0; i < porFila; ++i) {
            const QVariant &v = valores.at(fila + i);
            int r;
            if (v.typeId() == QMetaType::QString) {
                QByteArray &t = textos[std::size_t(i)];
                t = v.toString().toUtf8();
                // SQLITE_STATIC binds without copying; 't' holds the bytes until this column is
                // bound again for the next row.
                r = sqlite3_bind_text(p.sentencia, i + 1, t.constData(), int(t.size()), SQLITE_STATIC);
            } else {
                r = enlaza(p.sentencia, i + 1, v);
            }
            if (r != SQLITE_OK)
                throw falloSql(p.h, sql);
        }
        int r;
        while ((r = sqlite3_step(p.sentencia)) == SQLITE_ROW) {
        }
        if (r != SQLITE_DONE)
            throw falloSql(p.h, sql);
        // Counted per row, since sqlite3_changes() covers only the last step.
        cambios += sqlite3_changes(p.h);
    }
    // The statement is reset after the last row so it holds no lock; the guard then clears the
    // bindings that point into 'textos'.
    sqlite3_reset(p.sentencia);
    return cambios;
}

// sqlite3_exec() runs each statement of the text in turn, unlike compila(), which refuses more
// than one. Nothing is cached, and the engine's message is freed with sqlite3_free().
void Database::ejecutaScript(const QString &sql)
{
    sqlite3 *h = manejador(conexion());
    char *error = nullptr;
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString motivo = QString::fromUtf8(error ? error : sqlite3_errmsg(h));
        sqlite3_free(error);
        throw Error(Error::Motivo::Consulta, ruta_, motivo);
    }
}

// The alias must be a plain identifier: "censo_2" passes, "2censo" and "a-b" fail.
void Database::adjunta(const QString &ruta, const QString &alias, const QString &contrasena,
                       const QString &esquemaJet)
{
    static const QRegularExpression nombreValido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nombreValido.match(alias).hasMatch())
        throw Error(QStringLiteral("Nombre de base adjunta no válido: \"%1\".").arg(alias));
    compruebaArchivo(ruta);
    std::shared_ptr<BaseJet> copia;
    if (formatoDe(ruta) == Formato::Jet4)
        copia = importaJet(ruta, contrasena, esquemaJet);
    // Read-only, so a wrong path can never create an empty file. A file is
    // read through the system's default file layer: an attachment otherwise
    // takes that of the main database, which for a Jet copy is memory.
    const QString uri =
        copia ? copia->uri(true)
              : QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                    QStringLiteral("?mode=ro&vfs=") + QString::fromUtf8(sqlite3_vfs_find(nullptr)->zName);
    // Attaching reads the file's catalogue: a lock another program holds on
    // it is that file's, not this one's.
    try {
        // The URI is bound as a parameter; the alias cannot be, which is why it is checked and
        // quoted.
        ejecuta(QStringLiteral("ATTACH DATABASE ? AS %1").arg(identificador(alias)), {uri});
    } catch (const Error &e) {
        if (e.motivo() == Error::Motivo::Bloqueada)
            throw Error(Error::Motivo::Bloqueada, ruta, e.detalle());
        throw Error(QStringLiteral("No se puede adjuntar la base de datos \"%1\".").arg(ruta), e.detalle());
    }
    // The inner handler classifies the first read of the attached file; the outer one detaches on
    // any failure, a wrong password included, so a failed attach leaves no schema behind.
    try {
        try {
            (void)consulta(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(identificador(alias)));
        } catch (const Error &e) {
            if (e.motivo() == Error::Motivo::Bloqueada)
                throw Error(Error::Motivo::Bloqueada, ruta, e.detalle());
            throw Error(Error::Motivo::NoEsBase, ruta);
        }
        // A Jet copy skips this check; its password went to the import.
        if (!copia)
            compruebaContrasena(alias, ruta, contrasena);
    } catch (const Error &) {
        ejecuta(QStringLiteral("DETACH DATABASE %1").arg(identificador(alias)));
        throw;
    }
    // Recorded only after a full success, so falloSql() considers only attachments that actually
    // opened.
    if (copia)
        copiasJet_.push_back(std::move(copia));
    adjuntas_.push_back({alias, ruta});
}

// The source table or view is looked up without regard to case. When it is missing, the error
// names the attached file's path if the alias is known, else the alias itself.
void Database::vinculaTabla(const QString &nombreLocal, const QString &alias, const QString &tabla)
{
    const Recordset origen = consulta(
        QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type IN ('table', 'view') AND name = ? "
                       "COLLATE NOCASE")
            .arg(identificador(alias)),
        {tabla});
    if (origen.vacio()) {
        QString archivo = alias;
        for (const Adjunta &a : adjuntas_)
            if (a.alias.compare(alias, Qt::CaseInsensitive) == 0)
                archivo = a.ruta;
        throw Error(
            QStringLiteral("No existe la tabla \"%1\" en la base de datos \"%2\".").arg(tabla, archivo));
    }
    // Any table or view with the local name is dropped, from temp and then from main, so that
    // afterwards the name resolves only to the new view.
    for (const QString &esquema : {QStringLiteral("temp"), QStringLiteral("main")}) {
        const QString catalogo =
            esquema == u"temp" ? QStringLiteral("sqlite_temp_master") : QStringLiteral("main.sqlite_master");
        Recordset existentes = consulta(
            QStringLiteral(
                "SELECT type, name FROM %1 WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE")
                .arg(catalogo),
            {nombreLocal});
        for (; !existentes.eof(); existentes.moveNext()) {
            const QString tipo = existentes.texto(QStringLiteral("type")) == u"view"
                                     ? QStringLiteral("VIEW")
                                     : QStringLiteral("TABLE");
            ejecuta(QStringLiteral("DROP %1 %2.%3")
                        .arg(tipo, identificador(esquema),
                             identificador(existentes.texto(QStringLiteral("name")))));
        }
    }
    // The view uses the table name as the attached catalogue spells it.
    ejecuta(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT * FROM %2.%3")
                .arg(identificador(nombreLocal), identificador(alias),
                     identificador(origen.texto(QStringLiteral("name")))));
}

// Searches main and temp only, not attached schemas, ignoring case; views count as tables.
bool Database::existeTabla(const QString &nombre) const
{
    return !consulta(
                QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? "
                               "COLLATE NOCASE UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type IN "
                               "('table', 'view') AND name = ? COLLATE NOCASE"),
                {nombre, nombre})
                .vacio();
}

// Key columns come from the "_INDICES" table in POSICION order: rows (2, B) and (1, A) give [A,
// B].
QStringList Database::clavesIndice(const QString &tabla, const QString &indice) const
{
    if (!existeTabla(QStringLiteral("_INDICES")))
        throw Error::inesperado(QStringLiteral("La base de datos \"%1\" no define índices.").arg(ruta_),
                                ruta_);
    Recordset r = consulta(QStringLiteral("SELECT COLUMNA FROM _INDICES WHERE TABLA = ? COLLATE NOCASE AND "
                                          "INDICE = ? COLLATE NOCASE ORDER BY POSICION"),
                           {tabla, indice});
    if (r.vacio())
        throw Error::inesperado(
            QStringLiteral("No existe el índice \"%1\" de la tabla \"%2\" en la base de datos \"%3\".")
                .arg(indice, tabla, ruta_),
            ruta_);
    QStringList claves;
    for (; !r.eof(); r.moveNext())
        claves << r.texto(QStringLiteral("COLUMNA"));
    return claves;
}

// shared_from_this() requires this Database to be owned by a shared_ptr, which abre() and crea()
// always ensure.
Tabla Database::abreTabla(const QString &tabla, const QString &indice)
{
    if (!existeTabla(tabla))
        throw Error::inesperado(
            QStringLiteral("No existe la tabla \"%1\" en la base de datos \"%2\".").arg(tabla, ruta_), ruta_);
    return Tabla(shared_from_this(), tabla, clavesIndice(tabla, indice));
}

// ---------------------------------------------------------------- Tabla

Tabla::Tabla(std::shared_ptr<Database> base, QString tabla, QStringList claves)
    : base_(std::move(base)), tabla_(std::move(tabla)), claves_(std::move(claves))
{
    // Builds one query per number of leading keys given. For keys [A, B], entry 0 filters on A
    // alone and entry 1 on A and B; both sort by A, B and take the first row.
    QStringList condiciones, orden;
    for (const QString &c : claves_)
        orden << identificador(c);
    for (const QString &c : claves_) {
        condiciones << identificador(c) + QStringLiteral(" = ?");
        sqlPorNumeroClaves_ << QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3 LIMIT 1")
                                   .arg(identificador(tabla_), condiciones.join(QStringLiteral(" AND ")),
                                        orden.join(QStringLiteral(", ")));
    }
}

Tabla::~Tabla() = default;

bool Tabla::seek(const QVariantList &claves)
{
    if (!base_)
        throw Error(QStringLiteral("La tabla no está abierta."));
    // A seek may give from 1 up to all of the index's keys, and the count picks the query built
    // for that prefix.
    if (claves.isEmpty() || claves.size() > claves_.size())
        throw Error(
            QStringLiteral("Búsqueda en la tabla \"%1\" de la base de datos \"%2\" con %3 valores; el "
                           "índice tiene %4 claves.")
                .arg(tabla_, base_->ruta(), QString::number(claves.size()), QString::number(claves_.size())));
    // The row found is kept in actual_, which valor(), esNulo() and texto() then read.
    actual_ = base_->consulta(sqlPorNumeroClaves_.at(claves.size() - 1), claves);
    noMatch_ = actual_.vacio();
    return !noMatch_;
}

// Reads the row of the last seek. Before any seek, actual_ is a default Recordset.
QVariant Tabla::valor(const QString &campo) const
{
    return actual_.valor(campo);
}
bool Tabla::esNulo(const QString &campo) const
{
    return actual_.esNulo(campo);
}
QString Tabla::texto(const QString &campo) const
{
    return actual_.texto(campo);
}
// An empty path when the table holds no base.
QString Tabla::ruta() const
{
    return base_ ? base_->ruta() : QString();
}

// ---------------------------------------------------------------- LecturaAgrupada

LecturaAgrupada::LecturaAgrupada(Database &base) : base_(base)
{
    // A transaction is begun only when the connection is in autocommit. Inside an existing
    // transaction nothing is done, and that outer transaction is left alone.
    sqlite3 *h = manejador(base_.conexion());
    if (h && sqlite3_get_autocommit(h)) {
        base_.ejecuta(QStringLiteral("BEGIN"));
        activa_ = true;
    }
}

// Commits only what this object began.
LecturaAgrupada::~LecturaAgrupada()
{
    if (!activa_)
        return;
    try {
        base_.ejecuta(QStringLiteral("COMMIT"));
    } catch (const Error &) {
        // A read transaction has nothing to keep; SQLite ends it with the connection.
    }
}

// BEGIN is deferred, so SQLite takes the read lock only at the first read; this query takes it
// now.
void LecturaAgrupada::asegura()
{
    (void)base_.consulta(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
}

// ---------------------------------------------------------------- Transaccion

Transaccion::Transaccion(Database &base) : base_(base)
{
    // BEGIN throws if a transaction is already open on the connection, so a Transaccion cannot be
    // nested.
    base_.ejecuta(QStringLiteral("BEGIN"));
}

// Rolls back unless commit() completed.
Transaccion::~Transaccion()
{
    if (terminada_)
        return;
    try {
        base_.ejecuta(QStringLiteral("ROLLBACK"));
    } catch (const Error &) {
        // Nothing left to undo when the connection already ended the transaction.
    }
}

// terminada_ is set only after COMMIT returns, so if COMMIT throws, the destructor still rolls
// back.
void Transaccion::commit()
{
    base_.ejecuta(QStringLiteral("COMMIT"));
    terminada_ = true;
}

} // namespace db
