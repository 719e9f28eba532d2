#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>

namespace db
{

// Every database failure: carries a text fit to show to the operator, and,
// apart, the technical detail (engine message and statement) that belongs in
// the log, never in a message box.
class Error : public std::runtime_error
{
  public:
    // What went wrong with a database file, for callers that word it themselves.
    enum class Motivo {
        Otro, // descripcion() says it all
        NoEncontrada,
        NoLegible,   // no permission to read the file
        NoEsBase,    // not a database at all (empty, foreign file)
        Danada,      // could not be read: damaged, cut or replaced while open
        SoloLectura, // a write refused
        Llena,       // disk full
        Bloqueada,   // another program holds a lock
        Consulta,    // any other failure of a statement
        // The file lacks what the program reads; datos(): the table, and the
        // column for FaltaColumna.
        FaltaTabla,
        FaltaColumna,
        TablaVacia,
        // The helper that reads Jet files failed, which says nothing of the
        // file: killed (datos(): the signal), stuck (datos(): its time in
        // seconds), its answer is not one, it ended with a status other than
        // the file's refusal (datos(): the status), how it ended is lost, or
        // the system would not start it (datos(): the helper's path and the
        // system's error number, see razonArranque()).
        LectorSenal,
        LectorPlazo,
        LectorRespuesta,
        LectorEstado,
        LectorSinEstado,
        LectorNoArranca,
        // The program's own definition of the file's tables cannot be run:
        // a fault of the installation, not of the file.
        Esquema,
    };

    explicit Error(const QString &descripcion, const QString &detalle = {});
    Error(Motivo motivo, const QString &ruta, const QString &detalle = {});
    // (datos given as a QStringList: a braced single text would be the detail.)
    Error(Motivo motivo, const QString &ruta, const QStringList &datos, const QString &detalle = {});
    // Operator's text (Spanish), naming the file where there is one.
    const QString &descripcion() const { return descripcion_; }
    const QString &detalle() const { return detalle_; }
    Motivo motivo() const { return motivo_; }
    const QString &ruta() const { return ruta_; }
    // A failure of the file 'ruta' that the program does not expect (Otro),
    // which 'descripcion' tells in full, naming that file.
    [[nodiscard]] static Error inesperado(const QString &descripcion, const QString &ruta,
                                          const QString &detalle = {});
    // What the text names besides the file (see Motivo).
    const QStringList &datos() const { return datos_; }

    [[nodiscard]] static QString texto(Motivo motivo, const QString &ruta, const QStringList &datos = {});
    // Why the system would not start a program, from its error number: the
    // usual causes in the operator's words, any other in the system's.
    [[nodiscard]] static QString razonArranque(int codigo);

  private:
    QString descripcion_;
    QString detalle_;
    Motivo motivo_ = Motivo::Otro;
    QString ruta_;
    QStringList datos_;
};

// The materialised result of one query. Rows are fetched once and shared
// between copies, so copying is cheap; each copy keeps its own current row, so
// a reader never moves another reader's position.
//
// Cursor positions: bof() is before the first row, eof() after the last one;
// an empty recordset is both. A fresh recordset stands on its first row.
class Recordset
{
  public:
    // Field names and their look-up, built once per statement and shared by
    // every result of it.
    struct Campos {
        explicit Campos(const QStringList &nombres, const QString &origen = {});
        QStringList nombres;
        QHash<QString, int> porNombre; // lower-case name -> column
        QString origen;                // the database file the statement read, for the operator's messages
        // The names as the statement spells them -> the same columns: the
        // look-up of most callers, without a lower-case copy of the name.
        QHash<QString, int> comoSeEscriben;
    };

    Recordset(); // empty, no fields
    Recordset(const QStringList &campos, QList<QVariantList> filas);
    Recordset(std::shared_ptr<const Campos> campos, QList<QVariantList> filas);

    // Fields: names are matched without regard to case.
    [[nodiscard]] int numeroCampos() const;
    [[nodiscard]] QStringList nombresCampos() const;
    [[nodiscard]] QString nombreCampo(int columna) const;
    [[nodiscard]] int indiceCampo(const QString &campo) const; // -1 when absent
    // The column of a field, for a loop over rows that looks it up once;
    // throws Error when absent.
    [[nodiscard]] int columnaDe(const QString &campo) const;

    // Current row. Throws Error when there is no current row or no such field.
    // NULL comes back as an invalid QVariant, distinct from 0 and "".
    [[nodiscard]] QVariant valor(const QString &campo) const;
    [[nodiscard]] QVariant valor(int columna) const;
    [[nodiscard]] bool esNulo(const QString &campo) const;
    [[nodiscard]] QString texto(const QString &campo) const; // NULL gives ""

    // Any row, without moving the cursor.
    [[nodiscard]] QVariant valor(int fila, const QString &campo) const;
    [[nodiscard]] QVariant valor(int fila, int columna) const;

    // Changes one value of a row in this copy only (others keep the rows
    // they were given). Throws Error for a row or field that does not exist.
    void ponValor(int fila, const QString &campo, const QVariant &valor);

    [[nodiscard]] int recordCount() const;
    [[nodiscard]] bool vacio() const { return recordCount() == 0; }
    [[nodiscard]] bool eof() const;
    [[nodiscard]] bool bof() const;
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    // A bookmark is the row index of the current row (-1 at bof, recordCount() at eof).
    [[nodiscard]] int bookmark() const { return fila_; }
    void setBookmark(int fila); // Error when out of range

  private:
    struct Datos {
        std::shared_ptr<const Campos> campos;
        QList<QVariantList> filas;
    };
    const QVariantList &filaActual() const;

    std::shared_ptr<const Datos> datos_;
    int fila_ = 0;
};

} // namespace db
