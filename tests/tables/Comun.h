#pragma once
// Helpers shared by the result-window tests.

#include "platform/db/Recordset.h"

#include <QLabel>
#include <QStringList>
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
