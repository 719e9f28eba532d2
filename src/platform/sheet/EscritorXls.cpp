// The compound-file library pulls in GLib, whose headers use names that Qt
// defines as macros: include them first.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include "platform/sheet/EscritorXls.h"

#include "platform/ficheros/FicheroSeguro.h"

#include <QFileDevice>
#include <QIODevice>

#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace hoja
{
namespace
{

// Record identifiers of the BIFF8 format.
enum : quint16 {
    R_BOF = 0x0809,
    R_EOF = 0x000A,
    R_CODEPAGE = 0x0042,
    R_WINDOW1 = 0x003D,
    R_FONT = 0x0031,
    R_FORMAT = 0x041E,
    R_XF = 0x00E0,
    R_STYLE = 0x0293,
    R_PALETTE = 0x0092,
    R_BOUNDSHEET = 0x0085,
    R_SST = 0x00FC,
    R_CONTINUE = 0x003C,
    R_COLINFO = 0x007D,
    R_DIMENSIONS = 0x0200,
    R_NUMBER = 0x0203,
    R_RK = 0x027E,
    R_LABELSST = 0x00FD,
    R_BLANK = 0x0201,
    R_WINDOW2 = 0x023E,
    R_MERGEDCELLS = 0x00E5,
};

// Longest record body the format allows; longer data goes on in CONTINUE.
constexpr int MaxCuerpo = 8224;
// The first custom number format and the first cell XF of our own (0-14 are
// the style XFs, 15 the default cell XF).
constexpr int PrimerFormato = 164;
constexpr int XfPorDefecto = 15;
// Colour index meaning "automatic" / the window's background.
constexpr quint16 ColorAutomatico = 0x7FFF;

struct Bytes {
    QByteArray b;
    void u8(int v) { b.append(char(v & 0xFF)); }
    void u16(int v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(quint32 v)
    {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(quint32(bits & 0xFFFFFFFFu));
        u32(quint32(bits >> 32));
    }
    // Characters of a string: one byte each when all fit in Latin-1.
    static bool cabeEnLatin1(const QString &s)
    {
        for (const QChar c : s)
            if (c.unicode() > 0xFF)
                return false;
        return true;
    }
    void caracteres(const QString &s, bool latin1)
    {
        for (const QChar c : s) {
            if (latin1)
                u8(c.unicode());
            else
                u16(c.unicode());
        }
    }
    // Unicode string with an 8-bit (font and sheet names) or 16-bit length.
    void cadena(const QString &s, bool largo)
    {
        const bool latin1 = cabeEnLatin1(s);
        if (largo)
            u16(int(s.size()));
        else
            u8(int(s.size()));
        u8(latin1 ? 0 : 1);
        caracteres(s, latin1);
    }
};

class Flujo
{
  public:
    void registro(quint16 tipo, const QByteArray &cuerpo)
    {
        Bytes cabecera;
        cabecera.u16(tipo);
        cabecera.u16(int(cuerpo.size()));
        datos_ += cabecera.b + cuerpo;
    }
    void registro(quint16 tipo, const Bytes &cuerpo) { registro(tipo, cuerpo.b); }
    [[nodiscard]] qsizetype posicion() const { return datos_.size(); }
    QByteArray &datos() { return datos_; }

  private:
    QByteArray datos_;
};

// The 56 colours of the default palette (indexes 8 to 63).
constexpr std::array<quint32, 56> PaletaPorDefecto = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// The workbook's palette: colours the sheet uses that the default palette
// lacks take its slots from the last one down.
class Paleta
{
  public:
    Paleta()
    {
        for (std::size_t i = 0; i < PaletaPorDefecto.size(); ++i)
            colores_[i] = PaletaPorDefecto[i];
    }

    quint16 indice(const QColor &color)
    {
        const quint32 rgb = quint32(color.rgb() & 0xFFFFFF);
        for (std::size_t i = 0; i < colores_.size(); ++i)
            if (colores_[i] == rgb)
                return quint16(i + 8);
        if (libre_ >= 2) { // black and white stay
            colores_[libre_] = rgb;
            return quint16(8 + libre_--);
        }
        return cercano(rgb);
    }

    void escribe(Flujo &flujo) const
    {
        Bytes p;
        p.u16(int(colores_.size()));
        for (const quint32 c : colores_) {
            p.u8(int(c >> 16));
            p.u8(int(c >> 8));
            p.u8(int(c));
            p.u8(0);
        }
        flujo.registro(R_PALETTE, p);
    }

  private:
    quint16 cercano(quint32 rgb) const
    {
        auto distancia = [](quint32 a, quint32 b) {
            int d = 0;
            for (int s = 0; s < 24; s += 8) {
                const int x = int((a >> s) & 0xFF) - int((b >> s) & 0xFF);
                d += x * x;
            }
            return d;
        };
        std::size_t mejor = 0;
        for (std::size_t i = 1; i < colores_.size(); ++i)
            if (distancia(colores_[i], rgb) < distancia(colores_[mejor], rgb))
                mejor = i;
        return quint16(mejor + 8);
    }

    std::array<quint32, 56> colores_{};
    int libre_ = 55;
};

// Fonts, formats and XFs of the sheet's styles, in the order they are written.
class Estilos
{
  public:
    explicit Estilos(const Hoja &hoja)
    {
        // Fonts 0 to 3 are the default font; the format skips index 4.
        for (int i = 0; i < 4; ++i)
            fuentes_.push_back(hoja.fuentePorDefecto);
        Estilo porDefecto;
        porDefecto.fuente = hoja.fuentePorDefecto;
        xf(porDefecto);
    }

    // XF index of a cell style.
    int xf(const Estilo &estilo)
    {
        for (std::size_t i = 0; i < xfs_.size(); ++i)
            if (xfs_[i] == estilo)
                return XfPorDefecto + int(i);
        xfs_.push_back(estilo);
        return XfPorDefecto + int(xfs_.size()) - 1;
    }

    void escribe(Flujo &flujo)
    {
        // Colours first: the palette must hold them all before fonts and XFs name them.
        for (const Estilo &e : xfs_) {
            indiceFuente(e.fuente);
            indiceFormato(e.formato);
        }
        for (const Fuente &f : fuentes_)
            escribeFuente(flujo, f);
        for (std::size_t i = 0; i < formatos_.size(); ++i) {
            Bytes r;
            r.u16(PrimerFormato + int(i));
            r.cadena(formatos_[i], true);
            flujo.registro(R_FORMAT, r);
        }
        // Style XFs 0-14: the Normal style and its built-in companions.
        for (int i = 0; i < XfPorDefecto; ++i) {
            Bytes r;
            r.u16(0);
            r.u16(0);
            r.u16(0xFFF5); // locked, style XF, no parent
            r.u8(0x20);    // bottom aligned
            r.u8(0);
            r.u8(0);
            r.u8(i == 0 ? 0x00 : 0xF4);
            r.u32(0);
            r.u32(0);
            r.u16(0x20C0);
            flujo.registro(R_XF, r);
        }
        for (const Estilo &e : xfs_)
            escribeXf(flujo, e);
        Bytes estilo;
        estilo.u16(0x8000); // built-in style on XF 0
        estilo.u8(0);       // "Normal"
        estilo.u8(0xFF);
        flujo.registro(R_STYLE, estilo);
        paleta_.escribe(flujo);
    }

  private:
    int indiceFuente(const Fuente &f)
    {
        for (std::size_t i = 0; i < fuentes_.size(); ++i)
            if (fuentes_[i] == f)
                return i < 4 ? int(i) : int(i) + 1;
        fuentes_.push_back(f);
        return int(fuentes_.size());
    }

    int indiceFormato(const QString &formato)
    {
        if (formato.isEmpty())
            return 0; // General
        for (std::size_t i = 0; i < formatos_.size(); ++i)
            if (formatos_[i] == formato)
                return PrimerFormato + int(i);
        formatos_.push_back(formato);
        return PrimerFormato + int(formatos_.size()) - 1;
    }

    quint16 color(const QColor &c) { return c == QColor(Qt::black) ? ColorAutomatico : paleta_.indice(c); }

    void escribeFuente(Flujo &flujo, const Fuente &f)
    {
        Bytes r;
        r.u16(int(std::lround(f.puntos * 20)));
        r.u16((f.negrita ? 0x0001 : 0) | (f.cursiva ? 0x0002 : 0)); // the weight below says it too
        r.u16(color(f.color));
        r.u16(f.negrita ? 700 : 400);
        r.u16(0); // no super- or subscript
        r.u8(0);  // no underline
        r.u8(0);  // family
        r.u8(0);  // character set
        r.u8(0);
        r.cadena(f.nombre, false);
        flujo.registro(R_FONT, r);
    }

    void escribeXf(Flujo &flujo, const Estilo &e)
    {
        Bytes r;
        r.u16(indiceFuente(e.fuente));
        r.u16(indiceFormato(e.formato));
        r.u16(0x0001); // locked cell XF, parent style XF 0
        int horizontal = 0;
        switch (e.alineacion) {
        case Alineacion::Izquierda:
            horizontal = 1;
            break;
        case Alineacion::Centro:
            horizontal = 2;
            break;
        case Alineacion::Derecha:
            horizontal = 3;
            break;
        case Alineacion::General:
            break;
        }
        r.u8(horizontal | 0x20); // bottom aligned
        r.u8(0);
        r.u8(0);
        r.u8(0xFC); // every attribute is the cell's own
        r.u32(0);   // no borders
        if (e.relleno) {
            r.u32(quint32(1) << 26); // solid pattern
            r.u16(color(*e.relleno) | (0x41 << 7));
        } else {
            r.u32(0);
            r.u16(0x20C0);
        }
        flujo.registro(R_XF, r);
    }

    std::vector<Fuente> fuentes_;
    std::vector<QString> formatos_;
    std::vector<Estilo> xfs_;
    Paleta paleta_;
};

// The shared string table, with its CONTINUE records: a string's header never
// splits, and its characters go on after a repeated option byte.
void escribeSst(Flujo &flujo, const std::vector<QString> &cadenas, quint32 referencias)
{
    Bytes cuerpo;
    cuerpo.u32(referencias);
    cuerpo.u32(quint32(cadenas.size()));
    quint16 tipo = R_SST;
    auto cierra = [&] {
        flujo.registro(tipo, cuerpo);
        cuerpo.b.clear();
        tipo = R_CONTINUE;
    };
    for (const QString &s : cadenas) {
        const bool latin1 = Bytes::cabeEnLatin1(s);
        const int tam = latin1 ? 1 : 2;
        if (cuerpo.b.size() + 3 + tam > MaxCuerpo)
            cierra();
        cuerpo.u16(int(s.size()));
        cuerpo.u8(latin1 ? 0 : 1);
        qsizetype hecho = 0;
        while (hecho < s.size()) {
            const qsizetype caben = (MaxCuerpo - cuerpo.b.size()) / tam;
            if (caben == 0) {
                cierra();
                cuerpo.u8(latin1 ? 0 : 1);
                continue;
            }
            const qsizetype n = std::min(caben, s.size() - hecho);
            cuerpo.caracteres(s.mid(hecho, n), latin1);
            hecho += n;
        }
    }
    cierra();
}

// A number as an RK value when that keeps it exactly.
bool comoRk(double v, quint32 &rk)
{
    constexpr double Limite = 536870912.0; // 2^29: the 30-bit signed integer
    if (v == std::floor(v) && std::fabs(v) < Limite) {
        rk = (quint32(qint32(v)) << 2) | 2u;
        return true;
    }
    const double centesimas = v * 100.0;
    if (centesimas == std::floor(centesimas) && std::fabs(centesimas) < Limite &&
        double(qint32(centesimas)) / 100.0 == v) {
        rk = (quint32(qint32(centesimas)) << 2) | 3u;
        return true;
    }
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    if ((bits & 0x3FFFFFFFFull) == 0) {
        rk = quint32(bits >> 32) & 0xFFFFFFFCu;
        return true;
    }
    return false;
}

void cabeceraCelda(Bytes &r, int fila, int columna, int xf)
{
    r.u16(fila - 1);
    r.u16(columna - 1);
    r.u16(xf);
}

void bof(Flujo &flujo, int tipo)
{
    Bytes r;
    r.u16(0x0600); // BIFF8
    r.u16(tipo);
    r.u16(0x0DBB);
    r.u16(0x07CC);
    r.u32(0);
    r.u32(0x06);
    flujo.registro(R_BOF, r);
}

} // namespace

QByteArray libroBiff8(const Hoja &hoja)
{
    Estilos estilos(hoja);
    // Cells in row order with their XF and, for text, their shared string.
    struct Salida {
        int fila, columna, xf;
        const Celda *celda;
        int cadena;
    };
    std::vector<Salida> salidas;
    std::vector<QString> cadenas;
    QHash<QString, int> indiceCadena;
    quint32 referencias = 0;
    for (const auto &[pos, celda] : hoja.celdas()) {
        Salida s{pos.first, pos.second, estilos.xf(celda.estilo), &celda, -1};
        // An empty text is written as a blank cell, as spreadsheets do:
        // some readers refuse a workbook whose string table holds an empty
        // string.
        const QString texto = celda.esTexto() ? celda.valor.toString().left(32767) : QString();
        if (!texto.isEmpty()) {
            auto it = indiceCadena.constFind(texto);
            if (it == indiceCadena.cend()) {
                it = indiceCadena.insert(texto, int(cadenas.size()));
                cadenas.push_back(texto);
            }
            s.cadena = *it;
            ++referencias;
        }
        salidas.push_back(s);
    }

    Flujo flujo;
    bof(flujo, 0x0005);
    {
        Bytes r;
        r.u16(1200); // text is UTF-16
        flujo.registro(R_CODEPAGE, r);
    }
    {
        Bytes r;
        for (const int v : {0, 0, 0x3A98, 0x2328, 0x0038, 0, 0, 1, 0x0258})
            r.u16(v);
        flujo.registro(R_WINDOW1, r);
    }
    estilos.escribe(flujo);
    const qsizetype posicionHoja = flujo.posicion() + 4; // offset field of BOUNDSHEET
    {
        Bytes r;
        r.u32(0); // patched below
        r.u8(0);  // visible
        r.u8(0);  // worksheet
        r.cadena(hoja.nombre.left(31), false);
        flujo.registro(R_BOUNDSHEET, r);
    }
    escribeSst(flujo, cadenas, referencias);
    flujo.registro(R_EOF, QByteArray());

    const quint32 inicioHoja = quint32(flujo.posicion());
    for (int i = 0; i < 4; ++i)
        flujo.datos()[posicionHoja + i] = char((inicioHoja >> (8 * i)) & 0xFF);

    bof(flujo, 0x0010);
    for (const auto &[columna, caracteres] : hoja.anchos()) {
        Bytes r;
        r.u16(columna - 1);
        r.u16(columna - 1);
        r.u16(int(std::lround(std::min(caracteres, 255.0) * 256)));
        r.u16(XfPorDefecto);
        r.u16(0);
        r.u16(0);
        flujo.registro(R_COLINFO, r);
    }
    {
        const std::optional<Rango> usado = hoja.usado();
        Bytes r;
        r.u32(usado ? quint32(usado->fila1 - 1) : 0);
        r.u32(usado ? quint32(usado->fila2) : 0);
        r.u16(usado ? usado->columna1 - 1 : 0);
        r.u16(usado ? usado->columna2 : 0);
        r.u16(0);
        flujo.registro(R_DIMENSIONS, r);
    }
    for (const Salida &s : salidas) {
        Bytes r;
        cabeceraCelda(r, s.fila, s.columna, s.xf);
        if (s.celda->esNumero()) {
            const double v = s.celda->valor.toDouble();
            quint32 rk = 0;
            if (comoRk(v, rk)) {
                r.u32(rk);
                flujo.registro(R_RK, r);
            } else {
                r.f64(v);
                flujo.registro(R_NUMBER, r);
            }
        } else if (s.cadena >= 0) {
            r.u32(quint32(s.cadena));
            flujo.registro(R_LABELSST, r);
        } else {
            flujo.registro(R_BLANK, r);
        }
    }
    {
        Bytes r;
        r.u16(0x06B6); // grid lines, headers, zeros, selected sheet
        r.u16(0);
        r.u16(0);
        r.u16(0x40);
        r.u16(0);
        r.u16(0);
        r.u16(0);
        r.u32(0);
        flujo.registro(R_WINDOW2, r);
    }
    const QList<Rango> &uniones = hoja.uniones();
    for (qsizetype desde = 0; desde < uniones.size(); desde += 1026) {
        const qsizetype n = std::min<qsizetype>(1026, uniones.size() - desde);
        Bytes r;
        r.u16(int(n));
        for (qsizetype i = desde; i < desde + n; ++i) {
            r.u16(uniones[i].fila1 - 1);
            r.u16(uniones[i].fila2 - 1);
            r.u16(uniones[i].columna1 - 1);
            r.u16(uniones[i].columna2 - 1);
        }
        flujo.registro(R_MERGEDCELLS, r);
    }
    flujo.registro(R_EOF, QByteArray());
    return flujo.datos();
}

bool escribeXls(const Hoja &hoja, QIODevice &destino, QString *error)
{
    static std::once_flag iniciada;
    std::call_once(iniciada, [] { gsf_init(); });

    const QByteArray libro = libroBiff8(hoja);
    GsfOutput *memoria = gsf_output_memory_new();
    GsfOutfile *ole = gsf_outfile_msole_new(memoria);
    GsfOutput *flujo = gsf_outfile_new_child(ole, "Workbook", FALSE);
    bool ok = flujo && gsf_output_write(flujo, gsize(libro.size()),
                                        reinterpret_cast<const guint8 *>(libro.constData()));
    if (flujo) {
        ok = gsf_output_close(flujo) && ok;
        g_object_unref(flujo);
    }
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
    QByteArray fichero;
    if (ok) {
        const guint8 *bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memoria));
        fichero = QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(gsf_output_size(memoria)));
    }
    g_object_unref(memoria);
    if (!ok || fichero.isEmpty()) {
        if (error)
            *error = QStringLiteral("no se ha podido formar el contenedor del libro");
        return false;
    }
    // A file device may hold the bytes in its buffer: they count once flushed.
    auto *dispositivoFichero = qobject_cast<QFileDevice *>(&destino);
    const qint64 escritos = destino.write(fichero);
    if (escritos != fichero.size() || (dispositivoFichero && !dispositivoFichero->flush())) {
        if (error)
            *error = escritos >= 0 && escritos < fichero.size()
                         ? QStringLiteral("el destino solo ha tomado %1 de %2 bytes")
                               .arg(escritos)
                               .arg(fichero.size())
                         : destino.errorString();
        return false;
    }
    return true;
}

void guardaXls(const Hoja &hoja, const QString &ruta)
{
    ficheros::guarda(
        ruta, [&hoja](QIODevice &destino, QString *motivo) { return escribeXls(hoja, destino, motivo); });
}

} // namespace hoja
