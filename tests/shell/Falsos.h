#pragma once
// Recording stand-ins of the services the shell's dispatchers call, and a
// clean main window to drive them on.

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class frmMenu;
namespace ui
{
class DialogosGuionados;
}

namespace pruebas
{

struct Falsos {
    QStringList llamadas; // "CargaParticipacion", "carga F_TARTA", "descarga F_TARTA", ...
    std::array<QPointer<QWidget>, 5> tablas{}; // 0,0 1,0 2,0 3,0 3,1
    std::function<void()> alCargarMapa;        // runs inside CargaMapa (may throw)
    std::function<void()> alImprimir;          // runs inside the print or preview job
    std::function<void()> alCapturar;          // runs inside CapturaFormulario
    // Winner the fake candidature loader puts in the selection ("" leaves it).
    QString ganador;

    // Installs the fakes into General::servicios(), resets the shared state,
    // loads frmMenu and five table windows as its children, and installs
    // scripted dialogs.
    void instala(bool conMenu = true);
    // Unloads everything and restores the real services.
    void retira();

    ui::DialogosGuionados *dialogos = nullptr;
    [[nodiscard]] int cuenta(const QString &llamada) const { return int(llamadas.count(llamada)); }
    // Texts of the message boxes shown so far, in order.
    [[nodiscard]] QStringList mensajes() const;
};

// The open pop-up window with that name, or nullptr.
QWidget *emergente(const QString &nombre);

} // namespace pruebas
