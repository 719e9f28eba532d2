#include "export/copia.h"

#include "estado/Fallos.h"
#include "estado/Idioma.h"
#include "platform/db/Jet.h"
#include "platform/ficheros/FicheroSeguro.h"
#include "platform/format/Formato.h"
#include "platform/sheet/EscritorXls.h"
#include "platform/sheet/Portapapeles.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Dialogos.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Diputacion.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Participacion.h"
#include "ventanas/MarcoVista.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <iostream>

namespace copia
{
namespace
{

const QString FormatoCuenta = QStringLiteral("##,##0");
const QString FormatoPorcentaje = QStringLiteral("0.00%");
const QString FormatoEscanos = QStringLiteral("##,###");
const QString FormatoPuntos = QStringLiteral("##0.00");

QString textoDe(const QLabel *etiqueta)
{
    return etiqueta ? etiqueta->text() : QString();
}

// A caption as the window wrote it under the user's locale ("1.234.567"):
// the locale's group mark is ignored and its decimal mark honoured. False
// for a caption that is not a number (the single blank of a missing figure).
bool leeCuenta(const QString &texto, double &numero)
{
    const QLocale locale;
    QString limpio = texto.trimmed();
    limpio.remove(locale.groupSeparator());
    limpio.replace(locale.decimalPoint(), QStringLiteral("."));
    bool ok = false;
    numero = limpio.toDouble(&ok);
    return ok && !limpio.isEmpty();
}

// A share read the same under every locale: the first "," is the decimal
// point, and the leading number counts ("12,34" and "12.34" give 12.34).
double leePuntos(QString texto)
{
    const qsizetype coma = texto.indexOf(u',');
    if (coma >= 0)
        texto[coma] = u'.';
    return db::val(texto).toDouble();
}

// The filling of one sheet: every put goes through here, so each cell kind
// keeps its rule in one place.
class Relleno
{
  public:
    explicit Relleno(hoja::Hoja &h) : h_(h) {}

    void texto(int fila, int columna, const QString &texto) { h_.ponTexto(fila, columna, texto); }

    void numero(int fila, int columna, double valor, const QString &formato)
    {
        h_.ponNumero(fila, columna, valor);
        formatea(fila, columna, formato);
    }

    // A count caption: a caption that does not convert leaves the template's
    // content; the cell is formatted either way.
    void cuenta(int fila, int columna, const QString &rotulo, const QString &formato = FormatoCuenta)
    {
        double valor = 0;
        if (leeCuenta(rotulo, valor))
            h_.ponNumero(fila, columna, valor);
        formatea(fila, columna, formato);
    }

    // A percentage caption ("12,34%"): its last character is the sign. A
    // caption with nothing before it (empty, or the single blank of a figure
    // the window does not know) leaves the template's content: an unknown
    // share is not 0 %. The cell is formatted either way.
    void porcentaje(int fila, int columna, const QString &rotulo, const QString &formato = FormatoPorcentaje)
    {
        const QString cifra = rotulo.isEmpty() ? QString() : rotulo.chopped(1);
        if (!cifra.trimmed().isEmpty())
            h_.ponNumero(fila, columna, leePuntos(cifra) / 100.0);
        formatea(fila, columna, formato);
    }

  private:
    void formatea(int fila, int columna, const QString &formato)
    {
        h_.selecciona({fila, columna, fila, columna});
        h_.formatoNumero(formato);
    }

