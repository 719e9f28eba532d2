-- Analysis database schema (SQLite 3): the working tables of the seat
-- simulation, emptied and refilled by the program. The links to the election
-- database's CANDIDATURAS and RESULTADOS are made by the program at start-up.
-- VOTOS_ESCAÑO has no index on purpose: its rows are read in insertion order.

CREATE TABLE _INDICES (
    TABLA TEXT NOT NULL,
    INDICE TEXT NOT NULL COLLATE NOCASE,
    POSICION INTEGER NOT NULL,
    COLUMNA TEXT NOT NULL,
    PRIMARY KEY (TABLA, INDICE, POSICION)
);

CREATE TABLE SIMULACION (
    AUTONOMIA TEXT,
    PROVINCIA TEXT,
    MUNICIPIO TEXT,
    CANDIDATURA TEXT,
    DENOMINACION TEXT,
    VOTOS_R INTEGER,
    PVOTOS_R REAL,
    ESCA_R INTEGER,
    VOTOS_S INTEGER,
    PVOTOS_S REAL,
    ESCA_S INTEGER
);

CREATE TABLE COCIENTES (
    CANDIDATURA TEXT,
    COCIENTE REAL
);

CREATE TABLE "VOTOS_ESCAÑO" (
    PROVINCIA TEXT,
    MUNICIPIO TEXT,
    CANDIDATURA TEXT,
    DENOMINACION TEXT,
    VOTOS INTEGER,
    "ESCAÑOS" INTEGER,
    ULT_ESCA INTEGER,
    SIN_ESCA INTEGER
);
