// Chart and map pages: each makes one whole document with the banner and the
// title block; the drawings of the charts and maps go below the title.

#include "estado/General.h"
#include "printing/F_Imprimir.h"

namespace
{

// Start, banner and title, end. A start that fails draws nothing.
template <class F> void paginaSimple(F_Imprimir &f, int orientacion, F &&dibujo)
{
    f.vs->setOrientacion(orientacion);
    f.vs->textoPagina.clear();
    f.vs->accionDocumento(3);
    if (f.vs->codigoError() != 0)
        return;
    f.PintaCabeceraPagina();
    f.PintaTitulo();
    dibujo();
    f.vs->accionDocumento(6);
}

} // namespace

void F_Imprimir::ImprimeBarrasParticipacion()
{
    paginaSimple(*this, 0, [] {});
}

void F_Imprimir::ImprimeBarrasEscrutinio(QWidget *&)
{
    paginaSimple(*this, 0, [] {});
}

void F_Imprimir::ImprimeBarrasCandidatura(QWidget *&)
{
    paginaSimple(*this, 0, [] {});
}

void F_Imprimir::ImprimeHemiciclo()
{
    paginaSimple(*this, vs->orientacion(), [] {});
}

void F_Imprimir::ImprimeMapaParticipacion()
{
    paginaSimple(*this, 1, [] {});
}

void F_Imprimir::ImprimeMapaResultados()
{
    paginaSimple(*this, 1, [] {});
}

void F_Imprimir::ImprimeMapaCandidaturaPromedio()
{
    paginaSimple(*this, 1, [] {});
}

void F_Imprimir::ImprimeMapaCandidaturaVariacion()
{
    paginaSimple(*this, 1, [] {});
}

void F_Imprimir::ImprimeMapaCandidaturaMasVotada()
{
    paginaSimple(*this, 1, [] {});
}
