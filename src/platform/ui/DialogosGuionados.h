#pragma once
#include "platform/ui/Dialogos.h"

#include <QList>
#include <QQueue>
#include <QVariant>

namespace ui
{

// One call that went through the seam, with its arguments.
struct LlamadaDialogo {
    enum Tipo {
        Mensaje,
        Pregunta,
        AbrirFichero,
        GuardarFichero,
        Imprimir,
        HayImpresora,
        AbrirDocumento,
        IniciarProceso,
        Pitido
    };
    Tipo tipo = Mensaje;
    QString texto;  // message text; file-dialog title; print-dialog title; document or program path
    QString titulo; // message title
    QString filtro; // file dialogs
    QString nombre; // default file name or folder
    IconoMensaje icono = IconoMensaje::Ninguno;
    BotonesMensaje botones = BotonesMensaje::Aceptar;
    QStringList argumentos;        // process start
    QString sufijo;                // save dialog: suffix added to a bare name
    bool preguntaSiExiste = false; // save dialog: asks itself before overwriting
};

// Scripted dialogs for tests: records every call and answers from a queue of
// canned answers, in order; never blocks. Queue entries by call:
//   mensaje          a ui::Respuesta (QVariant::fromValue or int)
//   pregunta         bool
//   abrir/guardar    QString ("" = cancelled)
//   dialogoImprimir  bool, or QString: accepted, printing to that PDF file
// A missing or unsuitable entry gives the default: mensaje answers the first
// button (Aceptar or Si), pregunta answers porDefectoPregunta, file dialogs
// answer "" (cancelled), dialogoImprimir answers porDefectoImprimir (and
// leaves *servidor as given: a dialog open over a failing server is scripted
// by overriding it, as the print tests do with their own scheduler).
// hayImpresora, abrirDocumento and iniciarProceso answer their fields and take
// nothing from the queue (hayImpresora: the server in state `servidor`, with
// one queue when `impresora`); pitido is only recorded.
class DialogosGuionados : public Dialogos
{
  public:
    QQueue<QVariant> respuestas;
    QList<LlamadaDialogo> llamadas;

    bool porDefectoPregunta = true;
    bool porDefectoImprimir = true;
    bool impresora = true;
    impresion::EstadoServidor servidor = impresion::EstadoServidor::Responde;
    bool documentoAbierto = true;
    bool procesoIniciado = true;

    // Calls of one kind, in order.
    [[nodiscard]] QList<LlamadaDialogo> llamadasDe(LlamadaDialogo::Tipo tipo) const;

    Respuesta mensaje(const QString &texto, IconoMensaje icono = IconoMensaje::Ninguno,
                      BotonesMensaje botones = BotonesMensaje::Aceptar, const QString &titulo = {}) override;
    bool pregunta(const QString &texto, const QString &titulo = {}) override;
    QString abrirFichero(const QString &titulo, const QString &filtro, const QString &carpeta = {}) override;
    QString guardarFichero(const QString &titulo, const QString &filtro, const QString &nombrePorDefecto = {},
                           const QString &sufijoPorDefecto = {}, bool preguntaSiExiste = true) override;
    bool dialogoImprimir(QPrinter &impresora, const QString &titulo = {},
                         impresion::Sondeo *servidor = nullptr) override;
    impresion::Sondeo hayImpresora() override;
    bool abrirDocumento(const QString &ruta) override;
    bool iniciarProceso(const QString &programa, const QStringList &argumentos = {}) override;
    void pitido() override;

  private:
    QVariant siguiente();
};

// Installs a fresh DialogosGuionados as the seam and returns it (owned by the
// seam until the next estableceDialogos).
DialogosGuionados &instalaDialogosGuionados();

} // namespace ui

Q_DECLARE_METATYPE(ui::Respuesta)
