#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>

// Thin RAII layer over the sqlite3 C API for the builder. Every failure
// throws std::runtime_error with SQLite's own message and the statement.
namespace sampledb
{

class Statement;

class Connection
{
  public:
    explicit Connection(const QString &path);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void exec(const QString &sql);
    Statement prepare(const QString &sql);

  private:
    sqlite3 *db_ = nullptr;
};

class Statement
{
  public:
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement &operator=(Statement &&) = delete;

    // Binds values in placeholder order: a null QVariant binds NULL, strings
    // bind TEXT, integers INTEGER, doubles REAL, byte arrays BLOB.
    void bindAll(const QVariantList &values);
    // Runs a statement that returns no rows, then resets it for reuse.
    void run(const QVariantList &values);
    // Steps once: true while a row is available.
    bool step();
    [[nodiscard]] QVariant column(int i) const;
    void reset();

  private:
    void check(int rc) const;
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
    QString sql_;
};

// Builds a database file from a schema script and a filler, in a side file
// that replaces 'path' only once complete, so a failed build never leaves a
// half-written database behind.
void buildDatabase(const QString &path, const QString &schemaFile,
                   const std::function<void(Connection &)> &fill);

} // namespace sampledb
