#pragma once
// Spreadsheet control: one sheet of cells held in memory, filled from a
// template, written to the clipboard (Portapapeles.h) and to .xls files
// (EscritorXls.h). Rows and columns count from 1; row 1, column 1 is A1.
//
// Template files (".vts") are UTF-8 text, one instruction per line. Blank
// lines and lines starting with "#" are ignored. Words are separated by
// blanks; a word with blanks is written between double quotes, and a quote
// inside it is doubled ("say ""hi"""). Numbers use "." as the decimal point.
//
//   vts 1                          first instruction: format and version
//   hoja "Participación"           name of the sheet tab (31 characters at most)
//   fuente "Arial" 10              default font: name and size in points
//   ancho A 38                     column width in characters, for one column...
//   ancho B:E 14                   ...or for a run of columns
//   estilo titulo <properties>     a named set of properties for later use
//   celdas A1:E1 <properties>      properties applied to every cell of a range
//   celdas A3 texto "Censo"        (a single cell is a range too)
//   une A1:E1                      merged cells (ranges must not overlap)
//
// Properties, in any order, each a keyword and its value where it has one:
//   estilo NAME     the properties of a named style (applied where it stands)
//   fuente "NAME"   font name               tamaño N    size in points
//   negrita | normal    weight               cursiva     italic
//   color #RRGGBB   text colour             relleno #RRGGBB  solid fill
//   sinrelleno      no fill
//   formato "CODE"  number format ("##,##0", "0.00%"; "" is General)
//   alinea izquierda | centro | derecha | general
//   texto "TEXT"    the cell's content as text
//   numero N        the cell's content as a number
// A font name holds 1 to 31 characters and a number format 255 at most, as
// in the .xls file. The "celdas" lines of a template name 65 536 cells at
// most in all.
//
// Any error (unknown instruction, bad range, unterminated quote, a named
// style that was not defined...) names the file and the line.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

namespace hoja
{

// A failure of the sheet layer, with a text fit for the operator.
class ErrorHoja : public std::runtime_error
{
  public:
    explicit ErrorHoja(const QString &descripcion);
    [[nodiscard]] const QString &descripcion() const { return descripcion_; }

  private:
    QString descripcion_;
};

struct Fuente {
    QString nombre = QStringLiteral("Arial");
    double puntos = 10;
    bool negrita = false;
    bool cursiva = false;
    QColor color = Qt::black;
    bool operator==(const Fuente &) const = default;
};

enum class Alineacion { General, Izquierda, Centro, Derecha };

struct Estilo {
    Fuente fuente;
    QString formato; // number format; "" is General
    std::optional<QColor> relleno;
    Alineacion alineacion = Alineacion::General;
    bool operator==(const Estilo &) const = default;
};

struct Celda {
    QVariant valor; // QString, double, or invalid for a cell without content
    Estilo estilo;
    [[nodiscard]] bool esNumero() const { return valor.typeId() == QMetaType::Double; }
    [[nodiscard]] bool esTexto() const { return valor.typeId() == QMetaType::QString; }
};

// A rectangle of cells, corners included.
struct Rango {
    int fila1 = 1, columna1 = 1, fila2 = 1, columna2 = 1;
    [[nodiscard]] bool contiene(int fila, int columna) const
    {
        return fila >= fila1 && fila <= fila2 && columna >= columna1 && columna <= columna2;
    }
    [[nodiscard]] bool seCruzaCon(const Rango &otro) const
    {
        return fila1 <= otro.fila2 && otro.fila1 <= fila2 && columna1 <= otro.columna2 &&
               otro.columna1 <= columna2;
    }
    // "A1", "B3:E12"; nullopt when the text is not a reference.
    [[nodiscard]] static std::optional<Rango> lee(const QString &texto);
    [[nodiscard]] QString texto() const;
    bool operator==(const Rango &) const = default;
};

// Column letters: 1 -> "A", 27 -> "AA".
[[nodiscard]] QString letrasColumna(int columna);

// Limits of the .xls format, which every sheet keeps to.
inline constexpr int MaxFilas = 65536;
inline constexpr int MaxColumnas = 256;

class Hoja
{
  public:
    // Empty sheet: no cells, default widths, no merges.
    void limpia();

    // Replaces the whole sheet by the template's. On any error the sheet is
    // left as it was and ErrorHoja names the file and the problem.
    void cargaPlantilla(const QString &ruta);
    // The same from the file's bytes (UTF-8) or from its text, already read
    // (nombre names the template in errors).
    void cargaPlantillaDeBytes(const QByteArray &datos, const QString &nombre);
    void cargaPlantillaDeTexto(const QString &texto, const QString &nombre);

    // Cell content; the cell keeps its style. ErrorHoja outside the limits.
    void ponTexto(int fila, int columna, const QString &texto);
    void ponNumero(int fila, int columna, double numero);

    void selecciona(const Rango &rango);
    [[nodiscard]] const Rango &seleccion() const { return seleccion_; }
    // Number format of every cell of the selection.
    void formatoNumero(const QString &formato);

    // nullptr for a cell that holds neither content nor style of its own.
    [[nodiscard]] const Celda *celda(int fila, int columna) const;
    [[nodiscard]] const std::map<std::pair<int, int>, Celda> &celdas() const { return celdas_; }
    // The cell as shown: text as it stands, numbers through their format
    // under the system locale.
    [[nodiscard]] QString textoMostrado(int fila, int columna) const;

    QString nombre = QStringLiteral("Hoja1");
    Fuente fuentePorDefecto;

    // Width in characters of the default font; 0 means the default width.
    void fijaAncho(int columna, double caracteres);
    [[nodiscard]] double ancho(int columna) const;
    [[nodiscard]] const std::map<int, double> &anchos() const { return anchos_; }

    void une(const Rango &rango); // ErrorHoja when it overlaps another merge
    [[nodiscard]] const QList<Rango> &uniones() const { return uniones_; }

    // Smallest range holding every cell; nullopt for an empty sheet.
    [[nodiscard]] std::optional<Rango> usado() const;

    static constexpr double AnchoPorDefecto = 8.43;

    // The cell to change, made with the default font when it did not exist.
    Celda &celdaEditable(int fila, int columna);

  private:
    std::map<std::pair<int, int>, Celda> celdas_; // (row, column)
    std::map<int, double> anchos_;
    QList<Rango> uniones_;
    Rango seleccion_;
};

} // namespace hoja
