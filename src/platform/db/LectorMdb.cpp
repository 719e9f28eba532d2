#include "platform/db/LectorMdb.h"

#include <mdbtools.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <sys/stat.h>
#include <unistd.h>

namespace db::mdb
{

namespace
{

constexpr int kMascaraDesplazamiento = 0x1fff; // row offsets carry flags above these bits
constexpr std::uint32_t kMemoEnLinea = 0x80000000u;
constexpr std::uint32_t kMemoUnaPagina = 0x40000000u;
constexpr std::uint32_t kMemoLongitud = 0x3fffffffu;

std::uint32_t u32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// One record of the stream, built in memory: a row goes out only when every
// value of it could be read, so an error never lands in the middle of a row.
class Bloque
{
  public:
    void byte(unsigned char b) { datos_.push_back(char(b)); }
    void entero32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            datos_.push_back(char((v >> (8 * i)) & 0xff));
    }
    void bytes(const void *p, std::size_t n) { datos_.append(static_cast<const char *>(p), n); }
    void entero(std::int64_t v)
    {
        byte(kEntero);
        const auto u = static_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            datos_.push_back(char((u >> (8 * i)) & 0xff));
    }
    void real(double d)
    {
        byte(kReal);
        unsigned char b[8];
        std::memcpy(b, &d, 8); // the platform is little-endian, like the file
        bytes(b, 8);
    }
    void largo(Tipo tipo, const void *p, std::size_t n)
    {
        byte(tipo);
        entero32(std::uint32_t(n));
        bytes(p, n);
    }
    void limpia() { datos_.clear(); }
    [[nodiscard]] const std::string &datos() const { return datos_; }

  private:
    std::string datos_;
};

// Buffered writer to the pipe. A failed write means the parent is gone.
class Salida
{
  public:
    explicit Salida(int fd) : fd_(fd) { buf_.reserve(kUmbral + 1024); }

    void escribe(const Bloque &r)
    {
        buf_ += r.datos();
        if (buf_.size() >= kUmbral)
            ok_ = ok_ && vuelca();
    }
    void error(CodigoError codigo, const std::string &que)
    {
        Bloque r;
        r.byte(kError);
        r.byte(codigo);
        r.largo(kBinario, que.data(), que.size());
        escribe(r);
    }
    bool termina()
    {
        ok_ = ok_ && vuelca();
        return ok_;
    }

  private:
    static constexpr std::size_t kUmbral = 1 << 16;
    bool vuelca()
    {
        std::size_t hecho = 0;
        while (hecho < buf_.size()) {
            const ssize_t n = ::write(fd_, buf_.data() + hecho, buf_.size() - hecho);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            hecho += std::size_t(n);
        }
        buf_.clear();
        return true;
    }

