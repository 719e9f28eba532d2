#include "platform/ui/Dialogos.h"

#include "platform/print/PlazoPeticionesQt.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QUrl>

namespace ui
{

void Dialogos::pitido()
{
    QApplication::beep();
}

namespace
{

std::unique_ptr<Dialogos> &actuales()
{
    static std::unique_ptr<Dialogos> d;
    return d;
}

QString tituloOAplicacion(const QString &titulo)
{
    return titulo.isEmpty() ? QGuiApplication::applicationDisplayName() : titulo;
}

QMessageBox::Icon iconoQt(IconoMensaje icono)
{
    switch (icono) {
    case IconoMensaje::Critico:
        return QMessageBox::Critical;
    case IconoMensaje::Pregunta:
        return QMessageBox::Question;
    case IconoMensaje::Exclamacion:
        return QMessageBox::Warning;
    case IconoMensaje::Informacion:
        return QMessageBox::Information;
    case IconoMensaje::Ninguno:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons botonesQt(BotonesMensaje botones)
{
    switch (botones) {
    case BotonesMensaje::AceptarCancelar:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case BotonesMensaje::SiNo:
        return QMessageBox::Yes | QMessageBox::No;
    case BotonesMensaje::SiNoCancelar:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case BotonesMensaje::ReintentarCancelar:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case BotonesMensaje::Aceptar:
        break;
    }
    return QMessageBox::Ok;
}

Respuesta respuestaDe(int boton)
{
    switch (boton) {
    case QMessageBox::Ok:
        return Respuesta::Aceptar;
    case QMessageBox::Yes:
        return Respuesta::Si;
    case QMessageBox::No:
        return Respuesta::No;
    case QMessageBox::Retry:
        return Respuesta::Reintentar;
    default:
        return Respuesta::Cancelar;
    }
}

} // namespace

Dialogos::~Dialogos() = default;

Respuesta DialogosQt::mensaje(const QString &texto, IconoMensaje icono, BotonesMensaje botones,
                              const QString &titulo)
{
    QMessageBox caja(iconoQt(icono), tituloOAplicacion(titulo), texto, botonesQt(botones),
                     QApplication::activeWindow());
    return respuestaDe(caja.exec());
}

bool DialogosQt::pregunta(const QString &texto, const QString &titulo)
{
    return mensaje(texto, IconoMensaje::Pregunta, BotonesMensaje::SiNo, titulo) == Respuesta::Si;
}

QString DialogosQt::abrirFichero(const QString &titulo, const QString &filtro, const QString &carpeta)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), tituloOAplicacion(titulo), carpeta,
                                        filtro);
}

QString DialogosQt::guardarFichero(const QString &titulo, const QString &filtro,
                                   const QString &nombrePorDefecto, const QString &sufijoPorDefecto,
                                   bool preguntaSiExiste)
{
    QFileDialog dialogo(QApplication::activeWindow(), tituloOAplicacion(titulo), nombrePorDefecto, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setDefaultSuffix(sufijoPorDefecto);
    // When it asks, QFileDialog reopens after a "no".
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, !preguntaSiExiste);
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.selectedFiles().value(0);
}

namespace
{

// Qt's dialog asks the server on this thread as it opens, when a printer is
// picked in it, and when its print button sets the chosen printer on the
// QPrinter, all within the program's bound (PlazoPeticionesQt). Its print
// button first asks the server on a bounded connection of our own: when it
// does not answer, answers with an error, or cannot be connected to while a
// queue is chosen, the dialog closes instead of going on; so it does as soon
// as a request of Qt's runs out of its bound, or a printer picked in it
// meets a server that cannot be connected to. A PDF file needs no server.
class DialogoImprimir : public QPrintDialog
{
  public:
    DialogoImprimir(QPrinter *impresora, const impresion::PlazoPeticionesQt &plazo, QWidget *padre)
        : QPrintDialog(impresora, padre), m_plazo(plazo)
    {
        if (auto *lista = findChild<QComboBox *>(QStringLiteral("printers")))
            // After Qt's own handler, which asks the server for the printer.
            connect(lista, &QComboBox::currentIndexChanged, this, [this, lista] {
                if (m_plazo.vencido()) {
                    reject();
                } else if (m_plazo.sinConexion() && !aFichero()) {
                    sondeo = m_plazo.comoSondeo(lista->currentText());
                    reject();
                }
            });
    }
    // Why the dialog closed on the server, or what the print button's
    // look-up found.
    impresion::Sondeo sondeo;

    void accept() override
    {
        const auto *lista = findChild<QComboBox *>(QStringLiteral("printers"));
        // What Qt asks as the chosen printer is set, asked first.
        sondeo = impresion::sondeaServidor(lista ? lista->currentText() : printer()->printerName(),
                                           impresion::kEsperaSondeo, impresion::Alcance::Impresion);
        if (sondeo.noAtiende() || (sondeo.estado == impresion::EstadoServidor::SinConexion && !aFichero())) {
            reject();
            return;
        }
        QPrintDialog::accept();
    }

  private:
    // The entry that writes a PDF file is chosen: Qt's dialog takes a file
    // name then, and only then.
    bool aFichero() const
    {
        const auto *fichero = findChild<QLineEdit *>(QStringLiteral("filename"));
        return fichero && fichero->isEnabled();
    }

    const impresion::PlazoPeticionesQt &m_plazo;
};

} // namespace

bool DialogosQt::dialogoImprimir(QPrinter &impresora, const QString &titulo, impresion::Sondeo *servidor)
{
    const impresion::PlazoPeticionesQt plazo;
    DialogoImprimir dialogo(&impresora, plazo, QApplication::activeWindow());
    dialogo.setWindowTitle(tituloOAplicacion(titulo));
    // A dialog whose making ran out of the bound has no printers to offer.
    const bool aceptado = !plazo.vencido() && dialogo.exec() == QDialog::Accepted && !plazo.vencido();
    if (servidor)
        *servidor = plazo.vencido() ? plazo.comoSondeo(impresora.printerName()) : dialogo.sondeo;
    return aceptado;
}

impresion::Sondeo DialogosQt::hayImpresora()
{
    return impresion::sondeaServidor();
}

bool DialogosQt::abrirDocumento(const QString &ruta)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

bool DialogosQt::iniciarProceso(const QString &programa, const QStringList &argumentos)
{
    return QProcess::startDetached(programa, argumentos);
}

Dialogos &dialogos()
{
    auto &d = actuales();
    if (!d)
        d = std::make_unique<DialogosQt>();
    return *d;
}

void estableceDialogos(std::unique_ptr<Dialogos> nuevos)
{
    actuales() = std::move(nuevos);
}

} // namespace ui