    hoja::Hoja &h_;
};

// One column of a list: the field, where it goes and how it is put.
struct ColumnaLista {
    enum Tipo {
        Texto,      // as text
        Numero,     // the field's value as a number
        Redondeado, // the value rounded to two decimals as the window shows it
    };
    const char *campo;
    int columna;
    Tipo tipo;
    QString formato;
};

// Writes one row per record from primeraFila and returns how many rows were
// written. A Null field leaves its cell as the template has it. The list ends
// at the first record that cannot be read.
int escribeLista(Relleno &r, db::Recordset rs, int primeraFila, std::initializer_list<ColumnaLista> columnas)
{
    int filas = 0;
    try {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const int fila = primeraFila + filas;
            for (const ColumnaLista &c : columnas) {
                const QVariant v = rs.valor(QString::fromLatin1(c.campo));
                if (!v.isValid() || v.isNull())
                    continue;
                if (c.tipo == ColumnaLista::Texto) {
                    r.texto(fila, c.columna, v.toString());
                    continue;
                }
                bool ok = false;
                double numero = v.toDouble(&ok);
                if (!ok)
                    continue;
                if (c.tipo == ColumnaLista::Redondeado)
                    numero = leePuntos(fmt::formatea(numero, QStringLiteral("0.00"))
                                           .replace(QLocale().decimalPoint(), QStringLiteral(".")));
                r.numero(fila, c.columna, numero, c.formato);
            }
            ++filas;
        }
    } catch (const std::exception &e) {
        std::cerr << "copia: lista interrumpida en la fila " << primeraFila + filas << ": " << e.what()
                  << '\n';
    }
    return filas;
}

// Caption of the main window's tab label, found by name as every window's
// controls are; the design caption when there is no main window.
QString rotuloFicha(int ficha)
{
    static const char *const diseno[] = {"PARTICIPACIÓN", "ESCRUTINIO", "CANDIDATURAS", "ANÁLISIS"};
    const QString nombre = QStringLiteral("lbMenu(%1)").arg(ficha);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("frmMenu"))
            continue;
        if (const auto *lb = w->findChild<QLabel *>(nombre))
            return lb->text();
    }
    return QString::fromUtf8(diseno[ficha]);
}

QString rutaPlantilla(const QString &nombre)
{
    const QString carpeta =
        CarpetaPlantillas.isEmpty() ? QCoreApplication::applicationDirPath() : CarpetaPlantillas;
    return QDir(carpeta).filePath(nombre);
}

// The steps every sheet export shares: load the template, fill it, copy the
// range A1 to ultimaColumna on the row rellena returns, keep the sheet in
// HojaCopia and, with a mode other than 0, save it. A template that cannot be
// loaded stops everything before the clipboard or HojaCopia change.
void exportaHoja(const QString &plantilla, std::int16_t modo, int ultimaColumna,
                 const std::function<int(Relleno &)> &rellena)
{
    hoja::Hoja h;
    try {
        h.cargaPlantilla(rutaPlantilla(plantilla));
        Relleno r(h);
        const int ultimaFila = rellena(r);
        h.selecciona({1, 1, ultimaFila, ultimaColumna});
    } catch (const hoja::ErrorHoja &e) {
        std::cerr << "copia: " << e.what() << '\n';
        ui::dialogos().mensaje(e.descripcion(), ui::IconoMensaje::Critico);
        return;
    }
    hoja::copiaAlPortapapeles(h, h.seleccion());
    HojaCopia = std::move(h);
    if (modo != 0)
        GuardaHojaExcel();
}

// The question before an existing file is replaced; true to replace it.
bool confirmaSobrescribir(const QString &ruta)
{
    const QString texto =
        ruta + u'\n' + Idioma::Texto(10050) + QStringLiteral(".\n\n") + Idioma::Texto(10060);
    return ui::dialogos().mensaje(texto, ui::IconoMensaje::Exclamacion, ui::BotonesMensaje::SiNo,
                                  Idioma::Texto(10070) + QStringLiteral("...")) == ui::Respuesta::Si;
}