    int fd_;
    std::string buf_;
    bool ok_ = true;
};

struct Danada {
    std::string motivo;
};

// What the reading of one file needs beside libmdb's handle.
struct Archivo {
    MdbHandle *mdb;
    std::size_t tamano; // bytes of the file: no value can hold more
};

// Contents of a memo or OLE value: inline, on one long-value page, or on a
// chain of them. Every length is checked against the page it comes from and
// the announced length against the file, and a chain may not come back to a
// row it has been through: a damaged header or link would otherwise make
// the walk read the same page over and over, up to a length of gigabytes.
std::string valorLargo(const Archivo &archivo, const unsigned char *cab, std::size_t n)
{
    if (n == 0)
        return {};
    if (n < MDB_MEMO_OVERHEAD)
        throw Danada{"valor largo sin cabecera"};
    const std::uint32_t cabecera = u32(cab);
    const std::size_t longitud = cabecera & kMemoLongitud;
    if (cabecera & kMemoEnLinea) {
        const std::size_t hay = n - MDB_MEMO_OVERHEAD;
        if (longitud > hay)
            throw Danada{"valor en línea más largo que su fila"};
        return std::string(reinterpret_cast<const char *>(cab + MDB_MEMO_OVERHEAD), longitud);
    }
    MdbHandle *mdb = archivo.mdb;
    const std::size_t tamPagina = std::size_t(mdb->fmt->pg_size);
    std::uint32_t filaPagina = u32(cab + 4);
    if (longitud > archivo.tamano)
        throw Danada{"valor largo más largo que el archivo"};
    std::string valor;
    valor.reserve(std::min<std::size_t>(longitud, 1 << 20));
    const bool unaPagina = (cabecera & kMemoUnaPagina) != 0;
    if (!unaPagina && (cabecera & 0xc0000000u) != 0)
        throw Danada{"marca de valor largo desconocida"};
    std::vector<std::uint32_t> recorridas;
    while (valor.size() < longitud) {
        if (std::find(recorridas.begin(), recorridas.end(), filaPagina) != recorridas.end())
            throw Danada{"cadena de valor largo que vuelve sobre sí misma"};
        recorridas.push_back(filaPagina);
        void *pagina = nullptr;
        int inicio = 0;
        std::size_t largo = 0;
        if (filaPagina == 0 || mdb_find_pg_row(mdb, int(filaPagina), &pagina, &inicio, &largo) != 0)
            throw Danada{"página de valor largo ilegible"};
        if (inicio < 0 || std::size_t(inicio) + largo > tamPagina)
            throw Danada{"fila de valor largo fuera de su página"};
        const auto *p = static_cast<const unsigned char *>(pagina) + inicio;
        if (unaPagina) {
            if (largo < longitud)
                throw Danada{"valor largo incompleto"};
            valor.append(reinterpret_cast<const char *>(p), longitud);
            break;
        }
        if (largo < 4)
            throw Danada{"enlace de valor largo incompleto"};
        const std::size_t trozo = std::min(largo - 4, longitud - valor.size());
        valor.append(reinterpret_cast<const char *>(p + 4), trozo);
        filaPagina = u32(p);
        if (trozo == 0)
            throw Danada{"cadena de valor largo vacía"};
    }
    return valor;
}

void escribeValor(Bloque &out, const Archivo &archivo, const MdbColumn *col, const MdbField &campo)
{
    MdbHandle *mdb = archivo.mdb;
    if (col->col_type == MDB_BOOL) { // the null bit is the value
        out.entero(campo.is_null ? 0 : 1);
        return;
    }
    if (campo.is_null) {
        out.byte(kNulo);
        return;
    }
    const std::size_t tamPagina = std::size_t(mdb->fmt->pg_size);
    if (campo.start < 0 || campo.siz < 0 || std::size_t(campo.start) + std::size_t(campo.siz) > tamPagina)
        throw Danada{"valor fuera de su página"};
    const unsigned char *p = mdb->pg_buf + campo.start;
    const auto n = std::size_t(campo.siz);
    auto exige = [n](std::size_t minimo) {
        if (n < minimo)
            throw Danada{"valor numérico incompleto"};
    };
    switch (col->col_type) {
    case MDB_BYTE:
        exige(1);
        out.entero(p[0]);
        return;
    case MDB_INT:
        exige(2);
        out.entero(std::int16_t(std::uint16_t(p[0] | p[1] << 8)));
        return;
    case MDB_LONGINT:
    case MDB_COMPLEX:
        exige(4);
        out.entero(std::int32_t(u32(p)));
        return;
    case MDB_MONEY: {
        exige(8);
        const std::uint64_t v = u32(p) | std::uint64_t(u32(p + 4)) << 32;
        out.real(double(std::int64_t(v)) / 10000.0);
        return;
    }
    case MDB_FLOAT: {
        exige(4);
        float f;
        std::memcpy(&f, p, 4);
        out.real(double(f));
        return;
    }
    case MDB_DOUBLE:
    case MDB_DATETIME: {
        exige(8);
        double d;
        std::memcpy(&d, p, 8);
        out.real(d);
        return;
    }
    case MDB_TEXT: {
        const std::string t = textoJet4(p, n);
        out.largo(kTexto, t.data(), t.size());
        return;
    }
    case MDB_MEMO: {
        const std::string bruto = valorLargo(archivo, p, n);
        const std::string t = textoJet4(reinterpret_cast<const unsigned char *>(bruto.data()), bruto.size());
        out.largo(kTexto, t.data(), t.size());
        return;
    }
    case MDB_OLE: {
        const std::string bruto = valorLargo(archivo, p, n);
        out.largo(kBinario, bruto.data(), bruto.size());
        return;
    }
    case MDB_BINARY:
    case MDB_REPID:
        out.largo(kBinario, p, n);
        return;
    default:
        throw Danada{"tipo de columna no admitido"};
    }
}

// The tables of the file, from its catalogue (the table MSysObjects, whose
// definition is on page 2), without the properties of each object: libmdb's
// own reading of the catalogue parses them, and a damaged property record
// makes it allocate without end. The program needs none of them.
class Catalogo
{
  public:
    // False when the catalogue cannot be read.
    bool lee(MdbHandle *mdb)
    {
        MdbCatalogEntry sistema{};
        sistema.mdb = mdb;
        std::snprintf(sistema.object_name, sizeof sistema.object_name, "MSysObjects");
        sistema.object_type = MDB_TABLE;
        sistema.table_pg = 2;
        MdbTableDef *tabla = mdb_read_table(&sistema);
        if (!tabla)
            return false;
        struct Libera {
            MdbTableDef *t;
            ~Libera() { mdb_free_tabledef(t); }
        } libera{tabla};
        if (!mdb_read_columns(tabla))
            return false;
        // libmdb writes the text of each bound column, and of every boolean
        // column, into its buffer on every row.
        std::vector<std::string> buferes(tabla->num_cols);
        int id = -1, nombre = -1, tipo = -1;
        for (unsigned k = 0; k < tabla->num_cols; ++k) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(tabla->columns, k));
            if (std::strcmp(col->name, "Id") == 0)
                id = int(k);
            else if (std::strcmp(col->name, "Name") == 0)
                nombre = int(k);
            else if (std::strcmp(col->name, "Type") == 0)
                tipo = int(k);
            else if (col->col_type != MDB_BOOL)
                continue;
            buferes[k].assign(mdb->bind_size + 1, '\0');
            mdb_bind_column(tabla, int(k + 1), buferes[k].data(), nullptr);
        }
        if (id < 0 || nombre < 0 || tipo < 0)
            return false;
        mdb_rewind_table(tabla);
        while (mdb_fetch_row(tabla)) {
            if ((std::atoi(buferes[std::size_t(tipo)].c_str()) & 0x7f) != MDB_TABLE)
                continue;
            MdbCatalogEntry &e = tablas_.emplace_back();
            e.mdb = mdb;
            std::snprintf(e.object_name, sizeof e.object_name, "%s", buferes[std::size_t(nombre)].c_str());
            e.object_type = MDB_TABLE;
            e.table_pg = std::strtoul(buferes[std::size_t(id)].c_str(), nullptr, 10) & 0x00ffffffu;
        }
        return true;
    }

    // The entry of a table by its name, without regard to ASCII case.
    MdbCatalogEntry *busca(const std::string &nombre)
    {
        for (MdbCatalogEntry &e : tablas_)
            if (g_ascii_strcasecmp(e.object_name, nombre.c_str()) == 0)
                return &e;
        return nullptr;
    }

  private:
    std::deque<MdbCatalogEntry> tablas_; // a table definition keeps a pointer to its entry
};

