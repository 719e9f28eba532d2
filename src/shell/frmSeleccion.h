#pragma once
// Scope chooser: the operator picks the total, an autonomía, a provincia or a
// municipio and, on the candidatures tab, a candidature. Runs modally.

#include "platform/ui/Boton3D.h"
#include "ventanas/CajaImagen.h"
#include "ventanas/ListaDatos.h"
#include "ventanas/Ventana.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <array>
#include <functional>

class frmSeleccion : public Ventana<frmSeleccion, QDialog>
{
    Q_OBJECT
  public:
    explicit frmSeleccion(QWidget *padre = nullptr);

    // Opens the chooser modally; returns once it is unloaded. The outputs are
    // General::CodigoAmbitoElegido, CandidaturaElegida, CandidaturaAlternativa,
    // NivelAmbitoSeleccionado and DesgloseComarcas.
    static void Cargar();
    // How Cargar runs the open window: exec() in the program; tests drive it instead.
    static inline std::function<void(frmSeleccion *)> ejecutaModal;

    CajaImagen *LaCaption = nullptr;
    CajaImagen *Cerrar = nullptr;
    QFrame *sh = nullptr;
    QLabel *lbAmbito = nullptr;
    std::array<QRadioButton *, 4> op{};
    ListaDatos *TListaAutonomias = nullptr;
    ListaDatos *TListaProvincias = nullptr;
    ListaDatos *TListaMunicipios = nullptr;
    ListaDatos *TListaDistritos = nullptr;
    QLabel *lbCandidatura = nullptr;
    ListaDatos *TLista = nullptr; // candidatures (its query is the data control Data1)
    QWidget *pMenuBotones = nullptr;
    ui::Boton3D *btAceptar = nullptr;
    ui::Boton3D *btCancelar = nullptr;
    QLabel *pLogo = nullptr;

    // Form variables.
    QString AutonomiaMarcada, ProvinciaMarcada, ComarcaMarcada, MunicipioMarcado, DistritoMarcado;
    QString CandidaturaMarcada;
    int NivelMarcado = 0;
    int NivelAnterior = 0;
    bool CargandoSeleccion = false;
    bool DesgloseComarcasInicial = false;

    // Handlers, public so they can be driven directly.
    void primeraVista(); // first display: positions the lists on the current scope
    void op_Click(int indice);
    void TListaAutonomias_Cambio();
    void TListaProvincias_Cambio();
    void TListaMunicipios_Cambio();
    void TListaDistritos_Cambio();
    void btAceptar_Click();
    void btCancelar_Click();
    void Cerrar_Click();
    void CargaListaCandidaturas();
    void MuestraCandidaturaElegida();

    // True once accept, cancel or close has ended the chooser.
    [[nodiscard]] bool terminado() const { return terminado_; }
    // The caption printed on the bar.
    [[nodiscard]] QString titulo() const { return titulo_; }

  protected:
    void alCargar() override;
    void showEvent(QShowEvent *e) override;

  private:
    // One action of the operator (an option click, a list pick, the first
    // display) with the handlers it sets off.
    class Accion;
    void termina();
    void seleccionaOpcion(int indice);
    void refrescaLista(ListaDatos *lista);
    // The key of the scope being picked, from the form's parts.
    [[nodiscard]] QString claveMarcada() const;
    // The candidature list holds the rows of the scope being picked.
    [[nodiscard]] bool listaAlDia() const;
    void retiraRotuloAjeno();
    void retiraListaAjena();
    bool enAccion_ = false;
    // A list query of the running action (or of the load) failed: its other
    // queries are not run.
    bool consultaFallida_ = false;
    // The scope whose candidatures TLista holds ("" before its first load).
    QString claveLista_;
    // The scope whose name lbCandidatura shows until a candidature is shown
    // there ("" for none).
    QString claveRotulo_;
    // The option pressed was already the selected one.
    bool opcionYaElegida_ = false;
    bool vistaHecha_ = false;
    bool terminado_ = false;
    QString titulo_;
};