// The save dialog until a path is settled: "" when the operator cancels. It
// opens in the folder last chosen, with the proposed name. A name with
// wildcards is a pattern, not a file, and asks again; so does an existing
// file the operator does not want replaced.
QString eligeFichero(const QString &filtro, const QString &nombreInicial, const QString &sufijo)
{
    for (;;) {
        const QString carpeta = CarpetaGuardado.isEmpty() ? QDir::currentPath() : CarpetaGuardado;
        const QString ruta = ui::dialogos().guardarFichero(
            Idioma::Texto(10080), filtro, QDir(carpeta).filePath(nombreInicial), sufijo, false);
        if (ruta.isEmpty())
            return {};
        const QFileInfo elegido(ruta);
        CarpetaGuardado = elegido.absolutePath();
        const QString nombre = elegido.fileName();
        if (nombre.contains(u'*') || nombre.contains(u'?'))
            continue;
        if (ExisteFichero(ruta) && !confirmaSobrescribir(ruta))
            continue;
        return ruta;
    }
}

// One filter entry: the type's name, then both spellings of its extension.
QString filtroDe(int texto, const QString &extension)
{
    return QStringLiteral("%1 (*.%2 *.%3)").arg(Idioma::Texto(texto), extension, extension.toUpper());
}

// Writes a file the operator chose, whole or not at all, with the
// hourglass; a failure is told in the operator's words (what, where, why)
// and the technical detail goes to standard error.
void guardaConAviso(const QString &ruta, const std::function<bool(QIODevice &, QString *)> &escribe)
{
    ui::CursorEspera espera;
    try {
        ficheros::guarda(ruta, escribe);
    } catch (const ficheros::ErrorFichero &e) {
        espera.restaura();
        std::cerr << "copia: " << e.what() << '\n';
        ui::dialogos().mensaje(General::TextoFicheroNoGuardado(e), ui::IconoMensaje::Critico);
    }
}

} // namespace

void CopiaHojaParticipacion(std::int16_t &modo)
{
    const F_Participacion *v = F_Participacion::instancia();
    if (!v)
        return;
    exportaHoja(QStringLiteral("hojaCopiaParticipacion.vts"), modo, 5, [v](Relleno &r) {
        auto P = [v](int i) { return textoDe(v->Participacion[i]); };
        auto L = [v](int i) { return textoDe(v->Label3[i]); };
        r.texto(1, 1, rotuloFicha(0) + QStringLiteral(" - ") + textoDe(v->Lb_Ambito));
        r.texto(2, 3, QStringLiteral("2015"));
        r.texto(2, 5, QStringLiteral("2011"));
        // Row: caption, 2015 figure and share, 2011 figure and share.
        const struct {
            QString rotulo;
            int p[4];
        } resumen[] = {
            {Idioma::Texto(32), {0, 24, 9, 25}},
            {L(9), {18, 26, 19, 27}},
            {L(1), {1, 5, 10, 14}},
            {L(2), {2, 6, 11, 15}},
            {L(10), {23, 22, 21, 20}},
            {L(4), {4, 8, 13, 17}},
        };
        int fila = 3;
        for (const auto &f : resumen) {
            r.texto(fila, 1, f.rotulo);
            r.cuenta(fila, 2, P(f.p[0]));
            r.porcentaje(fila, 3, P(f.p[1]));
            r.cuenta(fila, 4, P(f.p[2]));
            r.porcentaje(fila, 5, P(f.p[3]));
            ++fila;
        }
        const QString cabeceras[] = {Idioma::Texto(40), QStringLiteral("Censo"), QStringLiteral("% votos"),
                                     QStringLiteral("Censo"), QStringLiteral("% votos")};
        for (int c = 0; c < 5; ++c)
            r.texto(11, c + 1, cabeceras[c]);
        return 12 + escribeLista(r, v->Data1.Recordset, 12,
                                 {{"nombre", 1, ColumnaLista::Texto, {}},
                                  {"c1", 2, ColumnaLista::Numero, FormatoCuenta},
                                  {"c2", 3, ColumnaLista::Numero, FormatoPorcentaje},
                                  {"c3", 4, ColumnaLista::Numero, FormatoCuenta},
                                  {"c4", 5, ColumnaLista::Numero, FormatoPorcentaje}});
    });
}

