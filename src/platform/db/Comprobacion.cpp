#include "platform/db/Comprobacion.h"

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

} // namespace

Comprobacion::Comprobacion(const Database &base, std::vector<ColumnaCodigo> codigos) : ruta_(base.ruta())
{
    hilo_ = std::thread([this, destino = base.destino(), estructura = !base.esCopiaEnMemoria(),
                         codigos = std::move(codigos)] { comprueba(destino, estructura, codigos); });
}

Comprobacion::~Comprobacion()
{
    if (hilo_.joinable())
        hilo_.join();
}

void Comprobacion::espera()
{
    if (hilo_.joinable())
        hilo_.join();
    if (fallo_)
        throw *fallo_;
}

void Comprobacion::comprueba(const QString &destino, bool estructura,
                             const std::vector<ColumnaCodigo> &codigos)
{
    sqlite3 *c = nullptr;
    const QByteArray nombre = destino.toUtf8();
    const int abierta =
        sqlite3_open_v2(nombre.constData(), &c, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    struct Cierra {
        sqlite3 *c;
        ~Cierra() { sqlite3_close_v2(c); }
    } cierra{c};
    auto falloMotor = [&] { fallo_.emplace(estructuraDanada(ruta_), QString::fromUtf8(sqlite3_errmsg(c))); };
    if (abierta != SQLITE_OK)
        return falloMotor();
    registraJet(c);

    if (estructura) {
        // One error is enough to refuse the file, and the check stops there.
        Sentencia s(c, QStringLiteral("PRAGMA quick_check(1)"));
        if (!s.get() || sqlite3_step(s.get()) != SQLITE_ROW)
            return falloMotor();
        const QString resultado = textoColumna(s.get(), 0);
        if (resultado != u"ok") {
            fallo_.emplace(estructuraDanada(ruta_), resultado);
            return;
        }
    }

    std::map<QString, std::vector<const ColumnaCodigo *>> porTabla;
    for (const ColumnaCodigo &codigo : codigos)
        porTabla[codigo.tabla].push_back(&codigo);
    for (const auto &[tabla, columnas] : porTabla) {
        QStringList nombres;
        for (const ColumnaCodigo *col : columnas)
            nombres << col->columna;
        const QStringList presentes = columnasPresentes(c, tabla, nombres);
        if (presentes.isEmpty())
            continue;
        QStringList condiciones;
        std::vector<const ColumnaCodigo *> leidas;
        for (const ColumnaCodigo *col : columnas) {
            if (!presentes.contains(col->columna))
                continue;
            leidas.push_back(col);
            condiciones << QStringLiteral("NOT (%1 GLOB '%2')")
                               .arg(identificador(col->columna),
                                    QStringLiteral("[0-9]").repeated(col->cifras));
        }
        const QStringList seleccion = [&] {
            QStringList l;
            for (const ColumnaCodigo *col : leidas)
                l << identificador(col->columna);
            return l;
        }();
        Sentencia s(c, QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
                           .arg(seleccion.join(u','), identificador(tabla),
                                condiciones.join(QStringLiteral(" OR "))));
        if (!s.get())
            return falloMotor();
        const int paso = sqlite3_step(s.get());
        if (paso == SQLITE_DONE)
            continue;
        if (paso != SQLITE_ROW)
            return falloMotor();
        for (int i = 0; i < int(leidas.size()); ++i) {
            if (esCodigo(s.get(), i, leidas[std::size_t(i)]->cifras))
                continue;
            fallo_.emplace(danada(
                ruta_, QStringLiteral("la columna %1 de la tabla %2 tiene \"%3\", que no es un código de "
                                      "%4 cifras")
                           .arg(leidas[std::size_t(i)]->columna, tabla, textoColumna(s.get(), i).left(20),
                                QString::number(leidas[std::size_t(i)]->cifras))));
            return;
        }
    }
}

} // namespace db