// One table, its rows in the order of the pages. Returns false after writing
// an error record.
bool vuelcaTabla(Salida &out, const Archivo &archivo, Catalogo &catalogo, const TablaPedida &pedida,
                 std::uint32_t numero)
{
    MdbHandle *mdb = archivo.mdb;
    MdbCatalogEntry *entrada = catalogo.busca(pedida.nombre);
    if (!entrada) {
        out.error(kFaltaTabla, pedida.nombre);
        return false;
    }
    MdbTableDef *tabla = mdb_read_table(entrada);
    if (!tabla) {
        out.error(kDanada, pedida.nombre + ": definición de tabla ilegible");
        return false;
    }
    struct Libera {
        MdbTableDef *t;
        ~Libera() { mdb_free_tabledef(t); }
    } libera{tabla};
    if (!mdb_read_columns(tabla) || tabla->num_cols == 0) {
        out.error(kDanada, pedida.nombre + ": columnas ilegibles");
        return false;
    }
    std::vector<int> columnas; // requested column -> column of the table
    for (const std::string &nombre : pedida.columnas) {
        int encontrada = -1;
        for (unsigned k = 0; k < tabla->num_cols; ++k) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(tabla->columns, k));
            if (g_ascii_strcasecmp(col->name, nombre.c_str()) == 0) {
                encontrada = int(k);
                break;
            }
        }
        if (encontrada < 0) {
            out.error(kFaltaColumna, pedida.nombre + '\n' + nombre);
            return false;
        }
        columnas.push_back(encontrada);
    }
    // libmdb writes the text of a boolean into its bound buffer on every row:
    // such a column needs one even though the value is read from the null bit.
    std::vector<std::string> buferes(tabla->num_cols);
    for (unsigned k = 0; k < tabla->num_cols; ++k) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(tabla->columns, k));
        if (col->col_type == MDB_BOOL) {
            buferes[k].assign(64, '\0');
            mdb_bind_column(tabla, int(k + 1), buferes[k].data(), nullptr);
        }
    }

    Bloque registro;
    registro.byte(kTabla);
    registro.entero32(numero);
    out.escribe(registro);
    std::vector<MdbField> campos(tabla->num_cols);
    std::vector<int> campoDe(tabla->num_cols);
    unsigned filas = 0;
    mdb_rewind_table(tabla);
    try {
        while (mdb_fetch_row(tabla)) {
            int inicio = 0;
            std::size_t largo = 0;
            if (tabla->cur_row == 0 || mdb_find_row(mdb, int(tabla->cur_row - 1), &inicio, &largo) != 0)
                throw Danada{"fila ilegible"};
            const int n = mdb_crack_row(tabla, inicio & kMascaraDesplazamiento, largo, campos.data());
            if (n != int(tabla->num_cols))
                throw Danada{"fila con columnas de menos"};
            std::fill(campoDe.begin(), campoDe.end(), -1);
            for (int i = 0; i < n; ++i)
                if (campos[i].colnum >= 0 && unsigned(campos[i].colnum) < tabla->num_cols)
                    campoDe[campos[i].colnum] = i;
            registro.limpia();
            registro.byte(kFila);
            for (int k : columnas) {
                if (campoDe[k] < 0)
                    throw Danada{"fila sin una de sus columnas"};
                auto *col = static_cast<MdbColumn *>(g_ptr_array_index(tabla->columns, k));
                escribeValor(registro, archivo, col, campos[campoDe[k]]);
            }
            out.escribe(registro);
            ++filas;
        }
    } catch (const Danada &d) {
        out.error(kDanada, pedida.nombre + ": " + d.motivo);
        return false;
    }
    // A page that could not be read ends a table early without a word from
    // libmdb: the row count of the table definition tells.
    if (filas != tabla->num_rows) {
        out.error(kDanada, pedida.nombre + ": " + std::to_string(filas) + " filas leídas de " +
                               std::to_string(tabla->num_rows));
        return false;
    }
    return true;
}

} // namespace

