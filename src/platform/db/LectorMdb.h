#pragma once

// The reading of a Jet file through libmdb. It runs in a helper executable
// (LectorJetMain.cpp), never in the program's own process: libmdb trusts the
// file and may end or crash the process on a damaged one.
//
// The helper writes a stream of records to a pipe, all integers little-endian:
//   'T' u32 table               the rows that follow belong to that table
//   'R' value * columns         one row, the values in the order asked for;
//                               a row is written whole or not at all
//   'E' u8 code, u32 n, n bytes an error (the bytes name the table/column)
//   'F'                         the end: every table read in full
// A value is a kind byte, then: nothing (null), i64 (integer), the 8 bytes
// of a double, or u32 n and n bytes (text as UTF-8, binary as it is).

#include <cstdint>
#include <string>
#include <vector>

namespace db::mdb
{

struct TablaPedida {
    std::string nombre;                // UTF-8, matched without regard to ASCII case
    std::vector<std::string> columnas; // likewise
};

// Between a table's name and its columns, and between columns, in the
// helper's arguments.
constexpr char kSeparador = '\x1f';

enum Registro : unsigned char { kTabla = 'T', kFila = 'R', kError = 'E', kFin = 'F' };
enum Tipo : unsigned char { kNulo = 0, kEntero = 1, kReal = 2, kTexto = 3, kBinario = 4 };
enum CodigoError : unsigned char {
    kFaltaTabla = 1,
    kFaltaColumna = 2,
    kDanada = 3,
    kTipoNoAdmitido = 4,
};

// The helper's exit statuses. libmdb never ends the process itself, so the
// one status that says the file was refused is the helper's own
// kSalidaRechazada: every other one (a failed start gives 126 or 127, an
// unforeseen end anything) is the reader's failure and says nothing of the
// file.
constexpr int kSalidaBien = 0;           // the stream ended with 'F'
constexpr int kSalidaTablaFallida = 2;   // after the error record of one table
constexpr int kSalidaRechazada = 3;      // libmdb refused the file, after an error record
constexpr int kSalidaSinFlujo = 4;       // the stream could not be written
constexpr int kSalidaUso = 64;           // no file named
constexpr int kSalidaSinDescriptor = 71; // the stream's own descriptor could not be made

// Reads the tables of the Jet file 'ruta' and writes them to 'fd'. Returns
// the helper's exit status (above).
int vuelcaTablas(const char *ruta, const std::vector<TablaPedida> &tablas, int fd);

// Text of a Jet 4 text or memo value: UTF-16LE, or the compressed form
// (FF FE, then bytes of one-byte characters, a zero byte switching between
// one- and two-byte characters). The result is UTF-8.
std::string textoJet4(const unsigned char *datos, std::size_t n);

} // namespace db::mdb
