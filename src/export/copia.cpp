#include "export/copia.h"

#include "estado/Idioma.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Dialogos.h"
#include "ventanas/MarcoVista.h"

#include <QApplication>
#include <QClipboard>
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
    const QString ruta = ui::dialogos().guardarFichero(Idioma::Texto(10080),
                                                       Idioma::Texto(10090) + QStringLiteral(" (*.bmp)"));
    if (ruta.isEmpty())
        return;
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