void CopiaHojaEscrutinio(std::int16_t &modo)
{
    const F_Escrutinio *v = F_Escrutinio::instancia();
    if (!v)
        return;
    exportaHoja(QStringLiteral("hojaCopiaEscrutinio.vts"), modo, 8, [v](Relleno &r) {
        auto E = [v](int i) { return textoDe(v->Escrutinio[i]); };
        r.texto(1, 1, rotuloFicha(1) + QStringLiteral(" - ") + textoDe(v->Lb_Ambito));
        r.texto(2, 3, QStringLiteral("2015"));
        r.texto(3, 1, Idioma::Texto(17));
        r.cuenta(3, 2, E(0));
        r.porcentaje(3, 3, E(20));
        for (int i = 1; i <= 4; ++i) {
            r.texto(3 + i, 1, textoDe(v->Label3[i]));
            r.cuenta(3 + i, 2, E(i));
            r.porcentaje(3 + i, 3, E(i + 4));
        }
        r.texto(8, 1, textoDe(v->Label3[5]));
        r.cuenta(8, 2, E(18));
        r.texto(10, 1, Idioma::Texto(42));
        r.texto(10, 2, Idioma::Texto(35));
        r.texto(10, 3, QStringLiteral("%"));
        r.texto(10, 4, Idioma::Texto(1));
        return 11 + escribeLista(r, v->Data1.Recordset, 11,
                                 {{"Denominacion", 1, ColumnaLista::Texto, {}},
                                  {"Votos_act", 2, ColumnaLista::Numero, FormatoCuenta},
                                  {"pVotos_act", 3, ColumnaLista::Redondeado, FormatoPuntos},
                                  {"Concejales_act", 4, ColumnaLista::Numero, FormatoEscanos}});
    });
}

void CopiaHojaCandidatura(std::int16_t &modo)
{
    const F_Candidatura *v = F_Candidatura::instancia();
    if (!v)
        return;
    exportaHoja(QStringLiteral("hojaCopiaCandidatura.vts"), modo, 8, [v](Relleno &r) {
        r.texto(1, 1, rotuloFicha(2) + QStringLiteral(" - ") + textoDe(v->Lb_Ambito));
        r.texto(2, 3, QStringLiteral("2015"));
        for (const int fila : {3, 7}) {
            r.texto(fila, 2, Idioma::Texto(35));
            r.texto(fila, 3, QStringLiteral("%"));
            r.texto(fila, 4, Idioma::Texto(1));
        }
        r.texto(4, 1, textoDe(v->Lb_cAmbito));
        // A missing figure (empty or a single blank) leaves its cell alone.
        auto hay = [](const QString &rotulo) { return !rotulo.isEmpty() && rotulo != QLatin1String(" "); };
        const QString votos = textoDe(v->Escrutinio[0]);
        const QString share = textoDe(v->Escrutinio[1]);
        const QString escanos = textoDe(v->Escrutinio[2]);
        if (hay(votos))
            r.cuenta(4, 2, votos);
        if (hay(share))
            r.numero(4, 3, leePuntos(share) / 100.0, QStringLiteral("##0.00%"));
        if (hay(escanos))
            r.cuenta(4, 4, escanos, FormatoEscanos);
        return 8 + escribeLista(r, v->Data1.Recordset, 8,
                                {{"nombre", 1, ColumnaLista::Texto, {}},
                                 {"Votos_act", 2, ColumnaLista::Numero, FormatoCuenta},
                                 {"pVotos_act", 3, ColumnaLista::Numero, FormatoPuntos},
                                 {"Concejales_act", 4, ColumnaLista::Numero, FormatoEscanos}});
    });
}

