#include "export/copia.h"

#include "estado/Idioma.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Dialogos.h"
#include "ventanas/MarcoVista.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QWidget>

namespace copia
{

void CopiaHojaParticipacion(std::int16_t &) {}
void CopiaHojaEscrutinio(std::int16_t &) {}
void CopiaHojaCandidatura(std::int16_t &) {}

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
    // Declining to replace an existing file opens the dialog again.
    QString ruta;
    for (;;) {
        ruta = ui::dialogos().guardarFichero(Idioma::Texto(10080),
                                             Idioma::Texto(10090) + QStringLiteral(" (*.bmp *.BMP)"),
                                             QStringLiteral("*.bmp"));
        if (ruta.isEmpty())
            return;
        if (!QFileInfo::exists(ruta))
            break;
        const QString pregunta =
            ruta + u'\n' + Idioma::Texto(10050) + QStringLiteral(".\n\n") + Idioma::Texto(10060);
        if (ui::dialogos().mensaje(pregunta, ui::IconoMensaje::Exclamacion, ui::BotonesMensaje::SiNo,
                                   Idioma::Texto(10070) + QStringLiteral("...")) == ui::Respuesta::Si)
            break;
    }
    ui::CursorEspera espera;
    QSaveFile fichero(ruta);
    // A picture that could not be written is said so; QSaveFile leaves any
    // earlier file of that name as it was.
    if (!(fichero.open(QIODevice::WriteOnly) && imagen.save(&fichero, "BMP") && fichero.commit())) {
        espera.restaura();
        ui::dialogos().mensaje(
            QStringLiteral("No se ha podido guardar la imagen en %1: %2").arg(ruta, fichero.errorString()),
            ui::IconoMensaje::Critico);
    }
}

} // namespace copia
