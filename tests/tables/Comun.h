#pragma once
// Helpers shared by the result-window tests.

#include "platform/db/Recordset.h"
#include "platform/grid/Rejilla.h"

#include <QHelpEvent>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <memory>

// Values of one field over every row, without moving the recordset.
inline QStringList columna(const db::Recordset &rs, const QString &campo)
{
    QStringList r;
    for (int i = 0; i < rs.recordCount(); ++i)
        r << rs.valor(i, campo).toString();
    return r;
}

// The tip shown when the pointer rests on a cell of the grid ("" for none).
inline QString consejo(ui::Rejilla *rejilla, int fila, int columna)
{
    // Start with no tip up: a hidden tip goes away only after a short delay.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }))
        return QStringLiteral("<tip still up>");
    const QPoint punto = rejilla->visualRect(rejilla->model()->index(fila, columna)).center();
    QHelpEvent ayuda(QEvent::ToolTip, punto, rejilla->viewport()->mapToGlobal(punto));
    QCoreApplication::sendEvent(rejilla->viewport(), &ayuda);
    return QToolTip::text();
}

// A stand-in for the main window with its counted-percentage badge.
struct MenuFalso {
    std::unique_ptr<QWidget> ventana = std::make_unique<QWidget>();
    QLabel *escrutado = nullptr;
    MenuFalso()
    {
        ventana->setObjectName(QStringLiteral("frmMenu"));
        escrutado = new QLabel(QStringLiteral("sin tocar"), ventana.get());
        escrutado->setObjectName(QStringLiteral("Escrutado"));
    }
};
