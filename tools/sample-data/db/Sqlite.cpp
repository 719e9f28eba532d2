/*
 * Wraps one sqlite3 connection and its prepared statements so that destructors release the handles
 * and every error code becomes a std::runtime_error carrying sqlite3_errmsg and the SQL. A
 * Connection opens or creates the file and hands out Statements that keep its raw handle, so a
 * Statement must not outlive its Connection. A statement is bound with bindAll and executed either
 * with run for writes, or with step and column for reads, then reset before reuse. buildDatabase
 * ties these together: schema script, filler and commit go into a side file, which is then renamed
 * over the target.
 */
#include "Sqlite.h"

#include <QFile>

namespace sampledb
{

namespace
{
// db may be null, so the message falls back to a fixed text instead of calling sqlite3_errmsg on
// nothing.
[[noreturn]] void fail(sqlite3 *db, const QString &what)
{
    throw std::runtime_error(QStringLiteral("SQLite: %1 (%2)")
                                 .arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : "no connection"), what)
                                 .toStdString());
}
} // namespace

Connection::Connection(const QString &path)
{
    // sqlite3_open_v2 can return a handle even when it fails, holding the error text. The message
    // is read from that handle before it is closed and db_ cleared.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(QStringLiteral("cannot create %1: %2").arg(path, msg).toStdString());
    }
}

Connection::~Connection()
{
    sqlite3_close(db_);
}

void Connection::exec(const QString &sql)
{
    char *err = nullptr;
    // sqlite3_exec runs each statement of a multi-statement script in turn, which is how a whole
    // schema file runs in one call. The error text is allocated by SQLite and must go back through
    // sqlite3_free. Only the first 200 characters of the SQL go into the message.
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "?");
        sqlite3_free(err);
        throw std::runtime_error(QStringLiteral("SQLite: %1 (%2)").arg(msg, sql.left(200)).toStdString());
    }
}

Statement Connection::prepare(const QString &sql)
{
    return Statement(db_, sql);
}

Statement::Statement(sqlite3 *db, const QString &sql) : db_(db), sql_(sql)
{
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt_, nullptr) != SQLITE_OK)
        fail(db_, sql);
}

// The source's handle is cleared so only one object finalizes it; sqlite3_finalize on a null
// handle does nothing.
Statement::Statement(Statement &&other) noexcept
    : db_(other.db_), stmt_(other.stmt_), sql_(std::move(other.sql_))
{
    other.stmt_ = nullptr;
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        fail(db_, sql_);
}

void Statement::bindAll(const QVariantList &values)
{
    // A count mismatch throws before anything is bound. SQLite numbers placeholders from 1, hence
    // pos = i + 1.
    if (values.size() != sqlite3_bind_parameter_count(stmt_))
        throw std::runtime_error(QStringLiteral("wrong number of values for: %1").arg(sql_).toStdString());
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        const int pos = i + 1;
        if (v.isNull()) {
            check(sqlite3_bind_null(stmt_, pos));
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            // Bool binds as 0 or 1.
            check(sqlite3_bind_int64(stmt_, pos, v.toLongLong()));
            break;
        case QMetaType::Double:
            check(sqlite3_bind_double(stmt_, pos, v.toDouble()));
            break;
        // Text and blobs are passed with SQLITE_TRANSIENT, so SQLite copies them before the local
        // QByteArray goes away.
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            check(sqlite3_bind_blob(stmt_, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT));
            break;
        }
        // Any type not listed above, QString included, binds as the UTF-8 of toString().
        default: {
            const QByteArray t = v.toString().toUtf8();
            check(sqlite3_bind_text(stmt_, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT));
        }
        }
    }
}

// SQLITE_ROW is accepted too, so a statement that yields rows still counts as run, after its first
// step only. reset also clears the bindings, so every call must pass all values again.
void Statement::run(const QVariantList &values)
{
    bindAll(values);
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(db_, sql_);
    reset();
}

// After false, the statement must be reset before it is stepped again.
bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(db_, sql_);
    return false;
}

// Valid between a step that returned true and the next step; i counts from 0. SQLite's storage
// class picks qlonglong, double, QByteArray or QString, and NULL comes back as an invalid
// QVariant.
QVariant Statement::column(int i) const
{
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, i)),
                                   sqlite3_column_bytes(stmt_, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i)),
                                          sqlite3_column_bytes(stmt_, i)));
    }
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void buildDatabase(const QString &path, const QString &schemaFile,
                   const std::function<void(Connection &)> &fill)
{
    QFile schema(schemaFile);
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("cannot read %1: %2").arg(schemaFile, schema.errorString()).toStdString());
    const QString script = QString::fromUtf8(schema.readAll());

    const QString side = path + QStringLiteral(".tmp");
    // A side file left by an earlier failed run is removed, so the schema never runs on top of old
    // tables.
    QFile::remove(side);
    try {
        // The connection lives inside the try block. It is therefore closed before the rename, and
        // on failure it closes during unwinding before the side file is deleted.
        Connection db(side);
        // One writer, a file rebuilt from scratch: no journal needed.
        db.exec(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"));
        db.exec(QStringLiteral("BEGIN"));
        db.exec(script);
        fill(db);
        db.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        QFile::remove(side);
        throw;
    }
    // QFile::rename does not replace an existing file, hence the removal just before it.
    QFile::remove(path);
    if (!QFile::rename(side, path))
        throw std::runtime_error(QStringLiteral("cannot move %1 into place").arg(path).toStdString());
}

} // namespace sampledb
