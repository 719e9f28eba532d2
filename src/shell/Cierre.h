#pragma once
// Closing of the windows that live inside the main window, shared by the
// main window's shutdown, the splash window's close action and the dispatchers.

#include <QList>

class QWidget;

namespace General
{

// Names (upper case) of the map, bar-chart and hemicycle windows.
bool esVentanaEmergente(const QWidget *w);
// Every loaded map, bar-chart or hemicycle window, wherever it is parented.
QList<QWidget *> ventanasEmergentes();
// Makes a pop-up window top-level again and unloads it.
void cierraEmergente(QWidget *w);

// Shutdown: the table windows are made top-level again; with todasEmergentes
// every open pop-up is closed, otherwise only the turnout map; then the table
// windows are unloaded. Each step ignores its own failure.
void cierraVentanasDeVista(bool todasEmergentes);

// Ends the program (leaves the event loop).
void terminaPrograma();

} // namespace General