void CopiaHojaDiputacion(std::int16_t &modo)
{
    const F_Diputacion *v = F_Diputacion::instancia();
    if (!v)
        return;
    exportaHoja(QStringLiteral("hojaCopiaDiputacion.vts"), modo, 8, [v](Relleno &r) {
        auto D = [v](int k) { return textoDe(v->Diputacion[k]); };
        r.texto(1, 1, v->windowTitle() + QStringLiteral(" - ") + textoDe(v->Lb_Ambito));
        r.texto(2, 3, QStringLiteral("2015"));
        r.texto(2, 7, QStringLiteral("2011"));
        // Row: caption label, then the labels of B, C, F, G (-1: not written).
        const struct {
            int eti, b, c, f, g;
        } resumen[] = {
            {1, 1, -1, 13, -1}, {10, 12, -1, 25, -1}, {2, 2, 3, 14, 18}, {0, 0, 11, 23, 24},
            {3, 4, 5, 15, 19},  {4, 6, 7, 16, 20},    {5, 8, 9, 17, 21}, {6, 10, -1, 22, -1},
        };
        int fila = 3;
        for (const auto &f : resumen) {
            r.texto(fila, 1, textoDe(v->Lb_Eti[f.eti]));
            r.cuenta(fila, 2, D(f.b));
            if (f.c >= 0)
                r.porcentaje(fila, 3, D(f.c));
            r.cuenta(fila, 6, D(f.f));
            if (f.g >= 0)
                r.porcentaje(fila, 7, D(f.g));
            ++fila;
        }
        const std::pair<int, QString> cabeceras[] = {
            {1, QStringLiteral("Candidaturas")}, {2, QStringLiteral("Votos")}, {3, QStringLiteral("%")},
            {4, textoDe(v->Lb_Eti[9])},          {6, QStringLiteral("Votos")}, {7, QStringLiteral("%")},
            {8, textoDe(v->Lb_Eti[13])}};
        for (const auto &[columna, texto] : cabeceras)
            r.texto(12, columna, texto);
        return 14 + escribeLista(r, v->Data1.Recordset, 14,
                                 {{"Denominacion", 1, ColumnaLista::Texto, {}},
                                  {"Votos", 2, ColumnaLista::Numero, FormatoCuenta},
                                  {"pVotos", 3, ColumnaLista::Numero, FormatoPuntos},
                                  {"Diputados", 4, ColumnaLista::Numero, FormatoCuenta},
                                  {"Votos_ant", 6, ColumnaLista::Numero, FormatoCuenta},
                                  {"pVotos_ANT", 7, ColumnaLista::Numero, FormatoPuntos},
                                  {"Diputados_ant", 8, ColumnaLista::Numero, FormatoCuenta}});
    });
}

void GuardaHojaExcel()
{
    const QString ruta =
        eligeFichero(filtroDe(10100, QStringLiteral("xls")), QStringLiteral("*.xls"), QStringLiteral("xls"));
    if (!ruta.isEmpty())
        guardaConAviso(ruta, [](QIODevice &salida, QString *motivo) {
            return hoja::escribeXls(HojaCopia, salida, motivo);
        });
}

bool ExisteFichero(const QString &ruta)
{
    const QFileInfo info(ruta);
    return info.exists() || info.isSymLink();
}

QPixmap CapturaFormulario(QWidget *ventana)
{
    return ventana ? ventana->grab() : QPixmap();
}

void CopiaOGuardaImagen(QWidget *ventana, std::int16_t modo)
{
    if (!ventana)
        return;
    const QLabel *destino = General::destinoImagen(ventana);
    if (!destino)
        return;
    const QPixmap imagen = destino->pixmap();
    if (modo == 0) {
        QApplication::clipboard()->setPixmap(imagen);
        return;
    }
    const QString ruta =
        eligeFichero(filtroDe(10090, QStringLiteral("bmp")), QStringLiteral("*.bmp"), QString());
    if (ruta.isEmpty())
        return;
    guardaConAviso(ruta, [&imagen](QIODevice &salida, QString *motivo) {
        if (imagen.save(&salida, "BMP"))
            return true;
        *motivo = imagen.isNull() ? QStringLiteral("no hay imagen")
                                  : QStringLiteral("no se ha podido codificar la imagen");
        return false;
    });
}

} // namespace copia
