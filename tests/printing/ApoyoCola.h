#pragma once
// Scripted dialogs that ask the system for its print queues, as the program
// does, and choose a given queue in the print dialog.

#include "platform/ui/DialogosGuionados.h"

#include <QPrinter>
#include <functional>

namespace apoyo
{

class DialogosConColas : public ui::DialogosGuionados
{
  public:
    QString cola; // queue chosen in the print dialog ("" leaves the default)
    // What happens on the machine while the dialog is open.
    std::function<void()> mientrasDialogo;
    bool hayImpresora() override
    {
        ui::LlamadaDialogo llamada;
        llamada.tipo = ui::LlamadaDialogo::HayImpresora;
        llamadas.append(llamada);
        return ui::DialogosQt().hayImpresora();
    }
    bool dialogoImprimir(QPrinter &impresora, const QString &titulo = {}) override
    {
        if (!cola.isEmpty())
            impresora.setPrinterName(cola);
        if (mientrasDialogo)
            mientrasDialogo();
        return ui::DialogosGuionados::dialogoImprimir(impresora, titulo);
    }
};

inline DialogosConColas &instalaDialogosConColas()
{
    auto d = std::make_unique<DialogosConColas>();
    DialogosConColas &r = *d;
    ui::estableceDialogos(std::move(d));
    return r;
}

} // namespace apoyo