std::string textoJet4(const unsigned char *datos, std::size_t n)
{
    std::u16string u;
    u.reserve(n);
    if (n >= 2 && datos[0] == 0xff && datos[1] == 0xfe) {
        bool comprimido = true;
        std::size_t i = 2;
        while (i < n) {
            if (datos[i] == 0) {
                comprimido = !comprimido;
                ++i;
            } else if (comprimido) {
                u.push_back(datos[i++]);
            } else if (i + 1 < n) {
                u.push_back(char16_t(datos[i] | datos[i + 1] << 8));
                i += 2;
            } else {
                break;
            }
        }
    } else {
        for (std::size_t i = 0; i + 1 < n; i += 2)
            u.push_back(char16_t(datos[i] | datos[i + 1] << 8));
    }
    std::string t;
    t.reserve(u.size() + u.size() / 4);
    for (std::size_t i = 0; i < u.size(); ++i) {
        char32_t c = u[i];
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < u.size() && u[i + 1] >= 0xdc00 && u[i + 1] < 0xe000)
            c = 0x10000 + ((c - 0xd800) << 10) + (u[++i] - 0xdc00);
        else if (c >= 0xd800 && c < 0xe000)
            c = 0xfffd; // a lone half of a pair
        if (c < 0x80) {
            t.push_back(char(c));
        } else if (c < 0x800) {
            t.push_back(char(0xc0 | c >> 6));
            t.push_back(char(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            t.push_back(char(0xe0 | c >> 12));
            t.push_back(char(0x80 | ((c >> 6) & 0x3f)));
            t.push_back(char(0x80 | (c & 0x3f)));
        } else {
            t.push_back(char(0xf0 | c >> 18));
            t.push_back(char(0x80 | ((c >> 12) & 0x3f)));
            t.push_back(char(0x80 | ((c >> 6) & 0x3f)));
            t.push_back(char(0x80 | (c & 0x3f)));
        }
    }
    return t;
}

int vuelcaTablas(const char *ruta, const std::vector<TablaPedida> &tablas, int fd)
{
    Salida out(fd);
    struct stat datos {
    };
    MdbHandle *mdb = ::stat(ruta, &datos) == 0 ? mdb_open(ruta, MDB_NOFLAGS) : nullptr;
    if (!mdb) {
        out.error(kDanada, "no se puede abrir");
        return out.termina() ? kSalidaRechazada : kSalidaSinFlujo;
    }
    int estado = kSalidaBien;
    Catalogo catalogo;
    if (!catalogo.lee(mdb)) {
        out.error(kDanada, "catálogo ilegible");
        estado = kSalidaRechazada;
    } else {
        for (std::uint32_t i = 0; i < tablas.size(); ++i) {
            if (!vuelcaTabla(out, {mdb, std::size_t(datos.st_size)}, catalogo, tablas[i], i)) {
                estado = kSalidaTablaFallida;
                break;
            }
        }
    }
    if (estado == kSalidaBien) {
        Bloque fin;
        fin.byte(kFin);
        out.escribe(fin);
    }
    mdb_close(mdb);
    if (!out.termina())
        return kSalidaSinFlujo;
    return estado;
}

} // namespace db::mdb
