#pragma once
#include "platform/print/SondeoImpresion.h"

#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;

namespace ui
{

enum class IconoMensaje { Ninguno, Critico, Pregunta, Exclamacion, Informacion };
enum class BotonesMensaje { Aceptar, AceptarCancelar, SiNo, SiNoCancelar, ReintentarCancelar };
enum class Respuesta { Aceptar, Cancelar, Si, No, Reintentar };

// Every message box, question, file dialog, print dialog, printer check,
// shell "open" and process start goes through this seam, so tests can script
// the answers and nothing modal ever blocks them.
class Dialogos
{
  public:
    virtual ~Dialogos();

    // An empty title uses the application's display name.
    virtual Respuesta mensaje(const QString &texto, IconoMensaje icono = IconoMensaje::Ninguno,
                              BotonesMensaje botones = BotonesMensaje::Aceptar,
                              const QString &titulo = {}) = 0;
    // Yes/No question; true for yes.
    virtual bool pregunta(const QString &texto, const QString &titulo = {}) = 0;

    // File name chosen, or "" when cancelled. filtro uses Qt's syntax
    // ("Libros de Excel (*.xls)").
    virtual QString abrirFichero(const QString &titulo, const QString &filtro,
                                 const QString &carpeta = {}) = 0;
    // "" when cancelled. nombrePorDefecto is the proposed name ("*.xls"), or
    // a path whose folder the dialog opens in ("/home/ana/*.xls"); with a
    // bare name it opens in the working folder. sufijoPorDefecto ("xls") is
    // added to a name typed without one. With preguntaSiExiste the dialog itself asks before an
    // existing file is chosen (declining opens it again); callers that ask
    // their own question pass false.
    virtual QString guardarFichero(const QString &titulo, const QString &filtro,
                                   const QString &nombrePorDefecto = {}, const QString &sufijoPorDefecto = {},
                                   bool preguntaSiExiste = true) = 0;

    // Shows the print dialog for the given printer, which takes the chosen
    // settings; true when the operator confirms. The print server is asked
    // (within a few seconds) before the dialog takes the choice, and what
    // Qt's dialog asks it is bounded the same: when it does not answer, or
    // answers the look-up with an error, the dialog closes, the answer is
    // false and *servidor (if given) tells which server and queue.
    virtual bool dialogoImprimir(QPrinter &impresora, const QString &titulo = {},
                                 impresion::Sondeo *servidor = nullptr) = 0;
    // The printers: whether the print server answers within a few seconds
    // and which queues it has (hayCola() when there is at least one).
    virtual impresion::Sondeo hayImpresora() = 0;

    // Opens a local file with the desktop's default program.
    virtual bool abrirDocumento(const QString &ruta) = 0;
    // Starts a program detached.
    virtual bool iniciarProceso(const QString &programa, const QStringList &argumentos = {}) = 0;

    // The system's warning sound.
    virtual void pitido();
};

// The Qt implementation used by the program.
class DialogosQt : public Dialogos
{
  public:
    Respuesta mensaje(const QString &texto, IconoMensaje icono, BotonesMensaje botones,
                      const QString &titulo) override;
    bool pregunta(const QString &texto, const QString &titulo) override;
    QString abrirFichero(const QString &titulo, const QString &filtro, const QString &carpeta) override;
    QString guardarFichero(const QString &titulo, const QString &filtro, const QString &nombrePorDefecto,
                           const QString &sufijoPorDefecto, bool preguntaSiExiste) override;
    bool dialogoImprimir(QPrinter &impresora, const QString &titulo, impresion::Sondeo *servidor) override;
    impresion::Sondeo hayImpresora() override;
    bool abrirDocumento(const QString &ruta) override;
    bool iniciarProceso(const QString &programa, const QStringList &argumentos) override;
};

// The seam in use; a DialogosQt until something else is installed.
[[nodiscard]] Dialogos &dialogos();
// Installs another implementation (tests: DialogosGuionados); a null pointer
// goes back to DialogosQt.
void estableceDialogos(std::unique_ptr<Dialogos> nuevos);

} // namespace ui
