-- Language database schema (SQLite 3): the interface texts, one column per
-- language, found by form key and text number.

CREATE TABLE _INDICES (
    TABLA TEXT NOT NULL,
    INDICE TEXT NOT NULL COLLATE NOCASE,
    POSICION INTEGER NOT NULL,
    COLUMNA TEXT NOT NULL,
    PRIMARY KEY (TABLA, INDICE, POSICION)
);

CREATE TABLE Textos (
    FORMULARIO TEXT NOT NULL,
    NUMERO INTEGER NOT NULL,
    Castellano TEXT,
    "Catalán" TEXT
);
CREATE UNIQUE INDEX Textos_Primarykey ON Textos (FORMULARIO, NUMERO);

INSERT INTO _INDICES (TABLA, INDICE, POSICION, COLUMNA) VALUES
    ('Textos', 'Primarykey', 1, 'FORMULARIO'),
    ('Textos', 'Primarykey', 2, 'NUMERO');
