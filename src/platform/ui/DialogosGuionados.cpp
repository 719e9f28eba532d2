/*
 * Each method records one LlamadaDialogo in llamadas, with its arguments spread over the record's
 * fields, and then answers without showing anything. Message, question, file and print calls take
 * the next entry from respuestas through siguiente and check its type. An entry of the wrong type
 * falls back to that call's default. The printer check, document opening and process start answer
 * from public fields. instalaDialogosGuionados puts a fresh object behind ui::dialogos() and
 * returns it, so a test can fill the queue and later read the calls.
 */
#include "platform/ui/DialogosGuionados.h"

#include <QPrinter>

namespace ui
{
namespace
{

// The answer a box gives when its first button is taken, used when the queue gives no usable
// Respuesta: SiNo and SiNoCancelar answer Si, ReintentarCancelar answers Reintentar, and the
// Aceptar sets answer Aceptar.
Respuesta primerBoton(BotonesMensaje botones)
{
    switch (botones) {
    case BotonesMensaje::SiNo:
    case BotonesMensaje::SiNoCancelar:
        return Respuesta::Si;
    case BotonesMensaje::ReintentarCancelar:
        return Respuesta::Reintentar;
    case BotonesMensaje::Aceptar:
    case BotonesMensaje::AceptarCancelar:
        break;
    }
    return Respuesta::Aceptar;
}

} // namespace

// An empty queue gives an invalid QVariant, whose type matches none the callers look for, so each
// call takes its default. An entry is removed even when its type does not suit, so it is never
// left for the next call.
QVariant DialogosGuionados::siguiente()
{
    return respuestas.isEmpty() ? QVariant() : respuestas.dequeue();
}

QList<LlamadaDialogo> DialogosGuionados::llamadasDe(LlamadaDialogo::Tipo tipo) const
{
    QList<LlamadaDialogo> salida;
    // Keeps the order in which the calls were recorded.
    for (const auto &l : llamadas) {
        if (l.tipo == tipo)
            salida.append(l);
    }
    return salida;
}

Respuesta DialogosGuionados::mensaje(const QString &texto, IconoMensaje icono, BotonesMensaje botones,
                                     const QString &titulo)
{
    LlamadaDialogo l;
    l.tipo = LlamadaDialogo::Mensaje;
    l.texto = texto;
    l.titulo = titulo;
    l.icono = icono;
    l.botones = botones;
    llamadas.append(l);
    const QVariant r = siguiente();
    // Two forms are accepted: the enum itself (through QVariant::fromValue, which the header's
    // Q_DECLARE_METATYPE allows), or anything toInt converts within the enum's range. With Aceptar
    // 0 through Reintentar 4, an int 3 gives Respuesta::No and an int 7 gives primerBoton.
    if (r.metaType() == QMetaType::fromType<Respuesta>())
        return r.value<Respuesta>();
    bool ok = false;
    const int n = r.toInt(&ok);
    if (ok && n >= int(Respuesta::Aceptar) && n <= int(Respuesta::Reintentar))
        return Respuesta(n);
    return primerBoton(botones);
}

bool DialogosGuionados::pregunta(const QString &texto, const QString &titulo)
{
    LlamadaDialogo l;
    l.tipo = LlamadaDialogo::Pregunta;
    l.texto = texto;
    l.titulo = titulo;
    l.icono = IconoMensaje::Pregunta;
    l.botones = BotonesMensaje::SiNo;
    llamadas.append(l);
    const QVariant r = siguiente();
    // Only a QVariant holding exactly a bool counts, so an int 1 in the queue gives
    // porDefectoPregunta.
    return r.metaType() == QMetaType::fromType<bool>() ? r.toBool() : porDefectoPregunta;
}

QString DialogosGuionados::abrirFichero(const QString &titulo, const QString &filtro, const QString &carpeta)
{
    LlamadaDialogo l;
    l.tipo = LlamadaDialogo::AbrirFichero;
    l.texto = titulo;
    l.filtro = filtro;
    // The folder is kept in nombre and the title in texto, the fields the save dialog uses for its
    // own name and title.
    l.nombre = carpeta;
    llamadas.append(l);
    const QVariant r = siguiente();
    // Any entry that is not a QString reads as a cancelled dialog.
    return r.metaType() == QMetaType::fromType<QString>() ? r.toString() : QString();
}

QString DialogosGuionados::guardarFichero(const QString &titulo, const QString &filtro,
                                          const QString &nombrePorDefecto, const QString &sufijoPorDefecto,
                                          bool preguntaSiExiste)
{
    LlamadaDialogo l;
    l.tipo = LlamadaDialogo::GuardarFichero;
    l.texto = titulo;
    l.filtro = filtro;
    l.nombre = nombrePorDefecto;
    l.sufijo = sufijoPorDefecto;
    l.preguntaSiExiste = preguntaSiExiste;
    llamadas.append(l);
    const QVariant r = siguiente();
    return r.metaType() == QMetaType::fromType<QString>() ? r.toString() : QString();
}

// The Sondeo pointer is left untouched, so callers see whatever they passed in.
bool DialogosGuionados::dialogoImprimir(QPrinter &impresora, const QString &titulo, impresion::Sondeo *)
{
    LlamadaDialogo l;
    l.tipo = LlamadaDialogo::Imprimir;
    l.texto = titulo;
    llamadas.append(l);
    const QVariant r = siguiente();
    // A string entry accepts the dialog and turns the given printer into a PDF writer of that
    // file, as choosing the file entry in the real dialog would.
    if (r.metaType() == QMetaType::fromType<QString>()) {
        // The operator's print to a file.
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(r.toString());
        return true;
    }
    return r.metaType() == QMetaType::fromType<bool>() ? r.toBool() : porDefectoImprimir;
}

impresion::Sondeo DialogosGuionados::hayImpresora()
{
    LlamadaDialogo l;
    l.tipo = LlamadaDialogo::HayImpresora;
    llamadas.append(l);
    impresion::Sondeo s;
    // The answer is built from the public fields; with impresora false or any state other than
    // Responde, colas stays empty.
    s.estado = servidor;
    s.servidor = QStringLiteral("servidor-guionado");
    if (impresora && servidor == impresion::EstadoServidor::Responde)
        s.colas = QStringList{QStringLiteral("Guionada")};
    return s;
}

bool DialogosGuionados::abrirDocumento(const QString &ruta)
{
    LlamadaDialogo l;
    l.tipo = LlamadaDialogo::AbrirDocumento;
    l.texto = ruta;
    llamadas.append(l);
    // Nothing is opened; the scripted result alone is returned.
    return documentoAbierto;
}

bool DialogosGuionados::iniciarProceso(const QString &programa, const QStringList &argumentos)
{
    LlamadaDialogo l;
    l.tipo = LlamadaDialogo::IniciarProceso;
    l.texto = programa;
    l.argumentos = argumentos;
    llamadas.append(l);
    return procesoIniciado;
}

void DialogosGuionados::pitido()
{
    LlamadaDialogo l;
    l.tipo = LlamadaDialogo::Pitido;
    llamadas.append(l);
}

DialogosGuionados &instalaDialogosGuionados()
{
    auto nuevos = std::make_unique<DialogosGuionados>();
    // The reference is taken before the move, because nuevos is empty afterwards; it stays valid
    // until the seam is replaced and the object destroyed.
    DialogosGuionados &ref = *nuevos;
    estableceDialogos(std::move(nuevos));
    return ref;
}

} // namespace ui
