#pragma once
// The main window: four tabs, scope button, toolbar of nine icons, counted
// badge, and the host of every table, chart and map window.

#include "platform/db/Recordset.h"
#include "platform/ui/ListaImagenes.h"
#include "ventanas/CajaImagen.h"
#include "ventanas/FondoFijo.h"
#include "ventanas/Ventana.h"

#include <QLabel>
#include <array>

class frmMenu : public Ventana<frmMenu>
{
    Q_OBJECT
  public:
    explicit frmMenu(QWidget *padre = nullptr);

    std::array<CajaImagen *, 4> MenuFichas{};
    std::array<CajaImagen *, 4> lbMenu{};
    CajaImagen *btSelAmbito = nullptr;
    std::array<CajaImagen *, 9> menuIconos{};
    QWidget *pEscrutado = nullptr;
    QLabel *lb_escrutado = nullptr;
    QLabel *Escrutado = nullptr;
    QLabel *titulo = nullptr;
    QLabel *logoPic = nullptr; // hidden: the logo of Data1's current row
    // Over the empty view area when the tab in front could not be loaded:
    // why, and that a click on the tab loads it again.
    QLabel *AvisoVista = nullptr;
    QWidget *HojaCopia = nullptr; // hidden spreadsheet host of the exports
    ui::ListaImagenes listaIconos;
    ui::ListaImagenes ListaMenu;
    // Data control of the candidature logos: the rows of PARTIDOS.
    db::Recordset Data1;

    // Binds Data1 to PARTIDOS of the election database.
    void preparaData1();

    // Picture of a toolbar icon by its index in listaIconos (kept for readers).
    void ponImagenIcono(int icono, int imagen);
    [[nodiscard]] int imagenIcono(int icono) const { return imagenIconos_[icono]; }
    // Picture of a tab by its index in ListaMenu.
    void ponImagenFicha(int ficha, int imagen);
    [[nodiscard]] int imagenFicha(int ficha) const { return imagenFichas_[ficha]; }

    // Event handlers, public so the scope and tab roads can be driven directly.
    void clicFicha(int indice);
    void clicSelAmbito();
    void clicIcono(int indice);
    // Shutdown road A: what closing the window by the operator does.
    void cierraPorOperador();

    // Pressed look: -1 up, 99 down.
    int estadoIconos = -1;
    int estadoAmbito = -1;

  protected:
    void alCargar() override;
    void alDescargar() override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

  public:
    // Activation handler: captions and tooltips by language.
    void alActivar();

  private:
    void pulsaIcono(int indice, bool abajo);
    void pulsaAmbito(bool abajo);
    std::array<int, 9> imagenIconos_{};
    std::array<int, 4> imagenFichas_{};
    FondoFijo fondo_;
    bool cerrando_ = false;
};
